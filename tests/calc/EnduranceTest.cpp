// The speed controller's throttle in the motor model, the solver and the sweep, and the battery's
// load and flight time: full throttle gives the figures without a controller bit for bit, part
// throttle the averaged controller worked by hand, and the longest flights of a sweep are those a
// pass over its own samples finds.

#include "Common.h"
#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "drive/Endurance.h"
#include "drive/MathsE.h"
#include "matching/Linker.h"
#include "matching/SweepFlights.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

// The motor fed by the battery straight through the circuit resistance, step by step as the
// motor model has it without a controller, in plain arithmetic.
MotorPoint MotorWithoutController(const MotorState& m, const CircuitState& c, double N)
{
    const double V = m.BatteryEmf, Kv = m.RpmPerVolt, I0 = m.NoLoadCurrent, Is = m.StallCurrent;
    const double R = c.ArmatureResistance + c.CircuitResistance;
    MotorPoint o;
    o.Current = (V - N / Kv) / R;
    const double I = o.Current;
    if (I > I0) {
        const double loss = I0 * (Is - I) / (Is - I0);
        o.Torque = ((I - loss) * 60) / (Kv * 6.283185307179586);
    } else {
        o.Current = I0;
        o.Torque = 0;
        N = (V - R * I0) * Kv;
    }
    o.Rpm = N;
    o.InputPower = V * o.Current;
    o.Efficiency =
        o.InputPower > 0 ? (o.Torque * 100 * 2 * 3.141592653589793) * N / (o.InputPower * 60) : 0;
    return o;
}

MotorPoint AtThrottle(const MotorState& m, const CircuitState& c, double throttle, double rpm)
{
    MotorPoint o;
    MotorAtRpm(m, c, throttle, rpm, o);
    return o;
}

// Motors with and without circuit resistance, fast and slow, one with a negative resistance as a
// file may hold.
std::vector<std::pair<MotorState, CircuitState>> Motors()
{
    std::vector<std::pair<MotorState, CircuitState>> motors;
    const double emfs[] = {7.2, 11.1, 1.2, 42};
    const double kvs[] = {2065, 900, 12.5, 30000};
    const double circuits[] = {0, 0.06, 0.3, 1.7, -0.05};
    for (double emf : emfs)
        for (double kv : kvs)
            for (double rc : circuits) {
                MotorState m = StartMotorState();
                CircuitState c = StartCircuitState();
                m.BatteryEmf = emf;
                m.RpmPerVolt = kv;
                c.CircuitResistance = rc;
                motors.emplace_back(m, c);
            }
    MotorState odd = StartMotorState();
    odd.NoLoadCurrent = 0.37;
    odd.StallCurrent = 7.9;
    CircuitState oddCircuit = StartCircuitState();
    oddCircuit.ArmatureResistance = 0.0123;
    oddCircuit.CircuitResistance = 0.0456;
    motors.emplace_back(odd, oddCircuit);
    return motors;
}

} // namespace

TEST(Throttle, FullThrottleIsTheMotorWithoutAControllerBitForBit)
{
    int loaded = 0, free = 0;
    for (const auto& [m, c] : Motors()) {
        for (double N = -40000; N <= 400000; N += N < 40000 ? 37.25 : 9999.5) {
            const MotorPoint plain = MotorWithoutController(m, c, N);
            const MotorPoint full = AtThrottle(m, c, FullThrottle, N);
            const std::string where =
                FormatGeneral(m.BatteryEmf) + " V, " + FormatGeneral(m.RpmPerVolt) + " RPM/V, Rc " +
                FormatGeneral(c.CircuitResistance) + ", " + FormatGeneral(N) + " RPM";
            ASSERT_TRUE(Same(plain.Current, full.Current)) << where;
            ASSERT_TRUE(Same(plain.Torque, full.Torque)) << where;
            ASSERT_TRUE(Same(plain.Rpm, full.Rpm)) << where;
            ASSERT_TRUE(Same(plain.InputPower, full.InputPower)) << where;
            ASSERT_TRUE(Same(plain.Efficiency, full.Efficiency)) << where;
            // The routines the windows clamp with, against their inline forms.
            const double R = c.ArmatureResistance + c.CircuitResistance;
            ASSERT_TRUE(
                Same((m.BatteryEmf - N / m.RpmPerVolt) / R, CurrentAtRpm(m, c, FullThrottle, N)))
                << where;
            ASSERT_TRUE(Same(m.RpmPerVolt * (m.BatteryEmf - full.Current * R),
                             RpmAtCurrent(m, c, FullThrottle, full.Current)))
                << where;
            ASSERT_TRUE(Same(full.Current, BatteryCurrent(FullThrottle, full.Current))) << where;
            loaded += full.Torque > 0;
            free += full.Torque == 0;
        }
        ASSERT_TRUE(Same(m.BatteryEmf / (c.ArmatureResistance + c.CircuitResistance),
                         StillCurrent(m, c, FullThrottle)));
    }
    EXPECT_GT(loaded, 10000); // both branches, many times over
    EXPECT_GT(free, 10000);
}

TEST(Throttle, HalfThrottleOnTheStartUpDriveByHand)
{
    // Start values: V = 7.2 V, Kv = 2065, I0 = 1.2 A, Is = 60 A, Ra = 0.14 ohm; t = 0.5 at
    // 6000 RPM. Back EMF 6000 / 2065 = 2.905569 V; the controller gives the motor 3.6 V.
    //   Rc = 0:    I = (3.6 - 2.905569) / 0.14 = 4.960221 A
    //              loss = 1.2 (60 - 4.960221) / 58.8 = 1.123261 A
    //              T = (4.960221 - 1.123261) * 60 / (2 pi 2065) = 0.0177435 N*m
    //              battery current 0.5 * 4.960221 = 2.480111 A, P = 7.2 * 2.480111 = 17.8568 W
    //              shaft power 0.0177435 * 2 pi * 100 = 11.1486 W, efficiency 62.433 %
    //   Rc = 0.06: the battery side's drop reaches the motor as t^2 Rc = 0.015 ohm, so
    //              I = 0.694431 / 0.155 = 4.480200 A, loss = 1.133057 A, T = 0.0154784 N*m,
    //              battery current 2.240100 A, P = 16.1287 W, efficiency 60.298 %
    // The no-load speed at half throttle: 2065 (3.6 - 1.2 * 0.14) = 7087.08 RPM with Rc = 0, and
    // 2065 (3.6 - 1.2 * 0.155) = 7049.91 RPM with Rc = 0.06.
    const struct {
        double rc, current, torque, batteryCurrent, power, efficiency, noLoadRpm;
    } cases[] = {{0, 4.960221, 0.0177435, 2.480111, 17.8568, 62.433, 7087.08},
                 {0.06, 4.480200, 0.0154784, 2.240100, 16.1287, 60.298, 7049.91}};
    for (const auto& k : cases) {
        const MotorState m = StartMotorState();
        CircuitState c = StartCircuitState();
        c.CircuitResistance = k.rc;
        const MotorPoint o = AtThrottle(m, c, 0.5, 6000);
        EXPECT_NEAR(o.Current, k.current, 5e-6) << k.rc;
        EXPECT_NEAR(o.Torque, k.torque, 5e-7) << k.rc;
        EXPECT_EQ(o.Rpm, 6000);
        EXPECT_NEAR(BatteryCurrent(0.5, o.Current), k.batteryCurrent, 5e-6) << k.rc;
        EXPECT_NEAR(o.InputPower, k.power, 5e-4) << k.rc;
        EXPECT_NEAR(o.Efficiency, k.efficiency, 5e-4) << k.rc;
        EXPECT_NEAR(RpmAtCurrent(m, c, 0.5, m.NoLoadCurrent), k.noLoadRpm, 1e-9) << k.rc;
        // Above that speed the motor runs free at it.
        const MotorPoint racing = AtThrottle(m, c, 0.5, 9000);
        EXPECT_EQ(racing.Current, 1.2);
        EXPECT_EQ(racing.Torque, 0);
        EXPECT_NEAR(racing.Rpm, k.noLoadRpm, 1e-9);
    }
}

TEST(Throttle, TheCircuitAroundTheControllerHolds)
{
    // Whatever the throttle: the battery gives t I through Rc, the controller's input is what is
    // left of V, the motor gets t times that, and its armature drop plus back EMF take it all.
    // Power is conserved: V Ib = Ib^2 Rc + I^2 Ra + back EMF * I.
    for (const auto& [m, c] : Motors()) {
        if (!(c.CircuitResistance >= 0))
            continue;
        for (double t : {1.0, 0.9, 0.7, 0.5, 0.25, 0.05}) {
            const double N = 0.5 * RpmAtCurrent(m, c, t, m.StallCurrent) +
                             0.5 * RpmAtCurrent(m, c, t, m.NoLoadCurrent); // loaded
            const MotorPoint o = AtThrottle(m, c, t, N);
            ASSERT_GT(o.Torque, 0);
            const double Ib = BatteryCurrent(t, o.Current);
            const double Vin = m.BatteryEmf - Ib * c.CircuitResistance;
            const double Vm = t * Vin;
            const double backEmf = N / m.RpmPerVolt;
            const double scale = std::abs(m.BatteryEmf) + std::abs(Vm) + 1;
            EXPECT_NEAR(Vm - o.Current * c.ArmatureResistance, backEmf, 1e-12 * scale) << t;
            EXPECT_NEAR(o.InputPower,
                        Ib * Ib * c.CircuitResistance +
                            o.Current * o.Current * c.ArmatureResistance + backEmf * o.Current,
                        1e-9 * (std::abs(o.InputPower) + 1))
                << t;
        }
    }
}

TEST(Throttle, AtZeroThrottleTheBatteryGivesNothing)
{
    const MotorState m = StartMotorState();
    CircuitState c = StartCircuitState();
    c.CircuitResistance = 0.05;
    // The motor cannot turn: its no-load speed at the throttle lies below zero.
    EXPECT_LT(RpmAtCurrent(m, c, 0, m.NoLoadCurrent), 0);
    for (double N : {0.0, 500.0, 14000.0}) {
        const MotorPoint o = AtThrottle(m, c, 0, N);
        EXPECT_EQ(o.Torque, 0);
        EXPECT_EQ(BatteryCurrent(0, o.Current), 0);
        EXPECT_EQ(o.InputPower, 0);
        EXPECT_EQ(o.Efficiency, 0);
    }
    EXPECT_EQ(StillCurrent(m, c, 0), 0);
}

TEST(Pack, FlightTimeAndLoadByHand)
{
    const BatteryPack start = StartBatteryPack();
    EXPECT_EQ(start.CapacityMah, 2000);
    EXPECT_EQ(start.UsablePercent, 80);
    EXPECT_EQ(start.MaxDischargeC, 20);

    // 2200 mAh, 80 % usable: 1760 mAh a flight.
    const BatteryPack pack{2200, 80, 20};
    // At 17.6 A: 1760 mAh / 17600 mA = 0.1 h = 6 min; 17.6 / 2.2 = 8 C.
    const PackLoad round = LoadOnPack(pack, 17.6);
    EXPECT_DOUBLE_EQ(round.FlightMinutes, 6);
    EXPECT_DOUBLE_EQ(round.LoadC, 8);
    EXPECT_FALSE(round.AboveLimit);
    // The battery current of the start-up motor at half throttle and 6000 RPM, worked out by hand
    // above: 2.480111 A. 1760 / 2480.111 * 60 = 42.5787 min at 2.480111 / 2.2 = 1.12732 C.
    const MotorPoint half = AtThrottle(StartMotorState(), StartCircuitState(), 0.5, 6000);
    const PackLoad load = LoadOnPack(pack, BatteryCurrent(0.5, half.Current));
    EXPECT_NEAR(load.FlightMinutes, 42.5787, 5e-4);
    EXPECT_NEAR(load.LoadC, 1.12732, 5e-6);

    // No current drains nothing; a pack of no capacity is a fault once a current flows.
    for (double none : {0.0, -3.0}) {
        const PackLoad idle = LoadOnPack(pack, none);
        EXPECT_EQ(idle.LoadC, 0);
        EXPECT_FALSE(idle.AboveLimit);
        EXPECT_TRUE(std::isinf(idle.FlightMinutes) && idle.FlightMinutes > 0);
    }
    EXPECT_THROW(LoadOnPack({0, 80, 20}, 1), ArithmeticFault);
}

TEST(Pack, TheWarningStartsJustAboveTheLimit)
{
    // 2200 mAh rated 20 C: 44 A is the limit itself.
    const BatteryPack pack{2200, 80, 20};
    const struct {
        double current;
        bool above;
    } cases[] = {{43.99, false},
                 {44, false},
                 {std::nextafter(44.0, 45.0), true},
                 {44.01, true},
                 {400, true}};
    for (const auto& k : cases)
        EXPECT_EQ(LoadOnPack(pack, k.current).AboveLimit, k.above) << FormatGeneral(k.current);
    EXPECT_EQ(LoadOnPack(pack, 44).LoadC, 20);
}

TEST(Pack, LongestFlightAndRangeOfSomeSamples)
{
    // 1000 mAh, all usable: 60000 / (current in mA) minutes.
    const BatteryPack pack{1000, 100, 20};
    const std::vector<FlightSample> samples = {
        {10, 20}, // 3 min, 0.5 km
        {20, 10}, // 6 min, 2 km
        {30, 12}, // 5 min, 2.5 km
        {40, 10}, // 6 min again, 4 km: the flight stays at the lower speed
        {50, 0},  // no current: no flight
        {60, 16}, // 3.75 min, 3.75 km
    };
    const LongestFlights best = LongestOf(pack, samples);
    ASSERT_TRUE(best.Found);
    EXPECT_EQ(best.Endurance.Kmh, 20);
    EXPECT_DOUBLE_EQ(best.Endurance.Minutes, 6);
    EXPECT_DOUBLE_EQ(best.Endurance.Km, 2);
    EXPECT_EQ(best.Range.Kmh, 40);
    EXPECT_DOUBLE_EQ(best.Range.Km, 4);
    EXPECT_FALSE(LongestOf(pack, {}).Found);
    EXPECT_FALSE(LongestOf(pack, {{50, 0}}).Found);
}

TEST(ThrottledSolve, BalancesTheMotorAtItsThrottle)
{
    // Each model has a search of its own; both must run the motor at the throttle.
    for (const PropellerTheory theory : {PropellerTheory::Classic, PropellerTheory::Momentum}) {
        SCOPED_TRACE(theory == PropellerTheory::Classic ? "classic" : "momentum");
        Model m = StartModel();
        m.Propeller.Theory = theory;
        OperatingPoint full;
        SolveOperatingPoint(m, 5 / 3.6, full);
        m.Throttle = 0.5;
        OperatingPoint half;
        std::vector<SolveStep> trace;
        SolveOperatingPoint(m, 5 / 3.6, half, &trace);
        ASSERT_EQ(half.Code, SolveCode::Matched);
        // The motor's torque at the solved speed and half throttle holds the propeller's.
        const MotorPoint motor = AtThrottle(m.Motor, m.Circuit, 0.5, half.MotorRpm);
        PropellerFigures propeller;
        PropellerPerformance(m.Propeller, half.PropRevsPerSec, 5 / 3.6, propeller);
        EXPECT_NEAR(motor.Torque, propeller.Torque, 1e-4);
        EXPECT_TRUE(Same(motor.Current, half.Current));
        EXPECT_TRUE(WithinStationTolerance(propeller.Thrust, half.Thrust));
        EXPECT_NEAR(half.Efficiency, 100 * (5 / 3.6) * half.Thrust / motor.InputPower, 1e-12);
        // Slower, lighter, and less taken from the battery than at full throttle.
        EXPECT_LT(half.MotorRpm, full.MotorRpm - 1000);
        EXPECT_LT(half.Thrust, full.Thrust);
        EXPECT_LT(BatteryCurrent(0.5, half.Current), full.Current);
        // Every step of the search ran the motor at the throttle.
        for (const SolveStep& step : trace)
            ASSERT_TRUE(
                Same(AtThrottle(m.Motor, m.Circuit, 0.5, step.TrialRpm).Torque, step.MotorTorque));

        // At zero throttle the motor does not turn: the search finds it running past its no-load
        // speed at once.
        m.Throttle = 0;
        OperatingPoint none;
        SolveOperatingPoint(m, 5 / 3.6, none);
        EXPECT_EQ(none.Code, SolveCode::Racing);
        EXPECT_EQ(none.Thrust, 0);
    }
}

TEST(ThrottledSolve, FullThrottleSolvesAndSweepsAreTheOnesWithoutAController)
{
    // A solve at full throttle, step by step, is the motor without a controller against the
    // propeller; its results are those of its last step.
    for (double gear : {1.0, 0.5, 3.0}) {
        for (double rc : {0.0, 0.07}) {
            Model m = StartModel();
            m.GearRatio = gear;
            m.Circuit.CircuitResistance = rc;
            ASSERT_EQ(m.Throttle, FullThrottle);
            OperatingPoint point;
            std::vector<SolveStep> trace;
            SolveOperatingPoint(m, 20 / 3.6, point, &trace);
            PropellerState p = m.Propeller;
            MotorPoint motor;
            PropellerFigures propeller;
            double n = 0;
            for (const SolveStep& step : trace) {
                motor = MotorWithoutController(m.Motor, m.Circuit, step.TrialRpm);
                n = motor.Rpm * m.GearRatio * (1.0 / 60);
                PropellerPerformance(p, n, 20 / 3.6, propeller);
                ASSERT_TRUE(Same(motor.Torque, step.MotorTorque));
                ASSERT_TRUE(Same(propeller.Torque * m.GearRatio, step.PropellerTorqueAtMotor));
            }
            EXPECT_TRUE(Same(motor.Current, point.Current));
            EXPECT_TRUE(Same(motor.Rpm, point.MotorRpm));
            EXPECT_TRUE(Same(n, point.PropRevsPerSec));
            EXPECT_TRUE(
                Same(point.Code == SolveCode::Matched ? propeller.Thrust : 0, point.Thrust));
            EXPECT_TRUE(
                Same(motor.InputPower > 0 ? 100 * (20 / 3.6) * point.Thrust / motor.InputPower : 0,
                     point.Efficiency));
        }
    }
}

TEST(ThrottledSweep, EachSampleIsTheSolveAtItsSpeed)
{
    // At full throttle and at part throttle, on one thread and on several: the throttle reaches
    // every thread's copy of the model.
    for (double throttle : {FullThrottle, 0.7}) {
        Model m = StartModel();
        m.Throttle = throttle;
        for (int threads : {1, 4}) {
            Sweep sweep;
            SweepAirSpeed(m, sweep, {}, threads);
            ASSERT_GT(sweep.Count, 20);
            for (int k = 1; k <= sweep.Count; ++k) {
                Model alone = m;
                OperatingPoint point;
                SolveOperatingPoint(alone, k * 10 * (1.0 / 36), point);
                const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)];
                ASSERT_TRUE(Same(point.Current, s.Current)) << throttle << " at " << k;
                ASSERT_TRUE(Same(point.MotorRpm, s.MotorRpm)) << throttle << " at " << k;
                ASSERT_TRUE(Same(point.Thrust, s.Thrust)) << throttle << " at " << k;
                ASSERT_TRUE(Same(point.Efficiency, s.Efficiency)) << throttle << " at " << k;
                ASSERT_EQ(point.Code, s.Code) << throttle << " at " << k;
            }
        }
    }
}

TEST(ThrottledSweep, LongestFlightsAreThoseOfABruteForcePass)
{
    const struct {
        double throttle, gear, capacity, usable;
    } cases[] = {{0.7, 1, 2200, 80}, {1, 1, 2000, 80}, {0.85, 0.5, 5000, 70}, {0.6, 2, 1300, 100}};
    for (const auto& k : cases) {
        Model m = StartModel();
        m.Throttle = k.throttle;
        m.GearRatio = k.gear;
        Sweep sweep;
        SweepAirSpeed(m, sweep);
        const BatteryPack pack{k.capacity, k.usable, 20};
        const LongestFlights best = LongestOf(pack, FlightSamples(sweep, k.throttle));

        // Every balanced sample with thrust, its time and distance worked out here.
        int enduranceKmh = 0, rangeKmh = 0;
        double longest = -1, farthest = -1;
        for (int kmh = 1; kmh <= sweep.Count; ++kmh) {
            const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(kmh)];
            if (s.Code != SolveCode::Matched || !(s.Thrust > 0))
                continue;
            const double hours = k.capacity * k.usable / 100 / (k.throttle * s.Current * 1000);
            if (hours * 60 > longest + 1e-12) {
                longest = hours * 60;
                enduranceKmh = kmh;
            }
            if (kmh * hours > farthest + 1e-12) {
                farthest = kmh * hours;
                rangeKmh = kmh;
            }
        }
        ASSERT_TRUE(best.Found);
        EXPECT_EQ(best.Endurance.Kmh, enduranceKmh) << k.throttle;
        EXPECT_NEAR(best.Endurance.Minutes, longest, 1e-9 * longest) << k.throttle;
        EXPECT_NEAR(best.Endurance.Km, enduranceKmh * longest / 60, 1e-9 * longest);
        EXPECT_EQ(best.Range.Kmh, rangeKmh) << k.throttle;
        EXPECT_NEAR(best.Range.Km, farthest, 1e-9 * farthest) << k.throttle;
    }
}
