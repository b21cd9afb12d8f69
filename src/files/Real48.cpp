/*
 * Converts between doubles and the 6-byte real: decoding gives (1 + f/2^39) * 2^(byte0 - 129) from
 * the 39-bit fraction f, and encoding splits the magnitude with frexp, rounds the fraction to 39
 * bits and packs it least significant byte first.
 */
#include "files/Real48.h"

#include "core/Checked.h"

#include <cmath>

namespace skyvane {

namespace {

constexpr int ExponentBias = 129;
constexpr double FractionScale = 549755813888.0; // 2^39

} // namespace

double DecodeReal48(const Real48Bytes& b)
{
    if (b[0] == 0)
        return 0;
    std::uint64_t f = b[5] & 0x7Fu;
    for (int i = 4; i >= 1; --i)
        f = (f << 8) | b[static_cast<std::size_t>(i)];
    const double magnitude =
        std::ldexp(1 + static_cast<double>(f) / FractionScale, int(b[0]) - ExponentBias);
    return (b[5] & 0x80u) ? -magnitude : magnitude;
}

Real48Bytes EncodeReal48(double value)
{
    Real48Bytes b{};
    if (!std::isfinite(value))
        throw ArithmeticFault(OverflowText);
    if (value == 0)
        return b;
    int k = 0;
    const double m = 2 * std::frexp(std::abs(value), &k); // 1 <= m < 2
    --k;
    // (m - 1) * 2^39 is exact in a double, and so is adding one half to it.
    auto f = static_cast<std::uint64_t>(std::floor((m - 1) * FractionScale + 0.5));
    // Rounding can carry into the leading bit: an m just under 2 gives f = 2^39, which becomes
    // fraction 0 with the exponent one higher.
    if (f == (std::uint64_t{1} << 39)) {
        f = 0;
        ++k;
    }
    const int e = k + ExponentBias;
    // A magnitude too small for the exponent keeps the all-zero bytes, which decode as 0.
    if (e <= 0)
        return b;
    if (e > 255)
        throw ArithmeticFault(OverflowText);
    b[0] = static_cast<std::uint8_t>(e);
    for (std::size_t i = 1; i <= 4; ++i, f >>= 8)
        b[i] = static_cast<std::uint8_t>(f & 0xFFu);
    b[5] = static_cast<std::uint8_t>((f & 0x7Fu) | (value < 0 ? 0x80u : 0u));
    return b;
}

} // namespace skyvane
