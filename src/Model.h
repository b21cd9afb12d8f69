#pragma once
// The program-wide records, once each: the application owns one Model and every window and
// calculation works on it in place.

#include "core/PropellerState.h"
#include "drive/Endurance.h"
#include "drive/MathsE.h"

namespace skyvane {

struct Model {
    PropellerState Propeller;
    MotorState Motor;
    CircuitState Circuit;
    // Propeller-shaft turns per motor-shaft turn: propeller speed = motor speed * GearRatio,
    // torque at the motor shaft = propeller torque * GearRatio.
    double GearRatio = 1.0;
    // The speed controller's throttle, 0..1: the motor gets this share of the controller's input
    // voltage. The solver and the linked sweep run the motor at it.
    double Throttle = FullThrottle;
    // The battery's charge, for the current, load and flight time at an operating point.
    BatteryPack Pack;
};

} // namespace skyvane
