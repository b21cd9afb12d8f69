#include "core/Aerofoil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skyvane {

namespace {

constexpr std::array<const char*, SectionCount> SectionNames = {
    "N.A.C.A. 4412", "SELIG S-3021-095-84", "SELIG S-2021-101-83",    "EPPLER 205",
    "EPPLER 222",    "Gottingen 795",       "Gottingen Curved Plate", "Gottingen Flat Plate"};

void MergePolar(FoilWorkArea& work, int section, int reynolds)
{
    const SectionData& data = SectionTable[static_cast<std::size_t>(section - 1)];
    std::size_t j = 0;
    while (data.Reynolds[j] != 0 && reynolds > data.Reynolds[j])
        ++j;
    double working = reynolds;
    if (data.Reynolds[j] == 0) {
        --j;
        working = data.Reynolds[j];
    }
    if (working < data.Reynolds[0])
        working = data.Reynolds[0];
    double w = 0;
    if (working < data.Reynolds[j])
        w = (data.Reynolds[j] - working) / (data.Reynolds[j] - data.Reynolds[j - 1]);

    const Polar& upper = data.Polars[j];
    if (w == 0) {
        work.Merged = upper;
    } else {
        const Polar& lower = data.Polars[j - 1];
        for (std::size_t r = 0; r < PolarRows; ++r) {
            work.Merged[r].Alpha = upper[r].Alpha - w * (upper[r].Alpha - lower[r].Alpha);
            work.Merged[r].Lift = upper[r].Lift - w * (upper[r].Lift - lower[r].Lift);
            work.Merged[r].Drag = upper[r].Drag - w * (upper[r].Drag - lower[r].Drag);
        }
    }
    work.Valid = true;
    work.Section = section;
    work.Reynolds = reynolds;
}

} // namespace

std::string SectionName(int section)
{
    if (section < 1 || section > SectionCount)
        return {};
    return SectionNames[static_cast<std::size_t>(section - 1)];
}

int ValidSection(int section)
{
    return std::clamp(section, 1, SectionCount);
}

void FoilCoefficients(FoilWorkArea& work, int Section, int Reynolds, double Alpha,
                      double& LiftCoeff, double& DragCoeff)
{
    const int section = ValidSection(Section);
    if (!work.Valid || work.Section != section || work.Reynolds != Reynolds)
        MergePolar(work, section, Reynolds);
    const Polar& m = work.Merged;

    std::size_t k = 0;
    while (k < PolarRows - 1 && !(m[k].Alpha > Alpha))
        ++k;
    if (m[0].Alpha < Alpha && Alpha < m[k].Alpha) {
        const double t = (m[k].Alpha - Alpha) / (m[k].Alpha - m[k - 1].Alpha);
        LiftCoeff = m[k].Lift - t * (m[k].Lift - m[k - 1].Lift);
        DragCoeff = m[k].Drag - t * (m[k].Drag - m[k - 1].Drag);
        return;
    }

    // Beyond the measured angles: the lift decays from the polar's end value, the drag grows
    // with the sine of the angle as for a flat plate.
    constexpr double ToRadians = std::numbers::pi / 180;
    const double a = std::clamp(Alpha, -80.0, 80.0) * ToRadians;
    if (a < 0)
        LiftCoeff = m[0].Lift * std::exp(1 - std::sin(a) / std::sin(m[0].Alpha * ToRadians));
    else
        LiftCoeff = m[PolarRows - 1].Lift *
                    std::exp(1 - std::sin(a) / std::sin(m[PolarRows - 1].Alpha * ToRadians));
    DragCoeff = 1.2185 * std::abs(std::sin(a));
}

void FoilCoefficients(int Section, int Reynolds, double Alpha, double& LiftCoeff, double& DragCoeff)
{
    FoilWorkArea work;
    FoilCoefficients(work, Section, Reynolds, Alpha, LiftCoeff, DragCoeff);
}

} // namespace skyvane
