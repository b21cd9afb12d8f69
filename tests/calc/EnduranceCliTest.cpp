// The throttle and the battery's charge on the command line: at full throttle the figures are
// those without the options, at part throttle those of the library, and the sweep's longest
// flight and range are the ones its own printed samples give.

#include "Common.h"
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "core/Maths.h"
#include "drive/Endurance.h"
#include "matching/Linker.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace skyvane;
using namespace skyvane::testing;
using namespace skyvane::cli;

namespace {

// Runs one command of the command line into a string and records a failure unless it returns 0;
// the text is returned either way, so a later lookup still has something to search.
std::string Output(const std::vector<std::string>& args)
{
    std::ostringstream out;
    EXPECT_EQ(skyvane::cli::Run(args, out), 0);
    return out.str();
}

// The "key": value pairs of one line of JSON, nested objects flattened.
using Values = std::map<std::string, std::string>;
// A value runs from after the ": " up to the first comma, bracket or brace, so a key whose value
// is an object or array records nothing for itself. A string value keeps its quotes, and a key
// that appears twice keeps its last value. For example, "code": 1, gives code → 1.
Values Pairs(const std::string& line)
{
    Values values;
    const std::regex pair(R"re("([a-z_]+)": ([^,\[\]{}]+))re");
    for (std::sregex_iterator it(line.begin(), line.end(), pair), end; it != end; ++it)
        values[(*it)[1].str()] = (*it)[2].str();
    return values;
}

} // namespace

TEST(EnduranceCli, FullThrottleAddsTheBatteryFiguresAndChangesNothingElse)
{
    // Throttle 100 must leave every figure of the plain solve unchanged, to the printed digit.
    const Values plain = Pairs(Output({"solve", "--json"}));
    const Values full = Pairs(Output({"solve", "--json", "--throttle", "100"}));
    for (const auto& [key, value] : plain)
        EXPECT_EQ(full.at(key), value) << key;
    // The four added keys are the battery figures that the sweep header below also appends.
    EXPECT_EQ(full.size(), plain.size() + 4);
    // At full throttle the battery gives t·I = I, so its current is the motor's own current.
    EXPECT_EQ(full.at("battery_current_a"), plain.at("current_a"));

    // The motor command gets the same check at 9000 RPM.
    const Values motor = Pairs(Output({"motor", "--json", "--rpm", "9000"}));
    const Values fullMotor =
        Pairs(Output({"motor", "--json", "--rpm", "9000", "--throttle", "100"}));
    for (const auto& [key, value] : motor)
        EXPECT_EQ(fullMotor.at(key), value) << key;
    EXPECT_EQ(fullMotor.at("battery_current_a"), motor.at("current_a"));

    // The sweep's rows start with the same columns; without the options nothing is added.
    const std::vector<std::string> rows = Lines(Output({"sweep"}));
    const std::vector<std::string> fullRows = Lines(Output({"sweep", "--throttle", "100"}));
    // Every row must begin with the plain row followed by a comma; rfind(…, 0) == 0 is a prefix
    // test.
    ASSERT_EQ(rows.size(), fullRows.size());
    EXPECT_EQ(fullRows[0], rows[0] + ",battery_current_a,load_c,above_max_c,flight_time_min");
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(fullRows[i].rfind(rows[i] + ",", 0), 0u) << fullRows[i];
}

TEST(EnduranceCli, PartThrottleGivesTheLibrarysFigures)
{
    // The motor alone at half throttle and 6000 RPM: 2.480111 A from the battery (worked by hand
    // in EnduranceTest).
    const Values motor = Pairs(Output({"motor", "--json", "--rpm", "6000", "--throttle", "50"}));
    // A tolerance of 5e-7 is half a unit in the printed sixth decimal.
    EXPECT_NEAR(std::stod(motor.at("battery_current_a")), 2.480111, 5e-7);

    // The same solve is worked out through the library at throttle 0.7, so each printed figure can
    // be compared with the string JsonNumber makes of it.
    Model m = StartModel();
    m.Throttle = 0.7;
    OperatingPoint point;
    SolveOperatingPoint(m, m.Propeller.AirSpeed, point);
    ASSERT_EQ(point.Code, SolveCode::Matched);
    const double current = BatteryCurrent(0.7, point.Current);
    // The pack has 2200 mAh, 75 % usable and a 5 C rating, which puts the limit at 11 A.
    const PackLoad load = LoadOnPack({2200, 75, 5}, current);
    // This guards the "true" expected below: the warning is actually reached here, not just
    // printed false.
    ASSERT_TRUE(load.AboveLimit); // over 5 C
    const Values solved = Pairs(Output({"solve", "--json", "--throttle", "70", "--capacity", "2200",
                                        "--usable", "75", "--max-c", "5"}));
    EXPECT_EQ(solved.at("motor_rpm"), JsonNumber(point.MotorRpm));
    EXPECT_EQ(solved.at("current_a"), JsonNumber(point.Current));
    EXPECT_EQ(solved.at("thrust_n"), JsonNumber(point.Thrust));
    EXPECT_EQ(solved.at("battery_current_a"), JsonNumber(current));
    EXPECT_EQ(solved.at("load_c"), JsonNumber(load.LoadC));
    EXPECT_EQ(solved.at("above_max_c"), "true");
    EXPECT_EQ(solved.at("flight_time_min"), JsonNumber(load.FlightMinutes));

    // No operating point, no flight.
    const Values none = Pairs(Output({"solve", "--json", "--throttle", "0"}));
    EXPECT_EQ(none.at("code"), "2");
    EXPECT_EQ(none.at("battery_current_a"), "0");
    for (const char* key : {"load_c", "above_max_c", "flight_time_min"})
        EXPECT_EQ(none.at(key), "null") << key;
}

TEST(EnduranceCli, SweepLongestFlightsAreThoseOfItsOwnSamples)
{
    // There are two option sets, one with a gear and a usable share, so the summary is checked
    // apart from the start-up pack.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--throttle", "70", "--capacity", "2200"},
          std::vector<std::string>{"--throttle", "85", "--gear", "1:2", "--usable", "60"}}) {
        std::vector<std::string> args = {"sweep", "--json"};
        args.insert(args.end(), options.begin(), options.end());
        const std::vector<std::string> lines = Lines(Output(args));
        // Past the header the lines are many samples plus one summary line.
        ASSERT_GT(lines.size(), 12u);
        int endurance = 0, range = 0, samples = 0;
        double longest = 0, farthest = 0;
        for (const std::string& line : lines) {
            const Values s = Pairs(line);
            // The summary line has no kmh key and is skipped here.
            if (!s.count("kmh"))
                continue;
            ++samples;
            // Samples that are not balanced, or that give no thrust, print a null flight time and
            // take no part in the search.
            if (s.at("code") != "1" || !(std::stod(s.at("thrust_n")) > 0)) {
                EXPECT_EQ(s.at("flight_time_min"), "null") << line;
                continue;
            }
            const int kmh = std::stoi(s.at("kmh"));
            const double minutes = std::stod(s.at("flight_time_min"));
            // The strict > keeps the lowest speed on a tie, as the library's own sample list
            // expects.
            if (minutes > longest) {
                longest = minutes;
                endurance = kmh;
            }
            // Distance in km is kmh × minutes / 60. For example, 40 km/h for 6 min gives 4 km.
            if (kmh * minutes / 60 > farthest) {
                farthest = kmh * minutes / 60;
                range = kmh;
            }
        }
        // The summary is the last line that the JSON output prints.
        const Values best = Pairs(lines.back());
        EXPECT_EQ(std::stoi(best.at("best_endurance_kmh")), endurance);
        EXPECT_DOUBLE_EQ(std::stod(best.at("best_endurance_min")), longest);
        EXPECT_EQ(std::stoi(best.at("best_range_kmh")), range);
        // A relative tolerance lets the summary be worked out from values that are not the printed
        // ones.
        EXPECT_NEAR(std::stod(best.at("best_range_km")), farthest, 1e-12 * farthest);

        // The CSV has the same samples, its rows with the same battery figures.
        args.erase(args.begin() + 1);
        EXPECT_EQ(Lines(Output(args)).size(), static_cast<std::size_t>(samples) + 1);
    }
    // Without the battery options the JSON holds the samples only.
    EXPECT_EQ(Output({"sweep", "--json"}).find("best_"), std::string::npos);
}

// Each bad value must throw ArgumentError, and its message must begin with the text given here.
TEST(EnduranceCli, BadBatteryOptionsSayWhy)
{
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"solve", "--throttle", "100.5"}, "--throttle: 100.5 is outside 0..100"},
        {{"motor", "--throttle", "-1"}, "--throttle: -1 is outside 0..100"},
        {{"sweep", "--capacity", "0"}, "--capacity: '0' must be above 0"},
        {{"solve", "--usable", "0"}, "--usable: '0' must be above 0 and at most 100"},
        {{"solve", "--usable", "100.1"}, "--usable: '100.1' must be above 0 and at most 100"},
        {{"solve", "--max-c", "-3"}, "--max-c: '-3' must be above 0"},
        {{"motor", "--capacity", "2200"}, "--capacity: unknown option"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        try {
            skyvane::cli::Run(c.args, out);
            // This is reached only when Run returned without throwing.
            ADD_FAILURE() << c.says << ": accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
    // The help names what each option takes.
    const std::string help = Output({"solve", "--help"});
    // The help is checked for the placeholder that each option takes after its name.
    for (const char* option :
         {"--throttle PERCENT", "--capacity MAH", "--usable PERCENT", "--max-c RATE"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
