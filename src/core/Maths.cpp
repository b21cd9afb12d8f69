#include "core/Maths.h"

#include "core/Aerofoil.h"
#include "core/Checked.h"
#include "core/Momentum.h"
#include "core/Planform.h"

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

// One blade's sums of thrust and torque into the whole propeller's figures, for either way of
// integrating. Outputs are assigned in order, so a fault leaves those before it set.
void PropellerTotals(double T, double Q, int bladeCount, double& Thrust, double& Torque,
                     double& Power, double RevsPerSec, double AirSpeed, double& Efficiency)
{
    // A sum of finite elements that overflows stays infinite to the end.
    T = Finite(T);
    Q = Finite(Q);
    if (T <= 0)
        T = 0;
    if (Q <= 0)
        Q = 0;
    Thrust = Finite(T * bladeCount);
    Torque = Finite(Q * bladeCount);
    Power = Finite(Torque * 2 * Pi * RevsPerSec);
    Efficiency = Power <= 0 ? 0 : Div(Finite(Thrust * AirSpeed * 100), Power);
}

} // namespace

int ReynoldsNumber(double density, double length, double speed)
{
    return WholeReynolds(density * ViscosityReciprocal(density) * length * speed);
}

void BladeElement(PropellerState& p, int Station, double& dThrust, double& dTorque,
                  double RevsPerSec, double AirSpeed)
{
    const int i = Station;
    const double n = RevsPerSec;
    const double V = AirSpeed;
    const double dr = p.Diameter / (2 * StationCount);
    const double r = dr * i;
    // The solver passes speeds of its own, which a wild gear ratio or motor can make overflow
    // or vanish; every step that can go non-finite faults there rather than feeding NaN on (an
    // infinite Vr overflows W2).
    const double Vr = r * 2 * Pi * n;
    const double phi = std::atan(Div(V, Vr));
    const double pitch = LocalPitch(p, i);
    const double theta = std::atan(pitch / (r * 2 * Pi));
    const double alpha = (theta - phi) * 180 * (1 / Pi);
    const double W2 = Finite(V * V + Vr * Vr);
    const int Re =
        p.AutoReynolds ? ReynoldsNumber(p.Density, p.BladeWidth, std::sqrt(W2)) : p.FixedReynolds;
    FoilCoefficients(p.Foil, p.Section, Re, alpha, p.LiftCoeff, p.DragCoeff);
    const double CL = p.LiftCoeff;
    const double CD = p.DragCoeff;

    double CDi = 0;
    double F = 1;
    if (p.Device == DeviceKind::Propeller) {
        CDi = CL * CL * 2 * p.MeanChord / (p.Diameter * Pi);
        F = i < StationCount ? std::exp(-std::abs(CDi / (1 - double(i) / StationCount))) : 0;
    }

    if (i > p.SpinnerStations) {
        const double q = Finite(p.Density * dr * p.BladeWidth *
                                p.ChordRatio[static_cast<std::size_t>(i)] * 0.5 * W2);
        const double dL = Finite(CL * q * F);
        const double dD = Finite((CD + CDi) * q);
        dThrust = Finite(dL * std::cos(phi) - dD * std::sin(phi));
        dTorque = Finite((dD * std::cos(phi) + dL * std::sin(phi)) * r);
    } else {
        dThrust = 0;
        dTorque = 0;
    }
}

void PropellerPerformance(PropellerState& p, double& Thrust, double& Torque, double& Power,
                          double RevsPerSec, double AirSpeed, double& Efficiency)
{
    if (p.Theory == PropellerTheory::Momentum) {
        MomentumPerformance(p, Thrust, Torque, Power, RevsPerSec, AirSpeed, Efficiency);
        return;
    }
    double T = 0;
    double Q = 0;
    for (int i = 1; i <= StationCount; ++i) {
        double dT = 0;
        double dQ = 0;
        BladeElement(p, i, dT, dQ, RevsPerSec, AirSpeed);
        T += dT;
        Q += dQ;
    }
    PropellerTotals(T, Q, p.BladeCount, Thrust, Torque, Power, RevsPerSec, AirSpeed, Efficiency);
}

// The prepared integration is BladeElement and PropellerPerformance above with every value that
// does not depend on the speeds taken from the preparation. Each prepared value is computed by the
// same operations on the same operands in the same order as BladeElement computes it (products
// are evaluated left to right, so `r * 2 * Pi * n` is `(r * 2 * Pi) * n` and the density product
// of q is a prefix of the one BladeElement forms), and -ffp-contract stays off under -std=c++20,
// so no product is fused differently here. The speed-dependent part runs exactly as in
// BladeElement: the same atan, sin, cos, exp and sqrt calls on the same arguments, the same
// lookup values (PreparedPolar), and the sums in station order. Nothing of the preparation can
// fault: it holds no check.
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

namespace {

void LookUp(const ClassicPropeller& c, FoilWorkArea& own, double W2, double alpha, double& lift,
            double& drag)
{
    if (c.AutoReynolds) // the record's kind of lookup, merged per station
        FoilCoefficients(own, c.Section, WholeReynolds(c.ReynoldsFactor * std::sqrt(W2)), alpha,
                         lift, drag);
    else
        FoilCoefficients(c.Polar, alpha, lift, drag);
}

// One station after another, every Finite and Div check where BladeElement makes it, so a fault
// happens at the same station with the same message and leaves the same working coefficients.
void IntegrateInOrder(const ClassicPropeller& c, WorkingCoefficients& working, double n, double V,
                      double& T, double& Q)
{
    const double V2 = V * V;
    FoilWorkArea own;
    for (int i = 1; i <= StationCount; ++i) {
        const ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
        const double Vr = s.Circle * n;
        const double phi = std::atan(Div(V, Vr));
        const double alpha = (s.BladeAngle - phi) * 180 * (1 / Pi);
        const double W2 = Finite(V2 + Vr * Vr);
        LookUp(c, own, W2, alpha, working.Lift, working.Drag);
        working.Written = true;
        const double CL = working.Lift;
        const double CD = working.Drag;

        double CDi = 0;
        double F = 1;
        if (c.TipLoss) {
            CDi = CL * CL * 2 * c.MeanChord / c.DiameterPi;
            F = i < StationCount ? std::exp(-std::abs(CDi / s.TipShare)) : 0;
        }

        double dT = 0;
        double dQ = 0;
        if (i > c.SpinnerStations) {
            const double q = Finite(s.Load * W2);
            const double dL = Finite(CL * q * F);
            const double dD = Finite((CD + CDi) * q);
            dT = Finite(dL * std::cos(phi) - dD * std::sin(phi));
            dQ = Finite((dD * std::cos(phi) + dL * std::sin(phi)) * s.Radius);
        }
        T += dT;
        Q += dQ;
    }
}

// The same values in passes over all stations: each pass makes one kind of library call for
// every station, and as one station's call does not wait for another's result, the processor
// overlaps them, where in station order each waits for the one before. Nothing is checked on the
// way; instead every value a check would look at is tested for being finite, and if any is not
// (or V is not, which Div checks first), this gives up before writing anything, and the caller
// integrates in order, faulting exactly as BladeElement would. So this returns true exactly when
// the in-order integration would end without a fault, and then with the same sums and the
// coefficients of the last station. Div(V, Vr) with a finite V returns V / Vr unchanged when that
// is finite, and V / Vr is not finite for Vr = 0, so testing the quotient covers that check.
// Values nobody sees are left out: a station inside the spinner adds exactly 0 and, unless it is
// the last, has its coefficients overwritten by the next station, so only its checks remain.
bool IntegrateInPasses(const ClassicPropeller& c, WorkingCoefficients& working, double n, double V,
                       double& T, double& Q)
{
    constexpr int N = StationCount;
    if (!std::isfinite(V))
        return false;
    const int S = c.SpinnerStations;
    const auto seen = [S](int i) { return i > S || i == N; };
    const double V2 = V * V;
    std::array<double, N + 1> phi, alpha, W2, CL, CD;

    bool finite = true;
    for (int i = 1; i <= N; ++i) {
        const ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
        const double Vr = s.Circle * n;
        const double quotient = V / Vr;
        W2[i] = V2 + Vr * Vr;
        finite = finite && std::isfinite(quotient) && std::isfinite(W2[i]);
        if (seen(i)) {
            phi[i] = std::atan(quotient);
            alpha[i] = (s.BladeAngle - phi[i]) * 180 * (1 / Pi);
        }
    }
    if (!finite)
        return false;

    FoilWorkArea own;
    for (int i = 1; i <= N; ++i)
        if (seen(i))
            LookUp(c, own, W2[i], alpha[i], CL[i], CD[i]);

    // The stations inside the spinner add exactly 0 to sums that start at +0, which leaves them
    // +0; the others add in station order.
    double thrust = 0;
    double torque = 0;
    for (int i = std::max(S + 1, 1); i <= N; ++i) {
        const ClassicStation& s = c.Stations[static_cast<std::size_t>(i)];
        double CDi = 0;
        double F = 1;
        if (c.TipLoss) {
            CDi = CL[i] * CL[i] * 2 * c.MeanChord / c.DiameterPi;
            F = i < N ? std::exp(-std::abs(CDi / s.TipShare)) : 0;
        }
        const double q = s.Load * W2[i];
        const double dL = CL[i] * q * F;
        const double dD = (CD[i] + CDi) * q;
        const double dT = dL * std::cos(phi[i]) - dD * std::sin(phi[i]);
        const double dQ = (dD * std::cos(phi[i]) + dL * std::sin(phi[i])) * s.Radius;
        finite = finite && std::isfinite(q) && std::isfinite(dL) && std::isfinite(dD) &&
                 std::isfinite(dT) && std::isfinite(dQ);
        thrust += dT;
        torque += dQ;
    }
    if (!finite)
        return false;

    T = thrust;
    Q = torque;
    working.Lift = CL[N];
    working.Drag = CD[N];
    working.Written = true;
    return true;
}

} // namespace

void PropellerPerformance(const ClassicPropeller& c, WorkingCoefficients& working, double& Thrust,
                          double& Torque, double& Power, double RevsPerSec, double AirSpeed,
                          double& Efficiency)
{
    double T = 0;
    double Q = 0;
    if (!IntegrateInPasses(c, working, RevsPerSec, AirSpeed, T, Q))
        IntegrateInOrder(c, working, RevsPerSec, AirSpeed, T, Q);
    PropellerTotals(T, Q, c.BladeCount, Thrust, Torque, Power, RevsPerSec, AirSpeed, Efficiency);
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
    PropellerPerformance(p, p.Thrust, p.Torque, p.Power, p.RevsPerSec, p.AirSpeed, p.Efficiency);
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
