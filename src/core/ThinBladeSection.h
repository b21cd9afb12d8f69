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

// The section's constants. The defaults are the fitted values (docs/architecture.md, "The section
// of a measured blade", says how they were fitted; tools/thin-blade-fit fits them again): every
// propeller record starts with them and the program never changes them. Only the fitting tool
// varies them, which is why they are values rather than constants of the code.
struct ThinBladeConstants {
    // Laminar separation: the section moves from its subcritical state (separation without
    // reattachment: less camber, a lower slope) to its supercritical one (the bubble reattached:
    // the full camber) along the step 1 / (1 + (CriticalReynolds / Re)^StepSharpness), Re on the
    // local chord and the undisturbed relative wind. Angles against the chord line, slopes as
    // fractions of the thin-aerofoil slope 2 pi per radian.
    double SubcriticalZeroLift = -2.145;   // [deg] zero-lift angle below the step
    double SupercriticalZeroLift = -5.559; // [deg] above it
    double SubcriticalSlope = 0.8738;      // [2 pi / rad] lift-curve slope below the step
    double SupercriticalSlope = 1.0389;    // [2 pi / rad] above it
    double CriticalReynolds = 74080;       // the middle of the step
    double StepSharpness = 4.187;          // the power of Re in the step
    double StallAngle = 16.41;             // [deg] from zero lift, positive side
    double DragAt100k = 0.02783;     // least profile drag at Re 100 000, falling as 1/sqrt(Re)
    double LiftDragFactor = 0.02281; // k: profile drag grows by k (CL - ideal CL)^2
    double RotationFactor = 1.492;   // K: rotation restores a share K (c/r)^2 of the lost lift
    double TipTaperSlope = -3.201;   // [deg] of angle of attack per unit of tip taper

    // Held, not fitted with the others: the first two were chosen and varied without gain; the
    // normal force came out of an earlier fit at 1.949, next to a flat plate's 1.98.
    double NegativeStallAngle = 6; // [deg] from zero lift: a thin plate's sharp nose stalls
                                   // early on its lower side
    double StallWidth = 2;         // [deg] over which attached lift gives way
    double NormalForceAt90 = 1.95; // the separated plate's normal force across the stream
};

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
    // The constants the lookup itself needs, carried here so that it reads nothing else.
    double StallAngle = 0;         // [deg] from zero lift
    double NegativeStallAngle = 0; // [deg] from zero lift, below it
    double StallSteepness = 0;     // [1/deg]: 1 / the width of the stall's blend
    double LiftDragFactor = 0;
    double NormalForceScale = 0; // the separated plate's normal force, Hoerner's fit scaled
};

// The tip taper's shift of the angle of attack for a measured blade [deg], 0 without a table (or
// without chord at 0.75 R). Added to the angle of attack the momentum model hands to
// ThinBladeCoefficients.
double ThinBladeTipTaperAngle(const BladeGeometry& geometry,
                              const ThinBladeConstants& constants = {});

// chordOverRadius is 0 where there is no rotation (a section in a wind tunnel).
void PrepareThinBlade(ThinBladePolar& polar, int Reynolds, double Mach, double chordOverRadius,
                      const ThinBladeConstants& constants = {});

void ThinBladeCoefficients(const ThinBladePolar& polar, double Alpha, double& LiftCoeff,
                           double& DragCoeff);

// Whether the flow stays attached from fromAlpha to toAlpha [deg], at least three widths of the
// stall's blend short of either stall, so that the lift rises with the angle all the way.
bool ThinBladeLiftRisesBetween(const ThinBladePolar& polar, double fromAlpha, double toAlpha);

// The same where the caller already has the sine and cosine of Alpha (in degrees) from other
// angles: given the plain ones it gives the same bits.
void ThinBladeCoefficients(const ThinBladePolar& polar, double Alpha, double SinAlpha,
                           double CosAlpha, double& LiftCoeff, double& DragCoeff);

} // namespace skyvane
