// The fast paths of the calculation may not change a single bit: each is compared here, value by
// value and bit by bit, with the straightforward computation, over a spread of inputs, faults
// included.

#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "matching/Linker.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace skyvane;

namespace {

// Bit for bit: 0 and -0 differ, a NaN equals only the same NaN.
::testing::AssertionResult Same(double expected, double actual)
{
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << FormatGeneral(expected) << " expected, " << FormatGeneral(actual) << " found";
}

} // namespace

TEST(SameBits, PreparedLookupOverEverySectionAndAngle)
{
    // Every polar, the merges between them, and the clamps below and above the lists; angles on a
    // fine grid, on every merged angle and its neighbours (the search and the end formulas turn
    // there), at the +-80 degree clamp, and NaN.
    for (int section = 0; section <= SectionCount + 1; ++section) { // 0 and 9: the nearest valid
        const SectionData& data = SectionTable[std::size_t(ValidSection(section) - 1)];
        std::vector<int> reynolds = {std::numeric_limits<int>::min(), -5, 0, 1, 3999999,
                                     std::numeric_limits<int>::max()};
        for (std::size_t j = 0; data.Reynolds[j] != 0; ++j) {
            reynolds.push_back(data.Reynolds[j]);
            reynolds.push_back(data.Reynolds[j] - 1);
            reynolds.push_back(data.Reynolds[j] + 1);
            if (j > 0)
                reynolds.push_back((data.Reynolds[j] + data.Reynolds[j - 1]) / 2 + 17);
        }
        for (int re : reynolds) {
            PreparedPolar polar;
            PreparePolar(polar, section, re);
            std::vector<double> angles = {-90, -80.0, 80.0, 90, std::nan(""), 1e300, -1e300};
            for (double a = -85; a <= 85; a += 0.0625)
                angles.push_back(a);
            for (const PolarRow& row : polar.Merged)
                for (double a : {row.Alpha, std::nextafter(row.Alpha, -100.0),
                                 std::nextafter(row.Alpha, 100.0)})
                    angles.push_back(a);
            for (double alpha : angles) {
                double lift = 0, drag = 0, fastLift = 0, fastDrag = 0;
                FoilCoefficients(section, re, alpha, lift, drag);
                FoilCoefficients(polar, alpha, fastLift, fastDrag);
                ASSERT_TRUE(Same(lift, fastLift)) << section << " " << re << " " << alpha;
                ASSERT_TRUE(Same(drag, fastDrag)) << section << " " << re << " " << alpha;
            }
        }
    }
}

