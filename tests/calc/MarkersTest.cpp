/*
 * Tests ScaleAxis, which takes a value to cover and writes an axis maximum and a tick spacing into
 * its first two arguments. One test walks a table of values and the maximum and tick each must
 * yield; the other passes values with nothing to cover.
 */
#include "charts/markers.h"

#include <gtest/gtest.h>

using namespace skyvane;

TEST(ScaleAxis, LadderOfMaxima)
{
    const struct {
        double x, maximum, tick;
    } cases[] = {
        {1000000, 1000000, 100000},
        {1000001, 1000001, 1000000},
        {0.5, 0.6, 0.06},
        {1, 1, 0.1},
        {11, 20, 2},
        {150, 200, 20},
        {400, 400, 40},
        {400.0001, 600, 60},
        {73, 80, 8},
        {2e-12, 2e-12, 2e-13},
        {799, 800, 80},
        {29.7, 40, 4},
    };
    for (const auto& c : cases) {
        double tick = 0, maximum = 0;
        ScaleAxis(tick, maximum, c.x);
        EXPECT_DOUBLE_EQ(maximum, c.maximum) << c.x;
        EXPECT_DOUBLE_EQ(tick, c.tick) << c.x;
        // Up to 1000000 the axis holds ten ticks; above it, e.g. 1000001, the maximum is the value
        // itself and a tick of 1000000 spans it once.
        EXPECT_EQ(static_cast<int>(maximum / tick), c.x > 1000000 ? 1 : 10) << c.x;
    }
}

TEST(ScaleAxis, NothingToCoverLeavesTheTickAlone)
{
    for (double x : {1e-12, 0.0, -5.0}) {
        double tick = 123, maximum = 0;
        ScaleAxis(tick, maximum, x);
        EXPECT_EQ(maximum, AxisNotSet) << x;
        EXPECT_EQ(tick, 123) << x;
    }
}
