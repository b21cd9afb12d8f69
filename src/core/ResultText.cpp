/*
 * Turns thrust, torque, power and efficiency into display text. Each value is scaled by a power of
 * ten in long double, cut towards zero and scaled back before formatting, or replaced by the
 * placeholder above its limit.
 */
#include "core/ResultText.h"

#include "core/NumberText.h"

#include <cmath>
#include <cstddef>

namespace skyvane {

namespace {

std::string Cut(long double scaled, long double unit)
{
    // The cut is taken in long double, and the value narrows to double only for formatting.
    return FormatGeneral(static_cast<double>(std::trunc(scaled) * unit));
}

// Both tables are indexed by the number of decimals, so decimals must be 0..6.
constexpr long double Scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr long double Units[] = {1, 0.1L, 0.01L, 0.001L, 0.0001L, 0.00001L, 0.000001L};

} // namespace

double RoundToDecimals(double value, int decimals)
{
    const auto d = static_cast<std::size_t>(decimals);
    // nearbyint follows the current rounding mode; in the default mode halves go to even.
    return static_cast<double>(std::nearbyint(value * Scales[d]) * Units[d]);
}

double CutToDecimals(double value, int decimals)
{
    const auto d = static_cast<std::size_t>(decimals);
    return static_cast<double>(std::trunc(value * Scales[d]) * Units[d]);
}

std::string ThrustText(double thrust, bool kilograms)
{
    // At or above the limit the box shows the placeholder instead of a number.
    if (thrust >= ThrustLimit)
        return ResultPlaceholder;
    const long double t = thrust;
    // The long constant divides by 9.8. For 4.9 N, the value scaled by 1000 is 4900, cut, then
    // shown as 4.9.
    return kilograms ? Cut(t * 1000 * 0.10204081632653061224L, 0.001L) : Cut(t * 1000, 0.001L);
}

std::string TorqueText(double torque)
{
    return torque >= ThrustLimit ? ResultPlaceholder : FormatGeneral(torque);
}

std::string PowerText(double power, bool horsepower)
{
    if (power >= PowerLimit)
        return ResultPlaceholder;
    const long double p = power;
    // 745.7 W gives 100 hundredths of a horsepower, shown as 1, or 7457 tenths of a watt, shown as
    // 745.7.
    return horsepower ? Cut(p * 100 * (1 / 745.7L), 0.01L) : Cut(p * 10, 0.1L);
}

std::string EfficiencyText(double efficiency)
{
    return Cut(static_cast<long double>(efficiency) * 10, 0.1L);
}

} // namespace skyvane
