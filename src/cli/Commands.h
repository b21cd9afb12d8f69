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

// How long the operating point searches of one command may take in all: the command, with the
// program's start and its output, stays within 5 s.
inline constexpr double CommandSearchSeconds = 4;

// Runs one command line (without the program name); returns the exit status. Bad arguments throw
// ArgumentError, calculation and file faults throw skyvane::Fault, a search out of its time
// SearchStopped.
int Run(const std::vector<std::string>& args, std::ostream& out,
        double searchSeconds = CommandSearchSeconds);
// The same with the notes of what was read (a size rounded to whole millimetres) on `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        double searchSeconds = CommandSearchSeconds);

// Run for the program: a bad argument or a fault becomes one line on `err` and exit status 2, a
// search out of its time one line and exit status 3.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         double searchSeconds = CommandSearchSeconds);

} // namespace skyvane::cli
