#pragma once
// The 6-byte real of the motor and battery files: byte 0 the exponent biased by 129 (0 means the
// value 0), bytes 1..5 a 39-bit fraction least significant byte first, the sign in bit 7 of byte
// 5. 40 significant bits, magnitudes 2^-128 to (2 - 2^-39) * 2^126; no infinity, NaN or -0.

#include <array>
#include <cstdint>

namespace skyvane {

using Real48Bytes = std::array<std::uint8_t, 6>;

// Exact.
double DecodeReal48(const Real48Bytes& bytes);

// Rounds to 40 bits, halves away from zero; a magnitude below the range becomes 0. Above the
// range, infinity and NaN cannot be stored: ArithmeticFault (overflow).
Real48Bytes EncodeReal48(double value);

} // namespace skyvane
