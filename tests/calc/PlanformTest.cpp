/*
 * Checks the planform routines. ChordDistribution fills a PropellerState's chord ratio for each
 * station from 1 to 100, and their mean, from a blade style and spinner. LocalPitch interpolates
 * each station's pitch from the root, 75 per cent and tip pitches. Each case builds its state
 * through Blade, which fixes the blade width at 0.023 so that MeanChord can be checked as that
 * width times the mean ratio.
 */
#include "core/Planform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace skyvane;

namespace {

// ChordDistribution runs last, after every field it reads is set, and callers read the filled
// ChordRatio and mean from the returned copy.
PropellerState Blade(int style, bool cutSpinner, int spinnerStations = 0)
{
    PropellerState p;
    p.BladeStyle = style;
    p.CutSpinner = cutSpinner;
    p.SpinnerStations = spinnerStations;
    p.BladeWidth = 0.023;
    ChordDistribution(p);
    return p;
}

} // namespace

TEST(ChordDistribution, StylesWithTheSpinnerCutting)
{
    const struct {
        int style;
        double mean, atTip;
    } cases[] = {{1, 1, 1}, {2, 0.82, 0}, {3, 0.86, 0.46}, {4, 0.71, 0.27}, {5, 0.78, 0}};
    for (const auto& c : cases) {
        const PropellerState p = Blade(c.style, true, 30); // the spinner plays no part here
        EXPECT_NEAR(p.MeanChordRatio, c.mean, 0.01) << "style " << c.style;
        EXPECT_NEAR(p.ChordRatio[100], c.atTip, 0.005) << "style " << c.style;
        EXPECT_DOUBLE_EQ(p.MeanChord, 0.023 * p.MeanChordRatio);
        EXPECT_GT(p.ChordRatio[1], 0) << "style " << c.style;
    }
    EXPECT_EQ(Blade(1, true).MeanChordRatio, 1);
    EXPECT_EQ(Blade(5, true).ChordRatio[100], 0);
    const double styleTwoTip = Blade(2, true).ChordRatio[100];
    EXPECT_TRUE(styleTwoTip >= 0 && styleTwoTip < 1e-7); // a residue at most, never NaN

    const PropellerState p = Blade(3, true);
    const auto widest = std::max_element(p.ChordRatio.begin() + 1, p.ChordRatio.end());
    // Style 3 is widest at station 31. The search starts at index 1, so index 0 plays no part.
    EXPECT_EQ(widest - p.ChordRatio.begin(), 31);
}

TEST(ChordDistribution, PlanformSqueezedOutsideAnUncutSpinner)
{
    const PropellerState p = Blade(3, false, 20);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(p.ChordRatio[static_cast<std::size_t>(i)], 0) << i;
    // With an uncut spinner over 20 stations, the style is squeezed into the remaining 80. Station
    // 21 takes the chord function at 1/80 of that span, while the tip ratio and the mean stay near
    // their cut-spinner values.
    EXPECT_EQ(p.ChordRatio[21], ChordFunction(3, 1.0 / 80));
    EXPECT_NEAR(p.ChordRatio[21], 0.78, 0.01);
    EXPECT_NEAR(p.ChordRatio[100], 0.46, 0.005);
    EXPECT_NEAR(p.MeanChordRatio, 0.86, 0.01);

    const PropellerState constant = Blade(1, false, 20);
    EXPECT_EQ(constant.ChordRatio[20], 0);
    EXPECT_EQ(constant.ChordRatio[21], 1);
    EXPECT_EQ(constant.MeanChordRatio, 1);
}

TEST(ChordDistribution, SpinnerCoveringEveryStationLeavesThePlanformAsItWas)
{
    PropellerState p = Blade(4, true);
    const auto before = p.ChordRatio;
    const double mean = p.MeanChordRatio;
    p.CutSpinner = false;
    p.SpinnerStations = 100;
    p.BladeStyle = 1;
    // Style 1 is asked for here, yet with every station under an uncut spinner, ChordDistribution
    // leaves the style-4 ratios and mean in place.
    ChordDistribution(p);
    EXPECT_EQ(p.ChordRatio, before);
    EXPECT_EQ(p.MeanChordRatio, mean);
}

TEST(LocalPitch, StraightLinesThroughRoot75AndTip)
{
    PropellerState p;
    p.Pitch75 = p.RootPitch = p.TipPitch = 0.15;
    for (int i : {1, 40, 75, 76, 100})
        EXPECT_NEAR(LocalPitch(p, i), 0.15, 1e-15) << i;

    p.TipPitch = 0;
    EXPECT_EQ(LocalPitch(p, 100), 0);
    // Pitch runs in a straight line from station 75 to the tip: with a tip pitch of 0, station 76
    // gets 0.15 × (1 − 1/25) = 0.96 × 0.15.
    EXPECT_NEAR(LocalPitch(p, 76), 0.96 * 0.15, 1e-15);

    p.RootPitch = 0.3;
    EXPECT_NEAR(LocalPitch(p, 0), 0.3, 1e-15);
    EXPECT_NEAR(LocalPitch(p, 75), 0.15, 1e-15);
    // Root to station 75 is a line too: station 25 gets 0.3 + (0.15 − 0.3) × 25/75 = 0.25.
    EXPECT_NEAR(LocalPitch(p, 25), 0.25, 1e-15);
}
