// The operating point of the start-up motor and propeller, and the linked sweep.

#include "core/Faults.h"
#include "core/Maths.h"
#include "matching/Linker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

using namespace skyvane;

namespace {

constexpr double Kmh = 1.0 / 3.6;

Model StartUpModel(const PropellerInputs& in = {})
{
    Model m;
    PropellerSetup setup;
    setup.Inputs = in;
    StartUpPropeller(m.Propeller, setup);
    m.Motor = StartMotorState();
    m.Circuit = StartCircuitState();
    return m;
}

struct Solution : OperatingPoint {
    std::vector<SolveStep> trace;
};

Solution Solve(Model& m, double airSpeed)
{
    Solution s;
    SolveOperatingPoint(m, airSpeed, s, &s.trace);
    return s;
}

} // namespace

TEST(SolveOperatingPoint, StartUpAtFiveKmh)
{
    Model m = StartUpModel();
    const PropellerState before = m.Propeller;
    const Solution s = Solve(m, 5 * Kmh);
    EXPECT_EQ(s.Code, SolveCode::Matched);
    EXPECT_NEAR(s.MotorRpm, 6467, 5);
    EXPECT_NEAR(s.Current, 29.1, 0.05);
    EXPECT_NEAR(s.Thrust, 3.79, 0.01);
    EXPECT_NEAR(s.Efficiency, 2.52, 0.01);
    EXPECT_DOUBLE_EQ(s.PropRevsPerSec, s.MotorRpm / 60);
    EXPECT_GE(s.trace.size(), 20u);
    EXPECT_LE(s.trace.size(), 30u);

    // Climbs in steps of 500 until the thirteenth, where the propeller first holds it back.
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(s.trace[i].TrialRpm, 500.0 * double(i + 1));
        EXPECT_GT(s.trace[i].MotorTorque, s.trace[i].PropellerTorqueAtMotor) << i;
    }
    EXPECT_LT(s.trace[12].MotorTorque, s.trace[12].PropellerTorqueAtMotor);
    EXPECT_NEAR(s.trace[12].MotorTorque, 0.13, 0.01);

    // The propeller's own results stay those of the main window.
    EXPECT_EQ(m.Propeller.Thrust, before.Thrust);
    EXPECT_EQ(m.Propeller.Torque, before.Torque);
    EXPECT_EQ(m.Propeller.Power, before.Power);
    EXPECT_EQ(m.Propeller.Efficiency, before.Efficiency);
}

TEST(SolveOperatingPoint, StandingStillHasNoEfficiency)
{
    Model m = StartUpModel();
    const Solution s = Solve(m, 0);
    EXPECT_EQ(s.Code, SolveCode::Matched);
    EXPECT_GT(s.Thrust, 0);
    EXPECT_EQ(s.Efficiency, 0);
}

TEST(SolveOperatingPoint, GearRatioTurnsThePropellerSlower)
{
    Model m = StartUpModel();
    m.GearRatio = 0.5;
    const Solution s = Solve(m, 5 * Kmh);
    EXPECT_EQ(s.Code, SolveCode::Matched);
    EXPECT_DOUBLE_EQ(s.PropRevsPerSec, s.MotorRpm * 0.5 / 60);
    EXPECT_NEAR(s.trace.back().MotorTorque, s.trace.back().PropellerTorqueAtMotor, 2e-4);
}

TEST(SolveOperatingPoint, RacingWhenThePropellerIsTooLight)
{
    Model m = StartUpModel();
    m.GearRatio = 0.01; // the propeller barely turns
    const Solution s = Solve(m, 5 * Kmh);
    EXPECT_EQ(s.Code, SolveCode::Racing);
    EXPECT_EQ(s.Thrust, 0);
    EXPECT_EQ(s.Efficiency, 0);
    const double noLoad = RpmAtCurrent(m.Motor, m.Circuit, m.Motor.NoLoadCurrent);
    EXPECT_DOUBLE_EQ(s.MotorRpm, noLoad);
    EXPECT_GT(s.trace.back().TrialRpm, noLoad);
    EXPECT_EQ(s.Current, m.Motor.NoLoadCurrent);
}

TEST(SolveOperatingPoint, StallingAfterTheSixthRestart)
{
    Model m = StartUpModel();
    m.GearRatio = 100; // far more torque than the motor has, down to the lowest speed
    const Solution s = Solve(m, 5 * Kmh);
    EXPECT_EQ(s.Code, SolveCode::Stalling);
    EXPECT_EQ(s.Thrust, 0);
    EXPECT_EQ(s.Efficiency, 0);
    EXPECT_GT(s.Current, 30); // near stall, still written
    EXPECT_EQ(s.trace.back().TrialRpm, 100);

    // A trial speed of exactly 20 counts as a restart: after 25 the search goes back to 100.
    int restarts = 0;
    for (std::size_t i = 0; i < s.trace.size(); ++i) {
        EXPECT_GT(s.trace[i].TrialRpm, 20);
        if (s.trace[i].TrialRpm == 100 && i > 0 && s.trace[i - 1].TrialRpm == 25)
            ++restarts;
    }
    EXPECT_GE(restarts, 5);
}

namespace {

// The fault a solve ends in, with the iterations it ran before it; empty when it ends normally.
struct Refusal {
    std::string message;
    std::vector<SolveStep> trace;
};

Refusal SolveExpectingFault(Model& m)
{
    Refusal r;
    OperatingPoint point;
    try {
        SolveOperatingPoint(m, 5 * Kmh, point, &r.trace);
    } catch (const ArithmeticFault& e) {
        r.message = e.what();
    }
    return r;
}

} // namespace

TEST(SolveOperatingPoint, NonFiniteValuesFaultInsteadOfSearchingOn)
{
    // A NaN torque makes every comparison false: the step never turns and the search would climb
    // for ever. Each case must end in the arithmetic fault of the step that went non-finite.
    const struct {
        const char* name;
        void (*spoil)(Model&);
    } cases[] = {
        {"propeller speed beyond any integration",
         [](Model& m) {
             m.GearRatio = 1e300;
             m.Motor.NoLoadCurrent = -1e9;
             m.Circuit.ArmatureResistance = -0.14;
         }},
        {"infinite gear ratio", [](Model& m) { m.GearRatio = HUGE_VAL; }},
        {"gear ratio that stops the propeller",
         [](Model& m) { m.GearRatio = std::numeric_limits<double>::denorm_min(); }},
        {"motor whose no-load speed is exactly 0 RPM", // the propeller's V / Vr divides by 0
         [](Model& m) {
             m.Motor.BatteryEmf = m.Circuit.ArmatureResistance * m.Motor.NoLoadCurrent;
         }},
    };
    for (const auto& c : cases) {
        Model m = StartUpModel();
        c.spoil(m);
        const Refusal r = SolveExpectingFault(m);
        EXPECT_FALSE(r.message.empty()) << c.name;
        EXPECT_LE(r.trace.size(), 1u) << c.name; // the first iteration already faults
    }
}

TEST(SolveOperatingPoint, RefusesAtOnceASearchThatCouldNotEnd)
{
    // The climb in steps of 500 RPM ends only at a balance or past the no-load speed; these
    // motors would climb for minutes to hours.
    const struct {
        const char* name;
        void (*spoil)(Model&);
    } cases[] = {
        {"battery of 1e11 V", [](Model& m) { m.Motor.BatteryEmf = 99999999999; }},
        {"negative no-load current, propeller geared down a million times",
         [](Model& m) {
             m.Motor.NoLoadCurrent = -1e9;
             m.GearRatio = 1e-6;
         }},
        {"motor file with a battery of 1e20 V", [](Model& m) { m.Motor.BatteryEmf = 1e20; }},
    };
    for (const auto& c : cases) {
        Model m = StartUpModel();
        c.spoil(m);
        const Refusal r = SolveExpectingFault(m);
        EXPECT_NE(r.message.find("no-load speed"), std::string::npos)
            << c.name << ": " << r.message;
        EXPECT_TRUE(r.trace.empty()) << c.name;

        Sweep sweep;
        EXPECT_THROW(SweepAirSpeed(m, sweep), ArithmeticFault) << c.name;
        EXPECT_EQ(sweep.Count, 1) << c.name;
    }
}

TEST(SolveOperatingPoint, ClimbWithoutANoLoadSpeedStopsAtTheCeiling)
{
    // A negative resistance makes the current grow with the speed, so the motor never reaches a
    // no-load speed that would end the climb.
    Model m = StartUpModel();
    m.Motor.NoLoadCurrent = -1e9;
    m.Circuit.ArmatureResistance = -0.14;
    m.GearRatio = 1e-6;
    const Refusal r = SolveExpectingFault(m);
    EXPECT_NE(r.message.find("without a balance"), std::string::npos) << r.message;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_GT(r.trace.back().TrialRpm, 1e8);
    EXPECT_LE(r.trace.back().TrialRpm, 1e8 + 500);
}

TEST(SolveOperatingPoint, WindowRangeExtremesAreSearchedNotRefused)
{
    // The fastest motor the motor and battery windows' spin ranges set up (30000 RPM per volt at
    // 3000 V) behind the gearing window's lowest ratio: the slowest search they can start.
    Model m = StartUpModel();
    m.Motor.RpmPerVolt = 30000;
    m.Motor.BatteryEmf = 3000;
    m.GearRatio = 1.0 / 9999;
    const double noLoad = RpmAtCurrent(m.Motor, m.Circuit, m.Motor.NoLoadCurrent);
    EXPECT_GT(noLoad, 8.99e7);

    const Solution s = Solve(m, 5 * Kmh);
    EXPECT_EQ(s.Code, SolveCode::Matched);
    EXPECT_LT(s.MotorRpm, noLoad);
    EXPECT_GT(s.Thrust, 0);
    EXPECT_NEAR(s.trace.back().MotorTorque, s.trace.back().PropellerTorqueAtMotor, 1e-4);
    // The whole climb in steps of 500 RPM up to the first turn (or the balance).
    const auto turn = std::find_if(s.trace.begin(), s.trace.end(), [](const SolveStep& step) {
        return step.MotorTorque < step.PropellerTorqueAtMotor;
    });
    const auto climb = static_cast<std::size_t>(turn - s.trace.begin()) + (turn != s.trace.end());
    EXPECT_GT(climb, 170000u);
    for (std::size_t i = 0; i < climb; ++i)
        ASSERT_EQ(s.trace[i].TrialRpm, 500.0 * double(i + 1)) << i;

    // The battery window's lowest armature resistance: too light a load, racing at the no-load
    // speed.
    m.Circuit.ArmatureResistance = 0.0005;
    const Solution racing = Solve(m, 5 * Kmh);
    EXPECT_EQ(racing.Code, SolveCode::Racing);
    EXPECT_EQ(racing.MotorRpm, RpmAtCurrent(m.Motor, m.Circuit, m.Motor.NoLoadCurrent));
    EXPECT_GT(racing.MotorRpm, 8.99e7);
}

TEST(SweepAirSpeed, StartUpSystem)
{
    Model m = StartUpModel();
    Sweep sweep;
    SweepAirSpeed(m, sweep);
    const OperatingPoint& first = sweep.Samples[1];
    EXPECT_NEAR(first.MotorRpm, 6300, 60);
    EXPECT_NEAR(first.Current, 29.6, 0.2);
    EXPECT_NEAR(first.Thrust, 3.4, 0.1);
    EXPECT_NEAR(first.Efficiency, 0.45, 0.01);

    ASSERT_GT(sweep.Count, 1);
    ASSERT_LE(sweep.Count, SweepLimitKmh);
    for (int k = 1; k < sweep.Count; ++k) {
        EXPECT_EQ(sweep.Samples[std::size_t(k)].Code, SolveCode::Matched) << k;
        EXPECT_GT(sweep.Samples[std::size_t(k)].Thrust, 0) << k;
    }
    const OperatingPoint& last = sweep.Samples[std::size_t(sweep.Count)];
    EXPECT_TRUE(last.Code != SolveCode::Matched || last.Thrust <= 0 ||
                sweep.Count == SweepLimitKmh);
    double currentMax = 0, thrustMax = 0;
    for (int k = 1; k <= sweep.Count; ++k) {
        currentMax = std::max(currentMax, sweep.Samples[std::size_t(k)].Current);
        thrustMax = std::max(thrustMax, sweep.Samples[std::size_t(k)].Thrust);
    }
    EXPECT_EQ(sweep.CurrentMax, currentMax); // the last sample included
    EXPECT_EQ(sweep.ThrustMax, thrustMax);

    // Each sample is the solve at its own air speed.
    Solution at40 = Solve(m, 40 * 10 * (1.0 / 36));
    EXPECT_EQ(sweep.Samples[40].Thrust, at40.Thrust);
}

TEST(SweepAirSpeed, EndsAtTheFirstFailedSolve)
{
    Model m = StartUpModel();
    m.GearRatio = 0.01;
    Sweep sweep;
    SweepAirSpeed(m, sweep);
    EXPECT_EQ(sweep.Count, 1);
    EXPECT_EQ(sweep.Samples[1].Code, SolveCode::Racing);
    EXPECT_EQ(sweep.CurrentMax, m.Motor.NoLoadCurrent);
}

// The classic model's samples one by one, and the momentum model's in runs solved ahead of the
// report (a cancellation at 10 falls inside the first run): the same reports and cuts.
class SweepModels : public ::testing::TestWithParam<PropellerTheory> {
  protected:
    static Model Started()
    {
        Model m = StartUpModel();
        m.Propeller.Theory = GetParam();
        return m;
    }
};

INSTANTIATE_TEST_SUITE_P(SweepAirSpeed, SweepModels,
                         ::testing::Values(PropellerTheory::Classic, PropellerTheory::Momentum));

TEST_P(SweepModels, ReportsTheSamplesDoneBeforeEachSolve)
{
    Model m = Started();
    Sweep sweep;
    std::vector<int> done;
    SweepAirSpeed(m, sweep, [&](int samples) {
        done.push_back(samples);
        EXPECT_EQ(sweep.Count, samples); // nothing taken yet for the next sample
        return true;
    });
    ASSERT_EQ(int(done.size()), sweep.Count);
    for (int k = 0; k < sweep.Count; ++k)
        EXPECT_EQ(done[std::size_t(k)], k);

    // The same samples as without a report.
    Sweep plain;
    SweepAirSpeed(m, plain);
    ASSERT_EQ(plain.Count, sweep.Count);
    EXPECT_EQ(plain.Samples[std::size_t(plain.Count)].Current,
              sweep.Samples[std::size_t(sweep.Count)].Current);
}

TEST_P(SweepModels, ProgressThatSaysNoCancelsAfterTheSamplesDone)
{
    Model m = Started();
    Sweep whole;
    SweepAirSpeed(m, whole);
    ASSERT_GT(whole.Count, 10);
    EXPECT_FALSE(whole.Cancelled);

    for (int threads : {1, 3}) {
        Sweep cut;
        SweepAirSpeed(
            m, cut, [](int done) { return done < 10; }, threads);
        EXPECT_TRUE(cut.Cancelled);
        EXPECT_EQ(cut.Count, 10);
        double currentMax = 0, thrustMax = 0;
        for (std::size_t k = 1; k <= 10; ++k) {
            EXPECT_EQ(cut.Samples[k].Thrust, whole.Samples[k].Thrust) << k;
            currentMax = std::max(currentMax, cut.Samples[k].Current);
            thrustMax = std::max(thrustMax, cut.Samples[k].Thrust);
        }
        EXPECT_EQ(cut.CurrentMax, currentMax);
        EXPECT_EQ(cut.ThrustMax, thrustMax);
        if (GetParam() == PropellerTheory::Classic) { // its peak thrust lies further on
            EXPECT_LT(cut.ThrustMax, whole.ThrustMax);
        }
        // Nothing of the samples solved ahead in the run is left.
        EXPECT_EQ(cut.Samples[11].Thrust, 0) << threads;

        // The next sweep starts afresh.
        SweepAirSpeed(m, cut, {}, threads);
        EXPECT_FALSE(cut.Cancelled);
        EXPECT_EQ(cut.Count, whole.Count);
    }
}

// A fault in the middle of a run of the momentum model's samples (a search given too few steps):
// the samples before it, and the fault, as on one thread.
TEST(SweepAirSpeed, AFaultInsideARunKeepsTheSamplesBeforeIt)
{
    Model m = StartUpModel();
    m.Propeller.Theory = PropellerTheory::Momentum;
    Sweep whole;
    SweepAirSpeed(m, whole, {}, 1);
    int first = 0;
    for (long allowed = 2; allowed < 10 && first == 0; ++allowed) {
        WorkBudget budget;
        budget.StepsPerSearch = allowed;
        Sweep one;
        try {
            SweepAirSpeed(m, one, {}, 1, &budget);
            continue;
        } catch (const SearchStopped&) {
        }
        if (one.Count % MomentumSweepRun == 1)
            continue; // at the start of a run: look for one inside
        first = one.Count;
        for (int threads : {2, 4}) {
            Sweep cut;
            EXPECT_THROW(SweepAirSpeed(m, cut, {}, threads, &budget), SearchStopped) << threads;
            EXPECT_EQ(cut.Count, first) << threads;
            for (std::size_t k = 1; k < static_cast<std::size_t>(first); ++k)
                EXPECT_EQ(cut.Samples[k].MotorRpm, whole.Samples[k].MotorRpm)
                    << threads << " " << k;
        }
    }
    EXPECT_GT(first, 1);
}

// A cancellation through the budget while a sample is solved keeps every sample solved before it,
// also those of its own run, which were solved ahead of the report: as the cancellation moves on
// step by step, each sample's search (500 RPM and at least one step more) leaves the samples
// before it kept for as many steps as it takes. Asked again between the samples of a run, the
// budget would drop the run's samples solved before the cancellation and keep each count for one
// step alone.
TEST(SweepAirSpeed, ACancelInsideARunKeepsTheSamplesOfTheRunBeforeIt)
{
    Model m = StartUpModel();
    m.Propeller.Theory = PropellerTheory::Momentum;
    Sweep whole;
    SweepAirSpeed(m, whole, {}, 1);
    ASSERT_GT(whole.Count, 2 * MomentumSweepRun);
    std::vector<int> steps(static_cast<std::size_t>(whole.Count) + 1, 0); // asks per count kept
    int last = 0;
    for (int at = 1; last <= 2 * MomentumSweepRun; ++at) {
        int asked = 0;
        WorkBudget budget;
        budget.Cancel = [&] { return ++asked == at; };
        Sweep cut;
        SweepAirSpeed(m, cut, {}, 1, &budget);
        ASSERT_TRUE(cut.Cancelled) << at;
        ASSERT_GE(cut.Count, last) << at;
        last = cut.Count;
        ++steps[static_cast<std::size_t>(cut.Count)];
        for (std::size_t k = 1; k <= static_cast<std::size_t>(cut.Count); ++k)
            ASSERT_EQ(cut.Samples[k].MotorRpm, whole.Samples[k].MotorRpm) << at << " " << k;
    }
    for (int k = 0; k < 2 * MomentumSweepRun; ++k)
        EXPECT_GE(steps[static_cast<std::size_t>(k)], 2) << k << " samples";
}

#ifdef __linux__
// A process held to one core (taskset, a container's cpuset) sweeps on one thread: a second one
// would only take turns with the first.
TEST(SweepThreads, OneForEachCoreTheProcessMayRunOn)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int held = SweepThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(SweepThreads(), std::clamp(CPU_COUNT(&all), 1, 8));
}
#endif

// ---- The work budget

namespace {

bool SameSample(const OperatingPoint& a, const OperatingPoint& b)
{
    return a.Current == b.Current && a.MotorRpm == b.MotorRpm &&
           a.PropRevsPerSec == b.PropRevsPerSec && a.Thrust == b.Thrust &&
           a.Efficiency == b.Efficiency && a.Code == b.Code;
}

} // namespace

TEST(WorkBudget, ASearchWithinItGivesTheSameBitsAndOneBeyondItStopsWritingNothing)
{
    struct Case {
        const char* what;
        double kmh;
        double gearRatio;
    } cases[] = {{"start-up at 5 km/h", 5, 1},
                 {"start-up at 60 km/h", 60, 1},
                 {"standing", 0, 1},
                 {"racing", 5, 0.01},
                 {"stalling", 5, 100}};
    for (const Case& c : cases) {
        Model m = StartUpModel();
        m.GearRatio = c.gearRatio;
        const Solution free = Solve(m, c.kmh * Kmh);
        const long steps = static_cast<long>(free.trace.size());

        WorkBudget enough;
        enough.StepsPerSearch = steps; // the last step is the one that ends the search
        Solution bounded;
        SolveOperatingPoint(m, c.kmh * Kmh, bounded, &bounded.trace, &enough);
        EXPECT_TRUE(SameSample(free, bounded)) << c.what;
        EXPECT_EQ(bounded.trace.size(), free.trace.size()) << c.what;

        WorkBudget short_;
        short_.StepsPerSearch = steps - 1;
        Solution stopped;
        stopped.Current = -1;
        try {
            SolveOperatingPoint(m, c.kmh * Kmh, stopped, &stopped.trace, &short_);
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const SearchStopped& e) {
            EXPECT_EQ(e.Reason, SearchStopped::Why::OutOfSteps) << c.what;
            EXPECT_NE(std::string(e.what()).find(std::to_string(steps - 1) + " steps"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(stopped.trace.size(), static_cast<std::size_t>(steps - 1)) << c.what;
        EXPECT_EQ(stopped.Current, -1) << c.what; // nothing written
        EXPECT_EQ(stopped.Code, SolveCode::Searching) << c.what;
    }
}

TEST(WorkBudget, ATimeLimitPassedOrACancelStopsAtTheNextStep)
{
    Model m = StartUpModel();
    WorkBudget late;
    late.LimitTime(0);
    Solution s;
    try {
        SolveOperatingPoint(m, 5 * Kmh, s, &s.trace, &late);
        ADD_FAILURE() << "no stop";
    } catch (const SearchStopped& e) {
        EXPECT_EQ(e.Reason, SearchStopped::Why::OutOfTime);
        EXPECT_STREQ(e.what(), "The operating point search gave up after 0 s");
    }
    EXPECT_TRUE(s.trace.empty());

    // The person cancels during the fourth step's question; asked once a step on this thread.
    WorkBudget cancelled;
    int asked = 0;
    cancelled.Cancel = [&] { return ++asked == 4; };
    s.trace.clear();
    EXPECT_THROW(
        {
            try {
                SolveOperatingPoint(m, 5 * Kmh, s, &s.trace, &cancelled);
            } catch (const SearchStopped& e) {
                EXPECT_EQ(e.Reason, SearchStopped::Why::Cancelled);
                throw;
            }
        },
        SearchStopped);
    EXPECT_EQ(s.trace.size(), 3u);
    EXPECT_TRUE(cancelled.Cancelled());
    // Once cancelled, it stays so, without asking again.
    EXPECT_THROW(SolveOperatingPoint(m, 5 * Kmh, s, nullptr, &cancelled), SearchStopped);
    EXPECT_EQ(asked, 4);
}

TEST(WorkBudget, ASweepCancelledInsideASampleKeepsTheSamplesBeforeIt)
{
    Model m = StartUpModel();
    Sweep whole;
    SweepAirSpeed(m, whole, {}, 1);
    ASSERT_GT(whole.Count, 30);
    for (int threads : {1, 3}) {
        // The person cancels at the third question once 19 samples are taken: on one thread in
        // the second step of sample 20; on three, wherever the calling thread is then (working a
        // sample, or waiting for one), so perhaps a sample or two later.
        Sweep cut;
        int taken = 0;
        int asked = 0;
        WorkBudget budget;
        budget.Cancel = [&] { return taken >= 19 && ++asked == 3; };
        SweepAirSpeed(
            m, cut,
            [&](int done) {
                taken = done;
                return true;
            },
            threads, &budget);
        EXPECT_TRUE(cut.Cancelled) << threads;
        if (threads == 1) {
            EXPECT_EQ(cut.Count, 19);
        }
        EXPECT_GE(cut.Count, 19) << threads;
        EXPECT_LT(cut.Count, whole.Count) << threads;
        double thrustMax = 0;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(cut.Count); ++k) {
            EXPECT_TRUE(SameSample(cut.Samples[k], whole.Samples[k])) << threads << " " << k;
            thrustMax = std::max(thrustMax, cut.Samples[k].Thrust);
        }
        EXPECT_EQ(cut.ThrustMax, thrustMax) << threads;
    }
}

TEST(WorkBudget, ASweepOutOfStepsFaultsAtTheFirstSampleBeyondOnAnyThreadCount)
{
    Model m = StartUpModel();
    Sweep whole;
    SweepAirSpeed(m, whole, {}, 1);
    // The most steps any of the first ten samples took: a sample after them that takes more is
    // where the sweep stops.
    std::vector<long> steps(static_cast<std::size_t>(whole.Count) + 1);
    for (int k = 1; k <= whole.Count; ++k) {
        Model own = StartUpModel();
        Solution s = Solve(own, k * 10 * (1.0 / 36));
        steps[static_cast<std::size_t>(k)] = static_cast<long>(s.trace.size());
    }
    const long allowed = *std::max_element(steps.begin() + 1, steps.begin() + 11);
    int firstBeyond = 11;
    while (firstBeyond <= whole.Count && steps[static_cast<std::size_t>(firstBeyond)] <= allowed)
        ++firstBeyond;
    ASSERT_LE(firstBeyond, whole.Count) << "every sample within " << allowed << " steps";
    for (int threads : {1, 4}) {
        WorkBudget budget;
        budget.StepsPerSearch = allowed;
        Sweep cut;
        EXPECT_THROW(SweepAirSpeed(m, cut, {}, threads, &budget), SearchStopped) << threads;
        EXPECT_EQ(cut.Count, firstBeyond) << threads;
        for (std::size_t k = 1; k < static_cast<std::size_t>(firstBeyond); ++k)
            EXPECT_TRUE(SameSample(cut.Samples[k], whole.Samples[k])) << threads << " " << k;
    }
}
