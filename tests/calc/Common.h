#pragma once
// What several calculation tests share: bit-for-bit comparison, the start-up model, a text's
// lines.

#include "Model.h"
#include "core/NumberText.h"
#include "core/Maths.h"
#include "drive/MathsE.h"

#include <gtest/gtest.h>

#include <bit>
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
