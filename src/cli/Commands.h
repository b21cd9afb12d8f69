#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace skyvane::cli {

// What one command says of itself in its help: for the manual page and its tests.
struct CommandHelp {
    std::string Name, Summary, Usage;
    std::vector<OptionSpec> Options;
};
std::vector<CommandHelp> CommandHelps();

// Runs one command line (without the program name); returns the exit status. Bad arguments throw
// ArgumentError, calculation and file faults throw skyvane::Fault.
int Run(const std::vector<std::string>& args, std::ostream& out);
// The same with the notes of what was read (a size rounded to whole millimetres) on `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Run for the program: a bad argument or a fault becomes one line on `err` and exit status 2.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace skyvane::cli
