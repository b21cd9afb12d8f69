#pragma once
// The program-wide records, once each: the application owns one Model and every window and
// calculation works on it in place.

#include "core/PropellerState.h"
#include "drive/MathsE.h"

namespace skyvane {

struct Model {
    PropellerState Propeller;
    MotorState Motor;
    CircuitState Circuit;
    // Propeller-shaft turns per motor-shaft turn: propeller speed = motor speed * GearRatio,
    // torque at the motor shaft = propeller torque * GearRatio.
    double GearRatio = 1.0;
};

} // namespace skyvane
