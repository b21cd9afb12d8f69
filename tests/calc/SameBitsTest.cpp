// The solver and the sweep run on a prepared propeller, integrate in passes, take integrations
// they repeat from the ones they keep and solve the sweep's samples on several threads; the
// momentum model looks its polars up without merging them. None of that may change a single bit:
// here lookups, integrations, solves and sweeps are compared, value by value and bit by bit, with
// the straightforward computation (the blade elements station by station, each step of a search
// worked out afresh, the sweep on one thread), over a spread of propellers, speeds, motors and
// gear ratios, faults included.

#include "Common.h"
#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "matching/Linker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace skyvane;
using skyvane::testing::Same;

TEST(SameBits, PreparedAndStationLookupsOverEverySectionAndAngle)
{
    // Every polar, the merges between them, and the clamps below and above the lists; angles on a
    // fine grid, on every merged angle and its neighbours (the search and the end formulas turn
    // there), at the +-80 degree clamp, and NaN.
    for (int section = 0; section <= SectionCount + 1; ++section) { // 0 and 9: the nearest valid
        const SectionData& data = SectionTable[std::size_t(ValidSection(section) - 1)];
        std::vector<int> reynolds = {std::numeric_limits<int>::min(), -5, 0, 1, 3999999,
                                     std::numeric_limits<int>::max()};
        for (std::size_t j = 0; data.Reynolds[j] != 0; ++j) {
            reynolds.push_back(data.Reynolds[j]);
            reynolds.push_back(data.Reynolds[j] - 1);
            reynolds.push_back(data.Reynolds[j] + 1);
            if (j > 0)
                reynolds.push_back((data.Reynolds[j] + data.Reynolds[j - 1]) / 2 + 17);
        }
        for (int re : reynolds) {
            PreparedPolar polar;
            PreparePolar(polar, section, re);
            StationPolar station(section, re);
            StationPolar sineGiven(section, re);
            std::vector<double> angles = {-90, -80.0, 80.0, 90, std::nan(""), 1e300, -1e300};
            for (double a = -85; a <= 85; a += 0.0625)
                angles.push_back(a);
            for (const PolarRow& row : polar.Merged)
                for (double a : {row.Alpha, std::nextafter(row.Alpha, -100.0),
                                 std::nextafter(row.Alpha, 100.0)})
                    angles.push_back(a);
            for (double alpha : angles) {
                double lift = 0, drag = 0, fastLift = 0, fastDrag = 0;
                FoilCoefficients(section, re, alpha, lift, drag);
                FoilCoefficients(polar, alpha, fastLift, fastDrag);
                ASSERT_TRUE(Same(lift, fastLift)) << section << " " << re << " " << alpha;
                ASSERT_TRUE(Same(drag, fastDrag)) << section << " " << re << " " << alpha;
                // Given the plain sine of the clamped angle, the lookup's own.
                const double plain =
                    std::sin(std::clamp(alpha, -80.0, 80.0) * (std::numbers::pi / 180));
                station.Coefficients(alpha, plain, fastLift, fastDrag);
                ASSERT_TRUE(Same(lift, fastLift)) << section << " " << re << " " << alpha;
                ASSERT_TRUE(Same(drag, fastDrag)) << section << " " << re << " " << alpha;
                // A given sine is the lookup's own within +-80 degrees; past them (and for NaN)
                // the lookup must not use it.
                const double sine = std::abs(alpha) <= 80 ? plain : 2.0;
                sineGiven.Coefficients(alpha, sine, fastLift, fastDrag);
                ASSERT_TRUE(Same(lift, fastLift)) << section << " " << re << " " << alpha;
                ASSERT_TRUE(Same(drag, fastDrag)) << section << " " << re << " " << alpha;
            }
        }
    }
}

namespace {

// Small deterministic generator, so the spread is the same on every run and every library.
class Picker {
  public:
    int Int(int min, int max)
    {
        return min + static_cast<int>(Next() % std::uint64_t(max - min + 1));
    }
    bool Flip() { return Next() & 1; }

  private:
    std::uint64_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_ >> 11;
    }
    std::uint64_t state_ = 0x9e3779b97f4a7c15;
};

// Propellers from the whole range of the main window's inputs: every section, both devices, every
// planform, spinners that cut the planform or push it out (up to covering every station), automatic
// and fixed Reynolds numbers, air and water.
std::vector<PropellerSetup> PropellerSpread(int count)
{
    Picker pick;
    std::vector<PropellerSetup> setups;
    for (int k = 0; k < count; ++k) {
        PropellerSetup s;
        s.Section = 1 + k % SectionCount;
        s.Inputs.Device = k % 3 == 2 ? DeviceKind::DuctedFan : DeviceKind::Propeller;
        s.Inputs.BladeStyle = 1 + (k / 3) % 5;
        s.Inputs.AutoReynolds = k % 4 == 1;
        s.Water = k % 7 == 3;
        s.AltitudeM = pick.Int(0, 5000);
        s.Inputs.DiameterMm = pick.Int(50, 2500);
        s.Inputs.WidthMm = pick.Int(5, 200);
        s.Inputs.PitchMm = pick.Int(20, 1200);
        s.Inputs.TipPct = pick.Int(0, 150);
        s.Inputs.RootPct = pick.Int(0, 150);
        s.Inputs.BladeCount = pick.Int(1, 6);
        s.Inputs.Rpm = pick.Int(500, 30000);
        s.Inputs.Kmh = pick.Int(0, 300);
        s.Inputs.CutSpinner = pick.Flip();
        const int spinner = k % 5; // none, small, large, nearly all, all
        const int shares[] = {0, 10, 40, 99, 100};
        s.SpinnerMm = s.Inputs.DiameterMm * shares[spinner] / 100;
        setups.push_back(s);
    }
    return setups;
}

PropellerState StartUp(const PropellerSetup& setup)
{
    PropellerState p;
    StartUpPropeller(p, setup);
    return p;
}

struct Figures {
    PropellerFigures values{-1, -1, -1, -1};
    double lift = 0, drag = 0; // the working coefficients afterwards
    std::string fault;         // empty: none
};

void ExpectSame(const Figures& expected, const Figures& actual, const std::string& where)
{
    EXPECT_EQ(expected.fault, actual.fault) << where;
    EXPECT_TRUE(Same(expected.values.Thrust, actual.values.Thrust)) << where;
    EXPECT_TRUE(Same(expected.values.Torque, actual.values.Torque)) << where;
    EXPECT_TRUE(Same(expected.values.Power, actual.values.Power)) << where;
    EXPECT_TRUE(Same(expected.values.Efficiency, actual.values.Efficiency)) << where;
    EXPECT_TRUE(Same(expected.lift, actual.lift)) << where;
    EXPECT_TRUE(Same(expected.drag, actual.drag)) << where;
}

Figures Integration(PropellerState p, double revsPerSec, double airSpeed)
{
    Figures f;
    try {
        PropellerPerformance(p, revsPerSec, airSpeed, f.values);
    } catch (const ArithmeticFault& e) {
        f.fault = e.what();
    }
    f.lift = p.LiftCoeff;
    f.drag = p.DragCoeff;
    return f;
}

// The prepared propeller's sums station by station, as the model defines them.
Figures InOrder(const PropellerState& p, double revsPerSec, double airSpeed)
{
    Figures f;
    WorkingCoefficients working;
    try {
        double T = 0;
        double Q = 0;
        IntegrateInOrder(PrepareClassic(p), working, revsPerSec, airSpeed, T, Q);
        PropellerTotals(T, Q, p.BladeCount, revsPerSec, airSpeed, f.values);
    } catch (const ArithmeticFault& e) {
        f.fault = e.what();
    }
    f.lift = working.Written ? working.Lift : p.LiftCoeff;
    f.drag = working.Written ? working.Drag : p.DragCoeff;
    return f;
}

// The same through the record's own blade elements.

Figures ElementSum(PropellerState p, double revsPerSec, double airSpeed)
{
    Figures f;
    try {
        double T = 0;
        double Q = 0;
        for (int i = 1; i <= StationCount; ++i) {
            double dT = 0;
            double dQ = 0;
            BladeElement(p, i, dT, dQ, revsPerSec, airSpeed);
            T += dT;
            Q += dQ;
        }
        PropellerTotals(T, Q, p.BladeCount, revsPerSec, airSpeed, f.values);
    } catch (const ArithmeticFault& e) {
        f.fault = e.what();
    }
    f.lift = p.LiftCoeff;
    f.drag = p.DragCoeff;
    return f;
}

} // namespace

TEST(SameBits, IntegrationInPassesOverASpreadOfPropellersAndSpeeds)
{
    int compared = 0;
    for (const PropellerSetup& setup : PropellerSpread(160)) {
        PropellerState p = StartUp(setup);
        if (p.SpinnerStations == 0 && setup.Section == 2)
            p.SpinnerStations = -3; // a damaged record: every station counts
        // Speeds around the propeller's own, and far from it: standing still, windmilling
        // (air faster than the pitch), very slow and very fast turning.
        for (double rps : {p.RevsPerSec, p.RevsPerSec * 0.37, p.RevsPerSec * 2.5, 0.3, 2000.0}) {
            for (double v : {0.0, p.AirSpeed, 1 / 3.6, 30.0, 120.0}) {
                const std::string where = "propeller " + std::to_string(compared / 25) + " at " +
                                          FormatGeneral(rps) + " rev/s, " + FormatGeneral(v) +
                                          " m/s";
                ExpectSame(InOrder(p, rps, v), Integration(p, rps, v), where);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 160 * 25);
}

TEST(SameBits, IntegrationFaultsWhereItsBladeElementsDo)
{
    // Each fault at the same station with the same message, the outputs and working
    // coefficients left as the blade elements leave them.
    const double nan = std::nan("");
    const struct {
        double revsPerSec, airSpeed;
    } speeds[] = {
        {1e300, 5}, {5, 1e300},       {1e-320, 5}, {0, 5},     {0, 0},
        {1e150, 0}, {-1e300, 5},      {nan, 5},    {5, nan},   {5, HUGE_VAL},
        {-0.0, 5},  {1e-310, 1e-300}, {1e154, 1},  {3e153, 0}, {1e-300, 1e10},
    };
    int faults = 0;
    for (const PropellerSetup& setup : PropellerSpread(20)) {
        PropellerState p = StartUp(setup);
        p.LiftCoeff = 1234; // what a fault before any lookup leaves
        p.DragCoeff = 5678;
        for (const auto& s : speeds) {
            const std::string where =
                FormatGeneral(s.revsPerSec) + " rev/s, " + FormatGeneral(s.airSpeed) + " m/s";
            const Figures plain = ElementSum(p, s.revsPerSec, s.airSpeed);
            ExpectSame(plain, InOrder(p, s.revsPerSec, s.airSpeed), where);
            ExpectSame(plain, Integration(p, s.revsPerSec, s.airSpeed), where);
            faults += !plain.fault.empty();
        }
        // A blade loaded beyond any double fails at the first station outside the spinner.
        PropellerState heavy = p;
        heavy.Density = 1e200;
        heavy.BladeWidth = 1e200;
        const Figures plain = ElementSum(heavy, 100, 10);
        ExpectSame(plain, InOrder(heavy, 100, 10), "heavy");
        ExpectSame(plain, Integration(heavy, 100, 10), "heavy");
        faults += !plain.fault.empty();
    }
    EXPECT_GT(faults, 20 * 10); // most of the speeds above fault
}

namespace {

Model Linked(const PropellerSetup& setup)
{
    Model m;
    StartUpPropeller(m.Propeller, setup);
    m.Motor = StartMotorState();
    m.Circuit = StartCircuitState();
    return m;
}

struct Solution {
    OperatingPoint point{-1, -1, -1, -1, -1, SolveCode::Searching};
    std::vector<SolveStep> trace;
    double lift = 0, drag = 0; // the record's working coefficients afterwards
    std::string fault;
};

Solution SolveAt(Model m, double airSpeed)
{
    Solution s;
    try {
        SolveOperatingPoint(m, airSpeed, s.point, &s.trace);
    } catch (const ArithmeticFault& e) {
        s.fault = e.what();
    }
    s.lift = m.Propeller.LiftCoeff;
    s.drag = m.Propeller.DragCoeff;
    return s;
}

// The solver integrates on a prepared propeller and takes an integration it repeats from the
// ones it keeps. Every step of its trace must still be the motor and the propeller at that step's
// trial speed worked out afresh on the record, and its results and the record's working
// coefficients those of its last step.
void ExpectStepsAfresh(const Model& m, double airSpeed, const Solution& s, const std::string& where)
{
    PropellerState p = m.Propeller;
    MotorPoint motor;
    double n = 0;
    PropellerFigures propeller;
    for (std::size_t i = 0; i < s.trace.size(); ++i) {
        MotorAtRpm(m.Motor, m.Circuit, s.trace[i].TrialRpm, motor);
        n = motor.Rpm * m.GearRatio * (1.0 / 60);
        PropellerPerformance(p, n, airSpeed, propeller);
        ASSERT_TRUE(Same(motor.Torque, s.trace[i].MotorTorque)) << where << ", step " << i;
        ASSERT_TRUE(Same(propeller.Torque * m.GearRatio, s.trace[i].PropellerTorqueAtMotor))
            << where << ", step " << i;
    }
    ASSERT_TRUE(s.fault.empty()) << where << ": " << s.fault;
    EXPECT_TRUE(Same(motor.Current, s.point.Current)) << where;
    EXPECT_TRUE(Same(motor.Rpm, s.point.MotorRpm)) << where;
    EXPECT_TRUE(Same(n, s.point.PropRevsPerSec)) << where;
    EXPECT_TRUE(Same(s.point.Code == SolveCode::Matched ? propeller.Thrust : 0, s.point.Thrust))
        << where;
    EXPECT_TRUE(Same(p.LiftCoeff, s.lift)) << where;
    EXPECT_TRUE(Same(p.DragCoeff, s.drag)) << where;
}

} // namespace

TEST(SameBits, SolvesOverPropellersMotorsAndGearRatios)
{
    // Balances, racing and stalling, each with its whole trace.
    int matched = 0, racing = 0, stalling = 0;
    const std::vector<PropellerSetup> spread = PropellerSpread(40);
    for (std::size_t k = 0; k < spread.size(); ++k) {
        Model m = Linked(spread[k]);
        const double gears[] = {1, 0.5, 2, 0.2, 0.01, 100};
        m.GearRatio = gears[k % 6];
        if (k % 4 == 3) {
            m.Motor.BatteryEmf = 12;
            m.Motor.RpmPerVolt = 900;
            m.Circuit.CircuitResistance = 0.05;
        }
        for (double kmh : {0.0, 5.0, 40.0}) {
            const Solution s = SolveAt(m, kmh / 3.6);
            ExpectStepsAfresh(m, kmh / 3.6, s,
                              "model " + std::to_string(k) + " at " + FormatGeneral(kmh));
            matched += s.point.Code == SolveCode::Matched;
            racing += s.point.Code == SolveCode::Racing;
            stalling += s.point.Code == SolveCode::Stalling;
        }
    }
    EXPECT_GT(matched, 20);
    EXPECT_GT(racing, 5);
    EXPECT_GT(stalling, 5);
}

TEST(SameBits, SolvesThatFaultInTheirFirstStep)
{
    // The first step at 500 RPM worked out afresh raises the solve's fault, and leaves the
    // record's working coefficients as the solve leaves them; the outputs stay untouched.
    const struct {
        const char* name;
        void (*spoil)(Model&);
    } cases[] = {
        {"zero speed constant", [](Model& m) { m.Motor.RpmPerVolt = 0; }},
        {"zero total resistance", [](Model& m) { m.Circuit.ArmatureResistance = 0; }},
        {"infinite gear ratio", [](Model& m) { m.GearRatio = HUGE_VAL; }},
        {"gear ratio that stops the propeller",
         [](Model& m) { m.GearRatio = std::numeric_limits<double>::denorm_min(); }},
        {"no-load speed of exactly 0",
         [](Model& m) {
             m.Motor.BatteryEmf = m.Circuit.ArmatureResistance * m.Motor.NoLoadCurrent;
         }},
        {"propeller speed beyond any integration",
         [](Model& m) {
             m.GearRatio = 1e300;
             m.Motor.NoLoadCurrent = -1e9;
             m.Circuit.ArmatureResistance = -0.14;
         }},
        {"blade loaded beyond any double",
         [](Model& m) {
             m.Propeller.Density = 1e200;
             m.Propeller.BladeWidth = 1e200;
         }},
    };
    for (const auto& c : cases) {
        Model m = Linked({});
        m.Propeller.LiftCoeff = 1234;
        c.spoil(m);
        const Solution s = SolveAt(m, 5 / 3.6);
        EXPECT_TRUE(s.trace.empty()) << c.name;
        EXPECT_EQ(s.point.Code, SolveCode::Searching) << c.name;
        EXPECT_EQ(s.point.Current, -1) << c.name;

        PropellerState p = m.Propeller;
        std::string fault;
        try {
            MotorPoint motor;
            MotorAtRpm(m.Motor, m.Circuit, 500, motor);
            PropellerFigures propeller;
            PropellerPerformance(p, Finite(motor.Rpm * m.GearRatio * (1.0 / 60)), 5 / 3.6,
                                 propeller);
        } catch (const ArithmeticFault& e) {
            fault = e.what();
        }
        EXPECT_FALSE(fault.empty()) << c.name;
        EXPECT_EQ(s.fault, fault) << c.name;
        EXPECT_TRUE(Same(p.LiftCoeff, s.lift)) << c.name;
        EXPECT_TRUE(Same(p.DragCoeff, s.drag)) << c.name;
    }
}

namespace {

// A propeller and motor that still give thrust at 200 km/h: 200 mm, 300 mm pitch, 11.1 V.
Model FastSystem()
{
    PropellerSetup setup;
    setup.Inputs.DiameterMm = 200;
    setup.Inputs.PitchMm = 300;
    Model m = Linked(setup);
    m.Motor.BatteryEmf = 11.1;
    return m;
}

struct SweepRun {
    Sweep sweep;
    std::vector<int> progress;
    bool progressOnCaller = true;
    double lift = 0, drag = 0;
    std::string fault;
};

// How the caller's progress call ends a sweep early, at the call with `done` samples.
enum class Stop { None, Throw, Cancel };

// Every sweep starts from the same stale samples, so that a sample a sweep should not touch is
// compared too.
SweepRun SweepOn(int threads, Model m, Stop stop = Stop::None, int stopAt = -1)
{
    SweepRun run;
    for (std::size_t k = 0; k < run.sweep.Samples.size(); ++k)
        run.sweep.Samples[k] = {-1.0 * double(k), -2.0, -6.0, -3.0, -4.0, SolveCode::Stalling};
    const std::thread::id caller = std::this_thread::get_id();
    try {
        SweepAirSpeed(
            m, run.sweep,
            [&](int done) {
                run.progress.push_back(done);
                run.progressOnCaller = run.progressOnCaller && std::this_thread::get_id() == caller;
                if (done == stopAt && stop == Stop::Throw)
                    throw std::runtime_error("stopped");
                return !(done == stopAt && stop == Stop::Cancel);
            },
            threads);
    } catch (const std::exception& e) {
        run.fault = e.what();
    }
    run.lift = m.Propeller.LiftCoeff;
    run.drag = m.Propeller.DragCoeff;
    return run;
}

void ExpectSame(const SweepRun& expected, const SweepRun& actual, const std::string& where)
{
    EXPECT_EQ(expected.fault, actual.fault) << where;
    EXPECT_EQ(expected.sweep.Count, actual.sweep.Count) << where;
    EXPECT_EQ(expected.sweep.Cancelled, actual.sweep.Cancelled) << where;
    EXPECT_TRUE(Same(expected.sweep.CurrentMax, actual.sweep.CurrentMax)) << where;
    EXPECT_TRUE(Same(expected.sweep.ThrustMax, actual.sweep.ThrustMax)) << where;
    for (std::size_t k = 0; k < expected.sweep.Samples.size(); ++k) {
        const OperatingPoint& e = expected.sweep.Samples[k];
        const OperatingPoint& a = actual.sweep.Samples[k];
        ASSERT_TRUE(Same(e.Current, a.Current)) << where << ", sample " << k;
        ASSERT_TRUE(Same(e.MotorRpm, a.MotorRpm)) << where << ", sample " << k;
        ASSERT_TRUE(Same(e.PropRevsPerSec, a.PropRevsPerSec)) << where << ", sample " << k;
        ASSERT_TRUE(Same(e.Thrust, a.Thrust)) << where << ", sample " << k;
        ASSERT_TRUE(Same(e.Efficiency, a.Efficiency)) << where << ", sample " << k;
        ASSERT_EQ(e.Code, a.Code) << where << ", sample " << k;
    }
    EXPECT_TRUE(Same(expected.lift, actual.lift)) << where;
    EXPECT_TRUE(Same(expected.drag, actual.drag)) << where;
    EXPECT_EQ(expected.progress, actual.progress) << where;
    EXPECT_TRUE(actual.progressOnCaller) << where;
}

// The sweep on one thread is the plain loop over the samples; on several it must leave the same.
void ExpectSameOnAnyThreads(const Model& m, const std::string& where, Stop stop = Stop::None,
                            int stopAt = -1)
{
    const SweepRun plain = SweepOn(1, m, stop, stopAt);
    for (int threads : {2, 8})
        ExpectSame(plain, SweepOn(threads, m, stop, stopAt),
                   where + " on " + std::to_string(threads) + " threads");
}

} // namespace

TEST(SameBits, SweepsSampleBySample)
{
    const struct {
        const char* name;
        void (*change)(Model&);
    } cases[] = {
        {"start values", [](Model&) {}},
        {"thrust up to 200 km/h", [](Model& m) { m = FastSystem(); }},
        {"automatic Reynolds numbers",
         [](Model& m) {
             PropellerSetup setup;
             setup.Inputs.AutoReynolds = true;
             m.Propeller = StartUp(setup);
         }},
        {"ducted fan in water with a spinner",
         [](Model& m) {
             PropellerSetup setup;
             setup.Inputs.Device = DeviceKind::DuctedFan;
             setup.Inputs.DiameterMm = 60;
             setup.Inputs.PitchMm = 80;
             setup.Inputs.CutSpinner = false;
             setup.SpinnerMm = 12;
             setup.Water = true;
             m.Propeller = StartUp(setup);
             m.GearRatio = 0.2;
         }},
        {"section 6, style 2, geared 2:1",
         [](Model& m) {
             PropellerSetup setup;
             setup.Section = 6;
             setup.Inputs.BladeStyle = 2;
             setup.Inputs.TipPct = 60;
             setup.Inputs.RootPct = 140;
             m.Propeller = StartUp(setup);
             m.GearRatio = 0.5;
         }},
        {"momentum model", [](Model& m) { m.Propeller.Theory = PropellerTheory::Momentum; }},
        {"racing at the first sample", [](Model& m) { m.GearRatio = 0.01; }},
        {"stalling at the first sample", [](Model& m) { m.GearRatio = 100; }},
        {"fault at the first sample", [](Model& m) { m.Motor.RpmPerVolt = 0; }},
        {"search refused", [](Model& m) { m.Motor.BatteryEmf = 1e20; }},
    };
    for (const auto& c : cases) {
        Model m = Linked({});
        c.change(m);
        ExpectSameOnAnyThreads(m, c.name);
    }
}

TEST(SameBits, SweepStoppedByItsCaller)
{
    // A progress call that throws, or that cancels, ends the sweep where the plain loop stops,
    // whatever has been solved ahead.
    for (Stop stop : {Stop::Throw, Stop::Cancel}) {
        const std::string how = stop == Stop::Throw ? "thrown" : "cancelled";
        for (int stopAt : {0, 1, 7, 105})
            ExpectSameOnAnyThreads(Linked({}), how + " at " + std::to_string(stopAt), stop, stopAt);
        ExpectSameOnAnyThreads(FastSystem(), how + " at 150", stop, 150);
    }
}
