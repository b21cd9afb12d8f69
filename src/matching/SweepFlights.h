#pragma once
// The flights a linked sweep holds: at each air speed where motor and propeller balance with
// thrust to spare, the battery current of that operating point.

#include "drive/Endurance.h"
#include "matching/Linker.h"

#include <vector>

namespace skyvane {

// A sample the model can fly at: motor and propeller balance, with thrust.
bool IsFlight(const OperatingPoint& sample);

// Samples 1 to Count that are flights, with the battery current at `Throttle`.
std::vector<FlightSample> FlightSamples(const Sweep& sweep, double Throttle);

} // namespace skyvane
