#include "core/Comparison.h"

#include "core/Checked.h"
#include "core/Faults.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "core/TextTable.h"

#include <cmath>

namespace skyvane {

Comparison CompareWithMeasured(PropellerState& p, const MeasuredData& data, double sweepRpm,
                               const std::function<void(const MeasuredPoint&)>& before)
{
    Comparison result;
    double thrustError = 0, powerError = 0, efficiencyError = 0;
    const double D = p.Diameter;
    for (const MeasuredPoint& m : data.Points) {
        if (before)
            before(m);
        ComparedPoint c;
        c.AdvanceRatio = m.AdvanceRatio;
        c.Rpm = data.Kind == MeasuredKind::Static ? m.Rpm : sweepRpm;
        c.ThrustCoeffMeasured = m.ThrustCoeff;
        c.PowerCoeffMeasured = m.PowerCoeff;
        c.EfficiencyMeasured = m.Efficiency;

        const double n = c.Rpm / 60;
        p.RevsPerSec = n;
        p.AirSpeed = Finite(m.AdvanceRatio * n * D);
        StationReynolds(p, 75);
        PropellerFigures figures;
        PropellerPerformance(p, p.RevsPerSec, p.AirSpeed, figures);
        c.ThrustCoeff = Div(figures.Thrust, p.Density * n * n * D * D * D * D);
        c.PowerCoeff = Div(figures.Power, p.Density * n * n * n * D * D * D * D * D);
        c.Efficiency = figures.Efficiency / 100;

        c.Used = m.ThrustCoeff > ComparedThrustCoeff;
        if (c.Used) {
            if (!(m.PowerCoeff > 0))
                throw FileError(
                    LinePrefix(data.Source, m.Line) + "CP " + FormatGeneral(m.PowerCoeff) +
                    " must be above 0 where CT is above " + FormatGeneral(ComparedThrustCoeff));
            thrustError += std::abs(c.ThrustCoeff - m.ThrustCoeff) / m.ThrustCoeff;
            powerError += std::abs(c.PowerCoeff - m.PowerCoeff) / m.PowerCoeff;
            efficiencyError += std::abs(c.Efficiency - m.Efficiency);
            ++result.Summary.PointsUsed;
        }
        result.Points.push_back(c);
    }
    if (const int used = result.Summary.PointsUsed) {
        result.Summary.ThrustErrorPct = Finite(100 * thrustError / used);
        result.Summary.PowerErrorPct = Finite(100 * powerError / used);
        result.Summary.EfficiencyErrorPts = Finite(100 * efficiencyError / used);
    }
    return result;
}

} // namespace skyvane
