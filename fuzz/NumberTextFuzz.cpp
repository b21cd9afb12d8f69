// The number text routines: validation, conversion and whole-number parsing of any text, and the
// general format of any double (NaN, infinities and denormals included). Conversion is checked
// against the C library's long double reading of the same text.

#include "FuzzTarget.h"

#include "core/Faults.h"
#include "core/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace skyvane;
using skyvane::fuzz::Require;

const unsigned skyvane::fuzz::BudgetSeconds = 5;

namespace {

// The largest finite double; a text between it and largestShown must read as exactly this value.
constexpr double Max = std::numeric_limits<double>::max();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void Conversion(const std::string& text)
{
    const int code = ValidationCode(text);
    // 0 means valid; any other code is a position from 1 to one past the text's end.
    Require(code >= 0 && code <= static_cast<int>(text.size()) + 1,
            "the validation code is 0 or a position in the text or one past it");
    // Validation allows only blanks before the number, so strtold reads the same number.
    const long double exact = std::strtold(text.c_str(), nullptr);
    // The largest double written to 15 digits rounds up, so it lies just above Max; texts from Max
    // up to it must read as Max, and texts above it must be refused.
    static const long double largestShown = std::strtold("1.79769313486232E308", nullptr);
    double value = 0;
    try {
        value = ParseNumber(text);
    } catch (const ConvertError&) {
        Require(code != 0 || std::fabs(exact) >= largestShown,
                "a valid text is refused only above the largest double's text");
        return;
    }
    Require(code == 0, "only a valid text converts");
    Require(std::isfinite(value), "a converted text is finite");
    Require(std::fabs(exact) <= largestShown, "a text above the largest double's is refused");
    // Otherwise the error may be one relative epsilon plus the smallest denormal, so "1e-400" may
    // read as 0, since 1e-400 is below denorm_min (about 4.9e-324).
    if (std::fabs(exact) > Max)
        Require(std::fabs(value) == Max, "up to the largest double's text reads as that double");
    else
        Require(std::fabs(value - exact) <=
                    std::fabs(exact) * std::numeric_limits<double>::epsilon() +
                        std::numeric_limits<double>::denorm_min(),
                "a text converts to its nearest double, an underflow to 0");
}

void WholeNumber(const std::string& text)
{
    // Blanks, an optional sign, digits: the only texts that parse, when they fit 64 bits.
    std::size_t i = text.find_first_not_of(' ');
    // Builds the expectation independently: leading blanks, at most one sign, then digits only,
    // with at least one digit, so a text of blanks or a lone sign is not shaped.
    bool shaped = i != std::string::npos;
    bool negative = false;
    if (shaped && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    shaped = shaped && i < text.size();
    std::uint64_t magnitude = 0;
    bool fits = true;
    for (; shaped && i < text.size(); ++i) {
        shaped = IsDigit(text[i]);
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Checks before multiplying that magnitude * 10 + digit stays within 64 bits; after a
        // non-digit or an overflow, magnitude stops growing and the text counts as not fitting.
        if (!shaped || magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            fits = false;
        else
            magnitude = magnitude * 10 + digit;
    }
    const std::uint64_t limit = std::uint64_t{1} << 63; // -2^63 .. 2^63 - 1
    // A negative magnitude may reach 2^63 while a positive one must stay below it, so
    // "-9223372036854775808" parses and "9223372036854775808" does not.
    fits = fits && (negative ? magnitude <= limit : magnitude < limit);
    const auto parsed = ParseWhole(text);
    Require(parsed.has_value() == (shaped && fits), "exactly the whole numbers that fit parse");
    if (parsed) {
        // The unsigned subtraction wraps modulo 2^64, and the cast gives the negative value: a
        // magnitude of 5 becomes 2^64 - 5, which casts to -5.
        const auto value = negative ? static_cast<std::int64_t>(0 - magnitude)
                                    : static_cast<std::int64_t>(magnitude);
        Require(*parsed == value, "a whole number parses to its value");
    }
}

void GeneralFormat(double x)
{
    const std::string text = FormatGeneral(x);
    if (std::isnan(x)) {
        Require(text == "NAN", "NaN shows as NAN");
        return;
    }
    if (std::isinf(x)) {
        Require(text == (x < 0 ? "-INF" : "INF"), "infinities show as INF");
        return;
    }
    Require(text.size() <= 22, "at most 15 digits, a sign, a point and a 3-digit exponent");
    Require(ValidationCode(text) == 0, "the program's own text of a number is valid");
    const double back = ParseNumber(text);
    // A relative 6e-15 allows for the rounding of a 15-digit text; the added denorm_min covers
    // values so small that 15 digits round them to 0.
    Require(std::fabs(back - x) <= std::fabs(x) * 6e-15 + std::numeric_limits<double>::denorm_min(),
            "the general format reads back to 15 digits");
    // Negative zero must also show as "0", with no sign.
    if (x == 0)
        Require(text == "0", "zero, negative or not, shows as 0");
}

void Rounding(double x)
{
    if (!std::isfinite(x))
        return;
    const double r = RoundHalfEven(x);
    Require(r == std::floor(r) && std::fabs(r - x) <= 0.5, "rounds to a neighbouring integer");
    // Ties go to the even neighbour: 2.5 rounds to 2 and 3.5 to 4.
    if (std::fabs(r - x) == 0.5)
        Require(std::fmod(r, 2.0) == 0, "halves go to the even neighbour");
    Require(Trunc(x) == std::trunc(x), "trunc drops the fraction");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // With an embedded NUL, strtold would read a shorter text than validation sees, so such inputs
    // skip the conversion check but still get the others.
    if (text.find('\0') == std::string::npos) // strtold stops at a NUL; validation does not
        Conversion(text);
    WholeNumber(text);
    // The same input is read again from its start, its first 8 bytes as a raw double, which may be
    // NaN, an infinity or a denormal; an input shorter than 8 bytes skips the format and rounding
    // checks.
    skyvane::fuzz::Reader in(data, size);
    double x = 0;
    if (in.Double(x)) {
        GeneralFormat(x);
        Rounding(x);
    }
    return 0;
}
