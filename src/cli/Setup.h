#pragma once
// The main window's inputs as command-line options, and the start-up sequence run on them.

#include "cli/Arguments.h"
#include "core/Maths.h"

#include <string>
#include <vector>

namespace skyvane::cli {

struct PropellerArguments : skyvane::PropellerSetup {
    bool StyleGiven = false;
    bool SectionGiven = false;  // by --section or a propeller file
    std::string PlanformOption; // the first planform option given, which --geometry refuses
};

// The main window's inputs, and the calculation model with its measured blade.
std::vector<OptionSpec> PropellerOptionSpecs();

extern const OptionSpec PropFileOption;

// Applies one option if it is a propeller option; returns whether it was.
bool ApplyPropellerOption(PropellerArguments& setup, const ParsedOption& option);

// The main window's start-up for these inputs. A ducted fan always has the constant-chord
// planform; asking for another is refused. A measured blade (--geometry) needs the momentum model
// and replaces the planform options, so giving one of those with it is refused too; it takes the
// section of measured blades (MeasuredBladeDefaultSection) unless a section is given.
void StartUpPropeller(PropellerState& p, const PropellerArguments& setup);

} // namespace skyvane::cli
