#pragma once
// A folder of measured propellers as the UIUC propeller database publishes them, each file named
// after its propeller:
//
//   NAME_geom.txt          the blade: r/R, c/R, blade angle
//   NAME_RUN_RPM.txt       a sweep of advance ratios at RPM (RUN is the test's number, pg0812)
//   NAME_static_RUN.txt    static tests at several speeds
//
// A propeller run with more blades than its table was measured on carries the count after the
// table's name (da4022_9x6.75_3b on da4022_9x6.75_geom.txt). The size is in the name: the word
// DxP after the maker's code, in inches (apce_10x7), or in millimetres for the few named that way
// (pl_100x80). The library is what the names say: listing a folder reads no file.

#include <optional>
#include <string>
#include <vector>

namespace skyvane {

struct MeasuredSweepFile {
    std::string Path;
    int Rpm = 0; // from the name
};

struct LibraryPropeller {
    std::string Name;     // as the files name it: apce_10x7
    std::string Geometry; // the blade table's path
    int Blades = 2;
    int DiameterMm = 0; // whole millimetres from the name; 0 when the name gives none
    int PitchMm = 0;    // at 75 % of the radius, likewise
    std::vector<MeasuredSweepFile> Sweeps; // by path
    std::vector<std::string> Statics;      // by path
};

// Diameter and pitch in whole millimetres (halves to even) from a database name; 0 for what the
// name does not give (nr640_5_15deg has a diameter of 5 inches and its pitch as an angle). A
// diameter above this many units is taken as millimetres, as no propeller of the database is
// that many inches across.
inline constexpr double MillimetreNamesAbove = 40;
struct NamedSize {
    int DiameterMm = 0;
    int PitchMm = 0;
};
NamedSize SizeFromName(const std::string& name);

// The speed at the end of a sweep file's name (apce_10x7_pg0812_4007.txt: 4007); nothing when
// the name does not end in a whole number.
std::optional<int> RpmFromFileName(const std::string& path);

// The propellers these files make, by name: every propeller whose blade table is among them,
// with its sweeps and static tests. Only the names are looked at; other files are passed over,
// and so is measured data whose blade table is missing.
std::vector<LibraryPropeller> ListPropellers(const std::vector<std::string>& paths);

// Folders below the one scanned that are looked into (the database's volume-1/data/ lies two
// below its top), and the most entries looked at, so that a folder chosen by mistake (a whole
// home folder) is listed quickly.
inline constexpr int LibraryDepth = 3;
inline constexpr int LibraryEntryLimit = 50000;

// ListPropellers of the files in a folder and its subfolders. FileError naming the folder when it
// is not one or cannot be read.
std::vector<LibraryPropeller> ScanPropellerFolder(const std::string& folder);

} // namespace skyvane
