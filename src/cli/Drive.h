#pragma once
// Motor options and files for the command line, and the propeller's file.

#include "cli/Arguments.h"
#include "cli/Setup.h"
#include "drive/MathsE.h"

#include <vector>

namespace skyvane::cli {

struct DriveSetup {
    MotorState Motor = StartMotorState();
    CircuitState Circuit = StartCircuitState();
    double GearRatio = 1.0;
};

extern const OptionSpec MotorFileOption;

// The motor's values and MotorFileOption.
std::vector<OptionSpec> MotorOptionSpecs();

// Applies one option if it is a motor option (--motor-file included); returns whether it was.
bool ApplyMotorOption(DriveSetup& setup, const ParsedOption& option);

// Applies a propeller file's records as the main window does: spin positions limited to their
// control's range (low 16 bits), track bars to 0..150, a style outside 1..5 left as it is.
void ApplyPropellerFile(PropellerArguments& setup, const std::string& path);

} // namespace skyvane::cli
