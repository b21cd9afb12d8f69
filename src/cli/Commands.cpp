#include "cli/Commands.h"

#include "cli/Arguments.h"
#include "cli/Output.h"
#include "cli/Setup.h"
#include "core/Aerofoil.h"
#include "core/Maths.h"
#include "core/NumberText.h"

#include <cmath>

namespace skyvane::cli {

namespace {

const char* const Usage = R"(Usage: skyvane-cli COMMAND [OPTIONS]

Commands:
  prop     thrust, torque, power and efficiency of a propeller or ducted fan
  polar    lift and drag of a section against angle of attack, as CSV
  --help   this text; COMMAND --help lists the command's options

Every option of a command defaults to the program's start-up value. Bad arguments give a
one-line error and exit status 2.
)";

bool WantsHelp(const std::vector<std::string>& args)
{
    for (const auto& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

bool HasFlag(const std::vector<ParsedOption>& options, const std::string& name)
{
    for (const auto& o : options)
        if (o.Name == name)
            return true;
    return false;
}

int Prop(const std::vector<std::string>& args, std::ostream& out)
{
    std::vector<OptionSpec> specs = PropellerOptionSpecs();
    specs.push_back({"--json", OptionKind::Flag, 0, 0, "one JSON object, values unrounded"});
    if (WantsHelp(args)) {
        out << "Usage: skyvane-cli prop [OPTIONS]\n\n" << OptionsHelp(specs);
        return 0;
    }
    const auto options = ParseOptions(args, specs);
    PropellerSetup setup;
    for (const auto& o : options)
        ApplyPropellerOption(setup, o);
    PropellerState p;
    StartUpPropeller(p, setup);
    if (HasFlag(options, "--json"))
        WritePropellerJson(out, p);
    else
        WritePropellerTable(out, p, setup);
    return 0;
}

int PolarCommand(const std::vector<std::string>& args, std::ostream& out)
{
    const std::vector<OptionSpec> specs = {
        {"--section", OptionKind::Whole, 1, SectionCount, "aerofoil section (default 1)"},
        {"--reynolds", OptionKind::Whole, 0, 2147483647, "Reynolds number (default 75000)"},
    };
    if (WantsHelp(args)) {
        out << "Usage: skyvane-cli polar [OPTIONS]\n\nPrints alpha,cl,cd for alpha = -20 to 30 "
               "degrees in steps of 0.25.\n\n"
            << OptionsHelp(specs);
        return 0;
    }
    int section = 1;
    int reynolds = 75000;
    for (const auto& o : ParseOptions(args, specs)) {
        if (o.Name == "--section")
            section = static_cast<int>(o.Whole);
        else
            reynolds = static_cast<int>(o.Whole);
    }
    FoilWorkArea work;
    out << "alpha,cl,cd\n";
    for (int step = 0; step <= 200; ++step) {
        const double alpha = -20 + step * 0.25;
        double cl = 0;
        double cd = 0;
        FoilCoefficients(work, section, reynolds, alpha, cl, cd);
        out << ShortestText(alpha) << ',' << ShortestText(cl) << ',' << ShortestText(cd) << '\n';
    }
    return 0;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out)
{
    if (args.empty())
        throw ArgumentError("missing command (see --help)");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage;
        return 0;
    }
    if (command == "prop")
        return Prop(rest, out);
    if (command == "polar")
        return PolarCommand(rest, out);
    throw ArgumentError(command + ": unknown command (see --help)");
}

} // namespace skyvane::cli
