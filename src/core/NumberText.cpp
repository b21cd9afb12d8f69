/*
 * Turns doubles into text and text back into numbers without the locale. FormatGeneral takes the
 * 15 significant digits that to_chars writes in scientific form and lays them out plainly or with
 * an exponent, depending on the decimal exponent. ParseNumber reads a text only after
 * ValidationCode accepts all of it, then converts with from_chars. When from_chars reports the
 * whole text out of range, OutOfRange uses Decompose's exponent and digits to choose between 0,
 * the largest double and refusal. ParseWhole, the rounding and the fixed format stand apart.
 */
#include "core/NumberText.h"

#include "core/Faults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace skyvane {

namespace {

constexpr int SignificantDigits = 15;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string StripTrailingZeros(std::string digits)
{
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// The magnitude's decimal exponent and significant digits (no leading or trailing zeros) of a
// number text that passed ValidationCode, blanks and sign removed. Exponents are held to
// +-1e9 so that any length of exponent digits stays in range.
struct DecimalForm {
    int Exponent = 0;
    std::string Digits;
};

DecimalForm Decompose(std::string_view number)
{
    DecimalForm form;
    // integerDigits counts digits before the point, index counts every digit, firstSignificant is
    // the index of the first nonzero one. For "0.00123": integerDigits 1, firstSignificant 3,
    // exponent 0 + 1 - 1 - 3 = -3, digits "123".
    long long integerDigits = 0, index = 0, firstSignificant = -1;
    bool seenPoint = false;
    std::size_t i = 0;
    for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
        if (number[i] == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenPoint)
            ++integerDigits;
        if (firstSignificant < 0 && number[i] != '0')
            firstSignificant = index;
        if (firstSignificant >= 0)
            form.Digits += number[i];
        ++index;
    }
    long long exponent = 0;
    // The text passed ValidationCode, so anything left after the mantissa is the exponent letter
    // with at least one digit after it, and number[i] stays in bounds.
    if (i < number.size()) { // 'E' or 'e', then an optional sign and digits
        ++i;
        const bool negative = number[i] == '-';
        if (number[i] == '+' || number[i] == '-')
            ++i;
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    // An all-zero mantissa leaves firstSignificant at -1 and Digits empty. OutOfRange tests the
    // empty digits before it uses this exponent.
    form.Exponent = static_cast<int>(std::clamp(exponent + integerDigits - 1 - firstSignificant,
                                                -2'000'000'000LL, 2'000'000'000LL));
    // With trailing zeros gone, digit strings with equal exponents compare as decimal fractions,
    // character by character, which the string comparison in OutOfRange relies on.
    form.Digits = StripTrailingZeros(form.Digits);
    return form;
}

// A number text beyond the range of a double. One that underflows reads as 0. The general format
// of the largest double rounds it up to 1.79769313486232E308, just past the range; that text and
// anything below it still read as the largest double, so every shown value reads back.
double OutOfRange(std::string_view number, bool negative, const ConvertError& refusal)
{
    const DecimalForm form = Decompose(number);
    // A negative exponent means a magnitude below 1, so the only way it can be out of range is
    // underflow.
    if (form.Digits.empty() || form.Exponent < 0)
        return 0;
    // "1797693134862320" has been stripped to the shorter string, so it passes. "1797693134862321"
    // is longer than the limit with the same prefix, so it sorts above and is refused.
    if (form.Exponent == 308 && form.Digits <= "179769313486232")
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    throw refusal;
}

} // namespace

std::string FormatGeneral(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    // to_chars ignores the C locale, which Qt sets from the environment.
    char buffer[64];
    // A precision of 14 gives 15 significant digits, e.g. 123.45 becomes "1.23450000000000e+02".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, SignificantDigits - 1);
    (void)ec;
    const std::string text(buffer, end);
    const bool negative = text[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t ePos = text.find('e');
    // Joins the leading digit to the digits after the point and drops the point:
    // "123450000000000", exponent 2, stripped to "12345".
    std::string digits = text.substr(start, 1) + text.substr(start + 2, ePos - start - 2);
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped here.
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    digits = StripTrailingZeros(digits);

    std::string out = negative ? "-" : "";
    // 0.0000015 has exponent -6 and gives "1.5E-6". 1e15 has exponent 15 and gives "1E15".
    if (exponent < -5 || exponent >= SignificantDigits) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        // For 0.00123 (exponent -3) this writes "0." and "00" followed by "123".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // For 1500 the digits are "15" and integerDigits is 4, so zeros pad it to "1500". For 123.45
    // the point goes after 3 digits.
    if (digits.size() <= integerDigits)
        return out + digits + std::string(integerDigits - digits.size(), '0');
    return out + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

int ValidationCode(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Gives the 1-based position of the character at i, or one past the end when i == n.
    auto fail = [&] { return static_cast<int>(i) + 1; };
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool mantissaDigits = false;
    while (i < n && IsDigit(text[i])) {
        ++i;
        mantissaDigits = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits)
        return fail();
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i >= n || !IsDigit(text[i]))
            return fail();
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    return i == n ? 0 : fail();
}

double ParseNumber(std::string_view text)
{
    const ConvertError refusal("'" + std::string(text) + "' is not a valid floating point value");
    if (ValidationCode(text) != 0)
        throw refusal;
    // Validation guarantees a non-blank character, so i is a valid index.
    std::size_t i = text.find_first_not_of(' ');
    if (text[i] == '+')
        ++i;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // Only an out-of-range result that consumed the whole text goes to OutOfRange, with the sign
    // passed separately.
    if (ec == std::errc::result_out_of_range && ptr == text.data() + text.size()) {
        const bool negative = text[i] == '-';
        return OutOfRange(text.substr(negative ? i + 1 : i), negative, refusal);
    }
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw refusal;
    return value;
}

std::optional<std::int64_t> ParseWhole(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // A '+' is skipped only when a digit follows, so "+" or "+-5" is refused below.
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && IsDigit(text[i + 1]))
        ++i; // from_chars takes '-' but not '+'
    if (i >= text.size() || (!IsDigit(text[i]) && text[i] != '-'))
        return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // Values beyond 64 bits make from_chars report out of range, which is refused here.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 (its
    // floor -3 is odd).
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

double Trunc(double value)
{
    return std::trunc(value);
}

std::string FormatWhole(std::int64_t value)
{
    return std::to_string(value);
}

std::string FormatFixed(double value, int decimals)
{
    char buffer[400]; // room for the largest double in full
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace skyvane
