/*
 * Drives the skyvane command line in-process through Run and Main, and once as a real process, and
 * checks what it prints. It checks JSON figures that must read back equal to those the library
 * computes directly, the CSV layouts of the polar and sweep commands, and failures that end in
 * exactly one line on the error stream with status 2. RunCli captures Run's output and expects
 * status 0. JsonFields turns a flat JSON object into name-to-text pairs, so tests compare single
 * fields rather than whole outputs. Files and a named pipe are made under the system temporary
 * folder and removed at the end of the test that made them.
 */
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Setup.h"
#include "core/Faults.h"
#include "files/DataFiles.h"
#include "files/Real48.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/stat.h>

using namespace skyvane;
using namespace skyvane::cli;

namespace {

// Exceptions from Run pass through to the caller. A nonzero status is only recorded as a test
// failure, and the output is returned anyway.
std::string RunCli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    EXPECT_EQ(skyvane::cli::Run(args, out), 0);
    return out.str();
}

// Handles only a flat, one-line object whose values hold no commas. For {"rpm": 0, "code": 1} it
// gives rpm as "0" and code as "1"; string values keep their quotes.
std::map<std::string, std::string> JsonFields(std::string json)
{
    std::map<std::string, std::string> fields;
    // The text strictly between the first character and the last closing brace, so the outer
    // braces are dropped before splitting at commas.
    std::istringstream in(json.substr(1, json.rfind('}') - 1));
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto colon = item.find(':');
        // The key runs from the item's first quote to the last quote before the colon.
        const auto key =
            item.substr(item.find('"') + 1, item.rfind('"', colon) - item.find('"') - 1);
        // The value starts two characters after the colon, so the writer must put exactly one
        // space there. A repeated key keeps its last value.
        fields[key] = item.substr(colon + 2);
    }
    return fields;
}

} // namespace

// Reynolds is compared as text against to_string of an integer, so it must print with no fraction.
// The other figures must read back to exactly the doubles computed, so the JSON has to print
// enough digits.
TEST(Cli, PropJsonReadsBackExactly)
{
    const auto fields = JsonFields(RunCli({"prop", "--kmh", "50", "--blades", "3", "--json"}));
    PropellerArguments setup;
    setup.Inputs.Kmh = 50;
    setup.Inputs.BladeCount = 3;
    PropellerState p;
    // The reference state comes from the library itself, with the same two inputs the command line
    // was given.
    StartUpPropeller(p, setup);
    EXPECT_EQ(fields.at("reynolds"), std::to_string(p.FixedReynolds));
    EXPECT_EQ(std::stod(fields.at("density")), p.Density);
    EXPECT_EQ(std::stod(fields.at("thrust_n")), p.Thrust);
    EXPECT_EQ(std::stod(fields.at("torque_nm")), p.Torque);
    EXPECT_EQ(std::stod(fields.at("power_w")), p.Power);
    EXPECT_EQ(std::stod(fields.at("efficiency_pct")), p.Efficiency);
}

TEST(Cli, DuctedFanComputesOnTheConstantChordPlanform)
{
    const auto fan = JsonFields(RunCli({"prop", "--ducted-fan", "--json"}));
    const auto fanStyleOne = JsonFields(RunCli({"prop", "--style", "1", "--ducted-fan", "--json"}));
    // Identical fields with and without --style 1 show that a ducted fan takes style 1 whatever
    // else is set.
    EXPECT_EQ(fan, fanStyleOne);
    EXPECT_GT(std::stod(fan.at("thrust_n")), 17); // wider blades than the style-3 figure of 12.5 N
}

TEST(Cli, PolarCsv)
{
    std::istringstream csv(RunCli({"polar", "--section", "1", "--reynolds", "250000"}));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(csv, line))
        lines.push_back(line);
    // One header plus 201 samples: (30 - (-20)) / 0.25 + 1 = 201, running from -20 to 30 in
    // quarter degrees.
    ASSERT_EQ(lines.size(), 202u);
    EXPECT_EQ(lines[0], "alpha,cl,cd");
    EXPECT_EQ(lines[1].substr(0, 4), "-20,");
    EXPECT_EQ(lines[2].substr(0, 7), "-19.75,");
    EXPECT_EQ(lines[201].substr(0, 3), "30,");
}

// Each case gives one kind of bad input: out of range, not a number, bad yes/no text, a forbidden
// pairing, a missing value, an unknown option and an unknown command.
TEST(Cli, BadArgumentsNameTheArgument)
{
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"prop", "--diameter", "5"}, "--diameter"},
        {{"prop", "--rpm", "30001"}, "--rpm"},
        {{"prop", "--blades", "two"}, "--blades"},
        {{"prop", "--cut-spinner", "maybe"}, "--cut-spinner"},
        {{"prop", "--ducted-fan", "--style", "2"}, "--ducted-fan"},
        {{"prop", "--pitch"}, "--pitch"},
        {{"prop", "--colour", "red"}, "--colour"},
        {{"polar", "--section", "9"}, "--section"},
        {{"fly"}, "fly"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        try {
            skyvane::cli::Run(c.args, out);
            ADD_FAILURE() << c.named << " accepted";
        } catch (const ArgumentError& e) {
            // rfind with position 0 finds a match only at the start, so this checks that the
            // message begins with the argument's name.
            EXPECT_EQ(std::string(e.what()).rfind(c.named, 0), 0u) << e.what();
        }
    }
}

TEST(Cli, ExitStatusAndOneLineError)
{
    // Uses a shell so that 2>&1 joins the error stream to the pipe; this checks the real program's
    // exit code and exact message, not just Main's.
    FILE* pipe = popen(SKYVANE_CLI " prop --tip 151 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, and WEXITSTATUS takes the program's exit code from it.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(output, "skyvane-cli: --tip: 151 is outside 0..150\n");
}

TEST(Cli, FaultsAndBadTextsEndInOneLineAndStatusTwo)
{
    // Each once hung, printed null with status 0, or broke its error over two lines.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"solve", "--gear", "1e300:1", "--no-load-current", "-1e9", "--armature", "-0.14"},
         "--gear: 1e300:1 is not within"},
        {{"solve", "--gear", "1e308:1e-308"}, "--gear: 1e308:1e-308 is not within"},
        {{"solve", "--emf", "99999999999"}, "no-load speed of 206499999997588 RPM"},
        {{"solve", "--no-load-current", "-1e9", "--gear", "1:1000000"},
         "--no-load-current: the no-load current -1e+09 must not be negative"},
        {{"sweep", "--emf", "1e20"}, "no-load speed"},
        {{"motor", "--rpm", "1e309"}, "--rpm: '1e309' is not a valid floating point value"},
        {{"solve", "--gear", "1:2:3"}, "--gear: '1:2:3' must be P:M"},
        {{"prop", "--kmh", "1\n2"}, "--kmh: '1\\n2' is not a whole number"},
        {{"show", "a\nb\x1b[2J.md"}, "Cannot open file 'a\\nb\\x1b[2J.md'"},
        {{"fly\tto\rthe moon"}, "fly\\tto\\rthe moon: unknown command"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        // Main must catch every failure here itself and turn it into status 2, with nothing
        // written to the output stream.
        EXPECT_EQ(Main(c.args, out, err), 2) << c.says;
        EXPECT_EQ(out.str(), "") << c.says;
        const std::string line = err.str();
        EXPECT_EQ(line.rfind("skyvane-cli: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // The first newline being the last character means the message is exactly one line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        // Control characters from user text must appear escaped, as the expected backslash
        // sequences show, so no byte below 0x20 other than the final newline may remain.
        EXPECT_EQ(std::count_if(line.begin(), line.end(),
                                [](unsigned char ch) { return ch < 0x20 && ch != '\n'; }),
                  0)
            << line;
    }
}

TEST(Cli, NegativeZeroPrintsAsZero)
{
    // "-1e-400" underflows to negative zero, so all three inputs reach the printers as -0.0.
    for (const auto& number : {"-0", "-0.0", "-1e-400"}) {
        const std::string text = RunCli({"motor", "--rpm", number});
        EXPECT_NE(text.find("rpm: 0\n"), std::string::npos) << text;
        EXPECT_NE(text.find("efficiency_pct: 0\n"), std::string::npos) << text;
        // No "-0" anywhere, not just in the two fields checked above.
        EXPECT_EQ(text.find("-0"), std::string::npos) << text;
        const auto json = JsonFields(RunCli({"motor", "--rpm", number, "--json"}));
        EXPECT_EQ(json.at("rpm"), "0");
        EXPECT_EQ(json.at("efficiency_pct"), "0");
    }
    EXPECT_EQ(ShortestText(-0.0), "0");
    EXPECT_EQ(JsonNumber(-0.0), "0");
}

TEST(Cli, UnderflowReadsAsZeroAndTheLargestDoubleReadsBack)
{
    // Identical output means the underflowing input is taken as 0 rather than refused.
    EXPECT_EQ(RunCli({"motor", "--rpm", "1e-400"}), RunCli({"motor", "--rpm", "0"}));
    std::ostringstream out;
    try {
        skyvane::cli::Run({"motor", "--rpm", "-1.79769313486232E308"}, out);
        ADD_FAILURE() << "no fault";
    } catch (const ArithmeticFault&) {
        // read as the largest double; the motor then overflows on it
    }
}

namespace {

std::string TempPath(const std::string& name)
{
    // Every name gets a "skyvane-cli-" prefix so that files from these tests are easy to tell
    // apart in the shared folder.
    return (std::filesystem::temp_directory_path() / ("skyvane-cli-" + name)).string();
}

} // namespace

TEST(Cli, MotorAndSolve)
{
    const auto motor = JsonFields(RunCli({"motor", "--rpm", "14000", "--json"}));
    EXPECT_EQ(std::stod(motor.at("rpm")), 14000);
    EXPECT_NEAR(std::stod(motor.at("efficiency_pct")), 57.7, 0.05);

    const auto solved = JsonFields(RunCli({"solve", "--json"}));
    // With every option at its start-up value, the solver reports code 1.
    EXPECT_EQ(solved.at("code"), "1");
    EXPECT_NEAR(std::stod(solved.at("motor_rpm")), 6467, 5);
    EXPECT_NEAR(std::stod(solved.at("thrust_n")), 3.79, 0.01);
    // Ungeared, the propeller turns at motor speed, so turns per second are RPM / 60.
    EXPECT_DOUBLE_EQ(std::stod(solved.at("prop_rps")), std::stod(solved.at("motor_rpm")) / 60);

    const auto geared = JsonFields(RunCli({"solve", "--gear", "1:2", "--json"}));
    // A 1:2 gear halves the propeller's speed: (motor_rpm / 2) / 60 = motor_rpm / 120.
    EXPECT_DOUBLE_EQ(std::stod(geared.at("prop_rps")), std::stod(geared.at("motor_rpm")) / 120);

    std::ostringstream out;
    // A zero armature resistance with the default circuit resistance is refused as an argument
    // error before any computing.
    EXPECT_THROW(skyvane::cli::Run({"motor", "--armature", "0"}, out), ArgumentError);
}

TEST(Cli, SweepCsvEndsWithTheSampleThatStoppedIt)
{
    std::istringstream csv(RunCli({"sweep", "--gear", "1:3"}));
    std::string line, last;
    int lines = 0;
    std::getline(csv, line);
    EXPECT_EQ(line, "kmh,current_a,motor_rpm,thrust_n,efficiency_pct,code");
    while (std::getline(csv, line)) {
        // The first column counts up 1, 2, 3, and so on, so each row is one km/h faster than the
        // last.
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(++lines));
        last = line;
    }
    EXPECT_GT(lines, 10);
    EXPECT_LT(lines, 200);
    EXPECT_NE(last.find(",0,0,"), std::string::npos) << last; // no thrust left: the end
}

TEST(Cli, FilesFeedTheCommandsAndShowPrintsThem)
{
    PropellerRecord fan;
    fan.Device = 0;
    fan.Style = 4; // a fan is always style 1: taken without complaint from a file
    fan.Kmh = 30;
    fan.Section = 12; // damaged: limited to 1..8
    const std::string pd = TempPath("fan.pd");
    WritePropellerFile(pd, fan);
    // The file's 30 km/h is overridden by the later --kmh 40.
    const auto fromFile = JsonFields(RunCli({"prop", "--prop-file", pd, "--kmh", "40", "--json"}));
    const auto direct =
        JsonFields(RunCli({"prop", "--ducted-fan", "--section", "8", "--kmh", "40", "--json"}));
    // The file's style 4 becomes 1 and its section 12 becomes 8, so the result equals the explicit
    // fan at section 8.
    EXPECT_EQ(fromFile, direct);

    const std::string md = TempPath("motor.md");
    WriteMotorFile(md, {1.5, 17000, 8.4, 1500, 60, 14000, 3, 11.1, 0.1});
    const auto shown = JsonFields(RunCli({"show", md, "--json"}));
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(std::stod(shown.at("RpmPerVolt")), 1500);
    // Reals pass through the Real48 encoding, so they read back as the round-tripped value rather
    // than the literal.
    EXPECT_EQ(std::stod(shown.at("NoLoadCurrent")), DecodeReal48(EncodeReal48(1.5)));
    EXPECT_EQ(std::stod(shown.at("ArmatureResistance")), DecodeReal48(EncodeReal48(0.1)));
    const auto motorFromFile = JsonFields(RunCli({"motor", "--motor-file", md, "--json"}));
    const auto motorDirect =
        JsonFields(RunCli({"motor", "--no-load-current", "1.5", "--kv", "1500", "--emf", "11.1",
                           "--armature", "0.1000000000003638", "--json"}));
    EXPECT_NEAR(std::stod(motorFromFile.at("current_a")), std::stod(motorDirect.at("current_a")),
                1e-9);

    const auto pdShown = JsonFields(RunCli({"show", pd, "--json"}));
    EXPECT_EQ(pdShown.at("device"), "0");
    EXPECT_EQ(pdShown.at("section"), "12"); // the stored integers, as they are
    EXPECT_EQ(pdShown.size(), 12u);

    const std::string shortFile = TempPath("short.bd");
    std::ofstream(shortFile, std::ios::binary) << "abc";
    std::ostringstream out;
    // Three bytes are too few for any record, so reading fails as a file error.
    EXPECT_THROW(skyvane::cli::Run({"show", shortFile}, out), FileError);
    // The .txt file does not exist, yet the error is an argument error: the name itself is refused
    // before anything is opened.
    EXPECT_THROW(skyvane::cli::Run({"show", TempPath("notes.txt")}, out), ArgumentError);
    for (const auto& f : {pd, md, shortFile})
        std::filesystem::remove(f);
}

// A named pipe named anywhere a file is read ends the command at once with one line, as the
// windows refuse it: nothing waits for a writer that never comes.
TEST(Cli, ANamedPipeIsRefusedWhereverAFileIsRead)
{
    const std::string pipe = TempPath("pipe.pd");
    // Removes any leftover from an earlier run; otherwise mkfifo would fail on the existing name.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string says =
        "skyvane-cli: Cannot open file '" + pipe + "': it is a named pipe, not a regular file\n";
    const std::vector<std::string> commands[] = {
        {"show", pipe},
        {"prop", "--prop-file", pipe},
        {"solve", "--motor-file", pipe},
        {"prop", "--model", "momentum", "--geometry", pipe},
        {"compare", "--measured", pipe},
    };
    // Each command must fail at once with the same line naming the pipe, without waiting on it.
    for (const auto& args : commands) {
        std::ostringstream out, err;
        EXPECT_EQ(Main(args, out, err), 2) << args[1];
        EXPECT_EQ(err.str(), says) << args[1];
        EXPECT_EQ(out.str(), "");
    }
    std::filesystem::remove(pipe);
}

// What makes the motor model meaningless is refused before anything is computed, naming the
// option (or the motor file) that set it: no division by zero or overflow comes to say it later.
TEST(Cli, InputsThatMakeTheModelMeaninglessNameTheirOption)
{
    const std::string zeros = TempPath("zeros.md");
    // 54 zero bytes make a motor file whose RPM per volt reads as 0, as the expected message
    // shows.
    std::ofstream(zeros, std::ios::binary) << std::string(54, '\0');
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"solve", "--kv", "0"}, "--kv: the RPM per volt 0 must be above 0"},
        {{"motor", "--kv", "-5"}, "--kv: the RPM per volt -5 must be above 0"},
        {{"sweep", "--emf", "0"}, "--emf: the battery voltage 0 must be above 0 V"},
        {{"solve", "--gear", "1e308:1"}, "--gear: 1e308:1 is not within 1:1000000 to 1000000:1"},
        {{"solve", "--gear", "1:2e6"}, "--gear: 1:2e6 is not within 1:1000000 to 1000000:1"},
        {{"motor", "--stall-current", "1.2"},
         "--stall-current: the stall current 1.2 must be above the no-load current of 1.2 A "
         "(--no-load-current)"},
        {{"motor", "--no-load-current", "-1"},
         "--no-load-current: the no-load current -1 must not be negative"},
        {{"solve", "--armature", "-0.14"},
         "--armature: the armature resistance -0.14 must not be negative"},
        {{"solve", "--circuit", "-1"}, "--circuit: the circuit resistance -1 must not be negative"},
        {{"motor", "--armature", "0"},
         "--armature: the armature resistance 0 leaves no resistance at all with the circuit's 0 "
         "ohm (--circuit): nothing would limit the current"},
        {{"solve", "--motor-file", zeros},
         "--motor-file '" + zeros + "': the RPM per volt 0 must be above 0"},
        // A later option takes over from the file, and the message follows it.
        {{"solve", "--motor-file", zeros, "--kv", "1000", "--emf", "-3"},
         "--emf: the battery voltage -3 must be above 0 V"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(Main(c.args, out, err), 2) << c.says;
        // The whole error stream is compared: the prefix, the message and a single newline.
        EXPECT_EQ(err.str(), "skyvane-cli: " + c.says + "\n");
        EXPECT_EQ(out.str(), "");
    }
    // The limits themselves are meaningful.
    EXPECT_NE(RunCli({"solve", "--gear", "1:1000000"}), "");
    EXPECT_NE(RunCli({"motor", "--armature", "0", "--circuit", "0.1"}), "");
    std::filesystem::remove(zeros);
}

// An arithmetic fault that remains says where it arose: the motor model at its speed, the solver
// at its air speed, the sweep at the speed of the sample.
TEST(Cli, AFaultThatRemainsSaysWhereItArose)
{
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"motor", "--emf", "1e308"}, "motor model at 14000 RPM: Floating point overflow"},
        {{"solve", "--emf", "1e308", "--kmh", "40"}, "solver at 40 km/h: Floating point overflow"},
        {{"sweep", "--emf", "1e20"},
         "sweep at 1 km/h: The motor's no-load speed of 2.065E23 RPM is beyond the 100000000 RPM "
         "the operating point search can reach"},
    };
    // The fault's context comes first, with the model and the speed it was working at, followed by
    // the fault's own text.
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(Main(c.args, out, err), 2) << c.says;
        EXPECT_EQ(err.str(), "skyvane-cli: " + c.says + "\n");
    }
}
