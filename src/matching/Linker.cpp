#include "matching/Linker.h"

#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "matching/OrderedParallel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

namespace skyvane {

namespace {

// The search climbs in steps of 500 RPM and, with a positive circuit resistance, stops at the
// latest one step past the motor's no-load speed at the battery voltage. The motor and battery
// windows' spin ranges (30000 RPM per volt, 3000 V) keep that speed below 9e7 RPM, and the
// slowest such search takes under 200,000 iterations, about a second. A motor that spins faster
// (a typed or filed voltage of 1e11 V, a negative no-load current) would climb for hours, so it is
// refused before the first step; 1e8 leaves every motor the windows can set up to be searched. A
// negative resistance lets the trial speed climb past any no-load speed: the same ceiling stops
// that climb.
constexpr double SearchCeilingRpm = 1e8;

// Backstop for whatever the rules above miss. Below the ceiling the climb takes at most 200,000
// iterations and each later turn halves the step, bracketing the balance with a couple of
// iterations per halving; a search five times longer than the longest climb is not converging.
constexpr long SearchIterationLimit = 1'000'000;

void RefuseUnendingSearch(const Model& m)
{
    const double noLoadRpm = RpmAtCurrent(m.Motor, m.Circuit, m.Throttle, m.Motor.NoLoadCurrent);
    if (noLoadRpm > SearchCeilingRpm)
        throw ArithmeticFault("The motor's no-load speed of " + FormatGeneral(noLoadRpm) +
                              " RPM is beyond the " + FormatGeneral(SearchCeilingRpm) +
                              " RPM the operating point search can reach");
}

// The last integrations of one solve, by propeller speed. The halving search often steps back onto
// a speed it tried a few iterations before (one integration in eight with the start values). Within
// a solve the integration depends on that speed alone, so a kept one stands for integrating again
// (SameBits.SolvesOverPropellersMotorsAndGearRatios works every step afresh to hold that). Speeds
// are compared with ==: they are finite (the solver checks them), and 0 and -0, the only distinct
// values that compare equal, never get here (the integration faults at a speed of 0).
class RecentIntegrations {
  public:
    struct Entry {
        double RevsPerSec = 0;
        double Thrust = 0;
        double Torque = 0;
        double Lift = 0;
        double Drag = 0;
    };

    const Entry* Find(double revsPerSec) const
    {
        for (std::size_t i = 0; i < count_; ++i)
            if (entries_[i].RevsPerSec == revsPerSec)
                return &entries_[i];
        return nullptr;
    }

    void Add(const Entry& entry)
    {
        entries_[next_] = entry;
        next_ = (next_ + 1) % entries_.size();
        count_ = std::min(count_ + 1, entries_.size());
    }

  private:
    std::array<Entry, 32> entries_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// What a solve works with besides the model.
struct SolveSetup {
    // The prepared propeller, present exactly when the record uses the classic model; the momentum
    // model integrates on the record.
    const ClassicPropeller* Classic = nullptr;
    // In a sweep: whether the sample is still wanted. A solve gives up, writing nothing, once it
    // is not.
    const ItemWanted* Wanted = nullptr;
};

// The search; false when it gave up. The working coefficients of the classic integrations go to
// `working`; the momentum model leaves the record's alone.
bool Solve(Model& m, const SolveSetup& setup, WorkingCoefficients& working, double AirSpeed,
           OperatingPoint& out, std::vector<SolveStep>* trace)
{
    RefuseUnendingSearch(m);
    RecentIntegrations recent;
    long iterations = 0;
    SolveCode code = SolveCode::Searching;
    double N = 0;
    double S = 500;
    int restarts = 0;
    MotorPoint motor;
    double n = 0;
    PropellerFigures propeller;
    while (code == SolveCode::Searching) {
        if (setup.Wanted && !(*setup.Wanted)())
            return false;
        N += S;
        if (N <= 20) {
            N = 100;
            S = 10;
            ++restarts;
        }
        MotorAtRpm(m.Motor, m.Circuit, m.Throttle, N, motor);
        const double Qm = motor.Torque;
        n = Finite(motor.Rpm * m.GearRatio * (1.0 / 60));
        if (!setup.Classic) {
            PropellerPerformance(m.Propeller, n, AirSpeed, propeller);
        } else if (const RecentIntegrations::Entry* again = recent.Find(n)) {
            propeller.Thrust = again->Thrust;
            propeller.Torque = again->Torque;
            working.Lift = again->Lift;
            working.Drag = again->Drag;
            working.Written = true;
        } else {
            PropellerPerformance(*setup.Classic, working, n, AirSpeed, propeller);
            recent.Add({n, propeller.Thrust, propeller.Torque, working.Lift, working.Drag});
        }
        const double load = Finite(propeller.Torque * m.GearRatio);
        if (trace)
            trace->push_back({N, Qm, load});

        if (RoundHalfEven(Finite(Qm * 10000)) == RoundHalfEven(Finite(load * 10000)))
            code = SolveCode::Matched;
        if (Qm > load && S < 0)
            S = -S * 0.5; // torque to spare: search upwards with half the step
        if (Qm < load && S > 0)
            S = -S * 0.5; // held back: search downwards with half the step
        if (std::abs(S) < 0.01)
            code = SolveCode::Matched;
        if (std::trunc(N) != std::trunc(motor.Rpm))
            code = SolveCode::Racing;
        if (restarts > 5)
            code = SolveCode::Stalling;
        if (code == SolveCode::Searching && std::trunc(N) > SearchCeilingRpm)
            throw ArithmeticFault("The operating point search passed " +
                                  FormatGeneral(SearchCeilingRpm) + " RPM without a balance");
        if (code == SolveCode::Searching && ++iterations >= SearchIterationLimit)
            throw ArithmeticFault("The operating point search did not end within " +
                                  FormatWhole(SearchIterationLimit) + " iterations");
    }
    out.Current = motor.Current;
    out.MotorRpm = motor.Rpm;
    out.PropRevsPerSec = n;
    out.Thrust = code == SolveCode::Matched ? propeller.Thrust : 0;
    out.Efficiency =
        motor.InputPower > 0 ? Div(Finite(100 * AirSpeed * out.Thrust), motor.InputPower) : 0;
    out.Code = code;
    return true;
}

std::optional<ClassicPropeller> Prepared(const PropellerState& p)
{
    if (p.Theory != PropellerTheory::Classic)
        return std::nullopt;
    return PrepareClassic(p);
}

double SweepAirSpeedAt(int k)
{
    return k * 10 * (1.0 / 36); // k km/h in m/s
}

bool EndsSweep(int k, const OperatingPoint& s)
{
    return !(k < SweepLimitKmh && s.Code == SolveCode::Matched && s.Thrust > 0);
}

// One sample, solved on any thread.
struct SweepSlot {
    // Starts as the sample before the sweep: a solve that faults writes only part of it.
    OperatingPoint Sample;
    WorkingCoefficients Working;
    bool Solved = false;
};

} // namespace

void SolveOperatingPoint(Model& m, double AirSpeed, OperatingPoint& out,
                         std::vector<SolveStep>* trace)
{
    const std::optional<ClassicPropeller> classic = Prepared(m.Propeller);
    WorkingCoefficients working;
    const ScopeExit keep([&] { KeepCoefficients(m.Propeller, working); });
    Solve(m, {classic ? &*classic : nullptr}, working, AirSpeed, out, trace);
}

int SweepThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

void SweepAirSpeed(Model& m, Sweep& sweep, const SweepProgress& progress, int threads)
{
    sweep.Count = 0;
    sweep.CurrentMax = 0;
    sweep.ThrustMax = 0;
    sweep.Cancelled = false;
    const std::optional<ClassicPropeller> classic = Prepared(m.Propeller);
    const int workers = threads > 0 ? threads : SweepThreads();
    std::vector<Model> own(static_cast<std::size_t>(workers), m); // each thread's copy
    std::vector<SweepSlot> slots(sweep.Samples.size());
    for (std::size_t k = 0; k < slots.size(); ++k)
        slots[k].Sample = sweep.Samples[k];

    OrderedWork work;
    work.Last = SweepLimitKmh;
    work.Proceed = [&](int taken) { return !progress || progress(taken); };
    work.Work = [&](int k, int thread, const ItemWanted& wanted) {
        SweepSlot& slot = slots[static_cast<std::size_t>(k)];
        const SolveSetup setup{classic ? &*classic : nullptr, &wanted};
        slot.Solved = Solve(own[static_cast<std::size_t>(thread)], setup, slot.Working,
                            SweepAirSpeedAt(k), slot.Sample, nullptr);
        return slot.Solved && EndsSweep(k, slot.Sample);
    };
    work.Take = [&](int k) {
        const SweepSlot& slot = slots[static_cast<std::size_t>(k)];
        const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)] = slot.Sample;
        sweep.Count = k;
        KeepCoefficients(m.Propeller, slot.Working);
        if (!slot.Solved)
            return; // its fault follows
        if (s.Current > sweep.CurrentMax)
            sweep.CurrentMax = s.Current;
        if (s.Thrust > sweep.ThrustMax)
            sweep.ThrustMax = s.Thrust;
    };
    sweep.Cancelled = RunInOrder(work, workers).Cancelled;
}

} // namespace skyvane
