#include "core/Faults.h"
#include "drive/MathsE.h"

#include <gtest/gtest.h>

using namespace skyvane;

namespace {

struct Outputs {
    double rpm = -1, current = -1, torque = -1, power = -1, efficiency = -1;
};

Outputs AtSpeed(const MotorState& m, const CircuitState& c, double rpm, Outputs o = {})
{
    MotorAtRpm(m, c, o.rpm, o.current, o.torque, rpm, o.power, o.efficiency);
    return o;
}

} // namespace

TEST(MotorAtRpm, WorkedExamples)
{
    const MotorState m = StartMotorState();
    const CircuitState c = StartCircuitState();
    const Outputs loaded = AtSpeed(m, c, 14000);
    EXPECT_NEAR(loaded.current, 3.00, 0.005);
    EXPECT_NEAR(loaded.torque, 8.51e-3, 0.005e-3);
    EXPECT_NEAR(loaded.power, 21.6, 0.05);
    EXPECT_NEAR(loaded.efficiency, 57.7, 0.05);
    EXPECT_EQ(loaded.rpm, 14000);

    // Above the no-load speed: the current of step one would be negative.
    const Outputs racing = AtSpeed(m, c, 20000);
    EXPECT_EQ(racing.current, 1.2);
    EXPECT_EQ(racing.torque, 0);
    EXPECT_DOUBLE_EQ(racing.rpm, (7.2 - 0.14 * 1.2) * 2065);
    EXPECT_DOUBLE_EQ(racing.power, 8.64);
    EXPECT_EQ(racing.efficiency, 0);
    EXPECT_DOUBLE_EQ(racing.rpm, RpmAtCurrent(m, c, m.NoLoadCurrent));
}

TEST(MotorAtRpm, EdgesOfTheModel)
{
    MotorState m = StartMotorState();
    CircuitState c = StartCircuitState();
    c.CircuitResistance = 0.06;

    const Outputs still = AtSpeed(m, c, 0);
    EXPECT_DOUBLE_EQ(still.current, 7.2 / 0.2);
    EXPECT_EQ(still.efficiency, 0); // no shaft power at standstill

    // Backwards, beyond the stall current the loss term turns negative: no upper limit.
    const Outputs backwards = AtSpeed(m, c, -20000);
    EXPECT_GT(backwards.current, m.StallCurrent);
    const double torqueConstant = 60 / (2 * 3.141592653589793 * m.RpmPerVolt);
    EXPECT_GT(backwards.torque, torqueConstant * backwards.current);

    // A current of exactly the no-load current takes the no-load branch.
    MotorState exact;
    exact.BatteryEmf = 10;
    exact.RpmPerVolt = 100;
    exact.NoLoadCurrent = 2;
    exact.StallCurrent = 20;
    CircuitState one;
    one.ArmatureResistance = 1;
    const Outputs noLoad = AtSpeed(exact, one, 800);
    EXPECT_EQ(noLoad.current, 2);
    EXPECT_EQ(noLoad.torque, 0);

    m.BatteryEmf = 0;
    EXPECT_EQ(AtSpeed(m, c, 1000).efficiency, 0);
}

TEST(MotorAtRpm, FaultsKeepWhatWasAssignedBefore)
{
    const struct {
        const char* name;
        void (*spoil)(MotorState&, CircuitState&);
        bool currentAssigned;
    } cases[] = {
        {"no resistance", [](MotorState&, CircuitState& c) { c.ArmatureResistance = 0; }, false},
        {"zero speed constant", [](MotorState& m, CircuitState&) { m.RpmPerVolt = 0; }, false},
        {"stall current equal to no-load current",
         [](MotorState& m, CircuitState&) { m.StallCurrent = m.NoLoadCurrent; }, true},
    };
    for (const auto& c : cases) {
        MotorState m = StartMotorState();
        CircuitState circuit = StartCircuitState();
        c.spoil(m, circuit);
        Outputs o;
        EXPECT_THROW(
            MotorAtRpm(m, circuit, o.rpm, o.current, o.torque, 14000, o.power, o.efficiency),
            ArithmeticFault)
            << c.name;
        EXPECT_EQ(o.current != -1, c.currentAssigned) << c.name;
        EXPECT_EQ(o.torque, -1) << c.name;
        EXPECT_EQ(o.efficiency, -1) << c.name;
    }
}

TEST(MotorAtRpm, OutputsMayBeFieldsOfTheMotorRecord)
{
    MotorState m = StartMotorState();
    const CircuitState c = StartCircuitState();
    const Outputs expected = AtSpeed(m, c, 12000);
    double rpm = 0;
    MotorAtRpm(m, c, rpm, m.OperatingCurrent, m.OperatingTorque, 12000, m.OperatingInputPower,
               m.OperatingEfficiency);
    EXPECT_EQ(m.OperatingCurrent, expected.current);
    EXPECT_EQ(m.OperatingTorque, expected.torque);
    EXPECT_EQ(m.OperatingInputPower, expected.power);
    EXPECT_EQ(m.OperatingEfficiency, expected.efficiency);
}
