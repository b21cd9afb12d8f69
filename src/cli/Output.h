#pragma once

#include "cli/Setup.h"
#include "core/PropellerState.h"

#include <ostream>
#include <string>

namespace skyvane::cli {

// Shortest text that reads back to the same double.
std::string ShortestText(double value);

// 17 significant digits, so the value reads back exactly.
std::string JsonNumber(double value);

// Writes {"key": value, ...} from pairs of key and already formatted value.
void WriteJsonObject(std::ostream& out,
                     const std::vector<std::pair<std::string, std::string>>& fields);

void WritePropellerJson(std::ostream& out, const PropellerState& p);
void WritePropellerTable(std::ostream& out, const PropellerState& p, const PropellerSetup& setup);

} // namespace skyvane::cli
