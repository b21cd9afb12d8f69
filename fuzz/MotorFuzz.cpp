// MotorAtRpm on raw finite doubles: the outputs are finite, or the call ends in ArithmeticFault.

#include "FuzzTarget.h"

#include "core/Faults.h"
#include "drive/MathsE.h"

#include <cmath>

using namespace skyvane;
using skyvane::fuzz::Require;

const unsigned skyvane::fuzz::BudgetSeconds = 5;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    skyvane::fuzz::Reader in(data, size);
    MotorState m;
    CircuitState c;
    double rpm = 0;
    // Fills seven doubles in this order, 8 raw bytes each (56 bytes); a short input or any NaN or
    // infinity drops the input, so MotorAtRpm only ever sees finite values.
    for (double* v : {&m.BatteryEmf, &m.RpmPerVolt, &m.NoLoadCurrent, &m.StallCurrent,
                      &c.ArmatureResistance, &c.CircuitResistance, &rpm})
        if (!in.Double(*v) || !std::isfinite(*v))
            return 0;
    MotorPoint point;
    try {
        MotorAtRpm(m, c, rpm, point);
    } catch (const ArithmeticFault&) {
        return 0;
    }
    for (double v : {point.Rpm, point.Current, point.Torque, point.InputPower, point.Efficiency})
        Require(std::isfinite(v), "a motor that does not fault gives finite outputs");
    // The speed must equal the one asked for only when there is torque; a point with zero torque
    // may report another speed.
    if (point.Torque != 0)
        Require(point.Rpm == rpm, "a loaded motor runs at the speed asked for");
    return 0;
}
