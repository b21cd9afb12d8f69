#pragma once
// The eight built-in aerofoil sections and the lift/drag lookup: linear in Reynolds number
// between the two bracketing polars, linear in angle inside the merged polar, and closed
// formulas beyond it that carry the section into and past the stall up to +-80 degrees.

#include <array>
#include <limits>
#include <string>

namespace skyvane {

inline constexpr int SectionCount = 8;
inline constexpr int PolarRows = 21;
inline constexpr int MaxPolars = 6;

struct PolarRow {
    double Alpha; // [deg]
    double Lift;  // CL
    double Drag;  // CD (profile)
};

using Polar = std::array<PolarRow, PolarRows>;

struct SectionData {
    // Ascending, ended by the first 0 (a seventh slot that is always 0).
    std::array<int, MaxPolars + 1> Reynolds;
    std::array<Polar, MaxPolars> Polars;
};

// Index 0 is section 1.
extern const std::array<SectionData, SectionCount> SectionTable;

// Display name of a section; empty for a number outside 1..8.
std::string SectionName(int section);

// The polar merged for one section and Reynolds number. Every call with the same pair merges the
// same values, so keeping the last one between calls changes no result; it spares the merge in
// the 100 stations of an integration, which all use one Reynolds number unless it is automatic.
struct FoilWorkArea {
    bool Valid = false;
    int Section = 0;
    int Reynolds = 0;
    Polar Merged{};
};

// A section number outside 1..8 is taken as the nearest valid one, so a damaged value can never
// read outside the tables.
int ValidSection(int section);

void FoilCoefficients(FoilWorkArea& work, int Section, int Reynolds, double Alpha,
                      double& LiftCoeff, double& DragCoeff);

// The same without a kept work area.
void FoilCoefficients(int Section, int Reynolds, double Alpha, double& LiftCoeff,
                      double& DragCoeff);

// A merged polar made ready for many lookups: what the lookup above works out from the merged rows
// on every call (the differences between neighbouring rows, the sines of the end angles) is worked
// out once. The lookup on it gives exactly the coefficients of the lookup above for the same
// section, Reynolds number and angle.
struct PreparedPolar {
    Polar Merged{};
    std::array<double, PolarRows> Angles{};    // the merged angles side by side, for the search
    std::array<double, PolarRows> AlphaStep{}; // [k] = Merged[k].Alpha - Merged[k - 1].Alpha
    std::array<double, PolarRows> LiftStep{};  // [k] = Merged[k].Lift - Merged[k - 1].Lift
    std::array<double, PolarRows> DragStep{};  // [k] = Merged[k].Drag - Merged[k - 1].Drag
    bool Ascending = false;                    // no merged angle lies below the one before it
    double SinFirst = 0;                       // sin of the first merged angle
    double SinLast = 0;                        // sin of the last merged angle
};

void PreparePolar(PreparedPolar& polar, int Section, int Reynolds);

void FoilCoefficients(const PreparedPolar& polar, double Alpha, double& LiftCoeff,
                      double& DragCoeff);

// A section's polar at one Reynolds number for the handful of lookups of one blade station, which
// would not repay the whole merge: only the merged angles are worked out ahead (the row search
// needs them all); a lookup merges just the two rows it reads, and the sine of an end angle is
// worked out on the first lookup beyond that end. Every merged value comes from the same
// operations on the same operands as in the merged polar, so the lookup gives exactly the
// coefficients of the lookups above for the same section, Reynolds number and angle.
class StationPolar {
  public:
    StationPolar(int Section, int Reynolds);

    // SinAlpha: the sine of Alpha (in degrees), which the caller has from other angles. Beyond the
    // polar, within +-80 degrees, it stands for the sine the lookups above work out, so the
    // coefficients there carry its rounding; given the sine of Alpha * pi / 180 the lookup gives
    // their bits.
    void Coefficients(double Alpha, double SinAlpha, double& LiftCoeff, double& DragCoeff);

    // Whether both angles [deg] lie among the rows over which the lift rises from row to row (in
    // both polars a merge takes them from): no stall and no end of the polar lies between them,
    // and the coefficients run linearly from row to row. Beyond the polar the closed formulas let
    // the lift fall away; of that only the angles ten degrees or more below the first row (down
    // to -80) pass, as steady enough for the momentum model's starts.
    bool LiftRisesBetween(double fromAlpha, double toAlpha) const;

  private:
    struct Columns;
    static const Columns& ColumnsOf(int section, std::size_t polar);

    double Lift(std::size_t row) const;
    double Drag(std::size_t row) const;
    std::size_t Row(double Alpha);

    const Columns* upper_;
    double w_; // the lower polar's weight
    std::array<double, PolarRows> angles_;
    bool ascending_ = true;
    // The row of the last lookup: a station's lookups lie close together, so the next one is
    // usually between the same two angles.
    std::size_t row_ = 0;
    // The sines of the end angles, each worked out on the first lookup beyond its end.
    double sinFirst_ = std::numeric_limits<double>::quiet_NaN();
    double sinLast_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace skyvane
