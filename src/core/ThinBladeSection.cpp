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

// The fitted constants (docs/architecture.md, "The section of a measured blade"). Angles in
// degrees; slopes as fractions of the thin-aerofoil slope 2 pi per radian.
constexpr double SubcriticalZeroLift = -2.145;   // laminar separation without reattachment
constexpr double SupercriticalZeroLift = -5.559; // with the bubble reattached: the full camber
constexpr double SubcriticalSlope = 0.8738;
constexpr double SupercriticalSlope = 1.0389;
constexpr double CriticalReynolds = 74080; // the middle of the step between the two
constexpr double StepSharpness = 4.187;    // the power of Re in the step
constexpr double StallAngle = 16.41;       // from zero lift, positive side
constexpr double DragAt100k = 0.02783;     // least profile drag at Re 100 000
constexpr double LiftDragFactor = 0.02281; // drag per (lift - ideal lift)^2
constexpr double RotationFactor = 1.492;   // K of the rotational share K (c/r)^2
constexpr double TipTaperSlope = -3.201;   // [deg] of angle of attack per unit of tip taper

// Held, not fitted with the others: the first two were chosen and varied without gain; the
// normal force came out of an earlier fit at 1.949, next to a flat plate's 1.98.
constexpr double NegativeStallAngle = 6; // from zero lift: a thin plate's sharp nose stalls
                                         // early on its lower side
constexpr double StallWidth = 2;         // [deg] over which attached lift gives way
constexpr double NormalForceAt90 = 1.95; // flat plate across the stream
constexpr double LowestReynolds = 1000;  // below it the formulas are not meant to reach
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

double ThinBladeTipTaperAngle(const BladeGeometry& geometry)
{
    if (geometry.Rows.empty())
        return 0;
    const double chord = InterpolateGeometry(geometry, 0.75).ChordRatio;
    if (!(chord > 0))
        return 0;
    const double taper = InterpolateGeometry(geometry, 0.95).ChordRatio / chord;
    return TipTaperSlope * (std::clamp(taper, LeastTipTaper, MostTipTaper) - TipTaperReference);
}

void PrepareThinBlade(ThinBladePolar& polar, int Reynolds, double Mach, double chordOverRadius)
{
    const double re = std::max(double(Reynolds), LowestReynolds);
    const double step = 1 / (1 + std::pow(CriticalReynolds / re, StepSharpness));
    const double slope = SubcriticalSlope + (SupercriticalSlope - SubcriticalSlope) * step;
    const double mach2 = std::min(Mach * Mach, 0.9);
    polar.LiftSlope = 2 * Pi * slope / std::sqrt(1 - mach2);
    polar.ZeroLiftAngle =
        SubcriticalZeroLift + (SupercriticalZeroLift - SubcriticalZeroLift) * step;
    polar.IdealLift = -polar.LiftSlope * polar.ZeroLiftAngle * ToRadians;
    polar.MinimumDrag = DragAt100k * std::sqrt(100000 / re);
    polar.RotationalShare = std::min(RotationFactor * chordOverRadius * chordOverRadius, 1.0);
}

void ThinBladeCoefficients(const ThinBladePolar& polar, double Alpha, double& LiftCoeff,
                           double& DragCoeff)
{
    const double fromZeroLift = Alpha - polar.ZeroLiftAngle; // [deg]
    // The flow separates past either stall; the product keeps the share smooth between them.
    const double attachedShare = Logistic((StallAngle - fromZeroLift) / StallWidth) *
                                 Logistic((NegativeStallAngle + fromZeroLift) / StallWidth);
    const double attachedLift = polar.LiftSlope * fromZeroLift * ToRadians;
    const double offIdeal = attachedLift - polar.IdealLift;
    const double attachedDrag = polar.MinimumDrag + LiftDragFactor * offIdeal * offIdeal;

    // Separated: the plate's normal force (Hoerner's fit, 1.98 across the stream, scaled).
    const double s = std::sin(Alpha * ToRadians);
    const double c = std::cos(Alpha * ToRadians);
    const double normal = NormalForceAt90 * 0.505 / (0.222 + 0.283 / std::max(std::abs(s), 1e-6));
    const double separatedLift = std::copysign(normal, s) * c;
    const double separatedDrag = normal * std::abs(s) + polar.MinimumDrag;

    double lift = attachedShare * attachedLift + (1 - attachedShare) * separatedLift;
    if (std::abs(attachedLift) > std::abs(lift) && attachedLift * lift >= 0)
        lift += polar.RotationalShare * (attachedLift - lift);
    LiftCoeff = lift;
    DragCoeff = attachedShare * attachedDrag + (1 - attachedShare) * separatedDrag;
}

} // namespace skyvane
