#pragma once
// The operating point: the motor speed at which the torque the motor gives equals the torque the
// propeller absorbs, referred to the motor shaft through the gear ratio.

#include "Model.h"
#include "matching/WorkBudget.h"

#include <array>
#include <functional>
#include <vector>

namespace skyvane {

// How a search for the operating point ended (the numbers are the ones the command line prints).
// Matched: the motor's torque and the propeller's, referred to the motor shaft, agree.
enum class SolveCode { Searching = 0, Matched = 1, Racing = 2, Stalling = 3 };

// What a solve gives. SolveOperatingPoint assigns the fields in this order, so a fault leaves
// those before it with their new values.
struct OperatingPoint {
    double Current = 0;        // [A]
    double MotorRpm = 0;       // [rev/min]
    double PropRevsPerSec = 0; // [rev/s]
    double Thrust = 0;         // [N]
    double Efficiency = 0;     // system efficiency [%]: thrust power over electrical input power
    SolveCode Code = SolveCode::Searching;
};

// One iteration of the search, for tests and diagnostics.
struct SolveStep {
    double TrialRpm; // N
    double MotorTorque;
    double PropellerTorqueAtMotor; // propeller torque * GearRatio
};

// The motor runs through the speed controller at m.Throttle (MotorAtRpm).
//
// Marching search from 0 RPM in steps of 500 that turns and halves whenever the torque balance
// changes sign, restarting at 100 RPM (step 10) when it sinks to 20 RPM or less. It ends with the
// torques equal to 0.0001 N*m (Matched), a step below 0.01 RPM (Matched), a trial speed past the
// motor's no-load speed (Racing) or a sixth restart (Stalling); a later rule of one iteration
// overrides an earlier one. On Racing and Stalling the thrust and efficiency are 0, the current
// and speeds those of the last iteration. The propeller's own results (Thrust, Torque, Power,
// Efficiency) are left untouched. ArithmeticFault, naming the cause, for a search that could not
// end in reasonable time (a no-load speed beyond 1e8 RPM, refused before the first step; a climb
// past that speed) and for any value that goes non-finite on the way. With a budget, SearchStopped
// once the budget is spent or cancelled, before the step that would exceed it; a search that ends
// within it gives exactly what it gives without one.
//
// With the momentum model, whose integrations cost seven to ten classic ones, the balance is
// bracketed and closed in on by Brent's method instead (a few integrations, not a few dozen, and
// never more than 200): the same ends, refusals and faults, and wherever the motor's spare torque
// falls with speed the same outcome at the same operating point to the march's resolution; racing
// and stalling leave the march's last iteration. The trace then holds the search's own trials.
void SolveOperatingPoint(Model& m, double AirSpeed, OperatingPoint& out,
                         std::vector<SolveStep>* trace = nullptr, WorkBudget* budget = nullptr);

inline constexpr int SweepLimitKmh = 200;

struct Sweep {
    std::array<OperatingPoint, SweepLimitKmh + 1> Samples{}; // [1..Count]: sample k at k km/h
    int Count = 0;
    double CurrentMax = 0; // largest sample values, the last sample included
    double ThrustMax = 0;
    bool Cancelled = false; // by the progress callback or the budget, after Count samples
};

// Called on the calling thread before each sample is taken, with the samples taken so far (0, 1,
// 2, ... in order); false cancels the sweep there. It must not change the model.
using SweepProgress = std::function<bool(int done)>;

// One thread per core the process may run on, up to eight.
int SweepThreads();

// How many samples in a row one thread solves with the momentum model: each search then looks
// first where the samples before it in the run balanced, which saves about 30 % of the
// integrations (runs of 16 would save 1 % more but leave fewer runs for the threads, runs of 8
// 4 % less), and its integrations start each blade station where the run's earlier ones balanced
// it (MomentumMemory; runs of 24 are 3 to 6 % faster on one core, 6 % slower on two). The runs
// are fixed, so what a sample gets does not depend on the threads.
inline constexpr int MomentumSweepRun = 12;

// Solves at 1, 2, ... km/h until 200 km/h, a solve that does not balance, or no thrust; the
// sample that ends the sweep is kept too. Each sample solves at its own air speed from the same
// model, so they are solved on `threads` threads (0: SweepThreads()), each on its own copy of the
// model; with the momentum model in runs of MomentumSweepRun samples, each on one thread, where a
// sample's search looks first where the samples before it in its run balanced (MomentumSearch:
// wherever the spare torque falls with speed the same outcome at the same operating point to the
// search's resolution, so the sweep may end a sample sooner or later only where the thrust there
// lies within that resolution of 0). What the sweep leaves (samples, count, maxima, the
// propeller's working coefficients, a fault with the samples before it, a cancellation) is
// exactly what solving them one after another on one thread leaves. Every solve asks `budget`:
// cancelled, the sweep ends as when the progress callback cancels it, with the samples solved
// before the one under way; a budget spent is a fault (SearchStopped) at the sample where it
// arose.
void SweepAirSpeed(Model& m, Sweep& sweep, const SweepProgress& progress = {}, int threads = 0,
                   WorkBudget* budget = nullptr);

} // namespace skyvane
