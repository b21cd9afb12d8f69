#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

// Runs one command line (without the program name); returns the exit status. Bad arguments throw
// ArgumentError, calculation and file faults throw skyvane::Fault.
int Run(const std::vector<std::string>& args, std::ostream& out);

// Run for the program: a bad argument or a fault becomes one line on `err` and exit status 2.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace skyvane::cli
