#include "matching/Linker.h"

#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace skyvane {

namespace {

// The search climbs in steps of 500 RPM and, with a positive circuit resistance, stops at the
// latest one step past the motor's no-load speed at the battery voltage. The motor and battery
// windows' spin ranges (30000 RPM per volt, 3000 V) keep that speed below 9e7 RPM, and the
// slowest such search takes under 200,000 iterations, about a second. A motor that spins faster
// (a typed or filed voltage of 1e11 V, a negative no-load current) would climb for hours, so it is
// refused before the first step; 1e8 leaves every motor the windows can set up searching as
// before. A negative resistance lets the trial speed climb past any no-load speed: the same
// ceiling stops that climb.
constexpr double SearchCeilingRpm = 1e8;

// Backstop for whatever the rules above miss. Below the ceiling the climb takes at most 200,000
// iterations and each later turn halves the step, bracketing the balance with a couple of
// iterations per halving; a search five times longer than the longest climb is not converging.
constexpr long SearchIterationLimit = 1'000'000;

void RefuseUnendingSearch(const Model& m)
{
    const double noLoadRpm = RpmAtCurrent(m.Motor, m.Circuit, m.Motor.NoLoadCurrent);
    if (noLoadRpm > SearchCeilingRpm)
        throw ArithmeticFault("The motor's no-load speed of " + FormatGeneral(noLoadRpm) +
                              " RPM is beyond the " + FormatGeneral(SearchCeilingRpm) +
                              " RPM the operating point search can reach");
}

// The last integrations of one solve, by propeller speed. The halving search often steps back onto
// a speed it has tried (one integration in eight with the start values), a few iterations back,
// far fewer than are kept here; a speed no longer kept is integrated again. The air speed and the
// prepared propeller stay the same through a solve and the integration is a function of its
// arguments alone, so it would give the same figures and leave the same working coefficients again,
// and it cannot fault where it did not fault before. Speeds are compared with ==: they are finite
// (the solver checks them), and the only distinct finite values that compare equal, 0 and -0, never
// get here (the integration faults at a speed of 0).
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
    // model goes through PropellerPerformance on the record as always.
    const ClassicPropeller* Classic = nullptr;
};

// The search. The working coefficients of the classic integrations go to `working`; with the
// momentum model the record's own are left as that model leaves them.
void Solve(Model& m, const SolveSetup& setup, WorkingCoefficients& working, double& Current,
           double& MotorRpm, double& PropRevsPerSec, double AirSpeed, double& Thrust,
           double& Efficiency, int& Code, std::vector<SolveStep>* trace)
{
    RefuseUnendingSearch(m);
    RecentIntegrations recent;
    long iterations = 0;
    int code = Searching;
    double N = 0;
    double S = 500;
    int restarts = 0;
    double I = 0, Nm = 0, Qm = 0, Pin = 0, motorEfficiency = 0;
    double n = 0, T = 0, Qp = 0, power = 0, propEfficiency = 0;
    while (code == Searching) {
        N += S;
        if (N <= 20) {
            N = 100;
            S = 10;
            ++restarts;
        }
        MotorAtRpm(m.Motor, m.Circuit, Nm, I, Qm, N, Pin, motorEfficiency);
        n = Finite(Nm * m.GearRatio * (1.0 / 60));
        if (!setup.Classic) {
            PropellerPerformance(m.Propeller, T, Qp, power, n, AirSpeed, propEfficiency);
        } else if (const RecentIntegrations::Entry* again = recent.Find(n)) {
            T = again->Thrust;
            Qp = again->Torque;
            working.Lift = again->Lift;
            working.Drag = again->Drag;
            working.Written = true;
        } else {
            PropellerPerformance(*setup.Classic, working, T, Qp, power, n, AirSpeed,
                                 propEfficiency);
            recent.Add({n, T, Qp, working.Lift, working.Drag});
        }
        const double load = Finite(Qp * m.GearRatio);
        if (trace)
            trace->push_back({N, Qm, load});

        if (RoundHalfEven(Finite(Qm * 10000)) == RoundHalfEven(Finite(load * 10000)))
            code = Balanced;
        if (Qm > load && S < 0)
            S = -S * 0.5; // torque to spare: search upwards with half the step
        if (Qm < load && S > 0)
            S = -S * 0.5; // held back: search downwards with half the step
        if (std::abs(S) < 0.01)
            code = Balanced;
        if (std::trunc(N) != std::trunc(Nm))
            code = Racing;
        if (restarts > 5)
            code = Stalling;
        if (code == Searching && std::trunc(N) > SearchCeilingRpm)
            throw ArithmeticFault("The operating point search passed " +
                                  FormatGeneral(SearchCeilingRpm) + " RPM without a balance");
        if (code == Searching && ++iterations >= SearchIterationLimit)
            throw ArithmeticFault("The operating point search did not end within " +
                                  FormatWhole(SearchIterationLimit) + " iterations");
    }
    Current = I;
    MotorRpm = Nm;
    PropRevsPerSec = n;
    Thrust = code == Balanced ? T : 0;
    Efficiency = Pin > 0 ? Div(Finite(100 * AirSpeed * Thrust), Pin) : 0;
    Code = code;
}

std::optional<ClassicPropeller> Prepared(const PropellerState& p)
{
    if (p.Theory != PropellerTheory::Classic)
        return std::nullopt;
    return PrepareClassic(p);
}

// Leaves the working coefficients in the record on every way out of a solve, as the record-based
// integration would have left them there.
class CoefficientsToRecord {
  public:
    explicit CoefficientsToRecord(PropellerState& p) : p_(p) {}
    CoefficientsToRecord(const CoefficientsToRecord&) = delete;
    CoefficientsToRecord& operator=(const CoefficientsToRecord&) = delete;
    ~CoefficientsToRecord()
    {
        if (working.Written) {
            p_.LiftCoeff = working.Lift;
            p_.DragCoeff = working.Drag;
        }
    }

    WorkingCoefficients working;

  private:
    PropellerState& p_;
};

} // namespace

void SolveOperatingPoint(Model& m, double& Current, double& MotorRpm, double& PropRevsPerSec,
                         double AirSpeed, double& Thrust, double& Efficiency, int& Code,
                         std::vector<SolveStep>* trace)
{
    const std::optional<ClassicPropeller> classic = Prepared(m.Propeller);
    CoefficientsToRecord record(m.Propeller);
    Solve(m, {classic ? &*classic : nullptr}, record.working, Current, MotorRpm, PropRevsPerSec,
          AirSpeed, Thrust, Efficiency, Code, trace);
}

void SweepAirSpeed(Model& m, Sweep& sweep)
{
    sweep.Count = 0;
    sweep.CurrentMax = 0;
    sweep.ThrustMax = 0;
    int code = Balanced;
    do {
        const int k = ++sweep.Count;
        SweepSample& s = sweep.Samples[static_cast<std::size_t>(k)];
        double propRevsPerSec = 0;
        SolveOperatingPoint(m, s.Current, s.MotorRpm, propRevsPerSec, k * 10 * (1.0 / 36), s.Thrust,
                            s.Efficiency, code);
        s.Code = code;
        if (s.Current > sweep.CurrentMax)
            sweep.CurrentMax = s.Current;
        if (s.Thrust > sweep.ThrustMax)
            sweep.ThrustMax = s.Thrust;
    } while (sweep.Count < SweepLimitKmh && code == Balanced &&
             sweep.Samples[static_cast<std::size_t>(sweep.Count)].Thrust > 0);
}

} // namespace skyvane
