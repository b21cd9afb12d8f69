// Measured propeller data from any text: read whole or refused with a fault that names the file
// and line; what is read keeps the reader's promises.

#include "FuzzTarget.h"

#include "core/Faults.h"
#include "core/MeasuredData.h"

#include <cmath>
#include <string_view>

using namespace skyvane;
using skyvane::fuzz::Require;

const unsigned skyvane::fuzz::BudgetSeconds = 5;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MeasuredData measured;
    if (!skyvane::fuzz::ReadsOrRefusesNamingTheFile(
            "fuzz.txt", [&] { measured = ParseMeasuredData(text, "fuzz.txt"); }))
        return 0;
    Require(!measured.Points.empty(), "data that is read has at least one point");
    int line = 0;
    for (const MeasuredPoint& p : measured.Points) {
        Require(p.Line > line, "points in the order of their lines");
        line = p.Line;
        for (double v : {p.AdvanceRatio, p.Rpm, p.ThrustCoeff, p.PowerCoeff, p.Efficiency})
            Require(std::isfinite(v), "every value finite");
        if (measured.Kind == MeasuredKind::Sweep)
            Require(p.AdvanceRatio >= 0, "a sweep's advance ratios are not negative");
        else
            Require(p.Rpm > 0, "a static test's speeds are positive");
    }
    return 0;
}
