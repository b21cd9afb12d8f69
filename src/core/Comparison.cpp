/*
 * Runs the chosen model at each measured point and places its CT, CP and efficiency beside the
 * measured ones. ComparisonMeans sums the errors of the points above the thrust threshold. Each
 * run first writes that point's speeds and Reynolds number into the propeller record, so the
 * record keeps the last point's values.
 */
#include "core/Comparison.h"

#include "core/Checked.h"
#include "core/Faults.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "core/TextTable.h"

#include <cmath>

namespace skyvane {

void ComparisonMeans::Add(const ComparedPoint& point)
{
    if (!point.Used)
        return;
    // Used points have measured CT above ComparedThrustCoeff, and a CP not above 0 throws before
    // Add, so neither divisor is zero here.
    const double thrust =
        (point.ThrustCoeff - point.ThrustCoeffMeasured) / point.ThrustCoeffMeasured;
    const double power = (point.PowerCoeff - point.PowerCoeffMeasured) / point.PowerCoeffMeasured;
    thrust_ += std::abs(thrust);
    power_ += std::abs(power);
    // This error is absolute, in fractions: measured 0.60 against 0.62 adds 0.02, which Summary
    // turns into 2 points.
    efficiency_ += std::abs(point.Efficiency - point.EfficiencyMeasured);
    // The signed sums let over- and under-estimates cancel out, which shows a steady bias.
    thrustBias_ += thrust;
    powerBias_ += power;
    ++used_;
}

ComparisonSummary ComparisonMeans::Summary() const
{
    ComparisonSummary s;
    s.PointsUsed = used_;
    if (used_) {
        s.ThrustErrorPct = Finite(100 * thrust_ / used_);
        s.PowerErrorPct = Finite(100 * power_ / used_);
        s.EfficiencyErrorPts = Finite(100 * efficiency_ / used_);
        s.ThrustBiasPct = Finite(100 * thrustBias_ / used_);
        s.PowerBiasPct = Finite(100 * powerBias_ / used_);
    }
    return s;
}

Comparison CompareWithMeasured(PropellerState& p, const MeasuredData& data, double sweepRpm,
                               const std::function<void(const MeasuredPoint&)>& before)
{
    Comparison result;
    ComparisonMeans means;
    const double D = p.Diameter;
    for (const MeasuredPoint& m : data.Points) {
        if (before)
            before(m);
        ComparedPoint c;
        c.AdvanceRatio = m.AdvanceRatio;
        // A static test records its own RPM at each point.
        c.Rpm = data.Kind == MeasuredKind::Static ? m.Rpm : sweepRpm;
        c.ThrustCoeffMeasured = m.ThrustCoeff;
        c.PowerCoeffMeasured = m.PowerCoeff;
        c.EfficiencyMeasured = m.Efficiency;

        const double n = c.Rpm / 60;
        p.RevsPerSec = n;
        // V = J n D. For example, J 0.5 at 6000 rpm (n = 100) with D 0.25 gives 12.5.
        p.AirSpeed = Finite(m.AdvanceRatio * n * D);
        // FixedReynolds is set from this point's speeds before the model runs, as the main
        // window's recalculation would do.
        StationReynolds(p, 75);
        PropellerFigures figures;
        PropellerPerformance(p, p.RevsPerSec, p.AirSpeed, figures);
        c.ThrustCoeff = Div(figures.Thrust, p.Density * n * n * D * D * D * D);
        c.PowerCoeff = Div(figures.Power, p.Density * n * n * n * D * D * D * D * D);
        // PropellerTotals gives efficiency in percent, so it is divided by 100 to match the
        // measured fraction.
        c.Efficiency = figures.Efficiency / 100;

        c.Used = m.ThrustCoeff > ComparedThrustCoeff;
        // The check runs after the model has already changed p's speeds, so a throw leaves the
        // record at this point.
        if (c.Used && !(m.PowerCoeff > 0))
            throw FileError(LinePrefix(data.Source, m.Line) + "CP " + FormatGeneral(m.PowerCoeff) +
                            " must be above 0 where CT is above " +
                            FormatGeneral(ComparedThrustCoeff));
        means.Add(c);
        result.Points.push_back(c);
    }
    result.Summary = means.Summary();
    return result;
}

} // namespace skyvane
