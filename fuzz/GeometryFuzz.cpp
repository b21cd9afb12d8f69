// Blade geometry tables from any text: a table is read whole or refused with a fault that names
// the line, never anything else. A table that is read keeps its promises (ascending radii, values
// in range), interpolates to finite values, and drives the momentum model to finite figures or an
// ArithmeticFault.

#include "FuzzTarget.h"

#include "core/BladeGeometry.h"
#include "core/Faults.h"
#include "core/Maths.h"
#include "core/ThinBladeSection.h"

#include <cmath>
#include <string_view>

using namespace skyvane;
using skyvane::fuzz::Require;

const unsigned skyvane::fuzz::BudgetSeconds = 5;

namespace {

void CheckRows(const BladeGeometry& geometry)
{
    Require(geometry.Rows.size() >= 2, "a table that is read has at least two rows");
    for (std::size_t i = 0; i < geometry.Rows.size(); ++i) {
        const GeometryRow& r = geometry.Rows[i];
        Require(r.RadiusRatio >= 0 && r.RadiusRatio <= 1, "r/R within 0..1");
        Require(r.ChordRatio >= 0 && r.ChordRatio <= 1, "c/R within 0..1");
        Require(r.BladeAngle > -90 && r.BladeAngle < 90, "blade angle within -90..90");
        if (i > 0)
            Require(r.RadiusRatio > geometry.Rows[i - 1].RadiusRatio, "r/R strictly ascending");
    }
    for (double x : {-1.0, 0.0, 0.25, 0.5, 0.75, 1.0, 2.0}) {
        const GeometryRow g = InterpolateGeometry(geometry, x);
        Require(std::isfinite(g.ChordRatio) && std::isfinite(g.BladeAngle),
                "interpolation gives finite values");
    }
}

// With a built-in section's table and with the section measured blades take by default.
void RunMomentumModel(const BladeGeometry& geometry)
{
    for (const int section : {1, MeasuredBladeDefaultSection}) {
        PropellerSetup setup;
        setup.Theory = PropellerTheory::Momentum;
        setup.Geometry = geometry;
        setup.Section = section;
        PropellerState p;
        try {
            StartUpPropeller(p, setup);
        } catch (const ArithmeticFault&) {
            continue;
        }
        for (double v : {p.Thrust, p.Torque, p.Power, p.Efficiency})
            Require(std::isfinite(v), "the momentum model gives finite figures");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BladeGeometry geometry;
    if (!skyvane::fuzz::ReadsOrRefusesNamingTheFile(
            "fuzz.txt", [&] { geometry = ParseBladeGeometry(text, "fuzz.txt"); }))
        return 0;
    CheckRows(geometry);
    RunMomentumModel(geometry);
    return 0;
}
