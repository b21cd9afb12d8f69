#pragma once

#include "cli/Arguments.h"

#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

// skyvane-cli compare: the chosen model beside a file of measured data.
extern const char* const CompareUsage;
std::vector<OptionSpec> CompareSpecs();
int Compare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::vector<OptionSpec>& specs);

} // namespace skyvane::cli
