#pragma once
// The four results as the main window shows them: cut (never rounded) to their decimals, with a
// placeholder for values too large for the boxes. The cuts are taken in extended precision, so
// that a value that is exactly representable in decimals (4.9 N, 745.7 W) is not cut one digit
// short by a binary rounding residue.

#include <string>

namespace skyvane {

inline constexpr const char* ResultPlaceholder = "  - - - - - - - -";
inline constexpr double ThrustLimit = 999999;  // [N], thrust and torque
inline constexpr double PowerLimit = 99999999; // [W]

// A value rounded to a number of decimals, halves to the even neighbour: round(x * 10^d) * 10^-d,
// the product taken in extended precision (0 <= decimals <= 6).
double RoundToDecimals(double value, int decimals);
// The same cut towards zero: trunc(x * 10^d) * 10^-d.
double CutToDecimals(double value, int decimals);

// Newtons to three decimals, or kilograms-force (newtons / 9.8) to three decimals.
std::string ThrustText(double thrust, bool kilograms);
std::string TorqueText(double torque); // up to 15 significant digits
// Watts to one decimal, or brake horsepower (watts / 745.7) to two.
std::string PowerText(double power, bool horsepower);
std::string EfficiencyText(double efficiency); // per cent, one decimal

} // namespace skyvane
