#include "drive/MathsE.h"

#include "core/Checked.h"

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

void MotorAtRpm(const MotorState& motor, const CircuitState& circuit, double& ResultRpm,
                double& Current, double& Torque, double Rpm, double& InputPower, double& Efficiency)
{
    // Read everything first: the outputs may alias fields of the motor record.
    const double V = motor.BatteryEmf;
    const double Kv = motor.RpmPerVolt;
    const double I0 = motor.NoLoadCurrent;
    const double Is = motor.StallCurrent;
    const double R = Finite(circuit.ArmatureResistance + circuit.CircuitResistance);
    double N = Rpm;

    Current = Div(Finite(V - Div(N, Kv)), R);
    const double I = Current;
    if (I > I0) {
        const double loss = Div(Finite(I0 * (Is - I)), Finite(Is - I0));
        Torque = Div(Finite((I - loss) * 60), Finite(Kv * TwoPi));
    } else {
        Current = I0;
        Torque = 0;
        N = Finite((V - R * I0) * Kv);
    }
    ResultRpm = N;
    InputPower = Finite(V * Current);
    Efficiency =
        InputPower > 0 ? Div(Finite(Torque * 100 * 2 * Pi * N), Finite(InputPower * 60)) : 0;
}

double RpmAtCurrent(const MotorState& motor, const CircuitState& circuit, double current)
{
    return Finite(motor.RpmPerVolt * (motor.BatteryEmf - current * (circuit.ArmatureResistance +
                                                                    circuit.CircuitResistance)));
}

} // namespace skyvane
