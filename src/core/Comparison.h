#pragma once
// The propeller calculation beside measured data: the chosen model run at every measured point,
// with the coefficients formed the way the measurements were, and the mean errors.

#include "core/MeasuredData.h"
#include "core/PropellerState.h"

#include <functional>
#include <vector>

namespace skyvane {

// Points with less measured thrust than this are shown but left out of the mean errors: their
// relative errors say little, and a windmilling point's would be meaningless.
inline constexpr double ComparedThrustCoeff = 0.02;

struct ComparedPoint {
    double AdvanceRatio = 0;        // J
    double Rpm = 0;                 // [rev/min]
    double ThrustCoeffMeasured = 0; // CT
    double ThrustCoeff = 0;
    double PowerCoeffMeasured = 0; // CP
    double PowerCoeff = 0;
    double EfficiencyMeasured = 0; // fractions
    double Efficiency = 0;
    bool Used = false; // in the mean errors
};

struct ComparisonSummary {
    int PointsUsed = 0;
    double ThrustErrorPct = 0;     // mean |CT - CT measured| / CT measured [%]
    double PowerErrorPct = 0;      // mean |CP - CP measured| / CP measured [%]
    double EfficiencyErrorPts = 0; // mean |eta - eta measured| [percentage points]
    double ThrustBiasPct = 0;      // mean (CT - CT measured) / CT measured [%], signed
    double PowerBiasPct = 0;       // mean (CP - CP measured) / CP measured [%], signed
};

// The mean errors over the used points, each point counted once: of one comparison, or of
// several taken together (a propeller's sweeps at different speeds).
class ComparisonMeans {
  public:
    void Add(const ComparedPoint& point); // passes over a point that is not Used
    ComparisonSummary Summary() const;    // all 0 when no point was used

  private:
    int used_ = 0;
    double thrust_ = 0, power_ = 0, efficiency_ = 0, thrustBias_ = 0, powerBias_ = 0;
};

struct Comparison {
    std::vector<ComparedPoint> Points;
    ComparisonSummary Summary; // all 0 when no point is used
};

// Runs p at every point: n from the sweep's RPM (or the static test's own), V = J n D exactly,
// FixedReynolds set for those speeds as the main window's recalculation would, then
// PropellerPerformance (so the record's Theory chooses the model). CT = T/(rho n^2 D^4) and
// CP = P/(rho n^3 D^5) with the record's density and diameter. A used point whose measured CP is
// not above 0 is a FileError naming its line. Leaves AirSpeed, RevsPerSec and FixedReynolds at
// the last point's values. `before` runs before each point is worked out; what it throws ends the
// comparison there.
Comparison CompareWithMeasured(PropellerState& p, const MeasuredData& data, double sweepRpm,
                               const std::function<void(const MeasuredPoint&)>& before = {});

} // namespace skyvane
