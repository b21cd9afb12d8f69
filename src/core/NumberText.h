#pragma once
// How numbers become text and text becomes numbers, the same in every window and in the command
// line: '.' is the decimal separator whatever the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane {

// General format: up to 15 significant digits, no trailing zeros, a decimal point only when
// needed, exponent notation (1.5E-6, 1E15) below 1e-5 and from 1e15 in magnitude.
std::string FormatGeneral(double value);

// 0 when the whole text is a number (optional leading blanks, optional sign, digits with at most
// one decimal point, optional exponent of E or e with optional sign and digits); otherwise the
// 1-based position of the first character that does not fit (one past the end when the text stops
// too early, so an empty text gives 1).
int ValidationCode(std::string_view text);

// The number of a text that passes ValidationCode; ConvertError otherwise, or when its magnitude
// is above the largest double. A magnitude below the smallest double reads as 0, and the general
// format of every finite double reads back (the largest one's 15 digits round up past the range).
double ParseNumber(std::string_view text);

// A whole decimal number: optional leading blanks, optional sign, digits, nothing else. Values
// that do not fit in 64 bits are refused.
std::optional<std::int64_t> ParseWhole(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// Drops the fraction towards zero.
double Trunc(double value);

// Whole number as plain decimal text, no separators.
std::string FormatWhole(std::int64_t value);

// Fixed notation with `decimals` digits after the point, rounded to the nearest (the comparison's
// tables and the measured-data chart say their figures this way).
std::string FormatFixed(double value, int decimals);

} // namespace skyvane
