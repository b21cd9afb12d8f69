#pragma once
// Blade element theory: the thrust and torque of one blade at one station, their sum over the
// blade, and the Reynolds number the sections are looked up at.
//
// Each station is a strip of width dr at radius r. The local flow is the vector sum of the axial
// speed V and the rotational speed 2*pi*r*n; the blade angle minus the inflow angle is the angle
// of attack; lift and drag per unit span come from the section polar at that angle and are
// resolved along the axis (thrust) and the rotation (torque). A free propeller loses lift towards
// the tip (an exponential tip factor from the induced drag CL^2 / (pi * aspect ratio)); a ducted
// fan has neither tip loss nor induced drag.

#include "core/PropellerState.h"

#include <optional>

namespace skyvane {

// Kinematic viscosity reciprocals [m*s/kg]: air 1/55885 Pa*s, water 1/1000 Pa*s.
inline constexpr double AirViscosityReciprocal = 55885;
inline constexpr double WaterViscosityReciprocal = 1000;
inline constexpr double WaterDensityThreshold = 2; // [kg/m3]: any denser fluid is water

// Reynolds number Density * K * length * speed, cut to a whole number; a value beyond the signed
// 32-bit range saturates instead of failing.
int ReynoldsNumber(double density, double length, double speed);

// The classic integration made ready for many speeds: what depends on the propeller alone (each
// station's radius, blade angle and force factor, the polar at FixedReynolds) worked out once.
// The solver integrates one propeller at thousands of speeds on one of these; the record-based
// routines below prepare one per call. A prepared propeller is read-only, so several threads may
// integrate on one; it belongs to the record's values at the time of PrepareClassic and must be
// prepared again after any change to them.
struct ClassicStation {
    double Radius = 0;     // r [m]
    double Circle = 0;     // r * 2 * pi [m]: the rotational speed is Circle * n
    double BladeAngle = 0; // theta [rad]
    double TipShare = 0;   // 1 - i / StationCount, under the tip factor's exponent
    double Load = 0;       // Density * dr * BladeWidth * ChordRatio[i] * 0.5 [kg/m]: q = Load * W^2
};

struct ClassicPropeller {
    std::array<ClassicStation, StationCount + 1> Stations{}; // [1..100]
    int SpinnerStations = 0;
    int BladeCount = 0;
    int Section = 1;
    bool TipLoss = false; // a free propeller: tip factor and induced drag
    bool AutoReynolds = false;
    double ReynoldsFactor = 0; // Density * K * BladeWidth: each station's Re is trunc(factor * W)
    double MeanChord = 0;      // [m]
    double DiameterPi = 0;     // Diameter * pi [m]
    PreparedPolar Polar;       // at FixedReynolds; not used while AutoReynolds is on
};

ClassicPropeller PrepareClassic(const PropellerState& p);

// The lookup's coefficients at the station evaluated last, which the record-based routines leave
// in LiftCoeff and DragCoeff. Written says whether any lookup has set them since the caller
// cleared it.
struct WorkingCoefficients {
    double Lift = 0;
    double Drag = 0;
    bool Written = false;
};

// The record keeps the coefficients of the station evaluated last: copies them from `working`
// when a lookup has written them.
void KeepCoefficients(PropellerState& p, const WorkingCoefficients& working);

// One blade at one station (1..100) of the classic model: dThrust [N], dTorque [N*m]. Writes
// LiftCoeff and DragCoeff.
void BladeElement(PropellerState& p, int Station, double& dThrust, double& dTorque,
                  double RevsPerSec, double AirSpeed);

// One blade's sums of thrust and torque into the whole propeller's figures, for either model. A
// negative sum counts as 0; efficiency is 0 when no power is absorbed.
void PropellerTotals(double T, double Q, int bladeCount, double RevsPerSec, double AirSpeed,
                     PropellerFigures& out);

// The whole propeller at the given speeds: the blade elements of stations 1..100 summed in order,
// then PropellerTotals. With Theory set to Momentum the figures come from MomentumPerformance
// instead, so every caller (recalculation, solver, sweep) follows the record's choice.
void PropellerPerformance(PropellerState& p, double RevsPerSec, double AirSpeed,
                          PropellerFigures& out);

// One blade's sums of thrust and torque over the stations of a prepared propeller, added to T
// and Q station by station, faulting at the station where a value goes non-finite. The prepared
// PropellerPerformance reaches the same sums in passes over all stations, a quarter faster as the
// processor overlaps the stations' library calls (bench: BM_IntegrateInOrder), and falls back on
// this for the fault; SameBits.IntegrationInPasses* holds the two equal bit for bit.
void IntegrateInOrder(const ClassicPropeller& c, WorkingCoefficients& working, double RevsPerSec,
                      double AirSpeed, double& T, double& Q);

// The same for a prepared classic propeller, with the working coefficients going to `working`
// instead of the record.
void PropellerPerformance(const ClassicPropeller& c, WorkingCoefficients& working,
                          double RevsPerSec, double AirSpeed, PropellerFigures& out);

// What the Reynolds box and the tip-speed gauge show for one station.
struct StationReading {
    int Reynolds = 0;
    double Speed = 0;    // W [m/s], the speed the Reynolds number is taken at
    double TipSpeed = 0; // [m/s], the true speed of the blade tip
    bool GaugeVisible = false;
    int GaugeProgress = 200; // 200..340 while visible
};

inline constexpr double GaugeThreshold = 230; // [m/s], Mach 0.7 at sea level

// Sets FixedReynolds from the flow at station 5..100. The rotational speed used is half the one
// BladeElement sees at that station (pi, not 2*pi). That is deliberate: the built-in polars were
// matched with this number and every figure is computed with it, so changing it would shift them
// all. The tip-speed warning is another matter: it is there to warn of compressibility, so it
// follows the true speed of the tip, sqrt(V^2 + (pi D n)^2), whichever station the Reynolds number
// is for.
StationReading StationReynolds(PropellerState& p, int Station);

// Integrates at the record's own speeds into Thrust, Torque, Power, Efficiency; a fault leaves
// those assigned before it with their new values.
void Integrate(PropellerState& p);

// The main window's recalculation without a window: inputs, integration, the Reynolds number at
// station 75, and a second integration when the number shown changes. `shownReynolds` is the
// number shown before (none at start-up, when the box is empty).
struct Recalculation {
    StationReading Reading;
    bool SecondPass = false;
};
Recalculation RecalculatePropeller(PropellerState& p, const PropellerInputs& in,
                                   std::optional<int> shownReynolds);

// Everything the main window starts from: its inputs and the values set by their own events.
struct PropellerSetup {
    PropellerInputs Inputs;
    int SpinnerMm = 0;
    int Section = 1;
    int AltitudeM = 50;
    bool Water = false;
    PropellerTheory Theory = PropellerTheory::Classic;
    BladeGeometry Geometry; // momentum model only
};

// The main window's start-up for these inputs: section, density (air at the altitude, or
// water), the planform, then the first recalculation with FixedReynolds from 0 and its second
// pass. A ducted fan has the constant-chord planform whatever style the inputs name.
void StartUpPropeller(PropellerState& p, const PropellerSetup& setup);

} // namespace skyvane
