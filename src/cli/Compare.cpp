/*
 * Runs the compare command. SetUpCompare applies the options in the order given, reads and parses
 * the measured file, and starts up the propeller. Compare then passes the propeller, the data and
 * the sweep speed to CompareWithMeasured, along with a per-point callback that checks the shared
 * work budget. The result goes out either as a fixed-width table or as one JSON object, and both
 * writers read only the Comparison and its summary. When the summary has no used points, the table
 * prints a note and the JSON gives nulls. The --rpm requirement can only be checked after the file
 * is parsed, because only then is its kind known.
 */
#include "cli/Compare.h"

#include "cli/Arguments.h"
#include "cli/Drive.h"
#include "cli/Output.h"
#include "cli/Setup.h"
#include "core/Comparison.h"
#include "core/TextTable.h"
#include "matching/WorkBudget.h"
#include "core/NumberText.h"
#include "core/ThinBladeSection.h"
#include "files/TextFile.h"

namespace skyvane::cli {

// A raw string, so the carets, slashes and parentheses print exactly as written, and each line
// break is part of the text.
const char* const CompareUsage =
    R"(Usage: skyvane-cli compare --measured FILE [--rpm N] [OPTIONS]

Runs the propeller at every point of a measured file and prints the measured and predicted
thrust coefficient CT = T/(rho n^2 D^4), power coefficient CP = P/(rho n^3 D^5) and efficiency
(as a fraction), then the mean absolute errors of CT and CP in per cent and of the efficiency in
points, over the points whose measured CT is above 0.02. A sweep file (columns J CT CP eta) was
taken at --rpm, which it needs; the air speed of each point is J n D, not rounded. A static file
(columns RPM CT CP) gives each point's speed. --kmh plays no part. The density is that of
--altitude.)";

namespace {

// Right-aligns by prepending spaces up to `width`, for example Padded("CT", 8) is six spaces then
// "CT". A text already at or beyond the width comes back unchanged, so a long value pushes the
// later columns right rather than being cut.
std::string Padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void WriteCompareTable(std::ostream& out, const PropellerState& p, const MeasuredData& data,
                       double sweepRpm, const Comparison& c)
{
    // Only a sweep has one speed for the whole file; static points each carry their own RPM, so no
    // speed is printed for them.
    const bool sweep = data.Kind == MeasuredKind::Sweep;
    out << "Measured    " << data.Source << ": " << data.Points.size() << " points, "
        << (sweep ? "a sweep at " + FormatGeneral(sweepRpm) + " RPM" : std::string("static tests"))
        << '\n';
    out << "Model       "
        << (p.Theory == PropellerTheory::Momentum ? "momentum" : "classic (blade elements)");
    // A non-empty geometry table means a measured blade was loaded, and its source is named
    // instead of the drawn blade.
    if (!p.Geometry.Rows.empty())
        out << ", measured blade " << p.Geometry.Source;
    out << "\nSection     " << p.Section << " " << MomentumSectionName(p.Section) << "\n\n";
    // The header widths (6, 10, 8, 9, 8, 10, 8) match the row widths below, so the columns line
    // up. The first column is J for a sweep and RPM for static tests.
    out << Padded(sweep ? "J" : "RPM", 6) << Padded("CT meas", 10) << Padded("CT", 8)
        << Padded("CP meas", 9) << Padded("CP", 8) << Padded("eta meas", 10) << Padded("eta", 8)
        << '\n';
    for (const ComparedPoint& point : c.Points) {
        // J is shown to 3 decimals and RPM to none, and both fit the 6-wide first column with a
        // leading space up to five-digit speeds. A point not counted in the mean gets a trailing "
        // *".
        out << Padded(sweep ? FormatFixed(point.AdvanceRatio, 3) : FormatFixed(point.Rpm, 0), 6)
            << Padded(FormatFixed(point.ThrustCoeffMeasured, 4), 10)
            << Padded(FormatFixed(point.ThrustCoeff, 4), 8)
            << Padded(FormatFixed(point.PowerCoeffMeasured, 4), 9)
            << Padded(FormatFixed(point.PowerCoeff, 4), 8)
            << Padded(FormatFixed(point.EfficiencyMeasured, 3), 10)
            << Padded(FormatFixed(point.Efficiency, 3), 8) << (point.Used ? "" : "  *") << '\n';
    }
    out << '\n';
    const ComparisonSummary& s = c.Summary;
    // Returns before the mean line, so the summary's error values are never printed when no point
    // was counted.
    if (s.PointsUsed == 0) {
        out << "No point has a measured CT above 0.02, so there is no mean error.\n";
        return;
    }
    out << "Mean error over " << s.PointsUsed << " points with measured CT above 0.02: CT "
        << FormatFixed(s.ThrustErrorPct, 1) << " %, CP " << FormatFixed(s.PowerErrorPct, 1)
        << " %, efficiency " << FormatFixed(s.EfficiencyErrorPts, 2) << " points\n";
    // The footnote for "*" appears only when at least one point was left out. PointsUsed is an
    // int, hence the cast before comparing with the vector size.
    if (s.PointsUsed < static_cast<int>(c.Points.size()))
        out << "* left out of the mean: measured CT 0.02 or below\n";
}

// Values are inserted as given, so callers must pass already-formatted JSON (numbers, null, quoted
// strings). Keys are not escaped. For example {{"a","1"},{"b","null"}} gives {"a": 1, "b": null}.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string text = "{";
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? ", \"" : "\"") + fields[i].first + "\": " + fields[i].second;
    return text + "}";
}

void WriteCompareJson(std::ostream& out, const Comparison& c)
{
    out << "{\"points\": [";
    for (std::size_t i = 0; i < c.Points.size(); ++i) {
        const ComparedPoint& point = c.Points[i];
        // The first point follows a newline and each later one a comma and newline, so every point
        // sits on its own two-space-indented line.
        out << (i ? ",\n  " : "\n  ");
        // Both "j" and "rpm" are written for every point, whatever the file's kind.
        out << JsonObject({{"j", JsonNumber(point.AdvanceRatio)},
                           {"rpm", JsonNumber(point.Rpm)},
                           {"ct_measured", JsonNumber(point.ThrustCoeffMeasured)},
                           {"ct", JsonNumber(point.ThrustCoeff)},
                           {"cp_measured", JsonNumber(point.PowerCoeffMeasured)},
                           {"cp", JsonNumber(point.PowerCoeff)},
                           {"eta_measured", JsonNumber(point.EfficiencyMeasured)},
                           {"eta", JsonNumber(point.Efficiency)}});
    }
    const ComparisonSummary& s = c.Summary;
    // With no point used the means are undefined, so each is written as null; JsonNumber would
    // also give null for a non-finite value.
    auto mean = [&s](double value) { return s.PointsUsed ? JsonNumber(value) : "null"; };

    // This closes the points array and opens the summary; the final "}" after the summary closes
    // the outer object.
    out << "\n], \"summary\": ";
    out << JsonObject({{"ct_mean_err_pct", mean(s.ThrustErrorPct)},
                       {"cp_mean_err_pct", mean(s.PowerErrorPct)},
                       {"eta_mean_err_pts", mean(s.EfficiencyErrorPts)},
                       {"points_used", std::to_string(s.PointsUsed)}})
        << "}\n";
}

} // namespace

std::vector<OptionSpec> CompareSpecs()
{
    std::vector<OptionSpec> specs = {{"--measured", OptionKind::Text, 0, 0,
                                      "measured sweep (J CT CP eta) or static tests (RPM CT CP)"}};
    // The propeller's options follow --measured, then --prop-file and --json, and this order is
    // the order the specs list them in.
    const std::vector<OptionSpec> propeller = PropellerOptionSpecs();
    specs.insert(specs.end(), propeller.begin(), propeller.end());
    specs.push_back(PropFileOption);
    specs.push_back(JsonOption);
    return specs;
}

CompareSetup SetUpCompare(const std::vector<std::string>& args,
                          const std::vector<OptionSpec>& specs, std::ostream* notes)
{
    CompareSetup run;
    PropellerArguments setup;
    std::string measuredPath;
    bool rpmGiven = false;
    // When a notes stream is given, the option notes go there; otherwise the overload without one
    // is used. Options are applied one by one in order, so a later option or --prop-file overrides
    // what came before it.
    for (const ParsedOption& o :
         notes ? ParseOptions(args, specs, *notes) : ParseOptions(args, specs)) {
        if (o.Name == "--measured")
            measuredPath = o.Text;
        else if (o.Name == "--json")
            run.Json = true;
        else if (o.Name == "--prop-file")
            ApplyPropellerFile(setup, o.Text);
        else {
            // Records whether --rpm appeared anywhere. It stays true even if a later --prop-file
            // replaces the speed with the file's value.
            rpmGiven = rpmGiven || o.Name == "--rpm";
            ApplyPropellerOption(setup, o);
        }
    }
    // Checked only after every option is read, so --measured may come anywhere in the arguments.
    if (measuredPath.empty())
        throw ArgumentError("compare: --measured FILE is needed");
    // The file is read and parsed before the propeller starts up, so a file fault is reported
    // before any propeller error.
    run.Data = ParseMeasuredData(ReadTextFile(measuredPath), measuredPath);
    // Static files give each point its own RPM, so only a sweep needs --rpm.
    if (run.Data.Kind == MeasuredKind::Sweep && !rpmGiven)
        throw ArgumentError("--rpm: a sweep file needs the speed it was measured at");

    // The sweep speed is read from the inputs after all options are applied, so the last --rpm or
    // --prop-file given decides it.
    StartUpPropeller(run.Propeller, setup);
    run.SweepRpm = setup.Inputs.Rpm;
    run.MeasuredPath = measuredPath;
    return run;
}

int Compare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::vector<OptionSpec>& specs, WorkBudget& budget)
{
    // The option notes go to the error stream, so the table or JSON on `out` stays clean.
    CompareSetup run = SetUpCompare(args, specs, &err);
    // A table of the largest size read takes seconds with the momentum model.
    const Comparison c =
        CompareWithMeasured(run.Propeller, run.Data, run.SweepRpm, [&](const MeasuredPoint& point) {
            // Runs once per measured point. A stop keeps its reason but gets a message prefixed
            // with the measured file and that point's line, so the error names where the
            // comparison stopped. The rethrow leaves CompareWithMeasured, and nothing is written
            // to `out`.
            try {
                budget.Check(0, "The comparison");
            } catch (const SearchStopped& stopped) {
                throw SearchStopped(stopped.Reason,
                                    LinePrefix(run.MeasuredPath, point.Line) + stopped.what());
            }
        });
    // Output is written only after the whole comparison succeeds; any failure before this reaches
    // the caller as an exception rather than a return code.
    if (run.Json)
        WriteCompareJson(out, c);
    else
        WriteCompareTable(out, run.Propeller, run.Data, run.SweepRpm, c);
    return 0;
}

} // namespace skyvane::cli
