/*
 * Checks the result texts. Thrust, power and efficiency are cut, never rounded, to fixed decimals,
 * and thrust, power and torque switch to ResultPlaceholder once a value gets too large. The
 * RoundToDecimals and CutToDecimals helpers are checked against the doubles nearest their expected
 * decimals.
 */
#include "core/ResultText.h"

#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace skyvane;

TEST(ResultText, CutNeverRounded)
{
    const struct {
        double thrust;
        const char* newtons;
        const char* kilograms;
    } thrusts[] = {
        {4.9, "4.9", "0.5"},
        {std::nextafter(4.9, 0.0) - 1e-9, "4.899", "0.499"},
        {0.0009, "0", "0"},
        {8.98469135, "8.984", "0.916"},
        {999998.9999, "999998.999", "102040.714"},
        {999999, ResultPlaceholder, ResultPlaceholder},
    };
    for (const auto& t : thrusts) {
        // Newtons are cut to three decimals, and kilograms are counted at 9.8 N each: 8.98469135 N
        // is 0.91680 kg, shown as 0.916, and 4.9 N is exactly 0.5. 999999 N shows the placeholder.
        EXPECT_EQ(ThrustText(t.thrust, false), t.newtons) << t.thrust;
        EXPECT_EQ(ThrustText(t.thrust, true), t.kilograms) << t.thrust;
    }

    const struct {
        double power;
        const char* watts;
        const char* horsepower;
    } powers[] = {
        {745.7, "745.7", "1"},
        {100, "100", "0.13"},
        {341.9049, "341.9", "0.45"},
        {99999998, "99999998", "134102.18"},
        {99999999, ResultPlaceholder, ResultPlaceholder},
    };
    for (const auto& p : powers) {
        // Horsepower is watts over 745.7, cut to two decimals: 341.9049 W is 0.4585 hp, shown as
        // 0.45, while watts keep one decimal.
        EXPECT_EQ(PowerText(p.power, false), p.watts) << p.power;
        EXPECT_EQ(PowerText(p.power, true), p.horsepower) << p.power;
    }

    // Torque is not cut: it shows 15 significant digits, and small values in E notation.
    EXPECT_EQ(TorqueText(1.0 / 70), "0.0142857142857143");
    EXPECT_EQ(TorqueText(4e-6), "4E-6");
    EXPECT_EQ(TorqueText(999999), ResultPlaceholder);
    EXPECT_EQ(EfficiencyText(3.6497), "3.6");
    EXPECT_EQ(EfficiencyText(54.99), "54.9");
    EXPECT_EQ(EfficiencyText(0), "0");
    EXPECT_EQ(EfficiencyText(1e9), "1000000000"); // no placeholder for efficiency
}

TEST(DecimalSteps, RoundHalvesToEvenAndCutTowardsZero)
{
    const struct {
        double value;
        int decimals;
        const char* rounded;
        const char* cut;
    } cases[] = {
        {6.25, 1, "6.2", "6.2"},    // five cells of 1.25 V: the half goes to the even neighbour
        {6.35, 1, "6.3", "6.3"},    // 6.35 is 6.3499999... in binary: below the half
        {0.125, 2, "0.12", "0.12"}, // an exact half, to the even side
        {0.375, 2, "0.38", "0.37"},
        {8.4 / 3.6, 4, "2.3333", "2.3333"},
        {0.14, 4, "0.14", "0.14"}, // not cut one short by the binary residue of 0.14
        {-1.25, 1, "-1.2", "-1.2"},
        {-0.35, 1, "-0.3", "-0.3"},
        {0.3264951419974, 5, "0.32650", "0.32649"},
        {14000.5, 0, "14000", "14000"},
        {14001.5, 0, "14002", "14001"},
        {2.5, 0, "2", "2"},
    };
    for (const auto& c : cases) {
        // Both sides go through FormatGeneral, the expected side from its parsed text, so the
        // check is on the double nearest the decimal, not on the binary residue of the input.
        EXPECT_EQ(FormatGeneral(RoundToDecimals(c.value, c.decimals)),
                  FormatGeneral(std::stod(c.rounded)))
            << c.value << " to " << c.decimals;
        EXPECT_EQ(FormatGeneral(CutToDecimals(c.value, c.decimals)),
                  FormatGeneral(std::stod(c.cut)))
            << c.value << " to " << c.decimals;
    }
}
