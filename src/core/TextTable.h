#pragma once
// Columns of numbers under one header line, separated by blanks or tabs: the layout of the
// measured propeller data and of the blade geometry tables. Parsed from text, so the readers can
// be run on any bytes; every complaint names the source and the line.

#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

struct TextRow {
    int Line = 0; // 1-based line in the source
    std::vector<double> Values;
};

struct TextTable {
    std::vector<std::string> Header; // words of the header line; empty when the file has none
    int HeaderLine = 0;              // its line, 0 without one
    std::vector<TextRow> Rows;
};

// Blank lines are skipped and a carriage return before a line end is ignored. The header is the
// last line before the first row of numbers in which no word is a number; lines before it (notes
// such as "RPM average = 4042") are passed over. Every line after the header, or every line at
// all in a table without one, must hold numbers only (ConvertError naming source and line
// otherwise). Column counts are left to the caller, which knows what the columns mean.
TextTable ParseTextTable(std::string_view text, const std::string& source);

// Whether the header's first words are these names (any case); further columns may follow, which
// the readers ignore.
bool HeaderStartsWith(const std::vector<std::string>& header,
                      const std::vector<std::string>& names);

// "source:line: " for messages.
std::string LinePrefix(const std::string& source, int line);

} // namespace skyvane
