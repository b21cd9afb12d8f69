#pragma once
// The main window's inputs as command-line options, and the start-up sequence run on them.

#include "cli/Arguments.h"
#include "core/PropellerState.h"

#include <vector>

namespace skyvane::cli {

struct PropellerSetup {
    PropellerInputs Inputs;
    int SpinnerMm = 0;
    int Section = 1;
    int AltitudeM = 50;
    bool Water = false;
    bool StyleGiven = false;
};

std::vector<OptionSpec> PropellerOptionSpecs();

// Applies one option if it is a propeller option; returns whether it was.
bool ApplyPropellerOption(PropellerSetup& setup, const ParsedOption& option);

// Builds the propeller as the main window would on start-up with these inputs, then runs the first
// recalculation (FixedReynolds from 0, then the second pass). A ducted fan always has the
// constant-chord planform; asking for another is refused.
void StartUpPropeller(PropellerState& p, const PropellerSetup& setup);

} // namespace skyvane::cli
