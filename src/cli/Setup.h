#pragma once
// The main window's inputs as command-line options, and the start-up sequence run on them.

#include "cli/Arguments.h"
#include "core/Maths.h"

#include <vector>

namespace skyvane::cli {

struct PropellerArguments : skyvane::PropellerSetup {
    bool StyleGiven = false;
};

std::vector<OptionSpec> PropellerOptionSpecs();

// Applies one option if it is a propeller option; returns whether it was.
bool ApplyPropellerOption(PropellerArguments& setup, const ParsedOption& option);

// The main window's start-up for these inputs. A ducted fan always has the constant-chord
// planform; asking for another is refused.
void StartUpPropeller(PropellerState& p, const PropellerArguments& setup);

} // namespace skyvane::cli
