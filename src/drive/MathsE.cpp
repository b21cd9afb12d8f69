#include "drive/MathsE.h"

#include "core/Checked.h"
#include "core/ScopeExit.h"

namespace skyvane {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;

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
    c.ArmatureResistance = 8.4 / 60;
    c.CellVoltage = 1.2;
    return c;
}

void MotorAtRpm(const MotorState& motor, const CircuitState& circuit, double Rpm, MotorPoint& out)
{
    const double V = motor.BatteryEmf;
    const double Kv = motor.RpmPerVolt;
    const double I0 = motor.NoLoadCurrent;
    const double Is = motor.StallCurrent;
    const double R = Finite(circuit.ArmatureResistance + circuit.CircuitResistance);
    double N = Rpm;

    out.Current = Div(Finite(V - Div(N, Kv)), R);
    const double I = out.Current;
    if (I > I0) {
        const double loss = Div(Finite(I0 * (Is - I)), Finite(Is - I0));
        out.Torque = Div(Finite((I - loss) * 60), Finite(Kv * TwoPi));
    } else {
        out.Current = I0;
        out.Torque = 0;
        N = Finite((V - R * I0) * Kv);
    }
    out.Rpm = N;
    out.InputPower = Finite(V * out.Current);
    out.Efficiency = out.InputPower > 0
                         ? Div(Finite(out.Torque * 100 * 2 * Pi * N), Finite(out.InputPower * 60))
                         : 0;
}

double MotorAtOperatingRpm(MotorState& motor, const CircuitState& circuit)
{
    MotorPoint point;
    point.Current = motor.OperatingCurrent;
    point.Torque = motor.OperatingTorque;
    point.InputPower = motor.OperatingInputPower;
    point.Efficiency = motor.OperatingEfficiency;
    const ScopeExit store([&] {
        motor.OperatingCurrent = point.Current;
        motor.OperatingTorque = point.Torque;
        motor.OperatingInputPower = point.InputPower;
        motor.OperatingEfficiency = point.Efficiency;
    });
    MotorAtRpm(motor, circuit, motor.OperatingRpm, point);
    return point.Rpm;
}

double RpmAtCurrent(const MotorState& motor, const CircuitState& circuit, double current)
{
    return Finite(motor.RpmPerVolt * (motor.BatteryEmf - current * (circuit.ArmatureResistance +
                                                                    circuit.CircuitResistance)));
}

} // namespace skyvane
