#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

// skyvane-cli compare: the chosen model beside a file of measured data.
int Compare(const std::vector<std::string>& args, std::ostream& out);

} // namespace skyvane::cli
