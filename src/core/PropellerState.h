#pragma once
// The propeller record: inputs, derived geometry, working coefficients and results, all SI
// (m, m/s, rev/s, kg/m3, N, N*m, W), and the conversion of the main window's inputs into it.

#include "core/Aerofoil.h"
#include "core/BladeGeometry.h"
#include "core/ThinBladeSection.h"

#include <array>
#include <string>

namespace skyvane {

inline constexpr int StationCount = 100;

enum class DeviceKind { Propeller, DuctedFan };

// Which calculation gives the propeller's figures: the blade element calculation (Maths.h), or
// the momentum model (Momentum.h), which adds the flow the propeller induces.
enum class PropellerTheory { Classic, Momentum };

struct PropellerState {
    int FixedReynolds = 0;   // Reynolds number used for every station while AutoReynolds is off
    double Density = 0;      // [kg/m3]; 2 or more means water
    double Diameter = 0;     // [m]
    int SpinnerStations = 0; // stations from the axis covered by the spinner, 0..100
    int Section = 0;         // aerofoil section 1..8
    std::array<double, StationCount + 1> ChordRatio{}; // [1..100]: local chord / BladeWidth
    double BladeWidth = 0;                             // [m]
    double MeanChordRatio = 0;                         // mean of ChordRatio
    double MeanChord = 0;                              // [m]
    double Pitch75 = 0;                                // [m] geometric pitch at station 75
    double RootPitch = 0;                              // [m] at station 0
    double TipPitch = 0;                               // [m] at station 100
    double DragCoeff = 0;  // profile drag coefficient of the station evaluated last
    double LiftCoeff = 0;  // lift coefficient of the station evaluated last
    double AirSpeed = 0;   // [m/s]
    double RevsPerSec = 0; // [rev/s]
    double Thrust = 0;     // [N]
    double Power = 0;      // [W]
    double Torque = 0;     // [N*m]
    double Efficiency = 0; // [%]
    int BladeCount = 0;
    DeviceKind Device = DeviceKind::Propeller;
    int BladeStyle = 0; // planform 1..5
    bool CutSpinner = false;
    bool AutoReynolds = false;

    PropellerTheory Theory = PropellerTheory::Classic;
    // A measured blade for the momentum model, replacing planform, width and pitch; empty: none.
    BladeGeometry Geometry;
    // The constants of the momentum model's own section for measured blades: always the fitted
    // defaults in the program; the fitting tool varies them.
    ThinBladeConstants ThinBlade;
};

// What an integration gives for the whole propeller. The routines that fill it assign the fields
// in this order, so a fault leaves those before it with their new values.
struct PropellerFigures {
    double Thrust = 0;     // [N]
    double Torque = 0;     // [N*m]
    double Power = 0;      // [W], shaft power absorbed
    double Efficiency = 0; // [%], thrust power over shaft power
};

// The main window's inputs, as the integer positions of its controls.
struct PropellerInputs {
    int DiameterMm = 250; // 10..10000
    int WidthMm = 23;     // 5..3000
    int Kmh = 5;          // 0..999
    int Rpm = 10000;      // 1..30000
    int PitchMm = 150;    // pitch at 75 % of the radius, 10..10000
    int TipPct = 100;     // 0..150
    int RootPct = 100;    // 0..150
    int BladeCount = 2;   // 1..10
    DeviceKind Device = DeviceKind::Propeller;
    int BladeStyle = 3; // 1..5
    bool CutSpinner = true;
    bool AutoReynolds = false;
};

// Converts the inputs into the record's SI fields. Leaves Density, Section, SpinnerStations,
// ChordRatio, MeanChordRatio and FixedReynolds alone.
void ReadInputs(PropellerState& p, const PropellerInputs& in);

// Sets Density from the altitude and returns the text the density box shows: the density in the
// general format behind eight blanks. Density is read back from that text, so it carries the
// 15-digit rounding the user sees.
std::string AirDensity(PropellerState& p, int altitudeM);

// The spinner can never be wider than the propeller.
int LimitSpinner(int spinnerMm, int diameterMm);

// Stations covered by a spinner of that size: trunc(spinner * 100 / diameter).
int SpinnerStationsFor(int spinnerMm, int diameterMm);

} // namespace skyvane
