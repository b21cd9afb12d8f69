/*
 * Runs the thin-blade section with trial constants over the selected propellers and reduces their
 * errors to the figures and the single objective a fit minimises. Evaluate spreads propellers over
 * threads, and each thread writes only its own slots of the result vector. Summarise then reads
 * those slots in propeller order, so the figures do not depend on the thread count. A calculation
 * fault is recorded per propeller rather than thrown, and it makes the objective infinite.
 */
#include "Evaluation.h"

#include "core/Faults.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

namespace skyvane::fit {

namespace {

// All points of all the given files go into one ComparisonMeans, so a file with more points weighs
// more. Only a copy of each setup's propeller state takes the trial constants, and the shared
// setups are only read.
ComparisonSummary Pooled(const std::vector<cli::CompareSetup>& files,
                         const ThinBladeConstants& constants)
{
    ComparisonMeans means;
    for (const cli::CompareSetup& file : files) {
        PropellerState p = file.Propeller;
        p.ThinBlade = constants;
        for (const ComparedPoint& point : CompareWithMeasured(p, file.Data, file.SweepRpm).Points)
            means.Add(point);
    }
    return means.Summary();
}

} // namespace

std::vector<PropellerErrors> Evaluate(const std::vector<const MeasuredPropeller*>& propellers,
                                      const ThinBladeConstants& constants, int threads)
{
    std::vector<PropellerErrors> errors(propellers.size());
    // Workers claim indices by atomic post-increment, so each propeller is computed by exactly one
    // thread and a slow propeller does not hold up the rest.
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < propellers.size(); i = next++) {
            try {
                errors[i].Sweeps = Pooled(propellers[i]->Sweeps, constants);
                errors[i].Static = Pooled(propellers[i]->Static, constants);
            } catch (const std::exception& e) {
                errors[i].Fault = propellers[i]->Name + ": " + e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too: threads=4 spawns 3, and threads of 1 or less spawns none.
    for (int t = 1; t < std::max(threads, 1); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return errors;
}

double Median(std::vector<double> values)
{
    // An empty set gives 0, so a selection without volume-1 propellers adds nothing for those
    // medians to the objective.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For {3,1,2,5}: sorted 1,2,3,5, even count, so (2+3)/2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Figures Summarise(const std::vector<const MeasuredPropeller*>& propellers,
                  const std::vector<PropellerErrors>& errors)
{
    Figures f;
    std::vector<double> ct1, cp1, eta1, ct, cp, eta;
    double standCt = 0, standCp = 0, capped = 0;
    for (std::size_t i = 0; i < propellers.size(); ++i) {
        const PropellerErrors& e = errors[i];
        // Only the first fault in propeller order is kept.
        if (!e.Fault.empty() && f.Fault.empty())
            f.Fault = e.Fault;
        // A propeller with no sweep points used is left out of every figure, its static points
        // included.
        if (e.Sweeps.PointsUsed == 0)
            continue;
        if (propellers[i]->Volume == 1) {
            ct1.push_back(e.Sweeps.ThrustErrorPct);
            cp1.push_back(e.Sweeps.PowerErrorPct);
            eta1.push_back(e.Sweeps.EfficiencyErrorPts);
        }
        ct.push_back(e.Sweeps.ThrustErrorPct);
        cp.push_back(e.Sweeps.PowerErrorPct);
        eta.push_back(e.Sweeps.EfficiencyErrorPts);
        // With CT error 80 and CP error 20 this adds 60+20 = 80.
        capped += std::min(e.Sweeps.ThrustErrorPct, ErrorCap) +
                  std::min(e.Sweeps.PowerErrorPct, ErrorCap);
        if (e.Static.PointsUsed > 0) {
            standCt += e.Static.ThrustBiasPct;
            standCp += e.Static.PowerBiasPct;
            ++f.Stands;
        }
    }
    f.Propellers = static_cast<int>(ct.size());
    f.Volume1Propellers = static_cast<int>(ct1.size());
    f.Volume1Thrust = Median(ct1);
    f.Volume1Power = Median(cp1);
    f.Volume1Efficiency = Median(eta1);
    f.AllThrust = Median(ct);
    f.AllPower = Median(cp);
    f.AllEfficiency = Median(eta);
    // Signed biases are averaged, so over- and under-predictions cancel here; the objective takes
    // their sizes afterwards.
    if (f.Stands > 0) {
        f.StandThrust = standCt / f.Stands;
        f.StandPower = standCp / f.Stands;
    }
    if (f.Propellers > 0)
        f.CappedMean = capped / f.Propellers;
    f.Objective =
        f.Fault.empty()
            ? f.Volume1Thrust + f.Volume1Power + Volume1EfficiencyWeight * f.Volume1Efficiency +
                  AllVolumesWeight * (f.AllThrust + f.AllPower) + CappedMeanWeight * f.CappedMean +
                  StandWeight * (std::abs(f.StandThrust) + std::abs(f.StandPower))
            : std::numeric_limits<double>::infinity();
    return f;
}

} // namespace skyvane::fit
