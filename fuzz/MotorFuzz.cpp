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
    for (double* v : {&m.BatteryEmf, &m.RpmPerVolt, &m.NoLoadCurrent, &m.StallCurrent,
                      &c.ArmatureResistance, &c.CircuitResistance, &rpm})
        if (!in.Double(*v) || !std::isfinite(*v))
            return 0;
    double resultRpm = 0, current = 0, torque = 0, power = 0, efficiency = 0;
    try {
        MotorAtRpm(m, c, resultRpm, current, torque, rpm, power, efficiency);
    } catch (const ArithmeticFault&) {
        return 0;
    }
    for (double v : {resultRpm, current, torque, power, efficiency})
        Require(std::isfinite(v), "a motor that does not fault gives finite outputs");
    if (torque != 0)
        Require(resultRpm == rpm, "a loaded motor runs at the speed asked for");
    return 0;
}
