/*
 * Checks the six-byte real encoding. EncodeReal48 rounds a double to the format's 40-bit fraction
 * and range, and DecodeReal48 reads the bytes back exactly, so decoding an encoding gives the
 * nearest representable value. Out-of-range and non-finite inputs raise ArithmeticFault rather
 * than wrap or saturate.
 */
#include "core/Faults.h"
#include "files/Real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skyvane;

TEST(Real48, KnownEncodings)
{
    const struct {
        double value;
        Real48Bytes bytes;
    } cases[] = {
        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},
        {3.0, {0x82, 0, 0, 0, 0, 0x40}},
        {6.0, {0x83, 0, 0, 0, 0, 0x40}},
        {60.0, {0x86, 0, 0, 0, 0, 0x70}},
        {100.0, {0x87, 0, 0, 0, 0, 0x48}},
        {1000.0, {0x8A, 0, 0, 0, 0, 0x7A}},
        {2065.0, {0x8C, 0, 0, 0, 0x10, 0x01}},
        {14000.0, {0x8E, 0, 0, 0, 0xC0, 0x5A}},
        {17000.0, {0x8F, 0, 0, 0, 0xD0, 0x04}},
        {30000.0, {0x8F, 0, 0, 0, 0x60, 0x6A}},
        {32000.0, {0x8F, 0, 0, 0, 0x00, 0x7A}},
        {1.2, {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19}},
        {7.2, {0x83, 0x66, 0x66, 0x66, 0x66, 0x66}},
        {8.4, {0x84, 0x66, 0x66, 0x66, 0x66, 0x06}},
        {0.14, {0x7E, 0xC3, 0xF5, 0x28, 0x5C, 0x0F}},
        {0.0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeReal48(c.value), c.bytes) << c.value;
    // 1.2 has no exact encoding, so decoding gives the nearest representable value, not 1.2
    // itself.
    EXPECT_EQ(DecodeReal48(EncodeReal48(1.2)), 1.2000000000007276);
}

TEST(Real48, RoundingAndRange)
{
    // For values from 1 up to 2 the last fraction bit weighs 2^-39, so 2^-40 is exactly half of it
    // and tests the tie rule.
    const double half = std::ldexp(1.0, -40); // half of the last fraction bit of 1.0
    const struct {
        double value;
        Real48Bytes bytes;
    } cases[] = {
        {1 + half, {0x81, 0x01, 0, 0, 0, 0}},              // a half rounds up...
        {-(1 + half), {0x81, 0x01, 0, 0, 0, 0x80}},        // ...away from zero
        {2 - std::ldexp(1.0, -41), {0x82, 0, 0, 0, 0, 0}}, // carry into the exponent
        {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},    // smallest
        {std::ldexp(1.0, -129), {0, 0, 0, 0, 0, 0}},       // below the range: zero
        {-std::ldexp(1.0, -140), {0, 0, 0, 0, 0, 0}},      // no negative zero
        {std::ldexp(2 - std::ldexp(1.0, -39), 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    // Magnitudes below the smallest encodable one flush to zero, and a tiny negative value encodes
    // as plain zero with no sign bit.
    for (const auto& c : cases)
        EXPECT_EQ(EncodeReal48(c.value), c.bytes) << c.value;

    // 2^127 is just past the largest encodable value, (2 − 2^-39) × 2^126, so it faults like
    // infinity and NaN instead of saturating.
    for (double bad :
         {std::ldexp(1.0, 127), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(EncodeReal48(bad), ArithmeticFault) << bad;
}

TEST(Real48, DecodingIsExactAndZeroExponentMeansZero)
{
    // Whatever bytes follow a zero exponent byte are ignored.
    EXPECT_EQ(DecodeReal48({0, 0xFF, 0x12, 0x34, 0x56, 0xFF}), 0.0);
    EXPECT_EQ(DecodeReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
              -std::ldexp(2 - std::ldexp(1.0, -39), 126));
    // Every value with 40 significant bits survives the round trip unchanged.
    for (double v : {1.2000000000007276, -3.25, 17000.0, 1e-30, 1.5e37, 0.000123})
        EXPECT_EQ(DecodeReal48(EncodeReal48(DecodeReal48(EncodeReal48(v)))),
                  DecodeReal48(EncodeReal48(v)));
    // Values without an exact encoding come back within a relative error of 2^-40, half a unit in
    // the last fraction bit.
    for (double v : {0.14, 7.2, 8.4, 2065.0, 123456.789})
        EXPECT_NEAR(DecodeReal48(EncodeReal48(v)), v, std::abs(v) * std::ldexp(1.0, -40));
}
