#pragma once

#include "cli/Setup.h"
#include "core/PropellerState.h"
#include "drive/MathsE.h"
#include "matching/Linker.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skyvane::cli {

// Shortest text that reads back to the same double.
std::string ShortestText(double value);

// 17 significant digits, so the value reads back exactly.
std::string JsonNumber(double value);

// The message with its control characters escaped (\n, \t, \x1b), so that an error repeating a
// typed value or a file name stays on one line.
std::string OneLine(std::string_view message);

// {"key": value, ...} from pairs of key and already formatted value; Write... ends the line.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& fields);
void WriteJsonObject(std::ostream& out,
                     const std::vector<std::pair<std::string, std::string>>& fields);

// Pairs of key and formatted value, written as key: value lines or as one JSON object.
using Fields = std::vector<std::pair<std::string, std::string>>;
void WriteFields(std::ostream& out, const Fields& fields, bool json);

// A number for a table: the shortest text that reads back exactly (CSV), or 17 significant digits
// (JSON).
std::string TableNumber(double value, bool json);

// The figures, then `extra` after them.
void WriteMotorPoint(std::ostream& out, const MotorPoint& point, bool json,
                     const Fields& extra = {});
void WriteOperatingPoint(std::ostream& out, const OperatingPoint& point, bool json,
                         const Fields& extra = {});

// Sample k of a sweep, kmh first, its numbers as TableNumber writes them.
Fields SweepSampleFields(int k, const OperatingPoint& sample, bool json);

// The records of a .pd, .md or .bd file, chosen by the extension.
void WriteFileRecords(std::ostream& out, const std::string& path, bool json);

// A JSON string: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

// The figures, then the propeller they are for: diameter, pitch at 75 % (the measured blade's,
// unrounded, when one is used), blades, model and the blade file.
void WritePropellerJson(std::ostream& out, const PropellerState& p,
                        const PropellerArguments& setup);
void WritePropellerTable(std::ostream& out, const PropellerState& p,
                         const PropellerArguments& setup);

} // namespace skyvane::cli
