/*
 * Builds a propeller list from file names alone. ScanPropellerFolder gathers regular file paths
 * under a folder, within a depth and entry limit, and hands them to ListPropellers. ListPropellers
 * sorts the paths and Sort files each one into Named as a blade table, a sweep or a static test,
 * keyed by propeller name. GeometryOf links each measured name to its own table or to the table of
 * the name without its blade count. Propeller then fills the record, reading the blade count and
 * size from the name.
 */
#include "core/PropellerLibrary.h"

#include "core/Faults.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

namespace skyvane {

namespace {

namespace fs = std::filesystem;

// Splits on '_' and keeps empty words ("a__b" gives "a", "", "b"), so the result always holds at
// least one word, even for an empty stem.
std::vector<std::string> Words(const std::string& stem)
{
    std::vector<std::string> words;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = stem.find('_', start);
        // On the last word end is npos, and substr takes the rest of the stem.
        words.push_back(stem.substr(start, end - start));
        if (end == std::string::npos)
            return words;
        start = end + 1;
    }
}

// Rejoins the first count words with '_', undoing Words for a prefix of the name.
std::string Joined(const std::vector<std::string>& words, std::size_t count)
{
    std::string joined;
    for (std::size_t i = 0; i < count; ++i)
        joined += (i ? "_" : "") + words[i];
    return joined;
}

bool AllDigits(const std::string& word)
{
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool HasDigit(const std::string& word)
{
    return std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "10", "4.7": digits with at most one point inside.
std::optional<double> Size(const std::string& word)
{
    // "10" has no point, so the fraction is set to "1" only to pass the check. "4." and ".5" fail
    // on an empty part, and "4.7.1" fails on the fraction "7.1".
    const auto point = word.find('.');
    const std::string whole = word.substr(0, point);
    const std::string fraction = point == std::string::npos ? "1" : word.substr(point + 1);
    if (!AllDigits(whole) || !AllDigits(fraction))
        return std::nullopt;
    return ParseNumber(word);
}

int Millimetres(double size, bool inches)
{
    // 254 / 10, not 25.4, which has no exact double: 2.5 inches are exactly the half 63.5 mm.
    return static_cast<int>(RoundHalfEven(inches ? size * 254 / 10 : size));
}

// The blade count a name ends with (_3b), or nothing.
std::optional<int> BladesWord(const std::string& word)
{
    // "3b" gives 3; "b" is too short and "123b" has too many digits.
    if (word.size() < 2 || (word.back() != 'b' && word.back() != 'B'))
        return std::nullopt;
    const std::string count = word.substr(0, word.size() - 1);
    if (!AllDigits(count) || count.size() > 2)
        return std::nullopt;
    return std::stoi(count);
}

std::string FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

// The file's name without ".txt" (any case); nothing for another kind of file.
std::optional<std::string> TextStem(const std::string& path)
{
    std::string name = FileName(path);
    // A name of four characters or fewer, ".txt" itself included, would leave no stem.
    if (name.size() <= 4)
        return std::nullopt;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".txt")
        return std::nullopt;
    return name.substr(0, name.size() - 4);
}

// What the files of one folder say, by propeller name.
struct Named {
    std::map<std::string, std::string> Geometries;
    std::map<std::string, std::vector<MeasuredSweepFile>> Sweeps;
    std::map<std::string, std::vector<std::string>> Statics;
};

void Sort(const std::string& path, Named& named)
{
    const auto stem = TextStem(path);
    if (!stem)
        return;
    const std::vector<std::string> words = Words(*stem);
    const std::size_t n = words.size();
    // apce_10x7_geom.txt is the table of apce_10x7. Paths arrive sorted, so the first in sorted
    // order wins a duplicate.
    if (n >= 2 && words[n - 1] == "geom") {
        named.Geometries.emplace(Joined(words, n - 1), path); // the first found stays
    } else if (n >= 3 && words[n - 2] == "static") {
        named.Statics[Joined(words, n - 2)].push_back(path);
    } else if (n >= 3 && AllDigits(words[n - 1]) && HasDigit(words[n - 2])) {
        // The speed check can still reject it, for example a zero speed or more than six digits.
        if (const auto rpm = RpmFromFileName(path))
            named.Sweeps[Joined(words, n - 2)].push_back({path, *rpm});
    }
}

// The blade table a propeller of this name is measured on: its own, or that of the name without
// its blade count.
const std::string* GeometryOf(const std::string& name, const Named& named)
{
    // da4022_9x6.75_3b has no table of its own, so its table is looked up under da4022_9x6.75.
    if (const auto own = named.Geometries.find(name); own != named.Geometries.end())
        return &own->second;
    const std::vector<std::string> words = Words(name);
    if (words.size() >= 2 && BladesWord(words.back())) {
        const auto base = named.Geometries.find(Joined(words, words.size() - 1));
        if (base != named.Geometries.end())
            return &base->second;
    }
    return nullptr;
}

LibraryPropeller Propeller(const std::string& name, const std::string& geometry)
{
    LibraryPropeller p;
    p.Name = name;
    p.Geometry = geometry;
    const std::vector<std::string> words = Words(name);
    // words.back() always exists because Words never returns an empty list. Blades stays 2 unless
    // the name ends in a blade word after at least one other word.
    if (const auto blades = BladesWord(words.back()); blades && words.size() >= 2)
        p.Blades = *blades;
    const NamedSize size = SizeFromName(name);
    p.DiameterMm = size.DiameterMm;
    p.PitchMm = size.PitchMm;
    return p;
}

} // namespace

NamedSize SizeFromName(const std::string& name)
{
    const std::vector<std::string> words = Words(name);
    for (std::size_t i = 1; i < words.size(); ++i) { // the first word is the maker's code
        const std::string& word = words[i];
        // In "10x7" the x splits a diameter of 10 from a pitch of 7. A word without x is a
        // diameter alone ("5" gives pitch 0), and a word without digits fails Size and is skipped.
        const auto x = word.find_first_of("xX");
        const auto diameter = Size(word.substr(0, x));
        if (!diameter)
            continue;
        const auto pitch =
            x == std::string::npos ? std::optional<double>() : Size(word.substr(x + 1));
        // A word with an x but no readable pitch after it is not a size.
        if (x != std::string::npos && !pitch)
            continue;
        // apce_10x7 gives 254 and 178 mm in inches. pl_100x80 is above the threshold and stays 100
        // and 80 mm.
        const bool inches = *diameter <= MillimetreNamesAbove;
        return {Millimetres(*diameter, inches), pitch ? Millimetres(*pitch, inches) : 0};
    }
    // No size word: both values are 0.
    return {};
}

std::optional<int> RpmFromFileName(const std::string& path)
{
    std::string stem = FileName(path);
    // The extension is cut at the last dot, so "..._4007.txt" leaves "4007" after the last
    // underscore.
    if (const auto dot = stem.rfind('.'); dot != std::string::npos)
        stem.erase(dot);
    const auto underscore = stem.rfind('_');
    const std::string last = underscore == std::string::npos ? "" : stem.substr(underscore + 1);
    // A stem without an underscore yields "", which AllDigits rejects. Six digits at most keeps
    // stoi within int range.
    if (!AllDigits(last) || last.size() > 6)
        return std::nullopt;
    const int rpm = std::stoi(last);
    // Catches "0" and "000".
    if (rpm <= 0)
        return std::nullopt;
    return rpm;
}

std::vector<LibraryPropeller> ListPropellers(const std::vector<std::string>& paths)
{
    // Sorting makes the result independent of the input order and decides which duplicate table
    // Sort keeps.
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    Named named;
    for (const std::string& path : sorted)
        Sort(path, named);

    std::map<std::string, LibraryPropeller> found;
    std::map<std::string, bool> tableUsed;
    // Adds each measured name once, and only when it has a table. It also records that table's
    // path as used, so the loop over tables skips it.
    auto measured = [&](const std::string& name) {
        if (found.count(name))
            return;
        const std::string* geometry = GeometryOf(name, named);
        if (!geometry)
            return;
        found.emplace(name, Propeller(name, *geometry));
        tableUsed[*geometry] = true;
    };
    for (const auto& [name, files] : named.Sweeps)
        measured(name);
    // A name with static tests but no sweep still becomes a propeller.
    for (const auto& [name, files] : named.Statics)
        measured(name);
    // A table measured on nothing else is a propeller of its own (a blade without its tests).
    for (const auto& [name, geometry] : named.Geometries)
        if (!tableUsed.count(geometry))
            found.emplace(name, Propeller(name, geometry));

    std::vector<LibraryPropeller> propellers;
    // Map iteration returns propellers ordered by name; their sweeps and statics keep sorted-path
    // order.
    for (auto& [name, p] : found) {
        if (const auto sweeps = named.Sweeps.find(name); sweeps != named.Sweeps.end())
            p.Sweeps = sweeps->second;
        if (const auto statics = named.Statics.find(name); statics != named.Statics.end())
            p.Statics = statics->second;
        propellers.push_back(std::move(p));
    }
    return propellers;
}

std::vector<LibraryPropeller> ScanPropellerFolder(const std::string& folder)
{
    std::error_code error;
    // The error_code form does not throw; an unreadable path reports false and gets the same
    // message.
    if (!fs::is_directory(folder, error))
        throw FileError(folder + ": not a folder that can be read");
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied,
                                           error);
    if (error)
        throw FileError(folder + ": " + error.message());
    std::vector<std::string> paths;
    int looked = 0;
    // The entry limit counts every entry looked at, folders included.
    for (; entry != fs::recursive_directory_iterator() && looked < LibraryEntryLimit;
         entry.increment(error), ++looked) {
        // A failed step ends the scan quietly, keeping the paths gathered so far.
        if (error)
            break; // what could be read is listed
        // Entries directly in the folder have depth 0, so files at depth 3 are still listed but
        // folders there are not entered.
        if (entry.depth() >= LibraryDepth)
            entry.disable_recursion_pending();
        std::error_code kind;
        // An entry whose type cannot be read reports false and is skipped.
        if (entry->is_regular_file(kind))
            paths.push_back(entry->path().string());
    }
    return ListPropellers(paths);
}

} // namespace skyvane
