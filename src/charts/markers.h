#pragma once
// Tidy chart axes: the smallest maximum of the ladder 1, 2, 4, 6, 8 x 10^j that covers a value,
// with ten tick intervals.

namespace skyvane {

inline constexpr double AxisNotSet = -1;

// Maximum becomes AxisNotSet and Tick is left alone when x is 1e-12 or less (zero, negative).
// Above 1 000 000 the maximum is x itself with ticks of 1 000 000.
void ScaleAxis(double& Tick, double& Maximum, double x);

} // namespace skyvane
