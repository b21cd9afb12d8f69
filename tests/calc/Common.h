#pragma once
// What several calculation tests share: bit-for-bit comparison, the start-up model, a text's
// lines.

#include "Model.h"
#include "core/NumberText.h"
#include "core/Maths.h"
#include "drive/MathsE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace skyvane::testing {

// Bit for bit: 0 and -0 differ, a NaN equals only the same NaN.
inline ::testing::AssertionResult Same(double expected, double actual)
{
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << FormatGeneral(expected) << " expected, " << FormatGeneral(actual) << " found";
}

// A figure of the momentum model's operating point search against a fresh integration at the
// same speeds: the search starts each station where its earlier integrations balanced it, so the
// two agree to the station solve's tolerance (1e-7 rad on every inflow angle), not bit for bit.
// That keeps a figure within a millionth of itself, or of 1 N (or N*m) near 0.
inline ::testing::AssertionResult WithinStationTolerance(double expected, double actual)
{
    if (std::abs(actual - expected) <= 1e-6 * std::max(std::abs(expected), 1.0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << FormatGeneral(expected) << " expected, " << FormatGeneral(actual) << " found";
}

// The start-up propeller and motor, as the windows and the command line set them up.
inline Model StartModel()
{
    Model m;
    StartUpPropeller(m.Propeller, PropellerSetup{});
    m.Motor = StartMotorState();
    m.Circuit = StartCircuitState();
    return m;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace skyvane::testing
