// The command line's manual page and its --help say the same: every command, and for each
// command the same options in the same order with the same argument.

#include "cli/Commands.h"
#include "cli/Manual.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace skyvane::cli;

namespace {

std::string Help(const std::vector<std::string>& args)
{
    std::ostringstream out;
    EXPECT_EQ(Run(args, out), 0);
    return out.str();
}

// "--name ARG" of every option line of a --help text.
std::vector<std::string> HelpOptions(const std::string& help)
{
    std::vector<std::string> found;
    const std::regex line(R"(^  (--[a-z-]+)( \S+)?\s)");
    std::istringstream in(help);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            found.push_back(m[1].str() + m[2].str());
    }
    return found;
}

std::string Unescaped(std::string text)
{
    for (const char* escape : {"\\-", "\\e"})
        for (std::size_t at; (at = text.find(escape)) != std::string::npos;)
            text.replace(at, 2, escape[1] == '-' ? "-" : "\\");
    return text;
}

// The same, from one command's section of the manual page.
std::vector<std::string> ManualOptions(const std::string& page, const std::string& command)
{
    const std::string::size_type start = page.find(".SS " + command + "\n");
    EXPECT_NE(start, std::string::npos) << command;
    std::string::size_type end = page.find("\n.S", start + 1);
    const std::string section = page.substr(start, end - start);
    std::vector<std::string> found;
    const std::regex entry(R"re(\.TP\n\.BI? "?([^"\n]+?) ?"?(?: "([^"]+)")?\n)re");
    for (std::sregex_iterator it(section.begin(), section.end(), entry), stop; it != stop; ++it) {
        std::string option = Unescaped((*it)[1].str());
        if ((*it)[2].matched)
            option += " " + Unescaped((*it)[2].str());
        found.push_back(option);
    }
    return found;
}

} // namespace

TEST(Manual, SaysWhatTheHelpSays)
{
    const std::string page = ManualPage();
    const std::string usage = Help({"--help"});
    const std::vector<CommandHelp> commands = CommandHelps();
    ASSERT_GE(commands.size(), 7u);
    for (const CommandHelp& command : commands) {
        EXPECT_NE(usage.find("  " + command.Name + " "), std::string::npos) << command.Name;
        const std::vector<std::string> help = HelpOptions(Help({command.Name, "--help"}));
        EXPECT_FALSE(help.empty()) << command.Name;
        EXPECT_EQ(ManualOptions(page, command.Name), help) << command.Name;
    }
    // A page man(7) reads: a title line and no unescaped request in the text.
    EXPECT_EQ(page.rfind(".TH SKYVANE-CLI 1 ", 0), 0u);
    EXPECT_EQ(page.find("\n-"), std::string::npos);
}
