#pragma once
// Measured performance of a propeller, as the UIUC propeller database publishes it: a sweep of
// advance ratios at one speed (columns J CT CP eta) or static tests at several speeds (columns
// RPM CT CP), each under its header line. CT = T/(rho n^2 D^4), CP = P/(rho n^3 D^5), eta a
// fraction.

#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

enum class MeasuredKind { Sweep, Static };

struct MeasuredPoint {
    int Line = 0;            // in the source, for messages
    double AdvanceRatio = 0; // J = V/(nD); 0 for a static test
    double Rpm = 0;          // static tests only; a sweep's speed is given with it
    double ThrustCoeff = 0;  // CT
    double PowerCoeff = 0;   // CP
    double Efficiency = 0;   // eta as a fraction; 0 for a static test
};

struct MeasuredData {
    std::string Source;
    MeasuredKind Kind = MeasuredKind::Sweep;
    std::vector<MeasuredPoint> Points;
};

// The header decides the kind: "J CT CP eta" or "RPM CT CP" (any case), possibly followed by
// further columns, which are ignored like notes above the header (TextTable.h). Every row needs
// at least the header's columns, a sweep J >= 0, a static test RPM > 0; at least one row.
// Anything else throws (ConvertError for a word that is not a number, FileError for the layout)
// naming the source and the line.
MeasuredData ParseMeasuredData(std::string_view text, const std::string& source);

} // namespace skyvane
