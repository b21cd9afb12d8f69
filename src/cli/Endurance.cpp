/*
 * Parses throttle and battery-pack options into BatteryArguments and writes the battery figures
 * and sweeps as CSV or JSON. Any of these options sets Given. Only then are battery fields
 * appended to each sweep sample and the best flights added to the JSON, so output without them is
 * unchanged. CSV writes a header from sample 0's keys, then rows for samples 1 to Count; JSON
 * writes samples 1 to Count.
 */
#include "cli/Endurance.h"

#include "matching/SweepFlights.h"

#include <cmath>
#include <optional>

namespace skyvane::cli {

// ApplyBatteryOption matches against this constant's Name, so the option's spelling lives in one
// place.
const OptionSpec ThrottleOption{"--throttle",
                                OptionKind::Number,
                                0,
                                0,
                                "throttle, % of the battery voltage the controller gives (100)",
                                "PERCENT"};

std::vector<OptionSpec> PackOptionSpecs()
{
    return {
        {"--capacity", OptionKind::Number, 0, 0, "battery capacity, mAh (2000)", "MAH"},
        {"--usable", OptionKind::Number, 0, 0, "share of the capacity a flight may use, % (80)",
         "PERCENT"},
        {"--max-c", OptionKind::Number, 0, 0, "largest continuous discharge of the battery, C (20)",
         "RATE"},
    };
}

namespace {

// The value itself when it is above 0 and, where there is a `most`, at most that.
double Positive(const ParsedOption& o, std::optional<double> most = {})
{
    // The negated test also rejects NaN along with 0 and negatives. For example, --usable 120
    // fails with "'120' must be above 0 and at most 100".
    if (!(o.Number > 0) || (most && o.Number > *most))
        throw ArgumentError(o.Name + ": '" + o.Text + "' must be above 0" +
                            (most ? " and at most " + ShortestText(*most) : ""));
    return o.Number;
}

} // namespace

bool ApplyBatteryOption(BatteryArguments& battery, const ParsedOption& o)
{
    if (o.Name == ThrottleOption.Name) {
        // The bounds are inclusive and a NaN fails. The value is stored as a fraction, so 75
        // becomes 0.75.
        if (!(o.Number >= 0 && o.Number <= 100))
            throw ArgumentError(o.Name + ": " + o.Text + " is outside 0..100");
        battery.Throttle = o.Number / 100;
    } else if (o.Name == "--capacity") {
        battery.Pack.CapacityMah = Positive(o);
    } else if (o.Name == "--usable") {
        battery.Pack.UsablePercent = Positive(o, 100);
    } else if (o.Name == "--max-c") {
        battery.Pack.MaxDischargeC = Positive(o);
    } else {
        return false;
    }
    // Reached only by a matched option, so the throttle alone also makes the battery columns
    // appear.
    battery.Given = true;
    return true;
}

namespace {

// A non-finite value becomes an empty CSV cell or a JSON null; any other value is formatted by
// TableNumber, with json set to !csv.
std::string Number(double value, bool csv)
{
    if (!std::isfinite(value))
        return csv ? "" : "null";
    return TableNumber(value, !csv);
}

} // namespace

Fields BatteryFields(const BatteryArguments& battery, double motorCurrent, bool flight, bool csv)
{
    const double current = BatteryCurrent(battery.Throttle, motorCurrent);
    const std::string none = csv ? "" : "null";
    // The four keys are always present and in a fixed order, so CSV rows keep their columns
    // whether or not the sample is a flight. Indices 1 to 3 are overwritten only for a flight.
    Fields fields = {{"battery_current_a", Number(current, csv)},
                     {"load_c", none},
                     {"above_max_c", none},
                     {"flight_time_min", none}};
    if (flight) {
        const PackLoad load = LoadOnPack(battery.Pack, current);
        fields[1].second = Number(load.LoadC, csv);
        // The literal true or false is valid both as CSV text and as JSON.
        fields[2].second = load.AboveLimit ? "true" : "false";
        fields[3].second = Number(load.FlightMinutes, csv);
    }
    return fields;
}

namespace {

Fields SampleFields(const Sweep& sweep, int k, const BatteryArguments& battery, bool csv)
{
    // `k` indexes Samples directly, so the caller must keep it within the vector.
    const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)];
    Fields fields = SweepSampleFields(k, s, !csv);
    if (battery.Given) {
        const Fields more = BatteryFields(battery, s.Current, IsFlight(s), csv);
        fields.insert(fields.end(), more.begin(), more.end());
    }
    return fields;
}

void JoinInto(std::ostream& out, const Fields& fields, bool keys)
{
    // Cells are joined as they are, with no quoting or escaping.
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << (i ? "," : "") << (keys ? fields[i].first : fields[i].second);
    out << '\n';
}

} // namespace

void WriteSweepCsv(std::ostream& out, const Sweep& sweep, const BatteryArguments& battery)
{
    // Every row has the same keys, so the header needs an element 0 in Samples even when Count is
    // 0; sample 0 itself is never written as a row.
    JoinInto(out, SampleFields(sweep, 0, battery, true), true); // any sample's keys
    // Row k is sample k, which SweepSampleFields labels as k km/h.
    for (int k = 1; k <= sweep.Count; ++k)
        JoinInto(out, SampleFields(sweep, k, battery, true), false);
}

void WriteSweepJson(std::ostream& out, const Sweep& sweep, const BatteryArguments& battery)
{
    out << "{\"samples\": [";
    for (int k = 1; k <= sweep.Count; ++k)
        out << (k > 1 ? ",\n  " : "\n  ") << JsonObject(SampleFields(sweep, k, battery, false));
    out << "\n]";
    if (battery.Given) {
        // When no flight sample was found, all six best_* figures are written as null.
        const LongestFlights best = LongestOf(battery.Pack, FlightSamples(sweep, battery.Throttle));
        const auto number = [&best](double value) {
            return best.Found ? Number(value, false) : "null";
        };
        // Writes best_endurance_kmh, _min and _km, then the same three for best_range.
        for (const auto& [name, flight] :
             {std::pair{"endurance", best.Endurance}, std::pair{"range", best.Range}}) {
            out << ", \"best_" << name << "_kmh\": " << number(flight.Kmh) << ", \"best_" << name
                << "_min\": " << number(flight.Minutes) << ", \"best_" << name
                << "_km\": " << number(flight.Km);
        }
    }
    out << "}\n";
}

} // namespace skyvane::cli
