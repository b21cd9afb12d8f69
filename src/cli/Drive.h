#pragma once
// Motor options and files for the command line, and the propeller's file.

#include "cli/Arguments.h"
#include "cli/Setup.h"
#include "drive/MathsE.h"

#include <string>
#include <vector>

namespace skyvane::cli {

struct DriveSetup {
    MotorState Motor = StartMotorState();
    CircuitState Circuit = StartCircuitState();
    double GearRatio = 1.0;
    // What set each value last, for messages: its option, or the motor file.
    struct Sources {
        std::string Emf = "--emf", Kv = "--kv", NoLoadCurrent = "--no-load-current",
                    StallCurrent = "--stall-current", Armature = "--armature";
    } From;
};

// The ratio of a --gear option; ArgumentError when it lies beyond 1:1000000 to 1000000:1, as
// no gear train does, where the speeds and torques it gives would overflow.
double GearRatioOf(const ParsedOption& gear);

// Refuses, naming the option, a motor that means nothing: a speed constant, battery voltage or
// stall current the model divides by, a negative current or resistance, no resistance at all.
void CheckDrive(const DriveSetup& setup);

extern const OptionSpec MotorFileOption;

// The motor's values and MotorFileOption.
std::vector<OptionSpec> MotorOptionSpecs();

// Applies one option if it is a motor option (--motor-file included); returns whether it was.
bool ApplyMotorOption(DriveSetup& setup, const ParsedOption& option);

// Applies a propeller file's records as the main window does: spin positions limited to their
// control's range (low 16 bits), track bars to 0..150, a style outside 1..5 left as it is.
void ApplyPropellerFile(PropellerArguments& setup, const std::string& path);

} // namespace skyvane::cli
