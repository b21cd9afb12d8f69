/*
 * Reads a table of r/R, c/R and blade angle into a BladeGeometry, and gives chord and blade angle
 * at any radius by linear interpolation. PitchAt75 uses that to find the pitch at three quarters
 * of the radius. ParseTextTable supplies the rows with their line numbers, and each refused row
 * throws a FileError that starts with the source and that line. Interpolation depends on the
 * strict ascent of r/R that the parser enforces.
 */
#include "core/BladeGeometry.h"

#include "core/Faults.h"
#include "core/NumberText.h"
#include "core/TextTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skyvane {

namespace {

std::string Text(double value)
{
    return FormatGeneral(value);
}

} // namespace

BladeGeometry ParseBladeGeometry(std::string_view text, const std::string& source)
{
    const TextTable table = ParseTextTable(text, source);
    // Without a header the columns are taken as they come; a header names them, so a measured
    // sweep given for a blade is refused rather than read as one. The angle's column goes by
    // more than one name (beta, beta(deg)), so only the first two are checked.
    if (table.HeaderLine && !HeaderStartsWith(table.Header, {"r/R", "c/R"}))
        throw FileError(LinePrefix(source, table.HeaderLine) +
                        "expected the header 'r/R c/R beta'");
    BladeGeometry geometry;
    geometry.Source = source;
    for (const TextRow& row : table.Rows) {
        const std::string at = LinePrefix(source, row.Line);
        if (row.Values.size() < 3)
            throw FileError(at + "expected 3 columns (r/R c/R beta), found " +
                            std::to_string(row.Values.size()));
        const GeometryRow g{row.Values[0], row.Values[1], row.Values[2]};
        // The negated form also refuses NaN, since every comparison with NaN is false; the checks
        // below are written the same way.
        if (!(g.RadiusRatio >= 0 && g.RadiusRatio <= 1))
            throw FileError(at + "r/R " + Text(g.RadiusRatio) + " is outside 0..1");
        // Equal radii are refused as well: 0.5 after 0.5 throws. This keeps every interpolation
        // span above zero.
        if (!geometry.Rows.empty() && !(g.RadiusRatio > geometry.Rows.back().RadiusRatio))
            throw FileError(at + "r/R " + Text(g.RadiusRatio) + " does not follow " +
                            Text(geometry.Rows.back().RadiusRatio) + " (r/R must increase)");
        if (!(g.ChordRatio >= 0 && g.ChordRatio <= 1))
            throw FileError(at + "c/R " + Text(g.ChordRatio) + " is outside 0..1");
        if (!(g.BladeAngle > -90 && g.BladeAngle < 90))
            throw FileError(at + "blade angle " + Text(g.BladeAngle) +
                            " is outside -90..90 degrees");
        geometry.Rows.push_back(g);
    }
    if (geometry.Rows.size() < 2)
        throw FileError(source + ": a blade geometry needs at least two rows of r/R c/R beta");
    return geometry;
}

GeometryRow InterpolateGeometry(const BladeGeometry& geometry, double radiusRatio)
{
    const auto& rows = geometry.Rows;
    if (rows.empty())
        return {};
    // A NaN radius also fails this comparison and gets the first row.
    if (!(radiusRatio > rows.front().RadiusRatio))
        return rows.front();
    if (!(radiusRatio < rows.back().RadiusRatio))
        return rows.back();
    // upper_bound finds the first row whose r/R is above the asked one. The two checks above
    // guarantee it is neither the first row nor the end, so upper - 1 is valid. With rows at 0.5
    // and 0.8 and r/R 0.6, t = 0.1 / 0.3 ≈ 0.333.
    const auto upper =
        std::upper_bound(rows.begin(), rows.end(), radiusRatio,
                         [](double x, const GeometryRow& row) { return x < row.RadiusRatio; });
    const GeometryRow& hi = *upper;
    const GeometryRow& lo = *(upper - 1);
    // The rows strictly ascend, so the span is never zero.
    const double t = (radiusRatio - lo.RadiusRatio) / (hi.RadiusRatio - lo.RadiusRatio);
    // The result carries the asked radius, not a row's.
    return {radiusRatio, lo.ChordRatio + t * (hi.ChordRatio - lo.ChordRatio),
            lo.BladeAngle + t * (hi.BladeAngle - lo.BladeAngle)};
}

double PitchAt75(const BladeGeometry& geometry, double diameter)
{
    if (geometry.Rows.empty())
        return 0;
    // The angle is converted from degrees to radians. With beta 30 degrees and D = 10, the pitch
    // is pi * 7.5 * tan(30°) ≈ 13.6.
    const double beta = InterpolateGeometry(geometry, 0.75).BladeAngle * std::numbers::pi / 180;
    return std::numbers::pi * 0.75 * diameter * std::tan(beta);
}

} // namespace skyvane
