#pragma once
// The speed controller's throttle and the battery's charge on the command line, and the figures
// they add to the output: the battery current, its load in C and the flight time, and over a
// sweep the longest flight and the longest range.

#include "cli/Arguments.h"
#include "cli/Output.h"
#include "drive/Endurance.h"
#include "drive/MathsE.h"
#include "matching/Linker.h"

#include <ostream>
#include <vector>

namespace skyvane::cli {

struct BatteryArguments {
    double Throttle = FullThrottle;
    BatteryPack Pack = StartBatteryPack();
    // Whether any of these options was given: only then does the output hold their figures, so
    // that without them it stays as it always was.
    bool Given = false;
};

extern const OptionSpec ThrottleOption;
// --capacity, --usable, --max-c.
std::vector<OptionSpec> PackOptionSpecs();

// Applies one option if it is --throttle or a pack option; returns whether it was. A value outside
// its range is an ArgumentError.
bool ApplyBatteryOption(BatteryArguments& battery, const ParsedOption& option);

// battery_current_a from the motor current; with `flight`, load_c, above_max_c and
// flight_time_min, else those empty (no operating point, no flight). Numbers as the key: value
// and JSON outputs write them, with null for none, or (`csv`) as the CSV rows do, with nothing.
Fields BatteryFields(const BatteryArguments& battery, double motorCurrent, bool flight, bool csv);

// The sweep as CSV, with the battery's columns when they were asked for.
void WriteSweepCsv(std::ostream& out, const Sweep& sweep, const BatteryArguments& battery);
// The sweep as one JSON object: its samples and, when the battery options were given, the speed,
// time and distance of the longest flight and of the longest range.
void WriteSweepJson(std::ostream& out, const Sweep& sweep, const BatteryArguments& battery);

} // namespace skyvane::cli
