/*
 * Evaluates the throttle-averaged motor model. MotorAtRpm derives current, torque, battery power
 * and efficiency at a shaft speed, and the smaller helpers give the same current, no-load speed,
 * held-still current and battery current in closed form. Every resistance term goes through Loop,
 * so t^2 Rc is computed the same way everywhere. MotorAtOperatingRpm wraps MotorAtRpm and writes
 * its results into the motor's operating fields even when it throws.
 */
#include "drive/MathsE.h"

#include "core/Checked.h"
#include "core/ScopeExit.h"

namespace skyvane {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;

// Ra + t^2 Rc unchecked, for the formulas whose overall check catches an overflow. Neither this nor
// t V is checked on its own: with t in 0..1 neither can overflow unless its factors did, and at
// t = 1 they are the full-throttle terms exactly, so every fault is raised where and as it is at
// full throttle.
double Loop(const CircuitState& circuit, double Throttle)
{
    return circuit.ArmatureResistance + Throttle * Throttle * circuit.CircuitResistance;
}

} // namespace

MotorState StartMotorState()
{
    MotorState m;
    m.NoLoadCurrent = 1.2;
    m.NoLoadRpm = 17000;
    m.RatedVoltage = 8.4;
    m.BatteryEmf = 7.2;
    m.StallCurrent = 60;
    m.RpmPerVolt = 2065;
    m.OperatingRpm = 14000;
    m.OperatingCurrent = 3;
    return m;
}

CircuitState StartCircuitState()
{
    CircuitState c;
    // The rated voltage over the stall current of StartMotorState, 8.4 V / 60 A = 0.14 ohm.
    c.ArmatureResistance = 8.4 / 60;
    c.CellVoltage = 1.2;
    return c;
}

double LoopResistance(const CircuitState& circuit, double Throttle)
{
    return Finite(Loop(circuit, Throttle));
}

void MotorAtRpm(const MotorState& motor, const CircuitState& circuit, double Throttle, double Rpm,
                MotorPoint& out)
{
    const double V = motor.BatteryEmf;
    const double Vt = Throttle * V; // what the controller can give the motor's loop
    const double Kv = motor.RpmPerVolt;
    const double I0 = motor.NoLoadCurrent;
    const double Is = motor.StallCurrent;
    const double R = LoopResistance(circuit, Throttle);
    double N = Rpm;

    // With the start values at full throttle (Rc 0, R 0.14 ohm), 14000 rpm gives 14000 / 2065 =
    // 6.78 V of back EMF and (7.2 - 6.78) / 0.14 ≈ 3.0 A, the start OperatingCurrent.
    out.Current = Div(Finite(Vt - Div(N, Kv)), R);
    const double I = out.Current;
    if (I > I0) {
        // The loss current falls linearly from I0 at I = I0 to zero at I = Is. At 3 A it is 1.2 *
        // 57 / 58.8 ≈ 1.16 A, leaving 1.84 A for a torque of 1.84 * 60 / (2065 * 2 pi) ≈ 0.0085
        // N*m.
        const double loss = Div(Finite(I0 * (Is - I)), Finite(Is - I0));
        out.Torque = Div(Finite((I - loss) * 60), Finite(Kv * TwoPi));
    } else {
        out.Current = I0;
        out.Torque = 0;
        // At or above the no-load speed, the speed asked for is replaced by the throttle's no-load
        // speed, the same expression RpmAtCurrent gives for I0.
        N = Finite((Vt - R * I0) * Kv);
    }
    out.Rpm = N;
    out.InputPower = Finite(V * BatteryCurrent(Throttle, out.Current));
    // Shaft power T * 2 pi N / 60 over input power, in percent. An input power of zero or below
    // gives 0 instead of a division.
    out.Efficiency = out.InputPower > 0
                         ? Div(Finite(out.Torque * 100 * 2 * Pi * N), Finite(out.InputPower * 60))
                         : 0;
}

void MotorAtRpm(const MotorState& motor, const CircuitState& circuit, double Rpm, MotorPoint& out)
{
    MotorAtRpm(motor, circuit, FullThrottle, Rpm, out);
}

double MotorAtOperatingRpm(MotorState& motor, const CircuitState& circuit, double Throttle)
{
    MotorPoint point;
    point.Current = motor.OperatingCurrent;
    point.Torque = motor.OperatingTorque;
    point.InputPower = motor.OperatingInputPower;
    point.Efficiency = motor.OperatingEfficiency;
    // The fields run only on leaving, whether by return or by exception, so fields MotorAtRpm
    // assigned before a fault keep their new values. Because point started from the old operating
    // values, fields never reached stay as they were.
    const ScopeExit store([&] {
        motor.OperatingCurrent = point.Current;
        motor.OperatingTorque = point.Torque;
        motor.OperatingInputPower = point.InputPower;
        motor.OperatingEfficiency = point.Efficiency;
    });
    MotorAtRpm(motor, circuit, Throttle, motor.OperatingRpm, point);
    return point.Rpm;
}

double CurrentAtRpm(const MotorState& motor, const CircuitState& circuit, double Throttle,
                    double Rpm)
{
    const double drivingEmf = Throttle * motor.BatteryEmf - Div(Rpm, motor.RpmPerVolt);
    return Div(drivingEmf, LoopResistance(circuit, Throttle));
}

double RpmAtCurrent(const MotorState& motor, const CircuitState& circuit, double Throttle,
                    double current)
{
    return Finite(motor.RpmPerVolt *
                  (Throttle * motor.BatteryEmf - current * Loop(circuit, Throttle)));
}

double RpmAtCurrent(const MotorState& motor, const CircuitState& circuit, double current)
{
    return RpmAtCurrent(motor, circuit, FullThrottle, current);
}

double StillCurrent(const MotorState& motor, const CircuitState& circuit, double Throttle)
{
    return Div(Throttle * motor.BatteryEmf, LoopResistance(circuit, Throttle));
}

double BatteryCurrent(double Throttle, double motorCurrent)
{
    return Finite(Throttle * motorCurrent);
}

} // namespace skyvane
