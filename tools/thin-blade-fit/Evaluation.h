#pragma once
// The thin-blade section with given constants run over measured propellers, the figures it is
// judged by (medians over propellers of their mean errors, the stand's mean signed error), and
// the sum the fit minimises.

#include "Database.h"

#include "core/Comparison.h"
#include "core/ThinBladeSection.h"

#include <string>
#include <vector>

namespace skyvane::fit {

struct PropellerErrors {
    ComparisonSummary Sweeps; // all its sweeps' points together, each point once
    ComparisonSummary Static; // its static tests' points
    std::string Fault;        // the calculation's fault, if one stopped it
};

// Every file of each propeller through CompareWithMeasured, on a copy of compare's own setup with
// these constants, on up to `threads` threads (the results do not depend on how many).
std::vector<PropellerErrors> Evaluate(const std::vector<const MeasuredPropeller*>& propellers,
                                      const ThinBladeConstants& constants, int threads);

// A propeller's CT and CP errors count at most this much each in the capped mean [%], so that a
// few propellers no section fits cannot steer the fit.
inline constexpr double ErrorCap = 60;

// The fitting sum's weights: the volume-1 medians of the CT and CP errors once and of the
// efficiency error twice, the medians of the CT and CP errors over both volumes half, the capped
// mean a fifth and the stand's mean signed CT and CP errors (their sizes) half. This is the
// second round's sum, to which today's constants were fitted.
inline constexpr double Volume1EfficiencyWeight = 2;
inline constexpr double AllVolumesWeight = 0.5;
inline constexpr double CappedMeanWeight = 0.2;
inline constexpr double StandWeight = 0.5;

// Over the propellers with at least one sweep point used, as scripts/validate-uiuc.py takes them.
struct Figures {
    int Propellers = 0;
    int Volume1Propellers = 0;
    int Stands = 0;               // propellers with static points
    double Volume1Thrust = 0;     // median CT error of volume 1 [%]
    double Volume1Power = 0;      // median CP error [%]
    double Volume1Efficiency = 0; // median efficiency error [points]
    double AllThrust = 0;         // medians over both volumes
    double AllPower = 0;
    double AllEfficiency = 0;
    double StandThrust = 0; // mean over propellers of the static tests' signed CT error
    double StandPower = 0;  // and CP error [%]
    double CappedMean = 0;  // mean over propellers of min(CT, ErrorCap) + min(CP, ErrorCap)
    double Objective = 0;   // the fitting sum; infinite when a calculation faulted
    std::string Fault;      // the first fault, if any
};

Figures Summarise(const std::vector<const MeasuredPropeller*>& propellers,
                  const std::vector<PropellerErrors>& errors);

// Python's statistics.median: the middle value, or the mean of the two middle ones.
double Median(std::vector<double> values);

} // namespace skyvane::fit
