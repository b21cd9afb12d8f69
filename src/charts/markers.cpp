/*
 * Picks a tidy chart axis for x by trying a fixed ladder of rungs, one decade lower each pass,
 * until x is above a rung's threshold; every tick is a tenth of its maximum.
 */
#include "charts/markers.h"

namespace skyvane {

void ScaleAxis(double& Tick, double& Maximum, double x)
{
    Maximum = AxisNotSet;
    if (x > 1000000) {
        Tick = 1000000;
        Maximum = x;
        return;
    }
    struct Rung {
        double above, maximum, tick;
    };
    // Rungs are tested largest first and each maximum is the threshold of the rung above, so x = 8
    // exactly fails the 8 threshold and gets maximum 8 from the 6 rung.
    static constexpr Rung Rungs[] = {{800000, 1000000, 100000},
                                     {600000, 800000, 80000},
                                     {400000, 600000, 60000},
                                     {200000, 400000, 40000},
                                     {100000, 200000, 20000}};
    double d = 1;
    // At d = 1e5, x = 3.5 passes the 2 threshold, giving maximum 4 and tick 0.4.
    for (int decade = 0; decade < 18 && Maximum == AxisNotSet; ++decade, d *= 10) {
        for (const Rung& r : Rungs) {
            if (x > r.above / d) {
                Maximum = r.maximum / d;
                Tick = r.tick / d;
                break;
            }
        }
    }
}

} // namespace skyvane
