#include "core/Maths.h"

#include "core/Aerofoil.h"
#include "core/Checked.h"
#include "core/Momentum.h"
#include "core/Planform.h"
#include "core/ScopeExit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace skyvane {

namespace {

constexpr double Pi = std::numbers::pi;

double ViscosityReciprocal(double density)
{
    return density < WaterDensityThreshold ? AirViscosityReciprocal : WaterViscosityReciprocal;
}

// trunc(product) as a whole Reynolds number, saturating beyond the signed 32-bit range.
int WholeReynolds(double product)
{
    const double value = std::trunc(product);
    if (!(value < double(std::numeric_limits<std::int32_t>::max())))
        return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::max();
    if (value < double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(value);
}

} // namespace

int ReynoldsNumber(double density, double length, double speed)
{
    return WholeReynolds(density * ViscosityReciprocal(density) * length * speed);
}

void PropellerTotals(double T, double Q, int bladeCount, double RevsPerSec, double AirSpeed,
                     PropellerFigures& out)
{
    // A sum of finite elements that overflows stays infinite to the end.
    T = Finite(T);
    Q = Finite(Q);
    if (T <= 0)
        T = 0;
    if (Q <= 0)
        Q = 0;
    out.Thrust = Finite(T * bladeCount);
    out.Torque = Finite(Q * bladeCount);
    out.Power = Finite(out.Torque * 2 * Pi * RevsPerSec);
    out.Efficiency = out.Power <= 0 ? 0 : Div(Finite(out.Thrust * AirSpeed * 100), out.Power);
}

// The classic blade element, in steps that both integrations below share. Each step takes the
// values it needs from the prepared propeller and checks its results through `check`: the in-order
// integration faults at the first value that goes non-finite, as Finite and Div do everywhere;
// the integration in passes only notes it.
namespace {

struct Faulting {
    static double Value(double value) { return Finite(value); }
    static double Quotient(double numerator, double denominator)
    {
        return Div(numerator, denominator);
    }
};

// Notes with & rather than &&: no branch in the passes, which would cost them their speed.
struct Noting {
    bool AllFinite = true;
    double Value(double value)
    {
        AllFinite &= std::isfinite(value);
        return value;
    }
    // Div faults exactly when the numerator or the quotient is not finite: a zero denominator
    // makes the quotient infinite or NaN.
    double Quotient(double numerator, double denominator)
    {
        const double quotient = numerator / denominator;
        AllFinite &= std::isfinite(numerator);
        AllFinite &= std::isfinite(quotient);
        return quotient;
    }
};

// The relative wind at a station: V / Vr and W^2 = V^2 + Vr^2, with Vr = 2 pi r n. The solver
// passes speeds of its own, which a wild gear ratio or motor can make overflow or vanish; both
// are checked (an infinite Vr overflows W^2).
struct Wind {
    double Ratio = 0;
    double Squared = 0;
};

template <class Check>
Wind WindAt(Check& check, const ClassicStation& s, double n, double V, double V2)
{
    const double Vr = s.Circle * n;
    const double ratio = check.Quotient(V, Vr);
    return {ratio, check.Value(V2 + Vr * Vr)};
}

// The inflow angle phi [rad] and the angle of attack [deg].
struct Angles {
    double Inflow = 0;
    double Attack = 0;
};

Angles AnglesAt(const ClassicStation& s, double ratio)
{
    const double phi = std::atan(ratio);
    return {phi, (s.BladeAngle - phi) * 180 * (1 / Pi)};
}

void LookUp(const ClassicPropeller& c, FoilWorkArea& own, double W2, double alpha, double& lift,
            double& drag)
{
    if (c.AutoReynolds) // each station at its own Reynolds number
        FoilCoefficients(own, c.Section, WholeReynolds(c.ReynoldsFactor * std::sqrt(W2)), alpha,
                         lift, drag);
    else
        FoilCoefficients(c.Polar, alpha, lift, drag);
}

// One blade's thrust and torque on station i (outside the spinner) from the section's
// coefficients. A free propeller's lift falls off towards the tip by exp(-CDi / (1 - r/R)), with
// the induced drag CDi = CL^2 / (pi * aspect ratio) added to the profile drag.
template <class Check>
void Forces(Check& check, const ClassicPropeller& c, int i, const Angles& angles, double W2,
            double CL, double CD, double& dT, double& dQ)
{
    const ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
    double CDi = 0;
    double F = 1;
    if (c.TipLoss) {
        CDi = CL * CL * 2 * c.MeanChord / c.DiameterPi;
        F = i < StationCount ? std::exp(-std::abs(CDi / s.TipShare)) : 0;
    }
    const double phi = angles.Inflow;
    const double q = check.Value(s.Load * W2);
    const double dL = check.Value(CL * q * F);
    const double dD = check.Value((CD + CDi) * q);
    dT = check.Value(dL * std::cos(phi) - dD * std::sin(phi));
    dQ = check.Value((dD * std::cos(phi) + dL * std::sin(phi)) * s.Radius);
}

// The blade element: station i at speeds n and V, faulting where a value goes non-finite, the
// lookup's coefficients left in `working`.
void Element(const ClassicPropeller& c, int i, FoilWorkArea& own, WorkingCoefficients& working,
             double n, double V, double V2, double& dT, double& dQ)
{
    Faulting check;
    const ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
    const Wind wind = WindAt(check, s, n, V, V2);
    const Angles angles = AnglesAt(s, wind.Ratio);
    LookUp(c, own, wind.Squared, angles.Attack, working.Lift, working.Drag);
    working.Written = true;
    if (i > c.SpinnerStations) {
        Forces(check, c, i, angles, wind.Squared, working.Lift, working.Drag, dT, dQ);
    } else {
        dT = 0;
        dQ = 0;
    }
}

// The same steps in passes over all stations: each pass makes one kind of library call for every
// station, and as one station's call does not wait for another's result, the processor overlaps
// them, where in station order each waits for the one before. Nothing faults on the way: if any
// checked value is not finite this gives up before writing anything, and the caller integrates in
// order, which faults where it should. So this succeeds exactly when the in-order integration
// would, and then with the same sums and the coefficients of the last station. What nobody sees
// is left out: a station inside the spinner adds exactly 0 to sums that start at +0 and, unless
// it is the last, has its coefficients overwritten by the next station, so only its checks remain.
bool IntegrateInPasses(const ClassicPropeller& c, WorkingCoefficients& working, double n, double V,
                       double& T, double& Q)
{
    constexpr int N = StationCount;
    const int S = c.SpinnerStations;
    const auto seen = [S](int i) { return i > S || i == N; };
    const double V2 = V * V;
    Noting check;
    std::array<Wind, N + 1> wind;
    std::array<Angles, N + 1> angles;
    for (int i = 1; i <= N; ++i) {
        const ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
        wind[i] = WindAt(check, s, n, V, V2);
        if (seen(i))
            angles[i] = AnglesAt(s, wind[i].Ratio);
    }
    if (!check.AllFinite)
        return false;

    std::array<double, N + 1> CL, CD;
    FoilWorkArea own;
    for (int i = 1; i <= N; ++i)
        if (seen(i))
            LookUp(c, own, wind[i].Squared, angles[i].Attack, CL[i], CD[i]);

    double thrust = 0;
    double torque = 0;
    for (int i = std::max(S + 1, 1); i <= N; ++i) {
        double dT = 0;
        double dQ = 0;
        Forces(check, c, i, angles[i], wind[i].Squared, CL[i], CD[i], dT, dQ);
        thrust += dT;
        torque += dQ;
    }
    if (!check.AllFinite)
        return false;

    T = thrust;
    Q = torque;
    working.Lift = CL[N];
    working.Drag = CD[N];
    working.Written = true;
    return true;
}

} // namespace

void KeepCoefficients(PropellerState& p, const WorkingCoefficients& working)
{
    if (working.Written) {
        p.LiftCoeff = working.Lift;
        p.DragCoeff = working.Drag;
    }
}

ClassicPropeller PrepareClassic(const PropellerState& p)
{
    ClassicPropeller c;
    const double dr = p.Diameter / (2 * StationCount);
    for (int i = 1; i <= StationCount; ++i) {
        ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
        s.Radius = dr * i;
        s.Circle = s.Radius * 2 * Pi;
        s.BladeAngle = std::atan(LocalPitch(p, i) / s.Circle);
        s.TipShare = 1 - double(i) / StationCount;
        s.Load = p.Density * dr * p.BladeWidth * p.ChordRatio[static_cast<std::size_t>(i)] * 0.5;
    }
    c.SpinnerStations = p.SpinnerStations;
    c.BladeCount = p.BladeCount;
    c.Section = p.Section;
    c.TipLoss = p.Device == DeviceKind::Propeller;
    c.AutoReynolds = p.AutoReynolds;
    c.ReynoldsFactor = p.Density * ViscosityReciprocal(p.Density) * p.BladeWidth;
    c.MeanChord = p.MeanChord;
    c.DiameterPi = p.Diameter * Pi;
    if (!p.AutoReynolds)
        PreparePolar(c.Polar, p.Section, p.FixedReynolds);
    return c;
}

void IntegrateInOrder(const ClassicPropeller& c, WorkingCoefficients& working, double RevsPerSec,
                      double AirSpeed, double& T, double& Q)
{
    const double V2 = AirSpeed * AirSpeed;
    FoilWorkArea own;
    for (int i = 1; i <= StationCount; ++i) {
        double dT = 0;
        double dQ = 0;
        Element(c, i, own, working, RevsPerSec, AirSpeed, V2, dT, dQ);
        T += dT;
        Q += dQ;
    }
}

void BladeElement(PropellerState& p, int Station, double& dThrust, double& dTorque,
                  double RevsPerSec, double AirSpeed)
{
    const ClassicPropeller c = PrepareClassic(p);
    WorkingCoefficients working;
    const ScopeExit keep([&] { KeepCoefficients(p, working); });
    FoilWorkArea own;
    Element(c, Station, own, working, RevsPerSec, AirSpeed, AirSpeed * AirSpeed, dThrust, dTorque);
}

void PropellerPerformance(const ClassicPropeller& c, WorkingCoefficients& working,
                          double RevsPerSec, double AirSpeed, PropellerFigures& out)
{
    double T = 0;
    double Q = 0;
    if (!IntegrateInPasses(c, working, RevsPerSec, AirSpeed, T, Q))
        IntegrateInOrder(c, working, RevsPerSec, AirSpeed, T, Q);
    PropellerTotals(T, Q, c.BladeCount, RevsPerSec, AirSpeed, out);
}

void PropellerPerformance(PropellerState& p, double RevsPerSec, double AirSpeed,
                          PropellerFigures& out)
{
    if (p.Theory == PropellerTheory::Momentum) {
        MomentumPerformance(p, RevsPerSec, AirSpeed, out);
        return;
    }
    const ClassicPropeller c = PrepareClassic(p);
    WorkingCoefficients working;
    const ScopeExit keep([&] { KeepCoefficients(p, working); });
    PropellerPerformance(c, working, RevsPerSec, AirSpeed, out);
}

StationReading StationReynolds(PropellerState& p, int Station)
{
    const double Vk = p.Diameter * p.RevsPerSec * Pi * Station * 0.005;
    StationReading reading;
    reading.Speed = std::sqrt(p.AirSpeed * p.AirSpeed + Vk * Vk);
    p.FixedReynolds = ReynoldsNumber(p.Density, p.BladeWidth, reading.Speed);
    reading.Reynolds = p.FixedReynolds;
    const double tipRotation = Pi * p.Diameter * p.RevsPerSec;
    reading.TipSpeed = std::sqrt(p.AirSpeed * p.AirSpeed + tipRotation * tipRotation);
    reading.GaugeVisible = reading.TipSpeed > GaugeThreshold;
    if (reading.GaugeVisible)
        reading.GaugeProgress = reading.TipSpeed <= 339 ? static_cast<int>(reading.TipSpeed) : 340;
    return reading;
}

void Integrate(PropellerState& p)
{
    // Each of the record's results takes its new value as the integration assigns it, so a fault
    // leaves those assigned before it.
    PropellerFigures figures{p.Thrust, p.Torque, p.Power, p.Efficiency};
    const ScopeExit store([&] {
        p.Thrust = figures.Thrust;
        p.Torque = figures.Torque;
        p.Power = figures.Power;
        p.Efficiency = figures.Efficiency;
    });
    PropellerPerformance(p, p.RevsPerSec, p.AirSpeed, figures);
}

Recalculation RecalculatePropeller(PropellerState& p, const PropellerInputs& in,
                                   std::optional<int> shownReynolds)
{
    ReadInputs(p, in);
    Integrate(p);
    Recalculation result;
    result.Reading = StationReynolds(p, 75);
    if (!shownReynolds || *shownReynolds != result.Reading.Reynolds) {
        ReadInputs(p, in);
        Integrate(p);
        result.SecondPass = true;
    }
    return result;
}

void StartUpPropeller(PropellerState& p, const PropellerSetup& setup)
{
    PropellerInputs in = setup.Inputs;
    if (in.Device == DeviceKind::DuctedFan)
        in.BladeStyle = 1;
    p = PropellerState{};
    p.Section = setup.Section;
    p.Theory = setup.Theory;
    p.Geometry = setup.Geometry;
    AirDensity(p, setup.AltitudeM);
    if (setup.Water)
        p.Density = 1000;
    p.BladeStyle = in.BladeStyle;
    p.CutSpinner = in.CutSpinner;
    p.SpinnerStations =
        SpinnerStationsFor(LimitSpinner(setup.SpinnerMm, in.DiameterMm), in.DiameterMm);
    ChordDistribution(p);
    RecalculatePropeller(p, in, std::nullopt);
}

} // namespace skyvane
