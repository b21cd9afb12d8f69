#pragma once
// The momentum model: blade element momentum theory, beside the blade element calculation of
// Maths.h and selected by PropellerState::Theory.
//
// At every station the blade element forces (lift and drag of the section at its angle of attack)
// must equal the change of momentum of the air through the annulus the station sweeps, axially
// (thrust) and in swirl (torque). The air is therefore speeded up through the disc and set
// turning with the blade, which lowers the angle of attack, above all at low air speed and on the
// stand. Both balances are written as one equation in the inflow angle phi (Ning, "A simple
// solution method for the blade element momentum equations with guaranteed convergence", Wind
// Energy 17, 2014, put into propeller form) and solved by a bracketed root search, so every
// station either finds its balance or, where momentum theory has none, falls back to the flow
// without induction; it never diverges. Prandtl's factor F carries the loss at the tips (and at
// the hub where a spinner is set) into the momentum side. A ducted fan drops the tip loss, which
// is only an approximation of a duct.

#include "core/PropellerState.h"
#include "core/ThinBladeSection.h"

#include <array>

namespace skyvane {

// One strip of the blade as the momentum model sees it.
struct BladeStation {
    double Radius = 0;     // r [m]
    double Width = 0;      // dr [m]
    double Chord = 0;      // c [m]
    double BladeAngle = 0; // theta [rad], chord line against the plane of rotation
};

// The stations of a propeller's blade. From the planform and pitch: the 100 stations of the
// blade element calculation outside the spinner, each with its chord and pitch angle. From a
// measured geometry: 100 equal strips between the table's first radius (or the spinner, if
// larger) and its last, each at its middle, chord and angle interpolated from the table.
struct MomentumBlade {
    std::array<BladeStation, StationCount> Stations{};
    int Count = 0;
    double TipRadius = 0; // R [m]
    double HubRadius = 0; // [m]: the spinner's radius, 0 without one (then no hub loss)
};

void MomentumBladeOf(const PropellerState& p, MomentumBlade& blade);

// What one station works in.
struct RotorConditions {
    int Blades = 2;
    int Section = 1;              // 1..8, or ThinBladeSection
    double Density = 0;           // [kg/m3]
    double RevsPerSec = 0;        // n [rev/s], above 0
    double AirSpeed = 0;          // V [m/s]
    bool TipLoss = true;          // off for a ducted fan
    double TipRadius = 0;         // R [m]
    double HubRadius = 0;         // [m], 0: no hub loss
    double ThinBladeShift = 0;    // [deg] added to the angle of attack of ThinBladeSection only
    ThinBladeConstants ThinBlade; // ThinBladeSection's constants
};

// The flow at one station once blade element and momentum agree.
struct StationFlow {
    double InflowAngle = 0; // phi [rad], the relative wind against the plane of rotation
    double Alpha = 0;       // angle of attack [deg]
    double Speed = 0;       // W [m/s], relative wind at the blade
    double LossFactor = 1;  // F, tip times hub
    int Reynolds = 0;       // from the chord and the relative wind without induction
    double LiftCoeff = 0;
    double DragCoeff = 0;
    double Thrust = 0;     // one blade, this strip [N]
    double Torque = 0;     // one blade, this strip [N*m]
    bool Balanced = false; // false: no momentum balance; the flow without induction was used
};

// The search for the balance starts at the inflow angle without induction plus inducedGuess
// [rad] (the neighbouring station's induced angle saves most of the search); it finds the balance
// from any guess. A strip at the tip radius with tip loss carries nothing (F = 0 there).
StationFlow SolveStation(const RotorConditions& rotor, const BladeStation& station,
                         double inducedGuess = 0);

// The residual of the two balances at the inflow angle phi [rad], whose root SolveStation finds:
// zero where blade element and momentum agree, growing with phi through the balances the search
// settles on. For checks of the search.
double StationResidual(const RotorConditions& rotor, const BladeStation& station, double phi);

// The whole propeller by the momentum model, with the limits of PropellerPerformance (its sums go
// through PropellerTotals). Reynolds numbers are each station's own (local chord
// and relative wind); FixedReynolds and AutoReynolds play no part. No rotation gives all zeros.
void MomentumPerformance(const PropellerState& p, double RevsPerSec, double AirSpeed,
                         PropellerFigures& out);

// An angle's sine and cosine.
struct SineCosine {
    double Sin = 0;
    double Cos = 1;
};

// The momentum model made ready for the many integrations of an operating point search: the
// stations and the rotor's fixed conditions worked out once (the speeds are set per
// integration). Read-only, so the sweep's threads share one; it belongs to the record's values at
// the time of PrepareMomentum.
struct MomentumPropeller {
    MomentumBlade Blade;
    RotorConditions Rotor;
    // The sine and cosine of each station's blade angle (with the thin-blade section's shift),
    // made with the blade by PrepareMomentum: the lookups take the angle of attack's from them.
    std::array<SineCosine, StationCount> BladeAngles{};
};

MomentumPropeller PrepareMomentum(const PropellerState& p);

// Where the last few integrations of one propeller balanced each station, so that the next
// integration at a nearby speed and air speed (an operating point search's next try, a sweep's
// next sample) starts each station there. What is kept depends only on the integrations made
// with it, in their order.
class MomentumMemory {
  public:
    struct Integration {
        double RevsPerSec = 0;
        double AirSpeed = 0;
        // Each station's inflow angle less its angle without induction [rad].
        std::array<double, StationCount> Induced{};
        // How the station's residual moved with the inflow angle there; 0 where the station did
        // not balance or the slope is unknown (no start is taken from it).
        std::array<double, StationCount> Slope{};
    };

    // Where the kept integrations put each station at these speeds: the nearest one's balances,
    // or, where the two nearest lie nearly in line with the speeds, the line through theirs (a
    // sweep's samples and a search's steps mostly do). False while nothing is kept.
    bool Expect(double RevsPerSec, double AirSpeed, Integration& expected) const;
    // Kept in place of the oldest once Kept are.
    void Keep(const Integration& integration);

  private:
    static constexpr std::size_t Kept = 12;
    std::array<Integration, Kept> kept_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

// One integration on a prepared propeller: the same figures as the record-based one above.
// Where torqueSlope is given it receives how the torque moves with the speed [N*m per rev/s],
// for Newton's steps of the operating point search: each strip's balance moving with the speed,
// its derivatives in the inflow angle as secants through the search's last two tries, the
// Reynolds number's change left out (so a close estimate, not a figure); 0 where the torque is
// held at 0.
// With a memory, each station first steps from where the nearest kept integration put it (moved
// by as much as the station before it moved), and keeps that balance where a couple of secant
// steps close in on it within the tolerance and the section's lift rises between it and
// everywhere the search without a start would look; otherwise it searches as without a memory.
// The integration is then kept in the memory.
void MomentumPerformance(const MomentumPropeller& prepared, double RevsPerSec, double AirSpeed,
                         PropellerFigures& out, double* torqueSlope = nullptr,
                         MomentumMemory* memory = nullptr);

} // namespace skyvane
