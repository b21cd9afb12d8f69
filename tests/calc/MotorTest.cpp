/*
 * Checks the motor model's point-at-speed calculation against worked numbers, at the edges of the
 * model and when it faults. AtSpeed turns the out-parameter of MotorAtRpm into a returned value.
 * The fault test fills every output field with -1 first, to see which fields MotorAtRpm had
 * written before it threw. The last test shows that MotorAtOperatingRpm fills the motor record the
 * same way, so a fault leaves the record half updated.
 */
#include "core/Faults.h"
#include "drive/MathsE.h"

#include <gtest/gtest.h>

using namespace skyvane;

namespace {

// Starts from a default MotorPoint, so any field a throwing call never wrote keeps that default;
// the fault test calls MotorAtRpm directly to avoid this.
MotorPoint AtSpeed(const MotorState& m, const CircuitState& c, double rpm)
{
    MotorPoint o;
    MotorAtRpm(m, c, rpm, o);
    return o;
}

} // namespace

TEST(MotorAtRpm, WorkedExamples)
{
    const MotorState m = StartMotorState();
    const CircuitState c = StartCircuitState();
    const MotorPoint loaded = AtSpeed(m, c, 14000);
    EXPECT_NEAR(loaded.Current, 3.00, 0.005);
    EXPECT_NEAR(loaded.Torque, 8.51e-3, 0.005e-3);
    EXPECT_NEAR(loaded.InputPower, 21.6, 0.05);
    EXPECT_NEAR(loaded.Efficiency, 57.7, 0.05);
    EXPECT_EQ(loaded.Rpm, 14000);

    // Above the no-load speed: the current of step one would be negative.
    const MotorPoint racing = AtSpeed(m, c, 20000);
    // At 20000 rpm the current is held at the no-load current of 1.2 and the torque is zero. The
    // reported speed is worked out again from that current: (7.2 - 0.14 * 1.2) * 2065 = 14521.08,
    // not the 20000 asked for. The input power is 7.2 * 1.2 = 8.64.
    EXPECT_EQ(racing.Current, 1.2);
    EXPECT_EQ(racing.Torque, 0);
    EXPECT_DOUBLE_EQ(racing.Rpm, (7.2 - 0.14 * 1.2) * 2065);
    EXPECT_DOUBLE_EQ(racing.InputPower, 8.64);
    EXPECT_EQ(racing.Efficiency, 0);
    // The held speed is the one RpmAtCurrent gives for the no-load current, so both functions
    // agree.
    EXPECT_DOUBLE_EQ(racing.Rpm, RpmAtCurrent(m, c, m.NoLoadCurrent));
}

TEST(MotorAtRpm, EdgesOfTheModel)
{
    MotorState m = StartMotorState();
    CircuitState c = StartCircuitState();
    c.CircuitResistance = 0.06;

    const MotorPoint still = AtSpeed(m, c, 0);
    // At standstill there is no back EMF, so the whole 7.2 drives current through 0.2, giving 36.
    EXPECT_DOUBLE_EQ(still.Current, 7.2 / 0.2);
    EXPECT_EQ(still.Efficiency, 0); // no shaft power at standstill

    // Backwards, beyond the stall current the loss term turns negative: no upper limit.
    const MotorPoint backwards = AtSpeed(m, c, -20000);
    EXPECT_GT(backwards.Current, m.StallCurrent);
    // Turns rpm per volt into torque per unit of current: 60 / (2π · 2065) is about 4.6e-3 for the
    // start motor.
    const double torqueConstant = 60 / (2 * 3.141592653589793 * m.RpmPerVolt);
    EXPECT_GT(backwards.Torque, torqueConstant * backwards.Current);

    // A current of exactly the no-load current takes the no-load branch.
    MotorState exact;
    exact.BatteryEmf = 10;
    exact.RpmPerVolt = 100;
    exact.NoLoadCurrent = 2;
    exact.StallCurrent = 20;
    CircuitState one;
    one.ArmatureResistance = 1;
    // With only an armature resistance of 1, (10 - 800 / 100) / 1 gives 2, which is exactly the
    // no-load current, so the torque is zero.
    const MotorPoint noLoad = AtSpeed(exact, one, 800);
    EXPECT_EQ(noLoad.Current, 2);
    EXPECT_EQ(noLoad.Torque, 0);

    m.BatteryEmf = 0;
    // With no EMF there is no input power, and the efficiency reads 0 instead of coming from a
    // division by zero.
    EXPECT_EQ(AtSpeed(m, c, 1000).Efficiency, 0);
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
        // Every field starts at -1, so the checks below can tell which fields MotorAtRpm wrote
        // before it threw.
        MotorPoint o{-1, -1, -1, -1, -1};
        EXPECT_THROW(MotorAtRpm(m, circuit, 14000, o), ArithmeticFault) << c.name;
        // Only the case with equal stall and no-load currents faults after the current is written;
        // the other two fault before any field is written.
        EXPECT_EQ(o.Current != -1, c.currentAssigned) << c.name;
        EXPECT_EQ(o.Torque, -1) << c.name;
        EXPECT_EQ(o.Rpm, -1) << c.name;
        EXPECT_EQ(o.InputPower, -1) << c.name;
        EXPECT_EQ(o.Efficiency, -1) << c.name;
    }
}

TEST(MotorAtOperatingRpm, TheRecordTakesEachResultAsItIsAssigned)
{
    MotorState m = StartMotorState();
    const CircuitState c = StartCircuitState();
    m.OperatingRpm = 12000;
    const MotorPoint expected = AtSpeed(m, c, 12000);
    // MotorAtOperatingRpm returns the computed speed and copies each field of the point into the
    // motor's operating fields.
    EXPECT_EQ(MotorAtOperatingRpm(m, c), expected.Rpm);
    EXPECT_EQ(m.OperatingCurrent, expected.Current);
    EXPECT_EQ(m.OperatingTorque, expected.Torque);
    EXPECT_EQ(m.OperatingInputPower, expected.InputPower);
    EXPECT_EQ(m.OperatingEfficiency, expected.Efficiency);
    EXPECT_EQ(m.OperatingRpm, 12000); // left to the caller

    // A stall current equal to the no-load current faults after the current is assigned: the
    // record keeps the new current and the figures of the speed before.
    MotorState spoilt = m;
    spoilt.StallCurrent = spoilt.NoLoadCurrent;
    spoilt.OperatingRpm = 9000;
    // Throws after the current for 9000 rpm is stored, so the torque, power and efficiency still
    // hold the figures for 12000.
    EXPECT_THROW(MotorAtOperatingRpm(spoilt, c), ArithmeticFault);
    EXPECT_EQ(spoilt.OperatingCurrent, AtSpeed(m, c, 9000).Current);
    EXPECT_NE(spoilt.OperatingCurrent, expected.Current);
    EXPECT_EQ(spoilt.OperatingTorque, expected.Torque);
    EXPECT_EQ(spoilt.OperatingInputPower, expected.InputPower);
    EXPECT_EQ(spoilt.OperatingEfficiency, expected.Efficiency);
}
