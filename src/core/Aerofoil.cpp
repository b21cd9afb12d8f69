#include "core/Aerofoil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>
#include <utility>

namespace skyvane {

namespace {

constexpr std::array<const char*, SectionCount> SectionNames = {
    "N.A.C.A. 4412", "SELIG S-3021-095-84", "SELIG S-2021-101-83",    "EPPLER 205",
    "EPPLER 222",    "Gottingen 795",       "Gottingen Curved Plate", "Gottingen Flat Plate"};

constexpr double ToRadians = std::numbers::pi / 180;
// Beyond the measured angles the drag grows with the sine of the angle as a flat plate's, to this
// at right angles to the flow.
constexpr double BroadsideDrag = 1.2185;
// [deg]: the closed formulas hold the angle of attack within this.
constexpr double ClampAngle = 80;
// [deg] below the first row of a polar, where StationPolar::LiftRisesBetween trusts the closed
// formulas.
constexpr double FarBelowPolar = 10;

// The two polars a Reynolds number falls between and the weight of the lower one: a merged value
// is upper - w * (upper - lower), the upper polar's own where w is 0.
struct PolarPair {
    const Polar* Upper = nullptr;
    const Polar* Lower = nullptr; // the upper one where w is 0
    double W = 0;
    std::size_t Index = 0; // the upper one's in its section
};

PolarPair BracketPolars(int section, int reynolds)
{
    const SectionData& data = SectionTable[static_cast<std::size_t>(section - 1)];
    std::size_t j = 0;
    while (data.Reynolds[j] != 0 && reynolds > data.Reynolds[j])
        ++j;
    double working = reynolds;
    if (data.Reynolds[j] == 0) {
        --j;
        working = data.Reynolds[j];
    }
    if (working < data.Reynolds[0])
        working = data.Reynolds[0];
    double w = 0;
    if (working < data.Reynolds[j])
        w = (data.Reynolds[j] - working) / (data.Reynolds[j] - data.Reynolds[j - 1]);
    const Polar* upper = &data.Polars[j];
    return {upper, w == 0 ? upper : &data.Polars[j - 1], w, j};
}

double Merged(double upper, double lower, double w)
{
    return upper - w * (upper - lower);
}

void MergePolar(Polar& merged, int section, int reynolds)
{
    const PolarPair pair = BracketPolars(section, reynolds);
    const Polar& upper = *pair.Upper;
    const double w = pair.W;
    if (w == 0) {
        merged = upper;
    } else {
        const Polar& lower = *pair.Lower;
        for (std::size_t r = 0; r < PolarRows; ++r) {
            merged[r].Alpha = Merged(upper[r].Alpha, lower[r].Alpha, w);
            merged[r].Lift = Merged(upper[r].Lift, lower[r].Lift, w);
            merged[r].Drag = Merged(upper[r].Drag, lower[r].Drag, w);
        }
    }
}

void MergePolar(FoilWorkArea& work, int section, int reynolds)
{
    MergePolar(work.Merged, section, reynolds);
    work.Valid = true;
    work.Section = section;
    work.Reynolds = reynolds;
}

} // namespace

std::string SectionName(int section)
{
    if (section < 1 || section > SectionCount)
        return {};
    return SectionNames[static_cast<std::size_t>(section - 1)];
}

int ValidSection(int section)
{
    return std::clamp(section, 1, SectionCount);
}

void FoilCoefficients(FoilWorkArea& work, int Section, int Reynolds, double Alpha,
                      double& LiftCoeff, double& DragCoeff)
{
    const int section = ValidSection(Section);
    if (!work.Valid || work.Section != section || work.Reynolds != Reynolds)
        MergePolar(work, section, Reynolds);
    const Polar& m = work.Merged;

    std::size_t k = 0;
    while (k < PolarRows - 1 && !(m[k].Alpha > Alpha))
        ++k;
    if (m[0].Alpha < Alpha && Alpha < m[k].Alpha) {
        const double t = (m[k].Alpha - Alpha) / (m[k].Alpha - m[k - 1].Alpha);
        LiftCoeff = m[k].Lift - t * (m[k].Lift - m[k - 1].Lift);
        DragCoeff = m[k].Drag - t * (m[k].Drag - m[k - 1].Drag);
        return;
    }

    // Beyond the measured angles: the lift decays from the polar's end value, the drag grows
    // with the sine of the angle as for a flat plate.
    const double a = std::clamp(Alpha, -ClampAngle, ClampAngle) * ToRadians;
    if (a < 0)
        LiftCoeff = m[0].Lift * std::exp(1 - std::sin(a) / std::sin(m[0].Alpha * ToRadians));
    else
        LiftCoeff = m[PolarRows - 1].Lift *
                    std::exp(1 - std::sin(a) / std::sin(m[PolarRows - 1].Alpha * ToRadians));
    DragCoeff = BroadsideDrag * std::abs(std::sin(a));
}

void FoilCoefficients(int Section, int Reynolds, double Alpha, double& LiftCoeff, double& DragCoeff)
{
    FoilWorkArea work;
    FoilCoefficients(work, Section, Reynolds, Alpha, LiftCoeff, DragCoeff);
}

namespace {

// Two doubles worked on at once (a GNU vector extension, SSE2 on x86-64); each lane's arithmetic is
// the scalar operation's, with the same result.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
using PairMask = long long __attribute__((vector_size(2 * sizeof(double))));

Pair PairAt(const double* first)
{
    Pair pair;
    std::memcpy(&pair, first, sizeof pair);
    return pair;
}

// The scan of FoilCoefficients stops at the first of rows 0..19 whose angle is above Alpha (at
// row 20 when there is none). With angles that never fall, the rows before it are exactly the
// rows whose angle is not above Alpha (all of them when Alpha is NaN, which no comparison finds
// above), so counting those gives the same row. The count takes two rows at a time (a GNU vector
// extension, SSE2 on x86-64), without the unpredictable exit of the scan: each comparison gives
// -1 where the angle is above Alpha, and 20 plus their sum is the number of the others.
std::size_t RowsNotAbove(const std::array<double, PolarRows>& angles, double Alpha)
{
    constexpr std::size_t Rows = PolarRows - 1;
    static_assert(Rows % 2 == 0);
    const Pair alpha = {Alpha, Alpha};
    PairMask above = {0, 0};
#pragma GCC unroll 10
    for (std::size_t r = 0; r < Rows; r += 2)
        above += PairAt(&angles[r]) > alpha;
    return static_cast<std::size_t>(static_cast<long long>(Rows) + above[0] + above[1]);
}

// The row the lookups interpolate towards: the first of rows 0..19 whose angle is above Alpha, row
// 20 when there is none, as the scan of FoilCoefficients finds it.
std::size_t RowAbove(const std::array<double, PolarRows>& angles, bool ascending, double Alpha)
{
    if (ascending)
        return RowsNotAbove(angles, Alpha);
    std::size_t k = 0;
    while (k < PolarRows - 1 && !(angles[k] > Alpha))
        ++k;
    return k;
}

bool NeverFalls(const std::array<double, PolarRows>& angles)
{
    static_assert((PolarRows - 1) % 2 == 0);
    PairMask falls = {0, 0};
#pragma GCC unroll 10
    for (std::size_t k = 1; k < PolarRows; k += 2)
        falls |= PairAt(&angles[k]) < PairAt(&angles[k - 1]);
    return !(falls[0] | falls[1]);
}

// Beyond the measured angles, at a (the angle clamped to +-80 degrees, in radians), whose sine is
// sinA, from the lift of the end row on a's side and the sine of its angle.
double BeyondLift(double endLift, double sinA, double sinEnd)
{
    return endLift * std::exp(1 - sinA / sinEnd);
}

double BeyondDrag(double sinA)
{
    return BroadsideDrag * std::abs(sinA);
}

double ClampedRadians(double Alpha)
{
    return std::clamp(Alpha, -ClampAngle, ClampAngle) * ToRadians;
}

// The lookup beyond the measured angles from the end rows' lift and the sines of their angles:
// sin(a) once for both coefficients, the function giving the same value for the same argument.
void BeyondPolar(double Alpha, double firstLift, double sinFirst, double lastLift, double sinLast,
                 double& LiftCoeff, double& DragCoeff)
{
    const double a = ClampedRadians(Alpha);
    const double sinA = std::sin(a);
    if (a < 0)
        LiftCoeff = BeyondLift(firstLift, sinA, sinFirst);
    else
        LiftCoeff = BeyondLift(lastLift, sinA, sinLast);
    DragCoeff = BeyondDrag(sinA);
}

} // namespace

// Everything here is the lookup above with a value taken from the prepared polar where the lookup
// computes it: each stored value comes from the same operation on the same operands (a difference
// of two merged values, sin of a merged angle in radians), so it carries the same bits.
void PreparePolar(PreparedPolar& polar, int Section, int Reynolds)
{
    Polar& m = polar.Merged;
    MergePolar(m, ValidSection(Section), Reynolds);
    for (std::size_t k = 0; k < PolarRows; ++k)
        polar.Angles[k] = m[k].Alpha;
    polar.Ascending = NeverFalls(polar.Angles);
    for (std::size_t k = 1; k < PolarRows; ++k) {
        polar.AlphaStep[k] = m[k].Alpha - m[k - 1].Alpha;
        polar.LiftStep[k] = m[k].Lift - m[k - 1].Lift;
        polar.DragStep[k] = m[k].Drag - m[k - 1].Drag;
    }
    polar.SinFirst = std::sin(m[0].Alpha * ToRadians);
    polar.SinLast = std::sin(m[PolarRows - 1].Alpha * ToRadians);
}

void FoilCoefficients(const PreparedPolar& polar, double Alpha, double& LiftCoeff,
                      double& DragCoeff)
{
    const Polar& m = polar.Merged;
    const std::size_t k = RowAbove(polar.Angles, polar.Ascending, Alpha);
    if (m[0].Alpha < Alpha && Alpha < m[k].Alpha) {
        const double t = (m[k].Alpha - Alpha) / polar.AlphaStep[k];
        LiftCoeff = m[k].Lift - t * polar.LiftStep[k];
        DragCoeff = m[k].Drag - t * polar.DragStep[k];
        return;
    }
    BeyondPolar(Alpha, m[0].Lift, polar.SinFirst, m[PolarRows - 1].Lift, polar.SinLast, LiftCoeff,
                DragCoeff);
}

// One polar's columns side by side, each with its difference from the polar below (0 for a
// section's lowest): a merged value is then one multiply and one subtraction, the same operations
// on the same operands as the merge of whole rows.
struct StationPolar::Columns {
    std::array<double, PolarRows> Alpha, Lift, Drag;
    std::array<double, PolarRows> AlphaDown, LiftDown, DragDown;
    // The rows between which the lift of this polar and of the one below it (where there is
    // one) rises from row to row: so does every merge of the two.
    std::size_t RiseFirst = 0;
    std::size_t RiseLast = 0;
};

namespace {

// The longest run of rows over which a polar's lift rises from row to row, as its first and last
// row (equal where no two rows rise).
std::pair<std::size_t, std::size_t> LongestRise(const Polar& p)
{
    std::pair<std::size_t, std::size_t> longest{0, 0};
    std::size_t first = 0;
    for (std::size_t k = 1; k < PolarRows; ++k) {
        if (!(p[k].Lift > p[k - 1].Lift && p[k].Alpha > p[k - 1].Alpha))
            first = k;
        else if (k - first > longest.second - longest.first)
            longest = {first, k};
    }
    return longest;
}

} // namespace

const StationPolar::Columns& StationPolar::ColumnsOf(int section, std::size_t polar)
{
    using Table = std::array<std::array<Columns, MaxPolars>, SectionCount>;
    static const Table table = [] {
        Table columns{};
        for (std::size_t s = 0; s < SectionCount; ++s) {
            for (std::size_t j = 0; j < MaxPolars; ++j) {
                const Polar& p = SectionTable[s].Polars[j];
                Columns& c = columns[s][j];
                for (std::size_t k = 0; k < PolarRows; ++k) {
                    c.Alpha[k] = p[k].Alpha;
                    c.Lift[k] = p[k].Lift;
                    c.Drag[k] = p[k].Drag;
                    if (j > 0) {
                        const Polar& below = SectionTable[s].Polars[j - 1];
                        c.AlphaDown[k] = p[k].Alpha - below[k].Alpha;
                        c.LiftDown[k] = p[k].Lift - below[k].Lift;
                        c.DragDown[k] = p[k].Drag - below[k].Drag;
                    }
                }
                std::tie(c.RiseFirst, c.RiseLast) = LongestRise(p);
                if (j > 0) {
                    const auto below = LongestRise(SectionTable[s].Polars[j - 1]);
                    c.RiseFirst = std::max(c.RiseFirst, below.first);
                    c.RiseLast = std::max(c.RiseFirst, std::min(c.RiseLast, below.second));
                }
            }
        }
        return columns;
    }();
    return table[static_cast<std::size_t>(section - 1)][polar];
}

// Where the Reynolds number needs no merge (w is 0) upper - 0 * difference is the upper value
// itself, as the merge copies it, so no lookup needs to ask which case it is in.
StationPolar::StationPolar(int Section, int Reynolds)
{
    const int section = ValidSection(Section);
    const PolarPair pair = BracketPolars(section, Reynolds);
    upper_ = &ColumnsOf(section, pair.Index);
    w_ = pair.W;
    // The never-falling check compares each merged pair with the pair one row on, merged again
    // from the table (the same operations, so the same values): read back from the angles just
    // stored, a pair straddling two stores would wait for both to land.
    const Pair w = {w_, w_};
    PairMask falls = {0, 0};
#pragma GCC unroll 10
    for (std::size_t k = 0; k + 1 < PolarRows; k += 2) {
        const Pair merged = PairAt(&upper_->Alpha[k]) - w * PairAt(&upper_->AlphaDown[k]);
        std::memcpy(&angles_[k], &merged, sizeof merged);
        const Pair next = PairAt(&upper_->Alpha[k + 1]) - w * PairAt(&upper_->AlphaDown[k + 1]);
        falls |= next < merged;
    }
    angles_[PolarRows - 1] = upper_->Alpha[PolarRows - 1] - w_ * upper_->AlphaDown[PolarRows - 1];
    ascending_ = !(falls[0] | falls[1]);
}

double StationPolar::Lift(std::size_t row) const
{
    return upper_->Lift[row] - w_ * upper_->LiftDown[row];
}

double StationPolar::Drag(std::size_t row) const
{
    return upper_->Drag[row] - w_ * upper_->DragDown[row];
}

// RowAbove's row. With angles that never fall, row k is RowAbove's exactly when the angle before
// it is not above Alpha and its own is (for row 20, the last: the one before it alone; for row
// 0: its own alone); no NaN passes either test.
std::size_t StationPolar::Row(double Alpha)
{
    const std::size_t k = row_;
    const std::array<double, PolarRows>& a = angles_;
    if (ascending_ && (k == 0 || a[k - 1] <= Alpha) && (k == PolarRows - 1 || Alpha < a[k]))
        return k;
    row_ = RowAbove(a, ascending_, Alpha);
    return row_;
}

bool StationPolar::LiftRisesBetween(double fromAlpha, double toAlpha) const
{
    const std::array<double, PolarRows>& a = angles_;
    // Far below the polar, where the air drives the blade (the operating point search's first
    // trial in flight), the closed formulas' lift has faded and the drag grows as the sine: no
    // station there was found to balance more than once between two of the search's steps in
    // 1.2 million integrations along random paths; within ten degrees of the first row, and
    // above the last, some were.
    if (toAlpha < a[0] - FarBelowPolar)
        return ascending_ && fromAlpha > -ClampAngle;
    return ascending_ && upper_->RiseFirst < upper_->RiseLast &&
           a[upper_->RiseFirst] <= fromAlpha && toAlpha <= a[upper_->RiseLast];
}

void StationPolar::Coefficients(double Alpha, double SinAlpha, double& LiftCoeff, double& DragCoeff)
{
    const std::array<double, PolarRows>& a = angles_;
    const std::size_t k = Row(Alpha);
    if (a[0] < Alpha && Alpha < a[k]) {
        const double t = (a[k] - Alpha) / (a[k] - a[k - 1]);
        const double lift = Lift(k);
        const double drag = Drag(k);
        LiftCoeff = lift - t * (lift - Lift(k - 1));
        DragCoeff = drag - t * (drag - Drag(k - 1));
        return;
    }

    // Only the end on the angle's side is needed; its sine is kept for the station's next lookup.
    const double clamped = ClampedRadians(Alpha);
    const double sinA = std::abs(Alpha) <= ClampAngle ? SinAlpha : std::sin(clamped);
    if (clamped < 0) {
        if (std::isnan(sinFirst_))
            sinFirst_ = std::sin(a[0] * ToRadians);
        LiftCoeff = BeyondLift(Lift(0), sinA, sinFirst_);
    } else {
        if (std::isnan(sinLast_))
            sinLast_ = std::sin(a[PolarRows - 1] * ToRadians);
        LiftCoeff = BeyondLift(Lift(PolarRows - 1), sinA, sinLast_);
    }
    DragCoeff = BeyondDrag(sinA);
}

} // namespace skyvane
