#include "core/ThinBladeSection.h"

#include "core/Aerofoil.h"
#include "core/BladeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skyvane {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double ToRadians = Pi / 180;

constexpr double LowestReynolds = 1000; // below it the formulas are not meant to reach
// The tip taper c(0.95 R) / c(0.75 R) at which the blade needs no correction (about the middle of
// the fitted propellers'), and the range they span: a table outside it is taken at its end
// rather than carried beyond what was measured.
constexpr double TipTaperReference = 0.55;
constexpr double LeastTipTaper = 0.35;
constexpr double MostTipTaper = 0.95;

double Logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

} // namespace

std::string MomentumSectionName(int section)
{
    return section == ThinBladeSection ? "Thin cambered blade (low Reynolds)"
                                       : SectionName(section);
}

double ThinBladeTipTaperAngle(const BladeGeometry& geometry, const ThinBladeConstants& constants)
{
    if (geometry.Rows.empty())
        return 0;
    const double chord = InterpolateGeometry(geometry, 0.75).ChordRatio;
    if (!(chord > 0))
        return 0;
    const double taper = InterpolateGeometry(geometry, 0.95).ChordRatio / chord;
    return constants.TipTaperSlope *
           (std::clamp(taper, LeastTipTaper, MostTipTaper) - TipTaperReference);
}

void PrepareThinBlade(ThinBladePolar& polar, int Reynolds, double Mach, double chordOverRadius,
                      const ThinBladeConstants& constants)
{
    const ThinBladeConstants& k = constants;
    const double re = std::max(double(Reynolds), LowestReynolds);
    const double step = 1 / (1 + std::pow(k.CriticalReynolds / re, k.StepSharpness));
    const double slope = k.SubcriticalSlope + (k.SupercriticalSlope - k.SubcriticalSlope) * step;
    const double mach2 = std::min(Mach * Mach, 0.9);
    polar.LiftSlope = 2 * Pi * slope / std::sqrt(1 - mach2);
    polar.ZeroLiftAngle =
        k.SubcriticalZeroLift + (k.SupercriticalZeroLift - k.SubcriticalZeroLift) * step;
    polar.IdealLift = -polar.LiftSlope * polar.ZeroLiftAngle * ToRadians;
    polar.MinimumDrag = k.DragAt100k * std::sqrt(100000 / re);
    polar.RotationalShare = std::min(k.RotationFactor * chordOverRadius * chordOverRadius, 1.0);
    polar.StallAngle = k.StallAngle;
    polar.NegativeStallAngle = k.NegativeStallAngle;
    polar.StallSteepness = 1 / k.StallWidth;
    polar.LiftDragFactor = k.LiftDragFactor;
    // Hoerner's fit gives 1.98 across the stream; scaled to the constant's.
    polar.NormalForceScale = k.NormalForceAt90 * 0.505;
}

void ThinBladeCoefficients(const ThinBladePolar& polar, double Alpha, double& LiftCoeff,
                           double& DragCoeff)
{
    ThinBladeCoefficients(polar, Alpha, std::sin(Alpha * ToRadians), std::cos(Alpha * ToRadians),
                          LiftCoeff, DragCoeff);
}

bool ThinBladeLiftRisesBetween(const ThinBladePolar& polar, double fromAlpha, double toAlpha)
{
    const double margin = 3 / polar.StallSteepness; // [deg]
    return fromAlpha - polar.ZeroLiftAngle >= margin - polar.NegativeStallAngle &&
           toAlpha - polar.ZeroLiftAngle <= polar.StallAngle - margin;
}

void ThinBladeCoefficients(const ThinBladePolar& polar, double Alpha, double SinAlpha,
                           double CosAlpha, double& LiftCoeff, double& DragCoeff)
{
    const double fromZeroLift = Alpha - polar.ZeroLiftAngle; // [deg]
    // The flow separates past either stall; the product keeps the share smooth between them.
    const double attachedShare =
        Logistic((polar.StallAngle - fromZeroLift) * polar.StallSteepness) *
        Logistic((polar.NegativeStallAngle + fromZeroLift) * polar.StallSteepness);
    const double attachedLift = polar.LiftSlope * fromZeroLift * ToRadians;
    const double offIdeal = attachedLift - polar.IdealLift;
    const double attachedDrag = polar.MinimumDrag + polar.LiftDragFactor * offIdeal * offIdeal;

    // Separated: the plate's normal force.
    const double s = SinAlpha;
    const double c = CosAlpha;
    const double normal = polar.NormalForceScale / (0.222 + 0.283 / std::max(std::abs(s), 1e-6));
    const double separatedLift = std::copysign(normal, s) * c;
    const double separatedDrag = normal * std::abs(s) + polar.MinimumDrag;

    double lift = attachedShare * attachedLift + (1 - attachedShare) * separatedLift;
    if (std::abs(attachedLift) > std::abs(lift) && attachedLift * lift >= 0)
        lift += polar.RotationalShare * (attachedLift - lift);
    LiftCoeff = lift;
    DragCoeff = attachedShare * attachedDrag + (1 - attachedShare) * separatedDrag;
}

} // namespace skyvane
