// Speed of the calculations a user waits for: one lookup, one whole-propeller integration.

#include "core/Aerofoil.h"
#include "core/Maths.h"
#include "core/Planform.h"

#include <benchmark/benchmark.h>

using namespace skyvane;

namespace {

PropellerState StartUpPropeller()
{
    PropellerState p;
    p.Section = 1;
    AirDensity(p, 50);
    p.BladeStyle = 3;
    p.CutSpinner = true;
    ChordDistribution(p);
    RecalculatePropeller(p, PropellerInputs{}, std::nullopt);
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
    PropellerState p = StartUpPropeller();
    double thrust = 0, torque = 0, power = 0, efficiency = 0;
    for (auto _ : state) {
        PropellerPerformance(p, thrust, torque, power, p.RevsPerSec, p.AirSpeed, efficiency);
        benchmark::DoNotOptimize(thrust);
    }
}
BENCHMARK(BM_PropellerPerformance);

void BM_PropellerPerformanceAutoReynolds(benchmark::State& state)
{
    PropellerState p = StartUpPropeller();
    p.AutoReynolds = true; // every station merges a polar of its own
    double thrust = 0, torque = 0, power = 0, efficiency = 0;
    for (auto _ : state) {
        PropellerPerformance(p, thrust, torque, power, p.RevsPerSec, p.AirSpeed, efficiency);
        benchmark::DoNotOptimize(thrust);
    }
}
BENCHMARK(BM_PropellerPerformanceAutoReynolds);

} // namespace

BENCHMARK_MAIN();
