#pragma once
// The program's own section for measured blades: a thin cambered plate at the Reynolds numbers of
// model propellers (about 15 000 to 150 000 on the chord), in closed form, used by the momentum
// model only. The eight built-in sections are polars of named aerofoils; the blades of model
// propellers are thinner, their camber unknown, and they work below the Reynolds numbers most of
// those polars were measured at. This section is instead a general low-Reynolds blade whose few
// constants were fitted to wind-tunnel measurements of whole propellers (the UIUC propeller
// database; docs/architecture.md, "The section of a measured blade", tells how), each in a
// physical form:
//
// - Laminar separation. Below a critical Reynolds number the boundary layer separates without
//   reattaching, so the section works with less of its camber and a lower lift-curve slope;
//   above it a separation bubble reattaches and the section gains both (Lissaman, "Low-Reynolds-
//   number airfoils", Annu. Rev. Fluid Mech. 15, 1983; Brandt and Selig, AIAA 2011-1255). The
//   zero-lift angle and the slope move between the two states along a smooth step in log Re.
// - Friction. The drag at the ideal angle falls as 1/sqrt(Re), as a laminar boundary layer's
//   does; it grows with the square of the lift's distance from the ideal lift.
// - Stall. The lift of the attached flow gives way to that of the separated flat plate (normal
//   force after Hoerner, "Fluid-Dynamic Drag", 1965) over a few degrees, on both sides, so the
//   polar is continuous and smooth at every angle: negative lift, no jumps in drag.
// - Rotation. Near the hub, where the chord is large beside the radius, the spinning boundary
//   layer delays the stall (Snel, Houwink and Bosschers, ECN-C--93-052, 1994): the separated lift
//   recovers a share K (c/r)^2 of what the attached flow would carry.
// - Compressibility. The lift-curve slope grows as 1/sqrt(1 - M^2) (Prandtl-Glauert).
// - Tip taper. How much chord the blade carries into its last tenth, c(0.95 R) / c(0.75 R),
//   shifts the angle of attack of the whole blade: a broad tip works where the air escapes round
//   it (which neither Prandtl's tip factor, blind to the chord, nor a two-dimensional section
//   sees), so it gives less thrust than its angle says, and a pointed tip more. Of the features
//   of a blade table tried, this one predicted the remaining error of single propellers best in
//   cross-validation, also with whole makers left out; it is a fitted correlation with that
//   reading, not a derived law.
//
// The angle of attack is measured from the blade angle of the table, that is from the chord line,
// plus the tip taper's shift.

#include <string>

namespace skyvane {
struct BladeGeometry;
}

namespace skyvane {

// Its number beside the built-in 1..8. The windows and the propeller file keep 1..8; only the
// momentum model knows this one.
inline constexpr int ThinBladeSection = 9;

// The section a measured blade uses when none is chosen.
inline constexpr int MeasuredBladeDefaultSection = ThinBladeSection;

// "Thin cambered blade (low Reynolds)" for ThinBladeSection, SectionName otherwise.
std::string MomentumSectionName(int section);

// The section at one Reynolds number, Mach number and chord-to-radius ratio: everything that does
// not depend on the angle of attack, so that a station's many lookups during its balance search
// share it.
struct ThinBladePolar {
    double LiftSlope = 0;       // of the attached flow [1/rad]
    double ZeroLiftAngle = 0;   // [deg], against the chord line
    double IdealLift = 0;       // the lift at the chord line's own angle, where drag is least
    double MinimumDrag = 0;     // profile drag at that lift
    double RotationalShare = 0; // 0..1: the share of lost lift that rotation restores
};

// The tip taper's shift of the angle of attack for a measured blade [deg], 0 without a table (or
// without chord at 0.75 R). Added to the angle of attack the momentum model hands to
// ThinBladeCoefficients.
double ThinBladeTipTaperAngle(const BladeGeometry& geometry);

// chordOverRadius is 0 where there is no rotation (a section in a wind tunnel).
void PrepareThinBlade(ThinBladePolar& polar, int Reynolds, double Mach, double chordOverRadius);

void ThinBladeCoefficients(const ThinBladePolar& polar, double Alpha, double& LiftCoeff,
                           double& DragCoeff);

} // namespace skyvane
