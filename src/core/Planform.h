#pragma once
// Blade chord and pitch along the radius, at the 100 stations (station i at radius i/100 of the
// tip radius).

#include "core/PropellerState.h"

namespace skyvane {

inline constexpr int BladeStyleCount = 5;

// Chord ratio of planform style 1..5 at position x along the planform (0 < x <= 1, 1 at the tip).
// Styles 2 to 4 are arcs of an ellipse in x^p; a rounding residue below zero under the root (style
// 2 at the tip) is taken as zero, never as an error.
double ChordFunction(int style, double x);

// Fills ChordRatio, MeanChordRatio and MeanChord from BladeStyle, CutSpinner and SpinnerStations.
// With the spinner cutting the planform the inner stations keep their chord (they only carry no
// force); otherwise the whole planform is squeezed into the stations outside the spinner, and a
// spinner covering every station leaves the distribution as it was.
void ChordDistribution(PropellerState& p);

// Geometric pitch at station 1..100 [m]: a straight line from the root pitch at the axis to the
// 75 % pitch at station 75, then another to the tip pitch at station 100.
double LocalPitch(const PropellerState& p, int station);

} // namespace skyvane
