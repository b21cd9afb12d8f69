#pragma once
// The electric drive: a permanent-magnet DC motor fed by a battery through the circuit
// resistances. Speeds are in revolutions per minute, everything else SI.
//
// Model: the current follows from the back EMF, I = (V - N/Kv) / (Ra + Rc). The motor's own
// losses are a current that falls linearly from the no-load current I0 (at I = I0) to zero at
// the stall current; what is left drives the shaft through the torque constant 60 / (2 pi Kv)
// [N*m/A]. At or above the no-load speed the motor draws I0 and gives no torque.
//
// Throttle: a speed controller between battery and motor, averaged over its switching period
// (docs/throttle-and-endurance.md derives it). At throttle t the motor gets t times the
// controller's input voltage and the battery gives t times the motor current, so the motor
// current is I = (t V - N/Kv) / (Ra + t^2 Rc) and the battery current t I. Each formula is
// written so that at t = 1 every product by t is exact and the figures are the full-throttle
// ones bit for bit.

namespace skyvane {

struct MotorState {
    double NoLoadCurrent = 0;       // I0 [A] at RatedVoltage
    double NoLoadRpm = 0;           // [rev/min] at RatedVoltage
    double RatedVoltage = 0;        // [V]
    double BatteryEmf = 0;          // V [V], open-circuit battery voltage
    double StallCurrent = 0;        // Is [A] at RatedVoltage
    double RpmPerVolt = 0;          // Kv [rev/min/V]
    double OperatingRpm = 0;        // [rev/min], whole after every motor recalculation
    double OperatingCurrent = 0;    // [A]
    double OperatingTorque = 0;     // [N*m]
    double OperatingEfficiency = 0; // [%]
    double OperatingInputPower = 0; // [W]
};

struct CircuitState {
    double ArmatureResistance = 0; // Ra [ohm]
    double CircuitResistance = 0;  // Rc [ohm]: cells, wires and speed controller
    int CellCount = 0;
    double CellVoltage = 0;      // [V]
    double CellResistance = 0;   // [ohm]
    double WiringResistance = 0; // [ohm]
};

// The values the motor and battery windows start with.
MotorState StartMotorState();
CircuitState StartCircuitState();

// What the motor does at a shaft speed. MotorAtRpm assigns the fields in this order (the current
// twice at the no-load speed); an arithmetic fault throws ArithmeticFault where it happens and
// leaves the fields assigned before it with their new values.
struct MotorPoint {
    double Current = 0;    // [A]
    double Torque = 0;     // [N*m]
    double Rpm = 0;        // [rev/min]: the speed asked for, or the no-load speed at or above it
    double InputPower = 0; // [W]
    double Efficiency = 0; // [%]
};

// The throttle of a speed controller that passes the whole battery voltage on.
inline constexpr double FullThrottle = 1.0;

// The motor at a shaft speed of Rpm, through a speed controller at `Throttle` (0..1). It reads
// BatteryEmf, RpmPerVolt, NoLoadCurrent and StallCurrent of `motor`, never its operating fields.
// Current is the motor's; InputPower is what the battery gives, V times the battery current.
void MotorAtRpm(const MotorState& motor, const CircuitState& circuit, double Throttle, double Rpm,
                MotorPoint& out);
// At full throttle: the motor fed by the battery through the circuit resistance alone.
void MotorAtRpm(const MotorState& motor, const CircuitState& circuit, double Rpm, MotorPoint& out);

// The motor at its own OperatingRpm, into its own operating fields: OperatingCurrent,
// OperatingTorque, OperatingInputPower and OperatingEfficiency each take MotorAtRpm's result as it
// is assigned, so a fault leaves those assigned before it. Returns the resulting speed
// [rev/min]; OperatingRpm itself is left to the caller.
double MotorAtOperatingRpm(MotorState& motor, const CircuitState& circuit,
                           double Throttle = FullThrottle);

// The resistance the motor current meets at a throttle, Ra + t^2 Rc [ohm]: the battery-side
// resistance carries the battery current t I and drops t I Rc, of which the motor sees t times.
double LoopResistance(const CircuitState& circuit, double Throttle);

// The motor current [A] at a speed from the back EMF, (t V - N/Kv) / (Ra + t^2 Rc), before the
// no-load current bounds it from below.
double CurrentAtRpm(const MotorState& motor, const CircuitState& circuit, double Throttle,
                    double Rpm);

// The speed [rev/min] at which the motor draws `current`: Kv (t V - I (Ra + t^2 Rc)). With the
// no-load current it is the no-load speed at the throttle.
double RpmAtCurrent(const MotorState& motor, const CircuitState& circuit, double Throttle,
                    double current);
double RpmAtCurrent(const MotorState& motor, const CircuitState& circuit, double current);

// The current [A] of the motor held still, t V / (Ra + t^2 Rc): the most the battery can drive
// through the motor at the throttle.
double StillCurrent(const MotorState& motor, const CircuitState& circuit, double Throttle);

// The current [A] the battery gives while the motor draws `motorCurrent`: t times it.
double BatteryCurrent(double Throttle, double motorCurrent);

} // namespace skyvane
