/*
 * Loads a folder of measured propellers. index.csv has one row per propeller, and held-out.txt
 * names those kept out of every fit. Each measured file becomes a compare argument list from
 * CompareArguments and is set up by cli::SetUpCompare with compare's own option specs, so a fit
 * sees the same setup the CLI compare would. Select returns pointers into the loaded vector, which
 * stay valid only while that vector is neither resized nor destroyed.
 */
#include "Database.h"

#include "cli/Arguments.h"
#include "files/TextFile.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace skyvane::fit {

namespace {

// Empty fields are dropped, so "a,,b" gives 2 fields; an empty index.csv column therefore shifts
// the count and fails the 7-field check.
std::vector<std::string> Fields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::istringstream in(text);
    std::string field;
    while (std::getline(in, field, separator))
        if (!field.empty())
            fields.push_back(field);
    return fields;
}

// The lines of a text file without their line ends; blank lines and # comments left out.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trailing CRs and spaces go, so CRLF files read like LF ones; leading spaces stay, so an
        // indented # line is not treated as a comment.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty() && line.front() != '#')
            lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<std::string> CompareArguments(const std::string& measured, const std::string& rpm,
                                          const std::string& geometry, const std::string& diameter,
                                          const std::string& blades)
{
    // An empty rpm leaves out --rpm entirely, which marks a static file.
    std::vector<std::string> args = {"--measured", measured};
    if (!rpm.empty())
        args.insert(args.end(), {"--rpm", rpm});
    args.insert(args.end(), {"--geometry", geometry, "--diameter", diameter, "--blades", blades,
                             "--model", "momentum", "--altitude", "200"});
    return args;
}

std::string SweepRpm(const std::string& file)
{
    // The last '_' and the last '.' bound the RPM, e.g. "NAME_RUN_5000.txt" gives "5000"; the text
    // between them is returned without being checked.
    const std::size_t underscore = file.rfind('_');
    const std::size_t dot = file.rfind('.');
    if (underscore == std::string::npos || dot == std::string::npos || dot < underscore)
        throw cli::ArgumentError(file + ": a sweep's name ends in _RPM.txt");
    return file.substr(underscore + 1, dot - underscore - 1);
}

std::vector<MeasuredPropeller> LoadDatabase(const std::string& folder)
{
    // Held-out names are read first; a missing file stops the whole load with ReadTextFile's
    // error.
    const std::string heldOutPath = folder + "/held-out.txt";
    const std::vector<std::string> heldOutLines = Lines(ReadTextFile(heldOutPath));
    const std::set<std::string> heldOut(heldOutLines.begin(), heldOutLines.end());

    const std::string indexPath = folder + "/index.csv";
    const std::vector<std::string> rows = Lines(ReadTextFile(indexPath));
    const std::vector<cli::OptionSpec> specs = cli::CompareSpecs();
    std::vector<MeasuredPropeller> database;
    // The header is the first line left after blank and comment lines are removed, so the reported
    // line number i+1 counts only kept lines.
    for (std::size_t i = 1; i < rows.size(); ++i) { // after the header
        const std::vector<std::string> f = Fields(rows[i], ',');
        if (f.size() != 7)
            throw cli::ArgumentError(indexPath + ":" + std::to_string(i + 1) +
                                     ": 7 fields expected");
        MeasuredPropeller prop;
        prop.Name = f[0];
        // Any text other than "volume-1" counts as volume 2.
        prop.Volume = f[1] == "volume-1" ? 1 : 2;
        prop.HeldOut = heldOut.count(prop.Name) > 0;
        const std::string geometry = folder + "/" + f[4];
        // Columns: 0 name, 1 volume, 2 blades, 3 diameter, 4 geometry, 5 space-separated sweep
        // files, 6 static file. Blades and diameter are passed in CompareArguments' parameter
        // order.
        for (const std::string& sweep : Fields(f[5], ' '))
            prop.Sweeps.push_back(cli::SetUpCompare(
                CompareArguments(folder + "/" + sweep, SweepRpm(sweep), geometry, f[3], f[2]),
                specs));
        // Every row adds exactly one static setup, so a row without a static file fails the field
        // count.
        prop.Static.push_back(cli::SetUpCompare(
            CompareArguments(folder + "/" + f[6], "", geometry, f[3], f[2]), specs));
        database.push_back(std::move(prop));
    }
    // Each held-out name must match a row, so a misspelt name cannot silently leave its propeller
    // in training.
    for (const std::string& name : heldOut)
        if (std::none_of(database.begin(), database.end(),
                         [&name](const MeasuredPropeller& p) { return p.Name == name; }))
            throw cli::ArgumentError(heldOutPath + ": " + name + " is not in index.csv");
    return database;
}

PropellerSet PropellerSetNamed(const std::string& name)
{
    if (name == "train")
        return PropellerSet::Training;
    if (name == "holdout")
        return PropellerSet::HeldOut;
    if (name == "all")
        return PropellerSet::All;
    throw cli::ArgumentError("--set: '" + name + "' must be train, holdout or all");
}

std::vector<const MeasuredPropeller*> Select(const std::vector<MeasuredPropeller>& database,
                                             PropellerSet set)
{
    std::vector<const MeasuredPropeller*> chosen;
    // Training keeps rows with HeldOut false, HeldOut keeps those with true, and All keeps every
    // row.
    for (const MeasuredPropeller& p : database)
        if (set == PropellerSet::All || p.HeldOut == (set == PropellerSet::HeldOut))
            chosen.push_back(&p);
    return chosen;
}

} // namespace skyvane::fit
