// The propeller library: what the database's file names say, read from a folder without an index
// and checked against the index the test copy of the database carries.

#include "core/BladeGeometry.h"
#include "core/Faults.h"
#include "core/PropellerLibrary.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace skyvane;

namespace {

const std::string Data = SKYVANE_TEST_DATA;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// The path below `folder`.
std::string Below(const std::string& folder, const std::string& path)
{
    EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << path;
    return path.substr(folder.size() + 1);
}

std::vector<std::string> SweepsBelow(const std::string& folder, const LibraryPropeller& p)
{
    std::vector<std::string> sweeps;
    for (const MeasuredSweepFile& sweep : p.Sweeps)
        sweeps.push_back(Below(folder, sweep.Path));
    return sweeps;
}

} // namespace

TEST(PropellerLibrary, SizesAndSpeedsComeFromTheNames)
{
    const struct {
        const char* name;
        int diameter, pitch;
    } sizes[] = {
        {"apce_10x7", 254, 178},
        {"apcsf_11x3.8", 279, 97},       // 96.52 mm
        {"gwsdd_2.5x0.8_sample3", 64, 20}, // 63.5 mm exactly: the half goes to the even 64
        {"da4022_9x6.75_3b", 229, 171},
        {"pl_100x80", 100, 80},         // millimetres
        {"nr640_5_15deg_3b", 127, 0},   // its pitch is an angle
        {"kyosho_9xfoo_9x6", 229, 152}, // the first word that is a size
        {"10x7_geom", 0, 0},            // the first word is the maker's
        {"nothing", 0, 0},
    };
    for (const auto& s : sizes) {
        const NamedSize size = SizeFromName(s.name);
        EXPECT_EQ(size.DiameterMm, s.diameter) << s.name;
        EXPECT_EQ(size.PitchMm, s.pitch) << s.name;
    }

    const struct {
        const char* path;
        int rpm; // 0: none
    } speeds[] = {
        {"apce_10x7_pg0812_4007.txt", 4007},
        {"/data/volume-2/gwsdd_2.5x0.8_sample3_0475rd_15023.txt", 15023},
        {"apce_10x7_static_pg0811.txt", 0},
        {"/runs_5000/sweep.txt", 0}, // the folder's name is not the file's
        {"a_0.txt", 0},
        {"a_12345678.txt", 0},
        {"4007", 0},
    };
    for (const auto& s : speeds) {
        const auto rpm = RpmFromFileName(s.path);
        EXPECT_EQ(rpm.value_or(0), s.rpm) << s.path;
    }
}

TEST(PropellerLibrary, AFolderWithoutAnIndexIsListedFromItsNames)
{
    const std::string folder = Data + "/library";
    const std::vector<LibraryPropeller> found = ScanPropellerFolder(folder);
    const struct {
        const char* name;
        const char* geometry;
        int blades, diameter, pitch;
        std::vector<std::string> sweeps, statics;
        std::vector<int> rpms;
    } expected[] = {
        {"apce_10x7",
         "apce_10x7_geom.txt",
         2,
         254,
         178,
         {"apce_10x7_pg0812_4007.txt", "apce_10x7_pg0815_6020.txt"},
         {"apce_10x7_static_pg0811.txt"},
         {4007, 6020}},
        {"bad_9x6", "bad_9x6_geom.txt", 2, 229, 152, {"bad_9x6_ab0002_5000.txt"}, {}, {5000}},
        {"gwsdd_10x6",
         "volume/data/gwsdd_10x6_geom.txt",
         2,
         254,
         152,
         {"volume/data/gwsdd_10x6_jb0713_4008.txt"},
         {},
         {4008}},
        // Three blades on the two-bladed table.
        {"gwsdd_10x6_3b",
         "volume/data/gwsdd_10x6_geom.txt",
         3,
         254,
         152,
         {"volume/data/gwsdd_10x6_3b_jb0715_6036.txt"},
         {},
         {6036}},
        // A blade without its tests; no orphan sweep, nothing deeper than the library looks.
        {"pl_100x80", "volume/pl_100x80_geom.txt", 2, 100, 80, {}, {}, {}},
    };
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const LibraryPropeller& p = found[i];
        const auto& e = expected[i];
        EXPECT_EQ(p.Name, e.name);
        EXPECT_EQ(Below(folder, p.Geometry), e.geometry) << e.name;
        EXPECT_EQ(p.Blades, e.blades) << e.name;
        EXPECT_EQ(p.DiameterMm, e.diameter) << e.name;
        EXPECT_EQ(p.PitchMm, e.pitch) << e.name;
        EXPECT_EQ(SweepsBelow(folder, p), e.sweeps) << e.name;
        std::vector<int> rpms;
        for (const MeasuredSweepFile& sweep : p.Sweeps)
            rpms.push_back(sweep.Rpm);
        EXPECT_EQ(rpms, e.rpms) << e.name;
        std::vector<std::string> statics;
        for (const std::string& file : p.Statics)
            statics.push_back(Below(folder, file));
        EXPECT_EQ(statics, e.statics) << e.name;
    }
}

// The database copy's index was written by hand from the site's descriptions; the names alone
// must give the same library: names, blade counts, diameters, tables, sweeps and static tests.
TEST(PropellerLibrary, TheDatabaseCopyListsAsItsIndexSays)
{
    const std::string folder = Data + "/measured/uiuc";
    const std::vector<LibraryPropeller> found = ScanPropellerFolder(folder);
    std::vector<std::vector<std::string>> rows;
    for (std::string line : Split(ReadTextFile(folder + "/index.csv"), '\n')) {
        if (!line.empty() && line.back() == '\r') // the index has Windows line ends
            line.pop_back();
        if (!line.empty() && line.rfind("propeller,", 0) != 0)
            rows.push_back(Split(line, ','));
    }
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(found.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 7u);
        const LibraryPropeller& p = found[i];
        EXPECT_EQ(p.Name, row[0]);
        EXPECT_EQ(std::to_string(p.Blades), row[2]) << row[0];
        EXPECT_EQ(std::to_string(p.DiameterMm), row[3]) << row[0];
        EXPECT_EQ(Below(folder, p.Geometry), row[4]) << row[0];
        EXPECT_EQ(SweepsBelow(folder, p), Split(row[5], ' ')) << row[0];
        ASSERT_EQ(p.Statics.size(), 1u) << row[0];
        EXPECT_EQ(Below(folder, p.Statics[0]), row[6]) << row[0];
    }
}

TEST(PropellerLibrary, AMissingFolderIsAFaultNamingIt)
{
    const std::string missing = Data + "/no such folder";
    try {
        ScanPropellerFolder(missing);
        ADD_FAILURE() << "listed";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), missing + ": not a folder that can be read");
    }
    EXPECT_THROW(ScanPropellerFolder(Data + "/library/notes.txt"), FileError);
}

TEST(PropellerLibrary, ABladesPitchAt75PerCentIsItsAngleThere)
{
    BladeGeometry blade;
    blade.Rows = {{0.5, 0.2, 30}, {1.0, 0.1, 10}}; // 20 degrees at 0.75 R, between the rows
    EXPECT_NEAR(PitchAt75(blade, 254), 3.14159265358979 * 0.75 * 254 * 0.36397023426620234, 1e-9);
    EXPECT_EQ(PitchAt75(BladeGeometry{}, 254), 0);
}
