#include "core/ResultText.h"

#include "core/NumberText.h"

#include <cmath>

namespace skyvane {

namespace {

std::string Cut(long double scaled, long double unit)
{
    return FormatGeneral(static_cast<double>(std::trunc(scaled) * unit));
}

} // namespace

std::string ThrustText(double thrust, bool kilograms)
{
    if (thrust >= ThrustLimit)
        return ResultPlaceholder;
    const long double t = thrust;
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
    return horsepower ? Cut(p * 100 * (1 / 745.7L), 0.01L) : Cut(p * 10, 0.1L);
}

std::string EfficiencyText(double efficiency)
{
    return Cut(static_cast<long double>(efficiency) * 10, 0.1L);
}

} // namespace skyvane
