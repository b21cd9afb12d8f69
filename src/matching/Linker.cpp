#include "matching/Linker.h"

#include "core/BrentStep.h"
#include "core/Checked.h"
#include "core/Maths.h"
#include "core/Momentum.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "matching/OrderedParallel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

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
    // The prepared propeller: Classic exactly when the record uses the classic model, Momentum
    // otherwise.
    const ClassicPropeller* Classic = nullptr;
    const MomentumPropeller* Momentum = nullptr;
    // In a sweep: whether the sample is still wanted. A solve gives up, writing nothing, once it
    // is not.
    const ItemWanted* Wanted = nullptr;
    // What the caller allows the search: it raises SearchStopped once the budget says so.
    WorkBudget* Budget = nullptr;
    // What a sweep's run knows of the samples before, for the momentum model's search: where
    // their integrations balanced each blade station (a solve alone starts with its own), where
    // they put the motor's speed at this sample (0: nowhere), and where this sample's balance is
    // to be told (MomentumSearch's Conclude).
    MomentumMemory* Memory = nullptr;
    double ExpectedRpm = 0;
    double* BalanceRpm = nullptr;
};

// What a search leaves: the motor and the propeller of its last step, the outcome.
void Conclude(const MotorPoint& motor, double n, const PropellerFigures& propeller, SolveCode code,
              double AirSpeed, OperatingPoint& out)
{
    out.Current = motor.Current;
    out.MotorRpm = motor.Rpm;
    out.PropRevsPerSec = n;
    out.Thrust = code == SolveCode::Matched ? propeller.Thrust : 0;
    out.Efficiency =
        motor.InputPower > 0 ? Div(Finite(100 * AirSpeed * out.Thrust), motor.InputPower) : 0;
    out.Code = code;
}

// The marching search of the classic model; false when it gave up. The working coefficients of
// its integrations go to `working`.
bool MarchingSolve(Model& m, const SolveSetup& setup, WorkingCoefficients& working, double AirSpeed,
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
        if (setup.Budget)
            setup.Budget->Check(iterations);
        N += S;
        if (N <= 20) {
            N = 100;
            S = 10;
            ++restarts;
        }
        MotorAtRpm(m.Motor, m.Circuit, m.Throttle, N, motor);
        const double Qm = motor.Torque;
        n = Finite(motor.Rpm * m.GearRatio * (1.0 / 60));
        if (const RecentIntegrations::Entry* again = recent.Find(n)) {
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
    Conclude(motor, n, propeller, code, AirSpeed, out);
    return true;
}

// The momentum model's search. Its integrations cost seven to ten classic ones, so instead of
// marching it brackets the balance, from guesses that take the propeller's torque as quadratic in
// the speed, and closes in on it by Brent's method, with Newton's step where that step proves
// good: about a fifth of the march's integrations. Each integration also gives the slope of the
// propeller's torque (an estimate, MomentumPerformance), which both the guesses and Newton's steps
// use. A sweep also tells it where the samples before put the balance, which it tries before a
// guess that lies beyond it (LookShortOfGuess). Its integrations keep where each blade station
// balanced (MomentumMemory, the sweep run's or its own), so each starts its stations near there.
// It ends as the marching search does, and where the motor's torque less the propeller's falls with
// speed (every ordinary propeller and motor) with the same outcome at the same speed to the
// marching search's resolution: Matched when the torques agree to 0.0001 N*m or the bracket is
// narrower than 0.01 RPM; Racing when the torque is to spare at the last step of 500 RPM the march
// takes below the no-load speed, with the motor at the step beyond; Stalling when the propeller
// holds the motor back at 500, 250 and 100 RPM and every 5 RPM below down to 25, the march's
// trials, with the motor at 100 RPM where the march stops. The refusals and faults are the marching
// search's.
class MomentumSearch {
  public:
    MomentumSearch(Model& m, const SolveSetup& setup, double airSpeed,
                   std::vector<SolveStep>* trace)
        : m_(m), setup_(setup), airSpeed_(airSpeed), trace_(trace)
    {
    }

    // False when it gave up.
    bool Solve(OperatingPoint& out)
    {
        RefuseUnendingSearch(m_);
        Trial first;
        if (!TryAt(FirstStepRpm, first))
            return false;
        if (first.Racing || first.Matched)
            return Conclude(first, first.Racing ? SolveCode::Racing : SolveCode::Matched, out);
        Trial low, high;
        if (first.Spare < 0) {
            // Held back at the first step: the march halves back to 250 RPM, then tries 100 RPM
            // and below in steps of 5 down to 25. At such speeds a propeller driven by the air can
            // give and take torque by turns, so those trials are taken as the march takes them.
            high = first;
            Trial next;
            if (!TryAt(SecondStepRpm, next))
                return false;
            if (next.Matched)
                return Conclude(next, SolveCode::Matched, out);
            if (next.Spare > 0)
                return Close(next, high, out);
            high = next;
            Trial stand;
            if (!TryAt(StallingRpm, stand))
                return false;
            for (Trial* t = &stand;; t = &next) {
                if (t->Matched)
                    return Conclude(*t, SolveCode::Matched, out);
                if (t->Spare > 0)
                    return Close(*t, high, out);
                high = *t;
                if (t->Rpm - StallingStepRpm < LowestTrialRpm)
                    return Conclude(stand, SolveCode::Stalling, out);
                if (!TryAt(t->Rpm - StallingStepRpm, next))
                    return false;
            }
        } else {
            low = first;
            const double top = LastClimbStep();
            Trial before;
            bool twoBelow = false;
            bool looked = false; // short of a guess, where the samples before expect the balance
            while (low.Rpm < top) {
                const double guess = NextTrialRpm(twoBelow ? &before : nullptr, low, top);
                if (!looked) {
                    const Look look = LookShortOfGuess(low, guess);
                    if (look.GaveUp)
                        return false;
                    looked = look.Tried;
                    if (look.Stop && look.Stop->Matched)
                        return Conclude(*look.Stop, SolveCode::Matched, out);
                    if (look.Stop) {
                        low = look.Below;
                        high = *look.Stop;
                        break;
                    }
                }
                Trial next;
                if (!TryAt(guess, next))
                    return false;
                if (next.Matched)
                    return Conclude(next, SolveCode::Matched, out);
                if (next.Spare < 0) {
                    high = next;
                    break;
                }
                before = low;
                twoBelow = true;
                low = next;
            }
            if (!(high.Spare < 0)) {
                // Torque to spare up to the march's last step: it climbs past it and races, or
                // passes the ceiling first.
                if (std::trunc(top) > SearchCeilingRpm)
                    throw ArithmeticFault("The operating point search passed " +
                                          FormatGeneral(SearchCeilingRpm) +
                                          " RPM without a balance");
                Trial beyond;
                return TryAt(top + FirstStepRpm, beyond) &&
                       Conclude(beyond, SolveCode::Racing, out);
            }
        }
        return Close(low, high, out);
    }

  private:
    // The march's first step and its step while climbing [RPM].
    static constexpr double FirstStepRpm = 500;
    static constexpr double SecondStepRpm = 250;
    // Where the march starts again once it falls to 20 RPM, and its step down from there.
    static constexpr double StallingRpm = 100;
    static constexpr double StallingStepRpm = 5;
    static constexpr double LowestTrialRpm = 25;
    static constexpr double Resolution = 0.01; // [RPM]
    // Brent's method halves the bracket at least every other step once its interpolation stalls:
    // 200 steps take any bracket below 1e8 RPM down to the resolution many times over.
    static constexpr int TrialLimit = 200;

    struct Trial {
        double Rpm = 0;
        MotorPoint Motor;
        double N = 0; // the propeller's speed [rev/s]
        PropellerFigures Propeller;
        double Spare = 0; // the motor's torque less the propeller's at the motor shaft
        // How the propeller's torque at the motor shaft and Spare move with the motor's speed
        // [N*m per RPM]: estimates.
        double LoadSlope = 0;
        double Slope = 0;
        bool Matched = false;
        bool Racing = false;
    };

    bool TryAt(double rpm, Trial& t)
    {
        if (setup_.Wanted && !(*setup_.Wanted)())
            return false;
        if (setup_.Budget)
            setup_.Budget->Check(trials_);
        if (++trials_ > TrialLimit)
            throw ArithmeticFault("The operating point search did not end within " +
                                  FormatWhole(TrialLimit) + " iterations");
        t.Rpm = rpm;
        MotorAtRpm(m_.Motor, m_.Circuit, m_.Throttle, rpm, t.Motor);
        const double Qm = t.Motor.Torque;
        t.N = Finite(t.Motor.Rpm * m_.GearRatio * (1.0 / 60));
        double propellerSlope = 0; // [N*m per rev/s]
        MomentumPerformance(*setup_.Momentum, t.N, airSpeed_, t.Propeller, &propellerSlope,
                            setup_.Memory ? setup_.Memory : &memory_);
        const double load = Finite(t.Propeller.Torque * m_.GearRatio);
        if (trace_)
            trace_->push_back({rpm, Qm, load});
        t.Spare = Qm - load;
        t.LoadSlope = FiniteOrZero(propellerSlope * m_.GearRatio * m_.GearRatio * (1.0 / 60));
        t.Slope = FiniteOrZero(MotorSlope(rpm, Qm) - t.LoadSlope);
        t.Matched = RoundHalfEven(Finite(Qm * 10000)) == RoundHalfEven(Finite(load * 10000));
        t.Racing = Climbing(rpm, t.Motor);
        return true;
    }

    // How the motor's torque (`torque` at `rpm`) moves with its speed [N*m per RPM]: a straight
    // line until it races, so its slope from a step of 1 RPM; 0 where that step faults.
    double MotorSlope(double rpm, double torque) const
    {
        MotorPoint faster;
        try {
            MotorAtRpm(m_.Motor, m_.Circuit, m_.Throttle, rpm + 1, faster);
        } catch (const ArithmeticFault&) {
            return 0;
        }
        return FiniteOrZero(faster.Torque - torque);
    }

    static bool Climbing(double rpm, const MotorPoint& motor)
    {
        return std::trunc(rpm) != std::trunc(motor.Rpm);
    }

    bool RacesAt(double rpm) const
    {
        MotorPoint motor;
        MotorAtRpm(m_.Motor, m_.Circuit, m_.Throttle, rpm, motor);
        return Climbing(rpm, motor);
    }

    // The march's last step of 500 RPM below the no-load speed (one past the ceiling at most).
    double LastClimbStep() const
    {
        const double ceilingSteps = std::floor(SearchCeilingRpm / FirstStepRpm) + 1;
        const double noLoad = RpmAtCurrent(m_.Motor, m_.Circuit, m_.Motor.NoLoadCurrent);
        double k = std::clamp(std::floor(noLoad / FirstStepRpm), 1.0, ceilingSteps);
        // The estimate can be a step off where the no-load speed lies on a step.
        while (k > 1 && RacesAt(k * FirstStepRpm))
            --k;
        while (k < ceilingSteps && !RacesAt((k + 1) * FirstStepRpm))
            ++k;
        return k * FirstStepRpm;
    }

    // What a look short of a climb guess found.
    struct Look {
        bool GaveUp = false;
        bool Tried = false; // the expected speed
        // The trial where the propeller holds the motor back, or the two balance, and the trial
        // with torque to spare below it.
        std::optional<Trial> Stop;
        Trial Below;
    };

    // The climb steps from `low` (torque to spare) to `guess`. Where the samples before expect the
    // balance short of the guess, the search looks there first (once a solve), and where the
    // torque is still to spare there, at Newton's step from there if that too falls short of the
    // guess. Both lie inside the interval the guess would bracket, so the crossing found there is
    // one the search from scratch would close in on, or another one short of the guess, never one
    // beyond what that search would try. Where neither holds the motor back (or nothing is expected
    // there) the climb goes on to the guess as from scratch.
    Look LookShortOfGuess(const Trial& low, double guess)
    {
        Look look;
        const double expectedRpm = setup_.ExpectedRpm;
        if (!(expectedRpm > low.Rpm + Resolution && expectedRpm < guess))
            return look;
        look.Tried = true;
        Trial expected;
        look.GaveUp = !TryAt(expectedRpm, expected);
        if (look.GaveUp || Stops(expected, low, look) || !(expected.Slope < 0))
            return look;
        const double newton = expected.Rpm - expected.Spare / expected.Slope;
        if (!(newton > expected.Rpm + Resolution && newton < guess))
            return look;
        Trial beyond;
        look.GaveUp = !TryAt(newton, beyond);
        if (!look.GaveUp)
            Stops(beyond, expected, look);
        return look;
    }

    // Whether the propeller holds the motor back at `t` or the two balance there: then the look
    // stops at `t`, with `below` under it.
    static bool Stops(const Trial& t, const Trial& below, Look& look)
    {
        if (!(t.Matched || t.Spare < 0))
            return false;
        look.Stop = t;
        look.Below = below;
        return true;
    }

    // The next speed to try above `low`, where the torque is to spare: where the motor's torque
    // meets the propeller's, at least 5 % above `low`, at most `top`. The propeller's torque is
    // taken as A N^2 + B N with low's torque and slope (it grows as N^2 on the stand and about as N
    // where the air drives the blade); the spare torque mostly bends down as the speed grows, so
    // the guess tends to lie just beyond the balance. Where that has no A above 0: Newton's step
    // where the spare torque falls there and the propeller takes at least 1 % of the motor's
    // torque, else a N^2 + b through the trials below the balance (through `low` alone: a N^2).
    // Where the air turns the propeller at `low` its torque is near 0 and the spare torque's slope
    // nearly the motor's own, so Newton's step would leap to `top`, leaving Brent's method a
    // bracket it can only halve.
    double NextTrialRpm(const Trial* before, const Trial& low, double top) const
    {
        const double least = std::min(low.Rpm * 1.05, top);
        const double rpm = low.Rpm;
        const double load = low.Motor.Torque - low.Spare;
        const double A = (low.LoadSlope * rpm - load) / (rpm * rpm);
        if (A > 0) {
            const double B = (2 * load - low.LoadSlope * rpm) / rpm;
            return Crossing([A, B](double r) { return (A * r + B) * r; }, rpm, least, top);
        }
        if (low.Slope < 0 && load >= 0.01 * low.Motor.Torque)
            return std::clamp(rpm - low.Spare / low.Slope, least, top);
        double a = load / (rpm * rpm);
        double b = 0;
        if (before) {
            const double loadBefore = before->Motor.Torque - before->Spare;
            const double fitted = (load - loadBefore) / ((rpm - before->Rpm) * (rpm + before->Rpm));
            if (fitted > 0) {
                a = fitted;
                b = load - a * rpm * rpm;
            }
        }
        if (!(a > 0))
            return std::min(2 * rpm, top);
        return Crossing([a, b](double r) { return a * r * r + b; }, rpm, least, top);
    }

    // Where the motor's torque falls to `load` (a function of the motor's speed) above `from`,
    // to a thousand times the resolution, between `least` and `top`; `top` where it does not fall
    // that far below it.
    template <class Load>
    double Crossing(const Load& load, double from, double least, double top) const
    {
        const auto spareAt = [&](double rpm) {
            MotorPoint motor;
            MotorAtRpm(m_.Motor, m_.Circuit, m_.Throttle, rpm, motor);
            return motor.Torque - load(rpm);
        };
        if (spareAt(top) > 0)
            return top;
        double below = from, above = top;
        while (above - below > Resolution * 1000) {
            const double middle = 0.5 * (below + above);
            (spareAt(middle) > 0 ? below : above) = middle;
        }
        return std::clamp(above, least, top);
    }

    // Brent's method on the spare torque between `a` (to spare) and `b` (held back), taking
    // Newton's step from the better end instead where it falls inside the bracket, until one such
    // step fails to cut the spare torque to a quarter (the slope is an estimate; Brent's method
    // then goes on alone).
    bool Close(Trial a, Trial b, OperatingPoint& out)
    {
        Trial c = a;
        double d = b.Rpm - a.Rpm, e = d;
        bool newton = true;
        for (;;) {
            if ((b.Spare > 0) == (c.Spare > 0)) {
                c = a;
                d = e = b.Rpm - a.Rpm;
            }
            if (std::abs(c.Spare) < std::abs(b.Spare)) {
                a = b;
                b = c;
                c = a;
            }
            const double tol = 0.5 * Resolution;
            const double half = 0.5 * (c.Rpm - b.Rpm);
            if (std::abs(half) <= tol)
                return Conclude(b, SolveCode::Matched, out);
            double step =
                BrentStep(a.Rpm, a.Spare, b.Rpm, b.Spare, c.Rpm, c.Spare, tol, half, d, e);
            const bool newtonStep =
                newton && b.Slope != 0 && InsideBy(b.Rpm - b.Spare / b.Slope, b.Rpm, c.Rpm, tol);
            if (newtonStep)
                d = e = step = -b.Spare / b.Slope;
            a = b;
            Trial next;
            if (!TryAt(b.Rpm + step, next))
                return false;
            if (next.Matched || next.Racing)
                return Conclude(next, next.Racing ? SolveCode::Racing : SolveCode::Matched, out);
            if (newtonStep && !(std::abs(next.Spare) <= 0.25 * std::abs(b.Spare)))
                newton = false;
            b = next;
        }
    }

    // Whether x lies strictly between b and c, more than tol from b.
    static bool InsideBy(double x, double b, double c, double tol)
    {
        return (x - b) * (x - c) < 0 && std::abs(x - b) > tol;
    }

    bool Conclude(const Trial& t, SolveCode code, OperatingPoint& out) const
    {
        skyvane::Conclude(t.Motor, t.N, t.Propeller, code, airSpeed_, out);
        // Where the search put the balance [RPM] once it matched, 0 otherwise: Newton's step
        // from a matched trial puts it closer than the band the match allows, and the next
        // samples of a sweep expect theirs from it.
        if (setup_.BalanceRpm) {
            const double step = t.Slope < 0 ? -t.Spare / t.Slope : 0;
            *setup_.BalanceRpm = code == SolveCode::Matched
                                     ? t.Rpm + (std::abs(step) <= BalanceStepLimit ? step : 0)
                                     : 0;
        }
        return true;
    }

    static constexpr double BalanceStepLimit = 100; // [RPM]

    Model& m_;
    const SolveSetup& setup_;
    double airSpeed_;
    std::vector<SolveStep>* trace_;
    int trials_ = 0;
    MomentumMemory memory_; // where the setup brings none
};

// The search; false when it gave up. The working coefficients of the classic integrations go to
// `working`; the momentum model leaves the record's alone.
bool Solve(Model& m, const SolveSetup& setup, WorkingCoefficients& working, double AirSpeed,
           OperatingPoint& out, std::vector<SolveStep>* trace)
{
    if (setup.Classic)
        return MarchingSolve(m, setup, working, AirSpeed, out, trace);
    return MomentumSearch(m, setup, AirSpeed, trace).Solve(out);
}

// The propeller made ready for a solve or a sweep by the record's model.
struct PreparedPropeller {
    std::optional<ClassicPropeller> Classic;
    std::optional<MomentumPropeller> Momentum;

    SolveSetup Setup(const ItemWanted* wanted = nullptr, WorkBudget* budget = nullptr) const
    {
        return {Classic ? &*Classic : nullptr, Momentum ? &*Momentum : nullptr, wanted, budget};
    }
};

PreparedPropeller Prepared(const PropellerState& p)
{
    PreparedPropeller prepared;
    if (p.Theory == PropellerTheory::Classic)
        prepared.Classic = PrepareClassic(p);
    else
        prepared.Momentum = PrepareMomentum(p);
    return prepared;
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
    bool Cancelled = false; // by the budget, before the sample was solved
    std::exception_ptr Fault;
    double BalanceRpm = 0; // where the momentum search put the balance (SolveSetup)
};

// Where the samples of the run before sample k put the motor's speed at k (0: nowhere): the line
// through the last two, or the last one alone, where they balanced.
double ExpectedRpm(const std::vector<SweepSlot>& slots, int first, int k)
{
    const auto balanced = [&](int j) {
        if (j < first)
            return false;
        const SweepSlot& slot = slots[static_cast<std::size_t>(j)];
        return slot.Solved && slot.Sample.Code == SolveCode::Matched;
    };
    const auto rpm = [&](int j) { return slots[static_cast<std::size_t>(j)].BalanceRpm; };
    if (!balanced(k - 1))
        return 0;
    return balanced(k - 2) ? 2 * rpm(k - 1) - rpm(k - 2) : rpm(k - 1);
}

} // namespace

void SolveOperatingPoint(Model& m, double AirSpeed, OperatingPoint& out,
                         std::vector<SolveStep>* trace, WorkBudget* budget)
{
    const PreparedPropeller prepared = Prepared(m.Propeller);
    WorkingCoefficients working;
    const ScopeExit keep([&] { KeepCoefficients(m.Propeller, working); });
    Solve(m, prepared.Setup(nullptr, budget), working, AirSpeed, out, trace);
}

int SweepThreads()
{
    unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
    // Where the process may run on fewer cores (taskset, a container's cpuset), threads beyond
    // them only take turns, and the one working a run past the sweep's end takes the others' time.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

void SweepAirSpeed(Model& m, Sweep& sweep, const SweepProgress& progress, int threads,
                   WorkBudget* budget)
{
    sweep.Count = 0;
    sweep.CurrentMax = 0;
    sweep.ThrustMax = 0;
    sweep.Cancelled = false;
    const PreparedPropeller prepared = Prepared(m.Propeller);
    const int workers = threads > 0 ? threads : SweepThreads();
    std::vector<Model> own(static_cast<std::size_t>(workers), m); // each thread's copy
    std::vector<SweepSlot> slots(sweep.Samples.size());
    for (std::size_t k = 0; k < slots.size(); ++k)
        slots[k].Sample = sweep.Samples[k];

    // The work's items are runs of samples (a sample each with the classic model), each solved in
    // order on one thread; they are taken over sample by sample, asking the progress callback
    // before every sample as a plain loop would, so a cancellation within a run drops the
    // samples after it, a fault among them included.
    const int run = prepared.Momentum ? MomentumSweepRun : 1;
    const auto firstOf = [run](int item) { return (item - 1) * run + 1; };
    std::vector<int> lastWorked((SweepLimitKmh + run - 1) / run + 1, 0);
    bool cancelled = false; // in the budget or by the callback, before the sample after Count
    // Before the sample after Count: the callback, and with `poll` the budget, as between the
    // plain loop's samples. Inside a run its samples were solved ahead: a cancellation in the
    // budget stopped the run in the sample it arose in (SweepSlot::Cancelled), so polling again
    // there would drop the samples solved before it.
    const auto proceed = [&](bool poll) {
        cancelled =
            cancelled || (progress && !progress(sweep.Count)) || (poll && budget && budget->Poll());
        return !cancelled;
    };
    OrderedWork work;
    work.Last = static_cast<int>(lastWorked.size()) - 1;
    work.Proceed = [&](int) { return proceed(true); };
    if (budget)
        work.Waiting = [budget] { budget->Poll(); };
    work.Work = [&](int item, int thread, const ItemWanted& wanted) {
        const int first = firstOf(item);
        const int last = std::min(first + run - 1, SweepLimitKmh);
        MomentumMemory memory; // the run's own, so any number of threads gives the same samples
        for (int k = first; k <= last; ++k) {
            SweepSlot& slot = slots[static_cast<std::size_t>(k)];
            lastWorked[static_cast<std::size_t>(item)] = k;
            SolveSetup setup = prepared.Setup(&wanted, budget);
            setup.Memory = &memory;
            setup.ExpectedRpm = ExpectedRpm(slots, first, k);
            setup.BalanceRpm = &slot.BalanceRpm;
            try {
                slot.Solved = Solve(own[static_cast<std::size_t>(thread)], setup, slot.Working,
                                    SweepAirSpeedAt(k), slot.Sample, nullptr);
            } catch (const SearchStopped& stopped) {
                if (stopped.Reason != SearchStopped::Why::Cancelled)
                    slot.Fault = std::current_exception();
                else
                    slot.Cancelled = true;
                return true;
            } catch (...) {
                slot.Fault = std::current_exception();
                return true;
            }
            if (!slot.Solved)
                return false; // not wanted: it will not be taken
            if (EndsSweep(k, slot.Sample))
                return true;
        }
        return false;
    };
    work.Take = [&](int item) {
        const int first = firstOf(item);
        for (int k = first; k <= lastWorked[static_cast<std::size_t>(item)]; ++k) {
            const SweepSlot& slot = slots[static_cast<std::size_t>(k)];
            if ((k > first && !proceed(false)) || slot.Cancelled) {
                cancelled = true; // the samples before it stand, as after a cancel between them
                return;
            }
            const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)] = slot.Sample;
            sweep.Count = k;
            KeepCoefficients(m.Propeller, slot.Working);
            if (slot.Fault)
                std::rethrow_exception(slot.Fault);
            if (!slot.Solved)
                return;
            if (s.Current > sweep.CurrentMax)
                sweep.CurrentMax = s.Current;
            if (s.Thrust > sweep.ThrustMax)
                sweep.ThrustMax = s.Thrust;
        }
    };
    sweep.Cancelled = RunInOrder(work, workers).Cancelled || cancelled;
}

} // namespace skyvane
