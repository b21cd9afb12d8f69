/*
 * Turns a text table into measured propeller points. ParseTextTable splits the text into a header
 * and numbered rows. The header's leading column names choose a sweep or static tests. Each row's
 * first columns become one MeasuredPoint, checked as it is read, and any fault throws FileError
 * naming the source and line.
 */
#include "core/MeasuredData.h"

#include "core/Faults.h"
#include "core/NumberText.h"
#include "core/TextTable.h"

namespace skyvane {

MeasuredData ParseMeasuredData(std::string_view text, const std::string& source)
{
    const TextTable table = ParseTextTable(text, source);
    MeasuredData data;
    data.Source = source;
    if (HeaderStartsWith(table.Header, {"J", "CT", "CP", "eta"}))
        data.Kind = MeasuredKind::Sweep;
    else if (HeaderStartsWith(table.Header, {"RPM", "CT", "CP"}))
        data.Kind = MeasuredKind::Static;
    else
        throw FileError(LinePrefix(source, table.HeaderLine ? table.HeaderLine : 1) +
                        "expected the header 'J CT CP eta' (a sweep) or 'RPM CT CP' (static "
                        "tests)");

    const bool sweep = data.Kind == MeasuredKind::Sweep;
    // Columns beyond these are accepted and ignored.
    const std::size_t columns = sweep ? 4 : 3;
    for (const TextRow& row : table.Rows) {
        const std::string at = LinePrefix(source, row.Line);
        if (row.Values.size() < columns)
            throw FileError(at + "expected " + std::to_string(columns) + " columns, found " +
                            std::to_string(row.Values.size()));
        MeasuredPoint point;
        point.Line = row.Line;
        point.ThrustCoeff = row.Values[1];
        point.PowerCoeff = row.Values[2];
        if (sweep) {
            point.AdvanceRatio = row.Values[0];
            point.Efficiency = row.Values[3];
            // The negated comparison rejects a NaN as well as a negative value.
            if (!(point.AdvanceRatio >= 0))
                throw FileError(at + "J " + FormatGeneral(point.AdvanceRatio) + " is below 0");
        } else {
            point.Rpm = row.Values[0];
            if (!(point.Rpm > 0))
                throw FileError(at + "RPM " + FormatGeneral(point.Rpm) + " must be above 0");
        }
        data.Points.push_back(point);
    }
    // A header with no rows under it is rejected.
    if (data.Points.empty())
        throw FileError(source + ": no measured points under the header");
    return data;
}

} // namespace skyvane
