/*
 * Checks the built-in aerofoil tables and the coefficient lookup built on them. The table test
 * walks every section's zero-ended Reynolds list and matches each polar's end rows and lift peak
 * against Bounds. The lookup tests cover linear interpolation inside a listed polar, exact
 * clamping of Reynolds number and section index, merging of the two bracketing polars, the
 * formulas past a polar's ends, and bit-equal results from a reused work area. The last test
 * checks where StationPolar reports that lift rises between two angles.
 */
#include "core/Aerofoil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace skyvane;

namespace {

// Recorded values for one polar of the table: its section and Reynolds number, its first and last
// rows (angle, lift, drag), and its highest lift with the angle where that lift occurs.
struct PolarBounds {
    int section;
    int reynolds;
    PolarRow first, last;
    double maxLift, maxLiftAlpha;
};

// The published bounds every polar of the table must keep.
const PolarBounds Bounds[] = {
    {1, 20000, {-6.01, -0.377, 0.0719}, {14.4, 0.536, 0.3}, 0.556, 12.4},
    {1, 45000, {-5.89, -0.325, 0.0633}, {14.9, 0.622, 0.2}, 0.639, 12.9},
    {1, 60000, {-5.38, -0.217, 0.0335}, {15.2, 0.673, 0.26}, 1.07, 9.1},
    {1, 75000, {-5.49, -0.114, 0.0243}, {17.7, 0.745, 0.35}, 1.16, 9.55},
    {1, 250000, {-7.33, -0.314, 0.0238}, {15.8, 1.02, 0.15}, 1.21, 10.4},
    {1, 3000000, {-8.23, -0.399, 0.0063}, {19.6, 1.26, 0.2}, 1.51, 13.7},
    {2, 100000, {-6.49, -0.506, 0.0623}, {13.1, 1.16, 0.095}, 1.17, 11.1},
    {2, 250000, {-5.81, -0.456, 0.0537}, {12.1, 1.15, 0.084}, 1.16, 11.2},
    {3, 60000, {-9.46, -0.409, 0.0886}, {13.3, 1.33, 0.0875}, 1.34, 11},
    {3, 200000, {-7.04, -0.441, 0.0877}, {12.6, 1.3, 0.093}, 1.3, 10.5},
    {4, 60000, {-7.95, -0.556, 0.0882}, {14.1, 1.13, 0.074}, 1.19, 11.9},
    {4, 100000, {-8.67, -0.556, 0.0919}, {13.6, 1.15, 0.102}, 1.16, 12.5},
    {4, 200000, {-5.32, -0.469, 0.0482}, {13.7, 1.14, 0.066}, 1.14, 13.7},
    {5, 60000, {-7.2, -0.572, 0.0575}, {11.9, 1.18, 0.075}, 1.18, 11.9},
    {5, 250000, {-6.49, -0.543, 0.0356}, {10.5, 1.22, 0.06}, 1.22, 10.5},
    {6, 20000, {-4.34, -0.219, 0.0522}, {9.04, 0.604, 0.18}, 0.637, 6.31},
    {6, 60000, {-6.26, -0.441, 0.0832}, {16, 0.718, 0.37}, 0.912, 7.12},
    {6, 250000, {-6.06, -0.423, 0.0416}, {15, 0.836, 0.205}, 0.944, 7.63},
    {7, 42000, {-2.76, -0.005, 0.0461}, {20, 0.897, 0.34}, 1.07, 7.6},
    {7, 168000, {-3.21, -0.005, 0.0463}, {19.8, 0.869, 0.36}, 1.13, 7.86},
    {8, 42000, {-2.94, -0.25, 0.0264}, {21.7, 0.72, 0.5}, 0.72, 21.7},
    {8, 168000, {-1.69, -0.153, 0.0147}, {14, 0.688, 0.25}, 0.688, 14},
};

// Degrees to radians, for the sine terms of the formulas used past a polar's ends.
constexpr double Deg = std::numbers::pi / 180;

struct Coefficients {
    double lift, drag;
};

// The plain FoilCoefficients call, wrapped to return both coefficients, which start at zero.
Coefficients Lookup(int section, int reynolds, double alpha)
{
    Coefficients c{};
    FoilCoefficients(section, reynolds, alpha, c.lift, c.drag);
    return c;
}

} // namespace

TEST(SectionTable, EveryPolarKeepsItsPublishedBoundsAndOrder)
{
    int polars = 0;
    for (int s = 1; s <= SectionCount; ++s) {
        const SectionData& data = SectionTable[static_cast<std::size_t>(s - 1)];
        std::size_t count = 0;
        // Each section's Reynolds list ends at its first 0; count is the number of polars listed
        // before that 0.
        while (count < data.Reynolds.size() && data.Reynolds[count] != 0)
            ++count;
        // Fails when no 0 appears, since the list would then have no end mark.
        ASSERT_LT(count, data.Reynolds.size()) << "section " << s << " list not ended by 0";
        // Listed Reynolds numbers must strictly increase, and so must the angles of each polar's
        // rows.
        for (std::size_t j = 1; j < count; ++j)
            EXPECT_LT(data.Reynolds[j - 1], data.Reynolds[j]) << "section " << s;
        for (std::size_t j = 0; j < count; ++j, ++polars) {
            const Polar& polar = data.Polars[j];
            for (std::size_t r = 1; r < PolarRows; ++r)
                EXPECT_LT(polar[r - 1].Alpha, polar[r].Alpha) << "section " << s << " row " << r;
            // The matching entry of Bounds; a polar with no entry fails the test at once.
            const PolarBounds* b = nullptr;
            for (const auto& candidate : Bounds)
                if (candidate.section == s && candidate.reynolds == data.Reynolds[j])
                    b = &candidate;
            ASSERT_NE(b, nullptr) << "section " << s << " Re " << data.Reynolds[j];
            const PolarRow& first = polar.front();
            const PolarRow& last = polar.back();
            EXPECT_EQ(first.Alpha, b->first.Alpha);
            EXPECT_EQ(first.Lift, b->first.Lift);
            EXPECT_EQ(first.Drag, b->first.Drag);
            EXPECT_EQ(last.Alpha, b->last.Alpha);
            EXPECT_EQ(last.Lift, b->last.Lift);
            EXPECT_EQ(last.Drag, b->last.Drag);
            // Finds the highest lift; the strict comparison keeps the earliest row on a tie, so
            // maxLiftAlpha is the first angle that reaches it.
            const PolarRow* top = &polar[0];
            for (const PolarRow& row : polar)
                if (row.Lift > top->Lift)
                    top = &row;
            EXPECT_EQ(top->Lift, b->maxLift) << "section " << s << " Re " << b->reynolds;
            EXPECT_EQ(top->Alpha, b->maxLiftAlpha) << "section " << s << " Re " << b->reynolds;
        }
    }
    // Twenty-two is the number of entries in Bounds: six for section 1, three each for sections 4
    // and 6, and two for each other section.
    EXPECT_EQ(polars, 22);
}

TEST(SectionTable, NamesAndNothingOutsideOneToEight)
{
    EXPECT_EQ(SectionName(1), "N.A.C.A. 4412");
    EXPECT_EQ(SectionName(3), "SELIG S-2021-101-83");
    EXPECT_EQ(SectionName(8), "Gottingen Flat Plate");
    // Numbers outside 1 to 8 name nothing, as 0 and 9 show.
    EXPECT_EQ(SectionName(0), "");
    EXPECT_EQ(SectionName(9), "");
}

TEST(FoilCoefficients, InterpolatesInsideAListedPolar)
{
    // Re 250000 is listed: its polar alone, linear between rows 8 (1.26) and 9 (2.86).
    const auto c = Lookup(1, 250000, (1.26 + 2.86) / 2);
    // Halfway between the two angles, at 2.06 degrees, the lift is the mean 0.6075 and the drag
    // 0.01775.
    EXPECT_NEAR(c.lift, (0.525 + 0.69) / 2, 1e-12);
    EXPECT_NEAR(c.drag, (0.0166 + 0.0189) / 2, 1e-12);
}

TEST(FoilCoefficients, ClampsReynoldsToTheListedRange)
{
    // Angles inside and outside the polar alike: above 3000000 and down at 0, the results equal
    // those of the top and bottom listed polars bit for bit.
    for (double alpha : {-30.0, -3.0, 5.0, 12.0, 40.0}) {
        const auto top = Lookup(1, 3000000, alpha);
        const auto above = Lookup(1, 9000000, alpha);
        EXPECT_EQ(top.lift, above.lift) << alpha;
        EXPECT_EQ(top.drag, above.drag) << alpha;
        const auto lowest = Lookup(1, 20000, alpha);
        const auto zero = Lookup(1, 0, alpha);
        EXPECT_EQ(lowest.lift, zero.lift) << alpha;
        EXPECT_EQ(lowest.drag, zero.drag) << alpha;
    }
}

TEST(FoilCoefficients, MergesTheBracketingPolarsAnglesIncluded)
{
    // Between 75000 and 250000: w = (250000 - Re) / 175000 on every value of every row.
    const int re = 162500; // w = 0.5
    // Section 1's fourth and fifth polars, Re 75000 and 250000, bracket 162500.
    const Polar& lo = SectionTable[0].Polars[3];
    const Polar& hi = SectionTable[0].Polars[4];
    // At the merged angle of row 10 the result is the merged row itself.
    const double alpha = hi[10].Alpha - 0.5 * (hi[10].Alpha - lo[10].Alpha);
    const auto c = Lookup(1, re, alpha);
    EXPECT_NEAR(c.lift, hi[10].Lift - 0.5 * (hi[10].Lift - lo[10].Lift), 1e-12);
    EXPECT_NEAR(c.drag, hi[10].Drag - 0.5 * (hi[10].Drag - lo[10].Drag), 1e-12);
    // The merged first angle lies between the two polars' first angles, and is itself outside.
    const double firstMerged = hi[0].Alpha - 0.5 * (hi[0].Alpha - lo[0].Alpha);
    const auto atFirst = Lookup(1, re, firstMerged);
    EXPECT_NEAR(atFirst.lift, hi[0].Lift - 0.5 * (hi[0].Lift - lo[0].Lift), 1e-12);
    // The drag here already follows the outside formula 1.2185 * |sin alpha|, while the lift still
    // equals the merged first row's: (-0.314 - 0.114) / 2 = -0.214 at (-7.33 - 5.49) / 2 = -6.41
    // degrees.
    EXPECT_NEAR(atFirst.drag, 1.2185 * std::abs(std::sin(firstMerged * Deg)), 1e-12);
}

TEST(FoilCoefficients, BeyondThePolar)
{
    // Section 1 at Re 250000 runs from -7.33 to 15.8 degrees. Past an end the lift decays as end
    // lift * exp(1 - sin alpha / sin end angle), and the drag is 1.2185 * |sin alpha|. At 30
    // degrees, sin 30 / sin 15.8 is about 1.84, so the lift is about 1.02 * exp(-0.84) = 0.44 and
    // the drag is 0.609, which the rough rows check.
    const struct {
        double alpha, lift, drag, tolerance;
    } cases[] = {
        {30, 1.02 * std::exp(1 - std::sin(30 * Deg) / std::sin(15.8 * Deg)), 1.2185 * 0.5, 1e-12},
        {30, 0.44, 0.61, 0.005},
        {-20, -0.314 * std::exp(1 - std::sin(-20 * Deg) / std::sin(-7.33 * Deg)),
         1.2185 * std::sin(20 * Deg), 1e-12},
        {-20, -0.06, 0.42, 0.005},
        {90, 1.02 * std::exp(1 - std::sin(80 * Deg) / std::sin(15.8 * Deg)),
         1.2185 * std::sin(80 * Deg), 1e-12},               // beyond 80 degrees counts as 80
        {15.8, 1.02, 1.2185 * std::sin(15.8 * Deg), 1e-12}, // the end angle itself is outside
        {-7.33, -0.314, 1.2185 * std::sin(7.33 * Deg), 1e-12},
    };
    for (const auto& c : cases) {
        const auto got = Lookup(1, 250000, c.alpha);
        EXPECT_NEAR(got.lift, c.lift, c.tolerance) << c.alpha;
        EXPECT_NEAR(got.drag, c.drag, c.tolerance) << c.alpha;
    }
}

TEST(FoilCoefficients, SectionOutsideTheTablesIsTheNearestOne)
{
    // Sections below 1 give exactly section 1's values, and sections above 8 give section 8's.
    for (double alpha : {-10.0, 4.0, 25.0}) {
        EXPECT_EQ(Lookup(0, 60000, alpha).lift, Lookup(1, 60000, alpha).lift);
        EXPECT_EQ(Lookup(-5, 60000, alpha).drag, Lookup(1, 60000, alpha).drag);
        EXPECT_EQ(Lookup(9, 60000, alpha).lift, Lookup(8, 60000, alpha).lift);
        EXPECT_EQ(Lookup(1000, 60000, alpha).drag, Lookup(8, 60000, alpha).drag);
    }
}

TEST(FoilCoefficients, KeptWorkAreaGivesTheSameBitsAsAFreshOne)
{
    FoilWorkArea work;
    // Repeated and out-of-range Reynolds numbers, with the section changing between runs, so
    // anything a work area kept from an earlier call would show in the bits.
    const int reynolds[] = {77094, 77094, 150000, 20000, 77094, 5000000};
    for (int section : {1, 4, 1}) {
        for (int re : reynolds) {
            // Angles from -25 degrees upward in 1.7-degree steps reach past both ends of the
            // polars used.
            for (double alpha = -25; alpha <= 35; alpha += 1.7) {
                double kl = 0, kd = 0;
                FoilCoefficients(work, section, re, alpha, kl, kd);
                const auto fresh = Lookup(section, re, alpha);
                ASSERT_EQ(kl, fresh.lift);
                ASSERT_EQ(kd, fresh.drag);
            }
        }
    }
}

// Where the momentum model may trust a balance found from a nearby start: among the rows over
// which the lift rises, in both polars a merge takes them from, or ten degrees or more below the
// polar (down to -80); never across a stall, near or across an end of the polar, or above it.
// NACA 4412 at Re 75000 rises up to its 14th row, 9.55 degrees, and ends at -5.49 and 17.7;
// halfway to Re 60000 (whose 14th row lies at 8.35) the merge rises up to the same row, at 8.95.
TEST(StationPolar, LiftRisesOnlyAmongTheRisingRows)
{
    const struct {
        int reynolds;
        double from, to;
        bool rises;
    } cases[] = {
        {75000, 0, 5, true},      {75000, -5.4, 9.5, true}, {75000, 9.5, 9.6, false},
        {75000, 17, 18, false},   {75000, 20, 30, false},   {75000, -10, -6, false},
        {75000, -6, -5, false},   {75000, -40, -16, true},  {75000, -40, -15, false},
        {75000, -81, -40, false}, {67500, 8.9, 8.94, true}, {67500, 8.94, 9.0, false},
    };
    // For example, -40 to -16 lies wholly ten degrees or more below -5.49 and counts, while -15
    // comes within ten degrees of the end and does not. 67500 is halfway between 60000 and 75000,
    // where the merged rise stops at 8.95.
    for (const auto& c : cases)
        EXPECT_EQ(StationPolar(1, c.reynolds).LiftRisesBetween(c.from, c.to), c.rises)
            << "Re " << c.reynolds << ", " << c.from << " to " << c.to << " degrees";
}
