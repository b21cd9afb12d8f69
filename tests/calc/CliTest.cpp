#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

using namespace skyvane;
using namespace skyvane::cli;

namespace {

std::string RunCli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    EXPECT_EQ(skyvane::cli::Run(args, out), 0);
    return out.str();
}

std::map<std::string, std::string> JsonFields(std::string json)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(json.substr(1, json.rfind('}') - 1));
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto colon = item.find(':');
        const auto key =
            item.substr(item.find('"') + 1, item.rfind('"', colon) - item.find('"') - 1);
        fields[key] = item.substr(colon + 2);
    }
    return fields;
}

} // namespace

TEST(Cli, PropJsonReadsBackExactly)
{
    const auto fields = JsonFields(RunCli({"prop", "--kmh", "50", "--blades", "3", "--json"}));
    PropellerSetup setup;
    setup.Inputs.Kmh = 50;
    setup.Inputs.BladeCount = 3;
    PropellerState p;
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
    ASSERT_EQ(lines.size(), 202u);
    EXPECT_EQ(lines[0], "alpha,cl,cd");
    EXPECT_EQ(lines[1].substr(0, 4), "-20,");
    EXPECT_EQ(lines[2].substr(0, 7), "-19.75,");
    EXPECT_EQ(lines[201].substr(0, 3), "30,");
}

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
            EXPECT_EQ(std::string(e.what()).rfind(c.named, 0), 0u) << e.what();
        }
    }
}

TEST(Cli, ExitStatusAndOneLineError)
{
    FILE* pipe = popen(SKYVANE_CLI " prop --tip 151 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(output, "skyvane-cli: --tip: 151 is outside 0..150\n");
}
