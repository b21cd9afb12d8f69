#include "matching/Linker.h"

#include "core/Maths.h"
#include "core/NumberText.h"

#include <cmath>

namespace skyvane {

void SolveOperatingPoint(Model& m, double& Current, double& MotorRpm, double& PropRevsPerSec,
                         double AirSpeed, double& Thrust, double& Efficiency, int& Code,
                         std::vector<SolveStep>* trace)
{
    int code = Searching;
    double N = 0;
    double S = 500;
    int restarts = 0;
    double I = 0, Nm = 0, Qm = 0, Pin = 0, motorEfficiency = 0;
    double n = 0, T = 0, Qp = 0, power = 0, propEfficiency = 0;
    while (code == Searching) {
        N += S;
        if (N <= 20) {
            N = 100;
            S = 10;
            ++restarts;
        }
        MotorAtRpm(m.Motor, m.Circuit, Nm, I, Qm, N, Pin, motorEfficiency);
        n = Nm * m.GearRatio * (1.0 / 60);
        PropellerPerformance(m.Propeller, T, Qp, power, n, AirSpeed, propEfficiency);
        const double load = Qp * m.GearRatio;
        if (trace)
            trace->push_back({N, Qm, load});

        if (RoundHalfEven(Qm * 10000) == RoundHalfEven(load * 10000))
            code = Balanced;
        if (Qm > load && S < 0)
            S = -S * 0.5; // torque to spare: search upwards with half the step
        if (Qm < load && S > 0)
            S = -S * 0.5; // held back: search downwards with half the step
        if (std::abs(S) < 0.01)
            code = Balanced;
        if (std::trunc(N) != std::trunc(Nm))
            code = Racing;
        if (restarts > 5)
            code = Stalling;
    }
    Current = I;
    MotorRpm = Nm;
    PropRevsPerSec = n;
    Thrust = code == Balanced ? T : 0;
    Efficiency = Pin > 0 ? 100 * AirSpeed * Thrust / Pin : 0;
    Code = code;
}

void SweepAirSpeed(Model& m, Sweep& sweep, const std::function<void(int done)>& progress)
{
    sweep.Count = 0;
    sweep.CurrentMax = 0;
    sweep.ThrustMax = 0;
    int code = Balanced;
    do {
        if (progress)
            progress(sweep.Count);
        const int k = ++sweep.Count;
        SweepSample& s = sweep.Samples[static_cast<std::size_t>(k)];
        double propRevsPerSec = 0;
        SolveOperatingPoint(m, s.Current, s.MotorRpm, propRevsPerSec, k * 10 * (1.0 / 36), s.Thrust,
                            s.Efficiency, code);
        s.Code = code;
        if (s.Current > sweep.CurrentMax)
            sweep.CurrentMax = s.Current;
        if (s.Thrust > sweep.ThrustMax)
            sweep.ThrustMax = s.Thrust;
    } while (sweep.Count < SweepLimitKmh && code == Balanced &&
             sweep.Samples[static_cast<std::size_t>(sweep.Count)].Thrust > 0);
}

} // namespace skyvane
