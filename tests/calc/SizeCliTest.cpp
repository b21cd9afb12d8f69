// Propeller sizes on the command line as modellers write them: --prop 10x7 in inches, --diameter
// in inches or decimal millimetres, each rounded to the whole millimetre the model uses and the
// rounding said on standard error; and what prop --json says of the propeller it computed.

#include "../JsonText.h"
#include "cli/Arguments.h"
#include "cli/Commands.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace skyvane;
using skyvane::testing::JsonValue;

namespace {

// Runs skyvane::cli::Main in-process on string streams and checks each run's exit status, standard
// output and standard error. Table-driven cases check four things. Sizes given as --prop DxP, or
// as --diameter in inches or millimetres, come out of prop --json as whole millimetres, with a
// note on standard error only when rounding changed a value. A sized run prints exactly what the
// same run with those whole millimetres prints. Bad sizes exit with status 2 and a message naming
// the option. The help and manual texts show the size options.
std::string TestData(const std::string& name)
{
    return std::string(SKYVANE_TEST_DATA) + "/measured/" + name;
}

// One run's exit status and all it wrote to standard output and standard error, so a case can
// check all three after the call.
struct Ran {
    int Status;
    std::string Out, Err;
};

// Fresh streams on each call keep runs from sharing output; Main's return value becomes Status.
Ran RunMain(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = skyvane::cli::Main(args, out, err);
    return {status, out.str(), err.str()};
}

// head is taken by value, so the caller's list is untouched; tail goes after it, so With({"prop",
// "--json"}, {"--prop", "10x7"}) gives prop --json --prop 10x7.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(SizeCli, SizesRoundToWholeMillimetresAndSaySoWhenTheyChange)
{
    // Each case gives the size options, the expected diameter_mm and pitch_mm as JSON text, and
    // the exact note, or an empty one when nothing changed. For 10x7, 10 in is exactly 254 mm, so
    // only the pitch is noted: 177.8 mm becomes 178. With --diameter alone the pitch stays at 150.
    const struct {
        std::vector<std::string> args;
        const char *diameter, *pitch, *note;
    } cases[] = {
        {{"--prop", "10x7"}, "254", "178", "--prop 10x7: pitch 177.8 mm, rounded to 178 mm\n"},
        {{"--prop", "9X6.5"},
         "229",
         "165",
         "--prop 9X6.5: diameter 228.6 mm, rounded to 229 mm; pitch 165.1 mm, rounded to 165 mm\n"},
        {{"--prop", "10x5"}, "254", "127", ""},
        {{"--diameter", "10in"}, "254", "150", ""},
        {{"--diameter", "9in"}, "229", "150", "--diameter 9in: 228.6 mm, rounded to 229 mm\n"},
        // Halves go to the even millimetre: 2.5 inches are 63.5 mm exactly.
        {{"--diameter", "2.5in"}, "64", "150", "--diameter 2.5in: 63.5 mm, rounded to 64 mm\n"},
        {{"--diameter", "254.5"}, "254", "150", "--diameter 254.5: rounded to 254 mm\n"},
        {{"--diameter", "255.5"}, "256", "150", "--diameter 255.5: rounded to 256 mm\n"},
        {{"--diameter", "254.0"}, "254", "150", ""},
        {{"--diameter", "300"}, "300", "150", ""},
        // Later options override earlier ones, sizes included.
        {{"--prop", "10x5", "--diameter", "300"}, "300", "127", ""},
        {{"--pitch", "100", "--prop", "10x5"}, "254", "127", ""},
    };
    for (const auto& c : cases) {
        const Ran ran = RunMain(With({"prop", "--json"}, c.args));
        ASSERT_EQ(ran.Status, 0) << ran.Err;
        EXPECT_EQ(JsonValue(ran.Out, "diameter_mm"), c.diameter) << c.args[1];
        EXPECT_EQ(JsonValue(ran.Out, "pitch_mm"), c.pitch) << c.args[1];
        // A non-empty note must carry the skyvane-cli: prefix, and an empty note means standard
        // error stays empty; c.args[1] is the size value, which tags failures.
        EXPECT_EQ(ran.Err, *c.note ? "skyvane-cli: " + std::string(c.note) : std::string())
            << c.args[1];
    }
}

TEST(SizeCli, TheSizeGivesTheFiguresOfTheSameWholeMillimetres)
{
    // The measured blade and momentum model, appended to the compare case and to the last case.
    const std::vector<std::string> blade = {"--model", "momentum", "--geometry",
                                            TestData("apce_10x7_geom.txt")};
    const struct {
        std::vector<std::string> sized, whole;
    } cases[] = {
        {{"prop", "--prop", "10x7", "--json"},
         {"prop", "--diameter", "254", "--pitch", "178", "--json"}},
        {{"solve", "--prop", "10x7", "--json"},
         {"solve", "--diameter", "254", "--pitch", "178", "--json"}},
        {{"sweep", "--prop", "9x6"}, {"sweep", "--diameter", "229", "--pitch", "152"}},
        // With a measured blade the pitch is the blade's; the diameter is what counts.
        {With({"compare", "--prop", "10x7", "--measured", TestData("apce_10x7_static_pg0811.txt"),
               "--json"},
              blade),
         With({"compare", "--diameter", "254", "--measured",
               TestData("apce_10x7_static_pg0811.txt"), "--json"},
              blade)},
        {With({"prop", "--diameter", "10in", "--json"}, blade),
         With({"prop", "--diameter", "254", "--json"}, blade)},
    };
    for (const auto& c : cases) {
        // Comparing whole outputs checks every figure, not just the sizes: 9x6 is 228.6 and 152.4
        // mm, so its twin uses 229 and 152.
        const Ran sized = RunMain(c.sized), whole = RunMain(c.whole);
        ASSERT_EQ(sized.Status, 0) << sized.Err;
        // Only the sized run's status is asserted; a failing whole run would show up as differing
        // output.
        EXPECT_EQ(sized.Out, whole.Out) << c.sized[0] << " " << c.sized[2];
    }
}

TEST(SizeCli, BadSizesNameTheOption)
{
    // The range is checked after rounding. 9.4 becomes 9 mm and 0.2 in becomes 5 mm, both below
    // 10, while 400 in is 10160 mm, above 10000.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"prop", "--prop", "10"}, "--prop: '10' must be diameter x pitch in inches, as 10x7"},
        {{"prop", "--prop", "10x7x2"},
         "--prop: '10x7x2' must be diameter x pitch in inches, as 10x7"},
        {{"prop", "--prop", "0.2x7"}, "--prop: 0.2 in is 5 mm, outside 10..10000"},
        {{"prop", "--prop", "10x500"}, "--prop: 500 in is 12700 mm, outside 10..10000"},
        {{"prop", "--prop", "10x-7"}, "--prop: '-7' must be above 0"},
        {{"prop", "--diameter", "400in"}, "--diameter: 400in is 10160 mm, outside 10..10000"},
        {{"prop", "--diameter", "9.4"}, "--diameter: 9.4 is 9 mm, outside 10..10000"},
        {{"prop", "--diameter", "ten"}, "--diameter: 'ten' is not a valid floating point value"},
        {{"prop", "--diameter", "1e300in"}, "--diameter: '1e300' is too large"},
        {{"compare", "--prop", "x7"}, "--prop: '' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunMain(c.args);
        // Every bad size must leave standard output empty and put exactly the prefixed message
        // plus a newline on standard error.
        EXPECT_EQ(ran.Status, 2) << c.says;
        EXPECT_EQ(ran.Out, "");
        EXPECT_EQ(ran.Err, "skyvane-cli: " + std::string(c.says) + "\n");
    }
}

TEST(SizeCli, PropJsonSaysWhichPropellerItComputed)
{
    // With no size options, the run reports diameter 250 mm and pitch 150 mm, and it reports the
    // model as the JSON string classic.
    const Ran planform = RunMain({"prop", "--blades", "3", "--json"});
    EXPECT_EQ(JsonValue(planform.Out, "diameter_mm"), "250");
    EXPECT_EQ(JsonValue(planform.Out, "pitch_mm"), "150");
    EXPECT_EQ(JsonValue(planform.Out, "blades"), "3");
    EXPECT_EQ(JsonValue(planform.Out, "model"), "\"classic\"");
    EXPECT_EQ(JsonValue(planform.Out, "geometry"), "missing");

    // A measured blade: its file, and its own pitch at 75 % of the radius, pi 0.75 D tan(beta)
    // with beta = 16.74 degrees from the table's row at r/R = 0.75.
    const std::string file = TestData("apce_10x7_geom.txt");
    const Ran blade =
        RunMain({"prop", "--prop", "10x7", "--model", "momentum", "--geometry", file, "--json"});
    ASSERT_EQ(blade.Status, 0) << blade.Err;
    EXPECT_EQ(JsonValue(blade.Out, "diameter_mm"), "254");
    // The blade's own pitch of about 180.006 mm replaces the 178 that 10x7 would give, while the
    // diameter stays 254. It is a computed value, so it is compared within 0.001.
    EXPECT_NEAR(std::stod(JsonValue(blade.Out, "pitch_mm")), 180.006, 0.001);
    // No --blades is given here, and the run reports 2.
    EXPECT_EQ(JsonValue(blade.Out, "blades"), "2");
    EXPECT_EQ(JsonValue(blade.Out, "model"), "\"momentum\"");
    EXPECT_EQ(JsonValue(blade.Out, "geometry"), "\"" + file + "\"");
}

TEST(SizeCli, HelpAndManualShowTheSizes)
{
    // All four commands must show both size options in their help.
    for (const char* command : {"prop", "solve", "sweep", "compare"}) {
        const Ran help = RunMain({command, "--help"});
        EXPECT_NE(help.Out.find("--prop DxP"), std::string::npos) << command;
        EXPECT_NE(help.Out.find("--diameter MM|Nin"), std::string::npos) << command;
    }
    const std::string manual = RunMain({"--manual"}).Out;
    // The manual is roff text with escaped hyphens, so the searches use the escaped spelling.
    EXPECT_NE(manual.find(".BI \"\\-\\-prop \" \"DxP\""), std::string::npos);
    EXPECT_NE(manual.find("\\-\\-prop 10x7"), std::string::npos); // an example uses it
}
