/*
 * Builds the skyvane-cli manual page in roff: a fixed header and description, one subsection per
 * entry of CommandHelps, then exit status, examples and see-also. Each subsection takes the
 * command's summary, the first line of its usage as the synopsis, the rest as its description, and
 * one tagged paragraph per option. Free text goes through Roff so that it prints literally.
 */
#include "cli/Manual.h"

#include "cli/Commands.h"

#include <sstream>

namespace skyvane::cli {

namespace {

// Text as man(7) shows it literally: backslashes doubled, hyphens as minus signs (so options can
// be searched and copied), and a leading dot or quote kept from being read as a request.
std::string Roff(const std::string& text)
{
    // lineStart is true at the start and after each newline, so only a line's first character can
    // be taken as a request. For example, ".5 V" becomes "\&.5 V" and "--rpm" becomes "\-\-rpm".
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        // Updated after every character, so a dot in mid-line is left alone.
        lineStart = c == '\n';
    }
    return out;
}

// A usage text's first line is the command's synopsis; what follows is its description.
void WriteCommand(std::ostream& out, const CommandHelp& command)
{
    // When the usage has one line, `end` is npos and substr takes the whole text as the synopsis.
    const std::string::size_type end = command.Usage.find('\n');
    const std::string synopsis = command.Usage.substr(0, end);
    const std::string prefix = "Usage: ";
    out << ".SS " << command.Name << "\n"
        << Roff(command.Summary) << ".\n.PP\n"
        << ".B " << Roff(synopsis.substr(synopsis.rfind(prefix, 0) == 0 ? prefix.size() : 0))
        << "\n";
    if (end != std::string::npos) {
        // The description starts at the first newline. Its leading newlines are removed so that it
        // opens with text rather than blank lines.
        std::string description = command.Usage.substr(end);
        while (!description.empty() && description.front() == '\n')
            description.erase(0, 1);
        out << ".PP\n" << Roff(description) << "\n";
    }
    for (const OptionSpec& option : command.Options) {
        const std::string argument = OptionArgument(option);
        // An option with an argument uses .BI, which alternates bold name and italic argument.
        // Quoting keeps the space after the name inside the bold part. An option without one is
        // set in bold alone.
        out << ".TP\n"
            << (argument.empty() ? ".B " + Roff(option.Name)
                                 : ".BI \"" + Roff(option.Name) + " \" \"" + Roff(argument) + "\"")
            << "\n"
            << Roff(option.Help) << "\n";
    }
}

} // namespace

std::string ManualPage()
{
    std::ostringstream out;
    // These literals skip Roff, so their hyphens and backslashes are escaped by hand.
    out << ".TH SKYVANE-CLI 1 \"2026\" \"Skyvane 1.1\" \"User Commands\"\n"
        << ".SH NAME\nskyvane\\-cli \\- propeller, motor and operating point calculations\n"
        << ".SH SYNOPSIS\n.B skyvane\\-cli\n.I COMMAND\n.RI [ OPTIONS ]\n.br\n"
        << ".B skyvane\\-cli \\-\\-help\n.br\n.B skyvane\\-cli\n.I COMMAND\n.B \\-\\-help\n"
        << ".SH DESCRIPTION\n"
        << Roff("skyvane-cli runs the calculations of skyvane(1) without windows, for scripts and "
                "checks: a propeller or ducted fan by blade element theory (or blade element "
                "momentum theory with --model momentum), the electric motor, the operating point "
                "where motor and propeller agree, the linked sweep over air speed, the aerofoil "
                "polars, the data files, and a comparison with measured propeller data.")
        << "\n.PP\n"
        << Roff("Every option defaults to the start-up value of the program's windows, except "
                "polar's --reynolds, which has no window value of its own (75000). Options are "
                "applied in the order given, so a later option overrides an earlier one or a "
                "file.")
        << "\n.SH COMMANDS\n";
    // One subsection per command, in the order CommandHelps lists them.
    for (const CommandHelp& command : CommandHelps())
        WriteCommand(out, command);
    // The examples sit between .nf and .fi so their lines are not filled together. The doubled
    // backslash in the C++ literal is one backslash in the text, which Roff turns into \e so it
    // prints.
    out << ".SH EXIT STATUS\n.TP\n.B 0\nSuccess.\n.TP\n.B 2\n"
        << Roff("Bad arguments, or a calculation or file fault (division by zero, overflow, a "
                "file that cannot be read or written in full); a one-line message goes to "
                "standard error.")
        << "\n.TP\n.B 3\n"
        << Roff("A search that ran out of its time: the operating point searches of solve and "
                "sweep, and the comparison of compare, stop after 4 s in all, so that every "
                "command ends within 5 s. The message on standard error names the stage "
                "(solver at K km/h, sweep at K km/h, the measured file's line); sweep first "
                "writes the rows solved before it.")
        << "\n.SH EXAMPLES\n.nf\n"
        << Roff("skyvane-cli prop --kmh 50 --json\n"
                "skyvane-cli prop --ducted-fan --blades 5\n"
                "skyvane-cli polar --section 4 --reynolds 100000 > e205.csv\n"
                "skyvane-cli motor --rpm 9000 --kv 1500\n"
                "skyvane-cli solve --gear 1:2 --kmh 20\n"
                "skyvane-cli sweep > linked.csv\n"
                "skyvane-cli show my.md --json\n"
                "skyvane-cli prop --prop 10x7 --kmh 30 --json\n"
                "skyvane-cli compare --measured apce_10x7_pg0812_4007.txt --rpm 4007 \\\n"
                "    --model momentum --geometry apce_10x7_geom.txt --prop 10x7 --altitude 200\n")
        << ".fi\n.SH SEE ALSO\n.BR skyvane (1)\n";
    return out.str();
}

} // namespace skyvane::cli
