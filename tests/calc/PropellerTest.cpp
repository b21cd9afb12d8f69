// Worked examples of the whole propeller calculation, with the built-in polars.

#include "core/Checked.h"
#include "core/Maths.h"
#include "core/Planform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace skyvane;

namespace {

// The start-up figures are known to a few per cent; these bounds are tighter, around what the
// polar table itself gives, so that a changed formula shows.
constexpr double ThrustTolerance = 0.01; // [N]
constexpr double PowerTolerance = 0.5;   // [W]

// The main window's start-up: section 1, density at 50 m, style-3 planform, no spinner.
PropellerState StartUp(const PropellerInputs& in = {})
{
    PropellerState p;
    PropellerSetup setup;
    setup.Inputs = in;
    StartUpPropeller(p, setup);
    return p;
}

PropellerInputs With(void (*change)(PropellerInputs&))
{
    PropellerInputs in;
    change(in);
    return in;
}

} // namespace

TEST(Propeller, StartUpFigures)
{
    const PropellerState p = StartUp();
    EXPECT_EQ(p.FixedReynolds, 77094);
    EXPECT_NEAR(p.Thrust, 8.99, ThrustTolerance);
    EXPECT_NEAR(p.Torque, 0.3265, 0.0005);
    EXPECT_NEAR(p.Power, 342, PowerTolerance);
    EXPECT_NEAR(p.Efficiency, 3.65, 0.01);
    EXPECT_NEAR(p.MeanChord, 0.0198, 0.0002);
}

TEST(Propeller, FirstPassUsesTheLowestPolarThenTheSecondReplacesIt)
{
    PropellerState p;
    p.Section = 1;
    AirDensity(p, 50);
    p.BladeStyle = 3;
    p.CutSpinner = true;
    ChordDistribution(p);
    const PropellerInputs in;
    ReadInputs(p, in);
    Integrate(p); // FixedReynolds still 0
    EXPECT_NEAR(p.Thrust, 6.26, ThrustTolerance);

    const Recalculation first = RecalculatePropeller(p, in, std::nullopt);
    EXPECT_TRUE(first.SecondPass);
    EXPECT_NEAR(p.Thrust, 8.99, ThrustTolerance);
    const double thrust = p.Thrust;
    const Recalculation again = RecalculatePropeller(p, in, first.Reading.Reynolds);
    EXPECT_FALSE(again.SecondPass); // the number shown did not change
    EXPECT_EQ(p.Thrust, thrust);
}

TEST(Propeller, OtherWorkingConditions)
{
    const struct {
        const char* name;
        PropellerInputs in;
        int reynolds;
        double thrust, power, efficiency;
    } cases[] = {
        {"50 km/h", With([](PropellerInputs& in) { in.Kmh = 50; }), 80089, 11.25, 284.5, 54.9},
        {"automatic Reynolds", With([](PropellerInputs& in) { in.AutoReynolds = true; }), 77094,
         9.26, 335, 3.84},
        {"standing still", With([](PropellerInputs& in) { in.Kmh = 0; }), 77064, 8.84, 366.7, 0},
    };
    for (const auto& c : cases) {
        const PropellerState p = StartUp(c.in);
        EXPECT_EQ(p.FixedReynolds, c.reynolds) << c.name;
        EXPECT_NEAR(p.Thrust, c.thrust, ThrustTolerance) << c.name;
        EXPECT_NEAR(p.Power, c.power, PowerTolerance) << c.name;
        EXPECT_NEAR(p.Efficiency, c.efficiency, 0.05) << c.name;
    }
    EXPECT_EQ(StartUp(With([](PropellerInputs& in) { in.Kmh = 0; })).Efficiency, 0);
}

TEST(Propeller, ThreeBladesAreExactlyOneAndAHalfTimesTwo)
{
    const PropellerState two = StartUp();
    const PropellerState three = StartUp(With([](PropellerInputs& in) { in.BladeCount = 3; }));
    EXPECT_EQ(three.Thrust, two.Thrust * 1.5);
    EXPECT_EQ(three.Torque, two.Torque * 1.5);
    EXPECT_DOUBLE_EQ(three.Power, two.Power * 1.5);
    EXPECT_DOUBLE_EQ(three.Efficiency, two.Efficiency);
}

TEST(Propeller, DuctedFanHasNoTipLossNorInducedDrag)
{
    // The start-up propeller turned into a fan, on the style-3 planform it was started with: near
    // 12.5 N and 290 W.
    PropellerState fan = StartUp();
    RecalculatePropeller(fan, With([](PropellerInputs& in) { in.Device = DeviceKind::DuctedFan; }),
                         fan.FixedReynolds);
    EXPECT_NEAR(fan.Thrust, 12.5, 0.05);
    EXPECT_NEAR(fan.Power, 290, 1);
    // Started as a fan, it has the constant-chord planform, whatever style was named.
    const PropellerState named = StartUp(With([](PropellerInputs& in) {
        in.Device = DeviceKind::DuctedFan;
        in.BladeStyle = 4;
    }));
    EXPECT_EQ(named.MeanChordRatio, 1);

    // At the last station a propeller's lift counts nothing; a fan's does.
    PropellerState prop = StartUp();
    double propThrust = 0, propTorque = 0, fanThrust = 0, fanTorque = 0;
    BladeElement(prop, 100, propThrust, propTorque, prop.RevsPerSec, prop.AirSpeed);
    const double phi = std::atan(prop.AirSpeed / (prop.Diameter / 2 * 2 * M_PI * prop.RevsPerSec));
    const double drag = propTorque / (prop.Diameter / 2) / std::cos(phi);
    EXPECT_LT(propThrust, 0);
    EXPECT_GT(propTorque, 0);
    EXPECT_NEAR(propThrust, -drag * std::sin(phi), 1e-12);
    BladeElement(fan, 100, fanThrust, fanTorque, fan.RevsPerSec, fan.AirSpeed);
    EXPECT_GT(fanThrust, 0);
}

TEST(BladeElement, StationsOfTheStartUpPropeller)
{
    PropellerState p = StartUp();
    double dT = 0, dQ = 0;
    BladeElement(p, 1, dT, dQ, p.RevsPerSec, p.AirSpeed);
    EXPECT_NEAR(p.DragCoeff, 0.79, 0.01); // beyond the polar at about 40 degrees
    EXPECT_LT(dT, 0);

    BladeElement(p, 75, dT, dQ, p.RevsPerSec, p.AirSpeed);
    EXPECT_GT(dT, 0);
    EXPECT_GT(dQ, 0);
    const double fixedThrust = dT;
    p.AutoReynolds = true; // its own number, about twice FixedReynolds
    EXPECT_NEAR(ReynoldsNumber(p.Density, p.BladeWidth, 98.2), 2 * p.FixedReynolds, 2000);
    BladeElement(p, 75, dT, dQ, p.RevsPerSec, p.AirSpeed);
    EXPECT_GT(dT, fixedThrust);

    p.SpinnerStations = 75;
    BladeElement(p, 75, dT, dQ, p.RevsPerSec, p.AirSpeed);
    EXPECT_EQ(dT, 0);
    EXPECT_EQ(dQ, 0);
}

TEST(PropellerPerformance, SpeedsThatGoNonFiniteFaultWhereTheyArise)
{
    // The solver hands over speeds of its own; a wild gear ratio makes them overflow or vanish.
    const struct {
        double revsPerSec, airSpeed;
        const char* fault;
    } cases[] = {
        {1e300, 5, OverflowText},     // rotational speed squared
        {5, 1e300, OverflowText},     // air speed squared
        {1e-320, 5, OverflowText},    // V / Vr for a denormal rotational speed
        {0, 5, DivisionByZeroText},   // a propeller standing still in the air stream
        {0, 0, InvalidOperationText}, // 0 / 0
        {1e150, 0, OverflowText},     // forces still fit, the power does not
        {-1e300, 5, OverflowText},    // backwards
    };
    for (const auto& c : cases) {
        PropellerState p = StartUp();
        PropellerFigures figures;
        try {
            PropellerPerformance(p, c.revsPerSec, c.airSpeed, figures);
            ADD_FAILURE() << c.revsPerSec << " rev/s, " << c.airSpeed << " m/s: no fault, thrust "
                          << figures.Thrust << ", torque " << figures.Torque;
        } catch (const ArithmeticFault& e) {
            EXPECT_STREQ(e.what(), c.fault) << c.revsPerSec << " rev/s, " << c.airSpeed << " m/s";
        }
    }
}

TEST(StationReynolds, GaugeFollowsTheTrueTipSpeed)
{
    PropellerState p = StartUp();
    const StationReading start = StationReynolds(p, 75);
    EXPECT_FALSE(start.GaugeVisible);
    EXPECT_NEAR(start.Speed, 49.1, 0.05); // the Reynolds number's speed is unchanged

    // 250 mm at 20000 RPM: the tip runs at pi * 0.25 * 333.3 = 261.8 m/s, past the warning,
    // while the speed the Reynolds number is taken at (half the rotation at station 75) is
    // under 100 m/s. The warning is the same whichever station the Reynolds number is for.
    PropellerState fast = StartUp(With([](PropellerInputs& in) { in.Rpm = 20000; }));
    for (int station : {5, 75, 100}) {
        const StationReading r = StationReynolds(fast, station);
        EXPECT_NEAR(r.TipSpeed, 261.80, 0.01) << station;
        EXPECT_TRUE(r.GaugeVisible) << station;
        EXPECT_EQ(r.GaugeProgress, 261) << station;
    }
    EXPECT_LT(StationReynolds(fast, 75).Speed, 100);
    // 1.2214 kg/m3 * 55885 * 0.023 m * 98.18 m/s: the Reynolds number still uses the half speed.
    EXPECT_NEAR(StationReynolds(fast, 75).Reynolds, 154140, 100);

    const struct {
        int rpm, kmh;
        bool visible;
        int progress;
    } cases[] = {
        {17580, 0, true, 230},   // just over Mach 0.7: pi * 0.25 * 293 = 230.1 m/s
        {17570, 0, false, 200},  // just under: 229.99 m/s
        {17500, 144, true, 232}, // the air speed counts too: sqrt(40^2 + 229.07^2) = 232.5
        {25850, 0, true, 338},   // 338.4 m/s
        {25900, 0, true, 340},   // 339.03 m/s, beyond 339: full scale
    };
    for (const auto& c : cases) {
        PropellerInputs in;
        in.Rpm = c.rpm;
        in.Kmh = c.kmh;
        PropellerState q = StartUp(in);
        const StationReading r = StationReynolds(q, 75);
        EXPECT_EQ(r.GaugeVisible, c.visible) << c.rpm;
        if (c.visible) {
            EXPECT_EQ(r.GaugeProgress, c.progress) << c.rpm;
        }
    }
}

TEST(StationReynolds, SaturatesBeyondTheIntegerRange)
{
    // Metres of blade at full speed in water: the number does not fit in 32 bits.
    PropellerState p = StartUp(With([](PropellerInputs& in) {
        in.DiameterMm = 10000;
        in.WidthMm = 3000;
        in.Rpm = 30000;
    }));
    p.Density = 1000;
    StationReynolds(p, 75);
    EXPECT_EQ(p.FixedReynolds, INT_MAX);
    Integrate(p);
    EXPECT_TRUE(std::isfinite(p.Thrust));
    p.AutoReynolds = true;
    Integrate(p);
    EXPECT_TRUE(std::isfinite(p.Thrust));
    EXPECT_EQ(ReynoldsNumber(1000, 3, 1e9), INT_MAX);
}

TEST(PropellerInputs, ConversionAndDensity)
{
    PropellerState p;
    p.MeanChordRatio = 0.5;
    PropellerInputs in;
    in.Kmh = 0;
    in.Rpm = 1;
    in.TipPct = 0;
    in.RootPct = 150;
    ReadInputs(p, in);
    EXPECT_EQ(p.AirSpeed, 0);
    EXPECT_DOUBLE_EQ(p.RevsPerSec, 1.0 / 60);
    EXPECT_EQ(p.TipPitch, 0);
    EXPECT_DOUBLE_EQ(p.RootPitch, 0.225);
    EXPECT_DOUBLE_EQ(p.MeanChord, 0.0115);

    const struct {
        int altitude;
        double density;
    } air[] = {{0, 1.2275}, {50, 1.2214}, {10000, 0.4183}};
    for (const auto& c : air) {
        const std::string text = AirDensity(p, c.altitude);
        EXPECT_EQ(text.substr(0, 8), "        ");
        EXPECT_NEAR(p.Density, c.density, 0.0001) << c.altitude;
    }
    EXPECT_EQ(AirDensity(p, 50), "        1.22140275816017");
    EXPECT_EQ(p.Density, 1.22140275816017); // the shown 15 digits, not exp(0.2) itself
    AirDensity(p, 3478);
    const double below = p.Density;
    AirDensity(p, 3479);
    EXPECT_NEAR(below, p.Density, 1e-4);
    EXPECT_NEAR(p.Density, 0.87, 0.01);
}

TEST(PropellerInputs, SpinnerRule)
{
    EXPECT_EQ(LimitSpinner(300, 250), 250);
    EXPECT_EQ(LimitSpinner(250, 250), 250);
    EXPECT_EQ(LimitSpinner(40, 250), 40);
    EXPECT_EQ(SpinnerStationsFor(250, 250), 100);
    EXPECT_EQ(SpinnerStationsFor(50, 250), 20);
    EXPECT_EQ(SpinnerStationsFor(33, 250), 13);
}
