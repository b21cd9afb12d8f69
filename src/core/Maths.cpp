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

} // namespace

int ReynoldsNumber(double density, double length, double speed)
{
    const double value = std::trunc(density * ViscosityReciprocal(density) * length * speed);
    if (!(value < double(std::numeric_limits<std::int32_t>::max())))
        return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::max();
    if (value < double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(value);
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
    // A sum of finite elements that overflows stays infinite to the end.
    T = Finite(T);
    Q = Finite(Q);
    if (T <= 0)
        T = 0;
    if (Q <= 0)
        Q = 0;
    Thrust = Finite(T * p.BladeCount);
    Torque = Finite(Q * p.BladeCount);
    Power = Finite(Torque * 2 * Pi * RevsPerSec);
    Efficiency = Power <= 0 ? 0 : Div(Finite(Thrust * AirSpeed * 100), Power);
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
