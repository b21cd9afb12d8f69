#include "core/NumberText.h"

#include "core/Faults.h"

#include <charconv>
#include <cmath>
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
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, SignificantDigits - 1);
    (void)ec;
    const std::string text(buffer, end);
    const bool negative = text[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t ePos = text.find('e');
    std::string digits = text.substr(start, 1) + text.substr(start + 2, ePos - start - 2);
    int exponent = 0;
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    digits = StripTrailingZeros(digits);

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= SignificantDigits) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits)
        return out + digits + std::string(integerDigits - digits.size(), '0');
    return out + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

int ValidationCode(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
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
    if (ValidationCode(text) != 0)
        throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
    std::size_t i = text.find_first_not_of(' ');
    if (text[i] == '+')
        ++i;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

std::optional<std::int64_t> ParseWhole(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && IsDigit(text[i + 1]))
        ++i; // from_chars takes '-' but not '+'
    if (i >= text.size() || (!IsDigit(text[i]) && text[i] != '-'))
        return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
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

} // namespace skyvane
