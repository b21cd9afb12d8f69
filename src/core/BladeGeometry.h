#pragma once
// A measured blade: chord and blade angle against radius, as a table of r/R, c/R and the blade
// angle in degrees (the layout of the UIUC propeller database's *_geom.txt files: one header
// line, then three columns). The diameter is not in the table; it comes with the propeller.

#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

struct GeometryRow {
    double RadiusRatio = 0; // r/R, 0..1
    double ChordRatio = 0;  // c/R
    double BladeAngle = 0;  // beta [deg], the section's chord line against the plane of rotation
};

struct BladeGeometry {
    std::string Source;            // the file name, for messages and display
    std::vector<GeometryRow> Rows; // r/R strictly ascending; empty: no measured blade
};

// Reads the table from text (notes above the header are passed over, TextTable.h). Each row
// needs three numbers, further columns being ignored, with 0 <= r/R <= 1 strictly
// ascending, 0 <= c/R <= 1 and -90 < beta < 90; at least two rows. Anything else throws
// (ConvertError for a word that is not a number, FileError for the layout) naming the source and
// the line.
BladeGeometry ParseBladeGeometry(std::string_view text, const std::string& source);

// Chord and blade angle at r/R by linear interpolation between the rows around it; a radius
// outside the table takes the nearest end row.
GeometryRow InterpolateGeometry(const BladeGeometry& geometry, double radiusRatio);

// The blade's geometric pitch at 75 % of the radius on a propeller of this diameter, the figure
// a propeller is sold by: the advance per turn of the chord line there, pi * 0.75 * D * tan(beta).
// In the unit of the diameter; 0 without a table.
double PitchAt75(const BladeGeometry& geometry, double diameter);

} // namespace skyvane
