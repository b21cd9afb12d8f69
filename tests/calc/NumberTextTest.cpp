/*
 * Pins down the number text routines: the 15-digit general format of FormatGeneral, the error
 * positions from ValidationCode, what ParseNumber accepts along with its range handling and error
 * message, the integer rules of ParseWhole, and the two rounding helpers. The round-trip test ties
 * the first three together: every finite double, once formatted, must validate, parse without a
 * fault and come back within the 15-digit rounding.
 */
#include "core/Faults.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <limits>

using namespace skyvane;

// Fixed notation is kept from 1e-5 up to just below 1e15. Outside that range the number is written
// with E and an exponent that has a sign only when negative and no padding. Negative zero prints
// as 0.
TEST(NumberText, GeneralFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.0, "3"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {8990 * 0.001, "8.99"}, // the display's cut value: noise hidden by 15 digits
        {1.0 / 70, "0.0142857142857143"},
        {std::exp(0.2), "1.22140275816017"},
        {1e-5, "0.00001"}, // still fixed at the boundary
        {1.5e-6, "1.5E-6"},
        {-2.5e-7, "-2.5E-7"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.99999999999999999, "1"},
        {9.9999999999999999e-6, "0.00001"}, // rounds to 15 digits before choosing the notation
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

// A code of 0 means the whole text is a number. Otherwise the code is the 1-based position of the
// first character that breaks it, and a text that stops too early points one past its end: "1e"
// gives 3, "" gives 1 and "  " gives 3. Leading blanks are accepted but trailing ones are not, so
// "1 " gives 2.
TEST(NumberText, ValidationCodeGivesPositionOfFirstBadCharacter)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"12", 0},  {"  -1.5e+3", 0}, {".5", 0},  {"5.", 0},   {"+7E2", 0}, {"", 1},
        {"abc", 1}, {"1.2.3", 4},     {"1e", 3},  {"1e5x", 4}, {"1 ", 2},   {".", 2},
        {"+", 2},   {"  ", 3},        {"--1", 2}, {"1,5", 2},  {"1e+", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidationCode(c.text), c.code) << '"' << c.text << '"';
}

// ParseNumber reads the same forms, leading blanks included, and throws ConvertError for anything
// it refuses, including a value too large for a double.
TEST(NumberText, ParseNumberAcceptsExactlyWhatValidationAccepts)
{
    EXPECT_DOUBLE_EQ(ParseNumber("        1.22140275816017"), 1.22140275816017);
    EXPECT_DOUBLE_EQ(ParseNumber("+2.5e-1"), 0.25);
    EXPECT_DOUBLE_EQ(ParseNumber("-3"), -3);
    EXPECT_THROW(ParseNumber("1,5"), ConvertError);
    EXPECT_THROW(ParseNumber(""), ConvertError);
    EXPECT_THROW(ParseNumber("1e999"), ConvertError);
}

TEST(NumberText, BeyondTheRangeUnderflowReadsAsZeroAndOverflowIsRefused)
{
    constexpr double Max = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        // A NAN here marks a text that must be refused.
        double value; // NAN: refused
    } cases[] = {
        {"1e-400", 0},
        {"-1e-400", 0},
        {"2.4e-324", 0}, // below half the smallest denormal
        {"0.000001e-320", 0},
        {"00012e-999999999999999999999", 0},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {"1.79769313486232E308", Max}, // the general format of the largest double
        {"-1.79769313486232E308", -Max},
        {"  +0.179769313486232e309", Max},
        {"179769313486231.9999e294", Max},
        {"1.79769313486232000001E308", NAN},
        {"1.79769313486233E308", NAN},
        {"1e309", NAN},
        {"-1e309", NAN},
        {"1e99999999999999999999", NAN},
        {"1000000e303", NAN},
    };
    // A refused text must throw a ConvertError whose message quotes the text. An accepted text
    // must also validate and read back exactly, so 2.4e-324 becomes 0, and 1.79769313486232E308, a
    // little above the largest double in decimal, still reads as the largest double.
    for (const auto& c : cases) {
        if (std::isnan(c.value)) {
            try {
                ParseNumber(c.text);
                ADD_FAILURE() << c.text << " accepted";
            } catch (const ConvertError& e) {
                EXPECT_EQ(e.what(),
                          "'" + std::string(c.text) + "' is not a valid floating point value");
            }
        } else {
            EXPECT_EQ(ValidationCode(c.text), 0) << c.text;
            EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
        }
    }
}

TEST(NumberText, GeneralFormatOfEveryFiniteDoubleReadsBack)
{
    constexpr auto Limits = std::numeric_limits<double>();
    // With the loop below, this adds 2098 exponents times 4 fractions, 8392 values, and each value
    // is then checked with both signs.
    std::vector<double> values = {Limits.max(),
                                  Limits.min(),
                                  Limits.denorm_min(),
                                  Limits.epsilon(),
                                  3 * Limits.denorm_min(),
                                  1e-5,
                                  9.99999999999999e14,
                                  1e15,
                                  2.2250738585072e-308};
    // Every binary exponent, with a few fractions each, including the denormals.
    for (int e = -1074; e <= 1023; ++e)
        for (double m : {1.0, 1.1, 1.5, 1.9999999999999998})
            values.push_back(std::ldexp(m, e));
    for (const double v : values) {
        for (const double x : {v, -v}) {
            const std::string text = FormatGeneral(x);
            // The ASSERTs stop at the first text that fails to validate or parse, since such a
            // text has no value to compare.
            ASSERT_EQ(ValidationCode(text), 0) << text;
            double back = 0;
            ASSERT_NO_THROW(back = ParseNumber(text)) << text;
            // 15 significant digits, and the rounding to the denormal grid below 2^-1022.
            EXPECT_LE(std::abs(back - x), std::abs(x) * 6e-15 + Limits.denorm_min()) << text;
        }
    }
}

// ParseWhole accepts leading blanks, one optional sign and decimal digits, leading zeros included.
// A point, a trailing blank, a second sign, a text with no digits or a value beyond std::int64_t
// gives an empty optional.
TEST(NumberText, ParseWholeTakesOnlyWholeDecimalNumbers)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0250", 250},
        {"5", 5},
        {"-3", -3},
        {"+7", 7},
        {" 12", 12},
        {"1.0", {}},
        {"", {}},
        {"12a", {}},
        {"+-5", {}},
        {"-", {}},
        {"99999999999999999999", {}},
        {"12 ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseWhole(c.text), c.value) << '"' << c.text << '"';
}

// RoundHalfEven sends exact halves to the even neighbour, so 2.5 goes to 2 and 7.5 to 8; any other
// value goes to the nearest whole number. Trunc drops the fraction, so -1.7 gives -1.
TEST(NumberText, RoundingTakesHalvesToEvenAndTruncCutsTowardsZero)
{
    const struct {
        double value, rounded;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {6.5, 6},    {7.5, 8},
                 {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(Trunc(-1.7), -1);
    EXPECT_EQ(Trunc(1.7), 1);
}
