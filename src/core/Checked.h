#pragma once
// The one way the calculation detects arithmetic faults: every division whose divisor can reach
// zero goes through Div, and every result that can overflow goes through Finite. Both throw
// ArithmeticFault at the point of the fault, so outputs assigned before it keep their values.

#include "core/Faults.h"

#include <cmath>

namespace skyvane {

inline constexpr const char* DivisionByZeroText = "Floating point division by zero";
inline constexpr const char* OverflowText = "Floating point overflow";
inline constexpr const char* InvalidOperationText = "Invalid floating point operation";

// The value itself, or a fault when it is infinite or not a number.
inline double Finite(double value)
{
    if (std::isfinite(value)) [[likely]] // one comparison on the path every result takes
        return value;
    throw ArithmeticFault(std::isnan(value) ? InvalidOperationText : OverflowText);
}

// An estimate that steers a search but is no figure of its own: 0 where it is infinite or not a
// number, never a fault.
inline double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

// numerator / denominator, faulting as the floating-point unit would with its exceptions unmasked:
// 0/0 is an invalid operation, x/0 a division by zero.
inline double Div(double numerator, double denominator)
{
    if (denominator == 0.0)
        throw ArithmeticFault(numerator == 0.0 || std::isnan(numerator) ? InvalidOperationText
                                                                        : DivisionByZeroText);
    return Finite(Finite(numerator) / denominator);
}

} // namespace skyvane
