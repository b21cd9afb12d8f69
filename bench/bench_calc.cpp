// Speed of the calculations a user waits for: one lookup, one whole-propeller integration, one
// operating point, the linked chart's sweep.

#include "core/Aerofoil.h"
#include "core/Maths.h"
#include "matching/Linker.h"

#include <benchmark/benchmark.h>

using namespace skyvane;

namespace {

PropellerState StartUp()
{
    PropellerState p;
    StartUpPropeller(p, PropellerSetup{});
    return p;
}

void BM_FoilCoefficients(benchmark::State& state)
{
    double cl = 0, cd = 0;
    double alpha = 5.3;
    for (auto _ : state) {
        FoilCoefficients(1, 77094, alpha, cl, cd); // merges the polar every call
        benchmark::DoNotOptimize(cl);
        benchmark::DoNotOptimize(cd);
    }
}
BENCHMARK(BM_FoilCoefficients);

void BM_PropellerPerformance(benchmark::State& state)
{
    PropellerState p = StartUp();
    PropellerFigures figures;
    for (auto _ : state) {
        PropellerPerformance(p, p.RevsPerSec, p.AirSpeed, figures);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_PropellerPerformance);

void BM_PropellerPerformanceAutoReynolds(benchmark::State& state)
{
    PropellerState p = StartUp();
    p.AutoReynolds = true; // every station merges a polar of its own
    PropellerFigures figures;
    for (auto _ : state) {
        PropellerPerformance(p, p.RevsPerSec, p.AirSpeed, figures);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_PropellerPerformanceAutoReynolds);

// The start-up propeller prepared once, as the solver prepares it.
struct Prepared {
    const PropellerState p = StartUp();
    const ClassicPropeller prepared = PrepareClassic(p);
    WorkingCoefficients working;
    PropellerFigures figures;
};

// The integration the solver runs.
void BM_PropellerPerformancePrepared(benchmark::State& state)
{
    Prepared c;
    for (auto _ : state) {
        PropellerPerformance(c.prepared, c.working, c.p.RevsPerSec, c.p.AirSpeed, c.figures);
        benchmark::DoNotOptimize(c.figures);
    }
}
BENCHMARK(BM_PropellerPerformancePrepared);

// The same sums station by station, the way a fault is raised: what the integration in passes
// above saves, and the reason it is kept.
void BM_IntegrateInOrder(benchmark::State& state)
{
    Prepared c;
    for (auto _ : state) {
        double T = 0, Q = 0;
        IntegrateInOrder(c.prepared, c.working, c.p.RevsPerSec, c.p.AirSpeed, T, Q);
        PropellerTotals(T, Q, c.p.BladeCount, c.p.RevsPerSec, c.p.AirSpeed, c.figures);
        benchmark::DoNotOptimize(c.figures);
    }
}
BENCHMARK(BM_IntegrateInOrder);

// The same start-up propeller by the momentum model: every station solves its own balance and
// looks its section up at its own Reynolds number. It may cost up to ten classic integrations.
void BM_PropellerPerformanceMomentum(benchmark::State& state)
{
    PropellerState p = StartUp();
    p.Theory = PropellerTheory::Momentum;
    PropellerFigures figures;
    for (auto _ : state) {
        PropellerPerformance(p, p.RevsPerSec, p.AirSpeed, figures);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_PropellerPerformanceMomentum);

Model StartUpModel()
{
    Model m;
    m.Propeller = StartUp();
    m.Motor = StartMotorState();
    m.Circuit = StartCircuitState();
    return m;
}

void BM_SolveOperatingPoint(benchmark::State& state)
{
    Model m = StartUpModel();
    OperatingPoint point;
    for (auto _ : state) {
        SolveOperatingPoint(m, 5 / 3.6, point);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_SolveOperatingPoint);

void Sweeping(benchmark::State& state, Model m)
{
    Sweep sweep;
    for (auto _ : state) {
        SweepAirSpeed(m, sweep);
        benchmark::DoNotOptimize(sweep.Count);
    }
    state.counters["samples"] = sweep.Count;
}

// The whole linked chart: every air speed from 1 km/h until the thrust is gone (106 samples with
// the start values). The sweep solves on all cores, so the time is the wall-clock time the user
// waits, not the CPU time of the calling thread.
void BM_SweepAirSpeed(benchmark::State& state)
{
    Sweeping(state, StartUpModel());
}
BENCHMARK(BM_SweepAirSpeed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest chart: a propeller and motor that still give thrust at 200 km/h (200 mm, 300 mm
// pitch, 11.1 V).
void BM_SweepAirSpeed200(benchmark::State& state)
{
    PropellerSetup setup;
    setup.Inputs.DiameterMm = 200;
    setup.Inputs.PitchMm = 300;
    Model m = StartUpModel();
    StartUpPropeller(m.Propeller, setup);
    m.Motor.BatteryEmf = 11.1;
    Sweeping(state, m);
}
BENCHMARK(BM_SweepAirSpeed200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
