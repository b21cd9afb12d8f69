// Speed of the calculations a user waits for: one lookup, one whole-propeller integration, one
// operating point, the linked chart's sweep.

#include "core/Aerofoil.h"
#include "core/BladeGeometry.h"
#include "core/Maths.h"
#include "core/Momentum.h"
#include "core/ThinBladeSection.h"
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

// The same integration on the propeller prepared once, as the solver runs it: beside
// BM_PropellerPerformancePrepared, the momentum model's cost against the classic one's.
void BM_PropellerPerformanceMomentumPrepared(benchmark::State& state)
{
    PropellerState p = StartUp();
    p.Theory = PropellerTheory::Momentum;
    const MomentumPropeller prepared = PrepareMomentum(p);
    PropellerFigures figures;
    for (auto _ : state) {
        MomentumPerformance(prepared, p.RevsPerSec, p.AirSpeed, figures);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_PropellerPerformanceMomentumPrepared);

// The same integration as the operating point search makes it after its first few: with the
// torque's slope, starting each station where the kept integrations balanced it, a thousandth of
// the speed away (a Newton step's distance), in turn above and below.
void BM_MomentumIntegrationStarted(benchmark::State& state)
{
    PropellerState p = StartUp();
    p.Theory = PropellerTheory::Momentum;
    const MomentumPropeller prepared = PrepareMomentum(p);
    MomentumMemory memory;
    PropellerFigures figures;
    double slope = 0;
    for (const double share : {0.998, 1.002})
        MomentumPerformance(prepared, share * p.RevsPerSec, p.AirSpeed, figures, &slope, &memory);
    double share = 0.999;
    for (auto _ : state) {
        MomentumPerformance(prepared, share * p.RevsPerSec, p.AirSpeed, figures, &slope, &memory);
        benchmark::DoNotOptimize(figures);
        share = share < 1 ? 1.001 : 0.999;
    }
}
BENCHMARK(BM_MomentumIntegrationStarted);

// A measured blade (the APC Thin Electric 10x7 of the test data) at 5000 RPM and an advance ratio
// of 0.4: the momentum integration as compare runs it, with a built-in section's table (7) and
// with the section measured blades take (9).
void BM_MomentumIntegrationMeasuredBlade(benchmark::State& state)
{
    PropellerSetup setup;
    setup.Theory = PropellerTheory::Momentum;
    setup.Section = static_cast<int>(state.range(0));
    setup.Inputs.DiameterMm = 254;
    setup.Geometry = ParseBladeGeometry(
        "r/R c/R beta\n0.15 0.138 37.86\n0.20 0.154 45.82\n0.25 0.175 44.19\n0.30 0.190 38.35\n"
        "0.35 0.198 33.64\n0.40 0.202 29.90\n0.45 0.200 27.02\n0.50 0.195 24.67\n"
        "0.55 0.186 22.62\n0.60 0.174 20.88\n0.65 0.161 19.36\n0.70 0.145 17.98\n"
        "0.75 0.129 16.74\n0.80 0.112 15.79\n0.85 0.096 14.64\n0.90 0.081 13.86\n"
        "0.95 0.061 12.72\n1.00 0.040 11.53\n",
        "apce_10x7_geom.txt");
    PropellerState p;
    StartUpPropeller(p, setup);
    const double n = 5000.0 / 60;
    const double V = 0.4 * n * 0.254;
    PropellerFigures figures;
    for (auto _ : state) {
        PropellerPerformance(p, n, V, figures);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_MomentumIntegrationMeasuredBlade)->Arg(7)->Arg(MeasuredBladeDefaultSection);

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

// The same operating point by the momentum model: its bracketed search.
void BM_SolveOperatingPointMomentum(benchmark::State& state)
{
    Model m = StartUpModel();
    m.Propeller.Theory = PropellerTheory::Momentum;
    OperatingPoint point;
    for (auto _ : state) {
        SolveOperatingPoint(m, 5 / 3.6, point);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_SolveOperatingPointMomentum);

void Sweeping(benchmark::State& state, Model m, int threads = 0)
{
    Sweep sweep;
    for (auto _ : state) {
        SweepAirSpeed(m, sweep, {}, threads);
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

// The linked chart with Momentum Theory on (110 samples with the start values), on all cores as
// the chart draws it, and on one thread: the work of the command line's sweep on one core.
void BM_SweepAirSpeedMomentum(benchmark::State& state)
{
    Model m = StartUpModel();
    m.Propeller.Theory = PropellerTheory::Momentum;
    Sweeping(state, m, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SweepAirSpeedMomentum)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
