// The momentum model's operating point search, a bracketed root search on the torque balance,
// against the marching search the classic model keeps, written out here step by step.

#include "Common.h"
#include "core/BladeGeometry.h"
#include "core/Maths.h"
#include "core/Momentum.h"
#include "core/NumberText.h"
#include "core/ThinBladeSection.h"
#include "files/TextFile.h"
#include "matching/Linker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace skyvane;
using skyvane::testing::WithinStationTolerance;

namespace {

BladeGeometry MeasuredBlade(const std::string& name)
{
    const std::string path = std::string(SKYVANE_TEST_DATA) + "/measured/" + name;
    return ParseBladeGeometry(ReadTextFile(path), path);
}

struct Case {
    std::string name;
    PropellerSetup setup;
};

// Momentum propellers of every kind the model treats differently: a planform with a built-in
// section, a measured blade with a built-in section and with the thin-blade section, a ducted fan
// in water with a spinner.
std::vector<Case> MomentumPropellers()
{
    std::vector<Case> cases(4);
    for (Case& c : cases)
        c.setup.Theory = PropellerTheory::Momentum;
    cases[0].name = "start-up planform";
    cases[1].name = "APC 10x7, section 7";
    cases[1].setup.Geometry = MeasuredBlade("apce_10x7_geom.txt");
    cases[1].setup.Inputs.DiameterMm = 254;
    cases[1].setup.Section = 7;
    cases[2].name = "APC 10x7, thin blade";
    cases[2].setup.Geometry = cases[1].setup.Geometry;
    cases[2].setup.Inputs.DiameterMm = 254;
    cases[2].setup.Section = ThinBladeSection;
    cases[3].name = "ducted fan in water";
    cases[3].setup.Inputs.Device = DeviceKind::DuctedFan;
    cases[3].setup.Inputs.DiameterMm = 60;
    cases[3].setup.Inputs.PitchMm = 80;
    cases[3].setup.Inputs.CutSpinner = false;
    cases[3].setup.SpinnerMm = 12;
    cases[3].setup.Water = true;
    return cases;
}

PropellerState StartUp(const PropellerSetup& setup)
{
    PropellerState p;
    StartUpPropeller(p, setup);
    return p;
}

// A motor and gearing for the propellers above.
struct Drive {
    const char* name;
    double gear, emf;
};

Model Driven(const PropellerSetup& setup, const Drive& d)
{
    Model m;
    m.Propeller = StartUp(setup);
    m.Motor = StartMotorState();
    m.Circuit = StartCircuitState();
    m.GearRatio = d.gear;
    m.Motor.BatteryEmf = d.emf;
    return m;
}

} // namespace

namespace {

// The marching search, step by step as the classic model keeps it, integrating on the record.
struct Marched {
    OperatingPoint point;
    int steps = 0;
};

Marched March(Model m, double airSpeed)
{
    Marched r;
    SolveCode code = SolveCode::Searching;
    double N = 0, S = 500;
    int restarts = 0;
    MotorPoint motor;
    double n = 0;
    PropellerFigures propeller;
    while (code == SolveCode::Searching) {
        N += S;
        if (N <= 20) {
            N = 100;
            S = 10;
            ++restarts;
        }
        MotorAtRpm(m.Motor, m.Circuit, N, motor);
        n = motor.Rpm * m.GearRatio / 60;
        PropellerPerformance(m.Propeller, n, airSpeed, propeller);
        const double load = propeller.Torque * m.GearRatio;
        ++r.steps;
        if (RoundHalfEven(motor.Torque * 10000) == RoundHalfEven(load * 10000))
            code = SolveCode::Matched;
        if (motor.Torque > load && S < 0)
            S = -S * 0.5;
        if (motor.Torque < load && S > 0)
            S = -S * 0.5;
        if (std::abs(S) < 0.01)
            code = SolveCode::Matched;
        if (std::trunc(N) != std::trunc(motor.Rpm))
            code = SolveCode::Racing;
        if (restarts > 5)
            code = SolveCode::Stalling;
    }
    r.point = {motor.Current, motor.Rpm, n, code == SolveCode::Matched ? propeller.Thrust : 0, 0,
               code};
    return r;
}

// The motor's torque less the propeller's at a motor speed, and the propeller's thrust, worked
// out afresh.
struct Worked {
    double spare = 0;
    double thrust = 0;
};

Worked WorkedAt(Model m, double rpm, double airSpeed)
{
    MotorPoint motor;
    MotorAtRpm(m.Motor, m.Circuit, rpm, motor);
    PropellerFigures propeller;
    PropellerPerformance(m.Propeller, motor.Rpm * m.GearRatio / 60, airSpeed, propeller);
    return {motor.Torque - propeller.Torque * m.GearRatio, propeller.Thrust};
}

double SpareTorque(const Model& m, double rpm, double airSpeed)
{
    return WorkedAt(m, rpm, airSpeed).spare;
}

// How far the thrust moves across the band of balances to the search's resolution around a
// balance: torques 0.0001 N*m apart lie far apart in speed where the spare torque is nearly flat.
double ThrustAcrossTheBand(const Model& m, double rpm, double airSpeed)
{
    const Worked above = WorkedAt(m, rpm + 1, airSpeed), below = WorkedAt(m, rpm - 1, airSpeed);
    return std::abs((above.thrust - below.thrust) * 2.02e-4 / (above.spare - below.spare));
}

// A balance to the search's resolution: the torques within 0.0001 N*m, or (where a steep gearing
// turns that into less than 0.01 RPM) a change of sign within a few hundredths of an RPM.
bool BalancedAt(const Model& m, double rpm, double airSpeed)
{
    if (std::abs(SpareTorque(m, rpm, airSpeed)) <= 1.01e-4)
        return true;
    return (SpareTorque(m, rpm - 0.02, airSpeed) > 0) != (SpareTorque(m, rpm + 0.02, airSpeed) > 0);
}

} // namespace

// The same outcome as the marching search over propellers, motors, gear ratios and air speeds,
// balances, racing and stalling: a balance as good as the march's with the march's thrust to the
// resolution of the search, racing and stalling with the march's very motor and propeller
// speeds, and in far fewer integrations, the extreme battery included.
TEST(MomentumSearch, SameOutcomesAsTheMarchingSearchInFewerSteps)
{
    int matched = 0, racing = 0, stalling = 0, marchSteps = 0, searchSteps = 0;
    for (const Case& c : MomentumPropellers()) {
        const Drive drives[] = {
            {"direct", 1, 7.2},    {"geared 2:1", 0.5, 7.2}, {"11.1 V", 1, 11.1},
            {"racing", 0.01, 7.2}, {"stalling", 100, 7.2},   {"geared up 1:3", 3, 7.2},
            {"32768 V", 1, 32768},
        };
        for (const Drive& d : drives) {
            const Model m = Driven(c.setup, d);
            for (const double kmh : {0.0, 5.0, 40.0, 120.0}) {
                const std::string where =
                    c.name + ", " + d.name + ", " + FormatGeneral(kmh) + " km/h";
                const double airSpeed = kmh / 3.6;
                const Marched marched = March(m, airSpeed);
                OperatingPoint point;
                std::vector<SolveStep> trace;
                Model solved = m;
                SolveOperatingPoint(solved, airSpeed, point, &trace);
                marchSteps += marched.steps;
                searchSteps += static_cast<int>(trace.size());
                EXPECT_LE(trace.size(), 30u) << where;
                ASSERT_EQ(point.Code, marched.point.Code) << where;
                if (point.Code != SolveCode::Matched) {
                    racing += point.Code == SolveCode::Racing;
                    stalling += point.Code == SolveCode::Stalling;
                    EXPECT_EQ(point.Current, marched.point.Current) << where;
                    EXPECT_EQ(point.MotorRpm, marched.point.MotorRpm) << where;
                    EXPECT_EQ(point.PropRevsPerSec, marched.point.PropRevsPerSec) << where;
                    EXPECT_EQ(point.Thrust, 0) << where;
                    continue;
                }
                ++matched;
                // The figures are the propeller's at the speed found, as an integration on the
                // record gives them.
                PropellerState fresh = m.Propeller;
                PropellerFigures figures;
                PropellerPerformance(fresh, point.PropRevsPerSec, airSpeed, figures);
                EXPECT_TRUE(WithinStationTolerance(figures.Thrust, point.Thrust)) << where;
                EXPECT_TRUE(BalancedAt(m, point.MotorRpm, airSpeed)) << where;
                EXPECT_TRUE(BalancedAt(m, marched.point.MotorRpm, airSpeed)) << where;
                EXPECT_NEAR(point.Thrust, marched.point.Thrust, 1e-3 * marched.point.Thrust + 2e-3)
                    << where;
            }
        }
    }
    EXPECT_GT(matched, 40);
    EXPECT_GT(racing, 10);
    EXPECT_GT(stalling, 10);
    EXPECT_LT(3 * searchSteps, marchSteps);
    std::printf("integrations: %d marching, %d bracketed\n", marchSteps, searchSteps);
}

// A sweep solves its samples in runs, each search looking first where the samples before it in its
// run balanced: every sample has the outcome of a search from scratch, a balance to the
// resolution with that search's thrust (and racing and stalling its very speeds), the sweep ends
// where those searches end it (a sample off where the thrust there is within the resolution of
// 0), in well under three quarters of their integrations; and any number of threads gives the
// same samples. Where the spare torque dips (the start-up planform from 110 km/h on, where the
// air drives the blade into a brake at 6000 to 7000 RPM), a search that tried the expected speed
// beyond its own guess would balance at 10000 RPM with thrust where the search from scratch
// balances in the dip without it, and the sweep would run on.
TEST(MomentumSearch, SweepStartsFromTheSamplesBefore)
{
    long sweepSteps = 0, aloneSteps = 0;
    bool threadsCompared = false;
    for (const Case& c : MomentumPropellers()) {
        const Drive drives[] = {
            {"direct", 1, 7.2},
            {"geared 2:1", 0.5, 7.2},
            {"11.1 V", 1, 11.1},
            {"geared up 1:3", 3, 7.2},
        };
        for (const Drive& d : drives) {
            Model m = Driven(c.setup, d);
            const std::string name = c.name + ", " + d.name;
            // With one thread the budget is asked before every run and at every step.
            long asked = 0;
            WorkBudget budget;
            budget.Cancel = [&asked] {
                ++asked;
                return false;
            };
            Sweep sweep;
            SweepAirSpeed(m, sweep, {}, 1, &budget);
            sweepSteps += asked - (sweep.Count + MomentumSweepRun - 1) / MomentumSweepRun;
            int aloneEnd = 0;
            bool endNearZeroThrust = false;
            for (int k = 1; k <= sweep.Count; ++k) {
                const std::string where = name + ", " + FormatWhole(k) + " km/h";
                const double airSpeed = k * 10 * (1.0 / 36); // as the sweep works it out
                OperatingPoint alone;
                std::vector<SolveStep> trace;
                Model solved = m;
                SolveOperatingPoint(solved, airSpeed, alone, &trace);
                aloneSteps += static_cast<long>(trace.size());
                if (aloneEnd == 0 && (k == SweepLimitKmh ||
                                      !(alone.Code == SolveCode::Matched && alone.Thrust > 0))) {
                    aloneEnd = k;
                    endNearZeroThrust = std::abs(alone.Thrust) <= 2e-3;
                }
                const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)];
                ASSERT_EQ(s.Code, alone.Code) << where;
                if (s.Code != SolveCode::Matched) {
                    EXPECT_EQ(s.MotorRpm, alone.MotorRpm) << where;
                    EXPECT_EQ(s.Current, alone.Current) << where;
                    continue;
                }
                // Both balance to the resolution, and their thrusts lie as close as that band
                // allows (the thin-blade section geared 2:1 at 76 km/h balances at thrusts 0.5 %
                // apart): another crossing would lie further off.
                EXPECT_TRUE(BalancedAt(m, s.MotorRpm, airSpeed)) << where;
                EXPECT_NEAR(s.Thrust, alone.Thrust,
                            1e-3 * std::abs(alone.Thrust) + 2e-3 +
                                ThrustAcrossTheBand(m, alone.MotorRpm, airSpeed))
                    << where;
                if (k == sweep.Count && aloneEnd != k)
                    endNearZeroThrust = std::abs(s.Thrust) <= 2e-3;
            }
            // aloneEnd is 0 where the searches from scratch go on past the sweep's end.
            EXPECT_TRUE(sweep.Count == aloneEnd || endNearZeroThrust)
                << name << ": " << sweep.Count << " against " << aloneEnd;

            if (!threadsCompared) {
                threadsCompared = true;
                Sweep threaded;
                SweepAirSpeed(m, threaded, {}, 3);
                ASSERT_EQ(threaded.Count, sweep.Count) << name;
                for (int k = 1; k <= sweep.Count; ++k) {
                    const OperatingPoint& a = sweep.Samples[static_cast<std::size_t>(k)];
                    const OperatingPoint& b = threaded.Samples[static_cast<std::size_t>(k)];
                    EXPECT_EQ(a.MotorRpm, b.MotorRpm) << name << ", " << k << " km/h";
                    EXPECT_EQ(a.Thrust, b.Thrust) << name << ", " << k << " km/h";
                }
            }
        }
    }
    EXPECT_LT(4 * sweepSteps, 3 * aloneSteps);
    std::printf("integrations: %ld from scratch, %ld in the sweeps\n", aloneSteps, sweepSteps);
}

// The torque's slope that the search takes Newton's steps with agrees with the torque's own
// change over a small change of speed, for every kind of propeller, on the stand, in flight and
// with the blade stalled or windmilling; and it is 0 where the torque is held at 0. It leaves out
// how the section's Reynolds (and the thin-blade section's Mach) number moves with the speed: up to
// a sixth of the slope for the start-up planform at 2000 RPM, a fifth for the thin-blade section
// at 20000 RPM, 1 % for the APC 10x7 with section 7. Without the balance's own move the slope is
// off by up to 3.7 times, with that move's sign turned 7.4 times.
TEST(MomentumSearch, TorqueSlopeFollowsTheTorque)
{
    int compared = 0;
    for (const Case& c : MomentumPropellers()) {
        const MomentumPropeller prepared = PrepareMomentum(StartUp(c.setup));
        for (const double rpm : {2000.0, 8000.0, 20000.0}) {
            for (const double kmh : {0.0, 30.0, 120.0}) {
                const std::string where =
                    c.name + ", " + FormatGeneral(rpm) + " RPM, " + FormatGeneral(kmh) + " km/h";
                const double n = rpm / 60, airSpeed = kmh / 3.6, dn = 1e-3 * n;
                PropellerFigures at, below, above;
                double slope = -1;
                MomentumPerformance(prepared, n, airSpeed, at, &slope);
                MomentumPerformance(prepared, n - dn, airSpeed, below);
                MomentumPerformance(prepared, n + dn, airSpeed, above);
                if (at.Torque == 0) {
                    EXPECT_EQ(slope, 0) << where;
                    continue;
                }
                if (below.Torque == 0 || above.Torque == 0)
                    continue; // the torque's floor lies within the difference
                const double difference = (above.Torque - below.Torque) / (2 * dn);
                EXPECT_NEAR(slope, difference, 0.3 * std::abs(difference) + 1e-9 * at.Torque)
                    << where;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 25);
}

// Where the air turns the propeller at the first step of 500 RPM, its torque there is near 0 and
// the spare torque's slope nearly the motor's own: Newton's step from there would leap to the
// march's last climb step (tens of millions of RPM on a 32768 V battery) and leave a bracket that
// Brent's method can only halve, 14 to 20 integrations a solve. The climb guesses near the balance
// instead.
TEST(MomentumSearch, ClimbDoesNotLeapFromAPropellerTheAirTurns)
{
    for (const Case& c : MomentumPropellers()) {
        for (const double kmh : {40.0, 120.0}) {
            const std::string where = c.name + ", " + FormatGeneral(kmh) + " km/h";
            Model m = Driven(c.setup, {"32768 V", 1, 32768});
            OperatingPoint point;
            std::vector<SolveStep> trace;
            SolveOperatingPoint(m, kmh / 3.6, point, &trace);
            ASSERT_EQ(point.Code, SolveCode::Matched) << where;
            ASSERT_LT(trace.front().PropellerTorqueAtMotor, 0.01 * trace.front().MotorTorque)
                << where;
            EXPECT_LE(trace.size(), 11u) << where;
            for (const SolveStep& step : trace)
                EXPECT_LE(step.TrialRpm, 2 * point.MotorRpm) << where;
        }
    }
}
