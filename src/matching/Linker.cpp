#include "matching/Linker.h"

#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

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

// Thrown inside a solve of the sweep once its sample can no longer be needed.
struct Abandoned {};

// What a solve works with besides the model.
struct SolveSetup {
    // The prepared propeller, present exactly when the record uses the classic model; the momentum
    // model goes through PropellerPerformance on the record as always.
    const ClassicPropeller* Classic = nullptr;
    // In a sweep: the solve is abandoned once Sample lies beyond the last sample still needed.
    const std::atomic<int>* LastNeeded = nullptr;
    int Sample = 0;
};

// The search. The working coefficients of the classic integrations go to `working`; with the
// momentum model the record's own are left as that model leaves them.
void Solve(Model& m, const SolveSetup& setup, WorkingCoefficients& working, double AirSpeed,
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
        if (setup.LastNeeded && setup.Sample > setup.LastNeeded->load(std::memory_order_relaxed))
            throw Abandoned{};
        N += S;
        if (N <= 20) {
            N = 100;
            S = 10;
            ++restarts;
        }
        MotorAtRpm(m.Motor, m.Circuit, N, motor);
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

double SweepAirSpeedAt(int k)
{
    return k * 10 * (1.0 / 36); // k km/h in m/s
}

bool EndsSweep(int k, const OperatingPoint& s)
{
    return !(k < SweepLimitKmh && s.Code == SolveCode::Matched && s.Thrust > 0);
}

// One sample solved ahead of its turn.
struct SampleSlot {
    // Starts as the sample's contents before the sweep: a solve that faults writes part of it, and
    // the rest keeps what it held, as in a sweep solving in place.
    OperatingPoint Sample;
    WorkingCoefficients Working;
    std::exception_ptr Fault;
    bool Done = false; // guarded by the mutex
};

// The samples of one sweep, solved by this thread and helper threads in order of air speed. Each
// thread solves on its own copy of the model, so the threads share nothing but the read-only
// prepared propeller and the slots, each of which one thread fills and, once it is done, the
// calling thread reads. A thread that finds a sample ending the sweep (or faulting) marks every
// later sample as not needed; solves of those are abandoned.
class SweepSolver {
  public:
    SweepSolver(const Model& m, const Sweep& before, const ClassicPropeller* classic)
        : classic_(classic), own_(m)
    {
        for (std::size_t k = 1; k < slots_.size(); ++k)
            slots_[k].Sample = before.Samples[k];
        const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
        helpers_.reserve(cores - 1);
        for (unsigned t = 1; t < cores; ++t) {
            try {
                helpers_.emplace_back([this, own = m]() mutable {
                    while (SolveNext(own)) {
                    }
                });
            } catch (...) {
                break; // fewer helpers (none at worst): this thread solves what they do not
            }
        }
    }

    SweepSolver(const SweepSolver&) = delete;
    SweepSolver& operator=(const SweepSolver&) = delete;

    ~SweepSolver()
    {
        NotNeededAfter(0);
        for (std::thread& helper : helpers_)
            helper.join();
    }

    // Sample k, once solved; this thread solves samples while it waits. Sample k must not lie
    // beyond a sample that ends the sweep.
    const SampleSlot& Await(int k)
    {
        SampleSlot& slot = slots_[static_cast<std::size_t>(k)];
        std::unique_lock lock(mutex_);
        while (!slot.Done) {
            lock.unlock();
            const bool solvedOne = SolveNext(own_);
            lock.lock();
            if (!solvedOne)
                solved_.wait(lock, [&] { return slot.Done; });
        }
        return slot;
    }

  private:
    void NotNeededAfter(int k)
    {
        int last = lastNeeded_.load();
        while (k < last && !lastNeeded_.compare_exchange_weak(last, k)) {
        }
    }

    // Solves the next sample nobody has taken; false when every needed sample is taken.
    bool SolveNext(Model& own)
    {
        const int k = next_.fetch_add(1);
        if (k > lastNeeded_.load())
            return false;
        SampleSlot& slot = slots_[static_cast<std::size_t>(k)];
        try {
            const SolveSetup setup{classic_, &lastNeeded_, k};
            Solve(own, setup, slot.Working, SweepAirSpeedAt(k), slot.Sample, nullptr);
            if (EndsSweep(k, slot.Sample))
                NotNeededAfter(k);
        } catch (const Abandoned&) {
            return true; // nobody waits for it
        } catch (...) {
            slot.Fault = std::current_exception();
            NotNeededAfter(k);
        }
        {
            std::lock_guard lock(mutex_);
            slot.Done = true;
        }
        solved_.notify_all();
        return true;
    }

    const ClassicPropeller* classic_;
    Model own_; // this thread's copy
    std::array<SampleSlot, SweepLimitKmh + 1> slots_{};
    std::atomic<int> next_{1};
    std::atomic<int> lastNeeded_{SweepLimitKmh};
    std::mutex mutex_;
    std::condition_variable solved_;
    std::vector<std::thread> helpers_; // last: they start once everything above exists
};

} // namespace

void SolveOperatingPoint(Model& m, double AirSpeed, OperatingPoint& out,
                         std::vector<SolveStep>* trace)
{
    const std::optional<ClassicPropeller> classic = Prepared(m.Propeller);
    CoefficientsToRecord record(m.Propeller);
    Solve(m, {classic ? &*classic : nullptr}, record.working, AirSpeed, out, trace);
}

void SweepAirSpeed(Model& m, Sweep& sweep, const std::function<void(int done)>& progress)
{
    sweep.Count = 0;
    sweep.CurrentMax = 0;
    sweep.ThrustMax = 0;
    const std::optional<ClassicPropeller> classic = Prepared(m.Propeller);
    SweepSolver solver(m, sweep, classic ? &*classic : nullptr);
    // Taken over in order, as a sweep solving one sample after another stores them.
    for (;;) {
        if (progress)
            progress(sweep.Count);
        const int k = ++sweep.Count;
        const SampleSlot& slot = solver.Await(k);
        OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)];
        s = slot.Sample;
        if (slot.Working.Written) {
            m.Propeller.LiftCoeff = slot.Working.Lift;
            m.Propeller.DragCoeff = slot.Working.Drag;
        }
        if (slot.Fault)
            std::rethrow_exception(slot.Fault);
        if (s.Current > sweep.CurrentMax)
            sweep.CurrentMax = s.Current;
        if (s.Thrust > sweep.ThrustMax)
            sweep.ThrustMax = s.Thrust;
        if (EndsSweep(k, s))
            break;
    }
}

} // namespace skyvane
