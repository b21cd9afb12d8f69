// The command line's choice of model, the measured blade, and compare.

#include "../JsonText.h"
#include "Common.h"
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "core/Faults.h"
#include "core/Maths.h"

#include "core/ThinBladeSection.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace skyvane;
using skyvane::testing::JsonValue;
using skyvane::testing::Lines;

namespace {

// Builds a path to a file in the measured folder under the SKYVANE_TEST_DATA directory.
std::string TestData(const std::string& name)
{
    return std::string(SKYVANE_TEST_DATA) + "/measured/" + name;
}

// The exit status is checked with a non-fatal EXPECT, so a failing run still returns what it
// printed for the caller's own checks.
std::string RunCli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    EXPECT_EQ(skyvane::cli::Run(args, out), 0);
    return out.str();
}

// Shared tail of arguments for the measured APC blade: the momentum model, its geometry file, a
// 254 mm diameter and section 7.
const std::vector<std::string> Apc = {
    "--model",    "momentum", "--geometry", TestData("apce_10x7_geom.txt"),
    "--diameter", "254",      "--section",  "7"};

// head is taken by value, so appending the tail leaves shared lists such as Apc unchanged for the
// next test.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(ModelCli, PropComputesWithTheChosenModel)
{
    const std::string momentum = RunCli({"prop", "--model", "momentum", "--json"});
    PropellerSetup setup;
    setup.Theory = PropellerTheory::Momentum;
    PropellerState p;
    StartUpPropeller(p, setup);
    // The CLI's JSON must give the same double as StartUpPropeller with the momentum theory, so
    // exact equality is used rather than a tolerance.
    EXPECT_EQ(std::stod(JsonValue(momentum, "thrust_n")), p.Thrust);
    EXPECT_EQ(std::stod(JsonValue(momentum, "power_w")), p.Power);
    // The classic model is the default: naming it changes nothing in the output.
    EXPECT_EQ(RunCli({"prop", "--model", "classic", "--json"}), RunCli({"prop", "--json"}));
    EXPECT_NE(JsonValue(momentum, "thrust_n"), JsonValue(RunCli({"prop", "--json"}), "thrust_n"));

    const std::string table = RunCli(With({"prop"}, Apc));
    EXPECT_NE(table.find("Model           momentum"), std::string::npos) << table;
    EXPECT_NE(table.find("measured blade " + TestData("apce_10x7_geom.txt")), std::string::npos);
    EXPECT_EQ(table.find("Pitch"), std::string::npos) << table; // the blade brings its own
    // Without --model the table prints no Model line.
    EXPECT_EQ(RunCli({"prop"}).find("Model"), std::string::npos);
}

TEST(ModelCli, SolveAndSweepTakeTheModel)
{
    const std::string classic = RunCli({"solve", "--json"});
    const std::string momentum = RunCli({"solve", "--model", "momentum", "--json"});
    EXPECT_EQ(JsonValue(momentum, "code"), "1");
    EXPECT_GT(std::abs(std::stod(JsonValue(momentum, "thrust_n")) -
                       std::stod(JsonValue(classic, "thrust_n"))),
              0.1);
    // The same gearing with and without the measured blade must give different sweep lines, so the
    // chosen model reaches the sweep.
    const auto sweep = Lines(RunCli(With({"sweep", "--gear", "1:2"}, Apc)));
    ASSERT_GT(sweep.size(), 3u);
    EXPECT_EQ(sweep[0], "kmh,current_a,motor_rpm,thrust_n,efficiency_pct,code");
    EXPECT_NE(sweep, Lines(RunCli({"sweep", "--gear", "1:2", "--diameter", "254"})));
}

TEST(ModelCli, RefusalsNameTheOption)
{
    const std::string blade = TestData("apce_10x7_geom.txt");
    const std::string sweep = TestData("apce_10x7_pg0812_4007.txt");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"prop", "--geometry", blade}, "--geometry: a measured blade needs the momentum model"},
        {{"prop", "--geometry", blade, "--model", "classic"}, "--geometry: a measured blade"},
        {With({"prop", "--width", "30"}, Apc), "--width: the blade comes from --geometry"},
        {With({"prop", "--root", "90", "--pitch", "120"}, Apc), "--root: the blade comes from"},
        {With({"prop", "--cut-spinner", "off"}, Apc), "--cut-spinner: the blade comes from"},
        {{"prop", "--model", "vortex"}, "--model: 'vortex' must be classic or momentum"},
        {{"compare", "--rpm", "4000"}, "compare: --measured FILE is needed"},
        {With({"compare", "--measured", sweep}, Apc), "--rpm: a sweep file needs the speed"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        try {
            skyvane::cli::Run(c.args, out);
            ADD_FAILURE() << c.says << ": accepted";
        } catch (const skyvane::cli::ArgumentError& e) {
            // rfind from position 0 only matches at the start, so each expected text is a prefix
            // of the message and the rest may vary.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
    std::ostringstream out;
    // A geometry file that cannot be read is a FileError, not an ArgumentError.
    EXPECT_THROW(
        skyvane::cli::Run(
            {"prop", "--model", "momentum", "--geometry", TestData("missing_geom.txt")}, out),
        FileError);
    try { // a sweep file is no blade: its header line is the complaint
        skyvane::cli::Run({"prop", "--model", "momentum", "--geometry", sweep}, out);
        ADD_FAILURE() << "a sweep taken for a blade";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(sweep + ":1: expected the header 'r/R c/R beta'", 0),
                  0u)
            << e.what();
    }
}

TEST(ModelCli, CompareTableAndJsonAgree)
{
    const auto args = With({"compare", "--measured", TestData("gwsdd_10x6_jb0713_4008.txt"),
                            "--rpm", "4008", "--altitude", "200"},
                           {"--model", "momentum", "--geometry", TestData("gwsdd_10x6_geom.txt"),
                            "--diameter", "254", "--section", "7"});
    const auto table = Lines(RunCli(args));
    const std::string json = RunCli(With(args, {"--json"}));

    // Five heading lines, one row per measured point (16 here) and three lines after them;
    // table[20] is the last point's row and table[22] the mean-error line.
    ASSERT_EQ(table.size(), 5u + 16u + 3u);
    EXPECT_EQ(table[1].rfind("Model       momentum, measured blade ", 0), 0u) << table[1];
    EXPECT_EQ(table[2], "Section     7 Gottingen Curved Plate");
    EXPECT_EQ(table[4], "     J   CT meas      CT  CP meas      CP  eta meas     eta");
    EXPECT_EQ(table[5].substr(0, 16), " 0.144    0.0859");
    EXPECT_EQ(table[5].find('*'), std::string::npos);
    // A trailing star marks a row left out of the mean.
    EXPECT_EQ(table[20].back(), '*'); // J = 0.685, windmilling: not in the mean
    EXPECT_EQ(table[17].back(), '*'); // CT 0.0112

    // The text rounds what the JSON holds unrounded.
    char line[200];
    // The expected summary is rebuilt from the JSON's unrounded values with the table's own
    // formats, so both outputs must come from the same figures.
    std::snprintf(line, sizeof line,
                  "Mean error over %s points with measured CT above 0.02: CT %.1f %%, CP %.1f %%, "
                  "efficiency %.2f points",
                  JsonValue(json, "points_used").c_str(),
                  std::stod(JsonValue(json, "ct_mean_err_pct")),
                  std::stod(JsonValue(json, "cp_mean_err_pct")),
                  std::stod(JsonValue(json, "eta_mean_err_pts")));
    EXPECT_EQ(table[22], line);
    EXPECT_EQ(JsonValue(json, "points_used"), "11");
    // The JSON holds 17 significant digits, so the file's 0.144 appears as the nearest double.
    EXPECT_EQ(JsonValue(json, "j"), "0.14399999999999999"); // the file's 0.144
    EXPECT_EQ(JsonValue(json, "rpm"), "4008");
    EXPECT_EQ(JsonValue(json, "ct_measured"), "0.085900000000000004");
    EXPECT_EQ(JsonValue(json, "eta_measured"), "0.32700000000000001");
    // The test takes the text "missing" from JsonValue as a key the JSON lacks.
    for (const char* key : {"ct", "cp", "eta"})
        EXPECT_NE(JsonValue(json, key), "missing") << key;

    // The classic model on the same file: other figures, same layout.
    const std::string classic =
        RunCli({"compare", "--measured", TestData("gwsdd_10x6_jb0713_4008.txt"), "--rpm", "4008",
                "--diameter", "254", "--pitch", "144", "--section", "7", "--json"});
    // Both models keep the same 11 points above the CT threshold, since that choice rests on the
    // measured CT alone.
    EXPECT_EQ(JsonValue(classic, "points_used"), "11");
    EXPECT_NE(JsonValue(classic, "ct_mean_err_pct"), JsonValue(json, "ct_mean_err_pct"));
}

// A measured blade without --section computes with the program's own section; --section or a
// propeller file chooses another.
TEST(ModelCli, MeasuredBladeTakesTheThinBladeSectionUnlessOneIsGiven)
{
    const std::string blade = TestData("apce_10x7_geom.txt");
    const std::vector<std::string> measured = {"--model", "momentum",   "--geometry",
                                               blade,     "--diameter", "254"};
    const auto table = Lines(
        RunCli(With({"compare", "--measured", TestData("apce_10x7_static_pg0811.txt")}, measured)));
    ASSERT_GE(table.size(), 3u);
    // Without --section the measured blade uses section 9, in compare's heading and in prop's
    // table alike.
    EXPECT_EQ(table[2], "Section     9 Thin cambered blade (low Reynolds)");
    EXPECT_NE(RunCli(With({"prop"}, measured)).find("9 Thin cambered blade"), std::string::npos);

    // Rebuilds the CLI's setup by hand: the same blade file parsed, the same diameter and
    // MeasuredBladeDefaultSection, so the printed thrust and power must match bit for bit.
    PropellerSetup setup;
    setup.Theory = PropellerTheory::Momentum;
    setup.Geometry = ParseBladeGeometry(ReadTextFile(blade), blade);
    setup.Inputs.DiameterMm = 254;
    setup.Section = MeasuredBladeDefaultSection;
    PropellerState p;
    StartUpPropeller(p, setup);
    const std::string json = RunCli(With({"prop", "--json"}, measured));
    EXPECT_EQ(std::stod(JsonValue(json, "thrust_n")), p.Thrust);
    EXPECT_EQ(std::stod(JsonValue(json, "power_w")), p.Power);

    const std::string chosen = RunCli(With({"prop", "--json", "--section", "1"}, measured));
    // Only the section changes; the rest of the setup and p are reused, and StartUpPropeller
    // overwrites p.
    setup.Section = 1;
    StartUpPropeller(p, setup);
    EXPECT_EQ(std::stod(JsonValue(chosen, "thrust_n")), p.Thrust);
    // Section 1 must change the thrust, so --section is not ignored for a measured blade.
    EXPECT_NE(JsonValue(chosen, "thrust_n"), JsonValue(json, "thrust_n"));
}

TEST(ModelCli, CompareOnStaticTestsAndHelp)
{
    // A static-test file has no advance ratio, so its rows are keyed by RPM.
    const auto table = Lines(
        RunCli(With({"compare", "--measured", TestData("apce_10x7_static_pg0811.txt")}, Apc)));
    ASSERT_GE(table.size(), 5u);
    EXPECT_NE(table[0].find("16 points, static tests"), std::string::npos) << table[0];
    EXPECT_EQ(table[4].substr(0, 16), "   RPM   CT meas");
    EXPECT_EQ(table[5].substr(0, 6), "  1975");
    // The last row must end in two zero columns.
    EXPECT_EQ(table[5].substr(table[5].size() - 16), "   0.000   0.000");
    EXPECT_EQ(table.back().substr(0, 31), "Mean error over 16 points with ");

    // The top-level usage lists compare, and each command's help names its file and model options.
    const std::string usage = RunCli({"--help"});
    EXPECT_NE(usage.find("  compare  "), std::string::npos);
    const std::string help = RunCli({"compare", "--help"});
    EXPECT_NE(help.find("--measured FILE"), std::string::npos);
    EXPECT_NE(help.find("--model MODEL"), std::string::npos);
    EXPECT_NE(RunCli({"solve", "--help"}).find("--geometry FILE"), std::string::npos);
}
