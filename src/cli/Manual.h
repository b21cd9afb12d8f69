#pragma once

#include <string>

namespace skyvane::cli {

// The manual page of skyvane-cli in man(7) markup, made from the same command table and option
// declarations as the program's --help, so the two cannot drift apart.
std::string ManualPage();

} // namespace skyvane::cli
