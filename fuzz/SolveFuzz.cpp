// SolveOperatingPoint on raw finite doubles for the motor, circuit, gear ratio and air speed,
// with a propeller picked from the main window's ranges by the bytes that follow, worked out by
// either model (the measured blades' own section is fuzzed through the geometry target). The
// search ends with one of its three codes and finite outputs, or in ArithmeticFault, and never
// hangs. A byte after the propeller's asks for the momentum model's first sweep samples too.
//
// A search may legitimately climb 200,000 steps, seconds under the sanitizers, and the fuzzer
// likes such inputs; SKYVANE_FUZZ_QUICK=1 in the environment skips them (a no-load speed above
// 1e5 RPM, a speed constant or resistance that is not positive), for sessions that try many more
// gear ratios, air speeds and propellers.

#include "FuzzTarget.h"

#include "core/Faults.h"
#include "core/Maths.h"
#include "matching/Linker.h"

#include <cmath>
#include <cstdlib>

using namespace skyvane;
using skyvane::fuzz::Require;

// The slowest search the windows can start takes about a second unsanitized; sanitizers make it
// several times slower.
const unsigned skyvane::fuzz::BudgetSeconds = 30;

namespace {

int InRange(std::uint8_t byte, int min, int max)
{
    return min + byte % (max - min + 1);
}

PropellerSetup PropellerFrom(skyvane::fuzz::Reader& in)
{
    PropellerSetup s;
    const std::uint8_t flags = in.Byte(0);
    s.Inputs.Device = (flags & 1) ? DeviceKind::DuctedFan : DeviceKind::Propeller;
    s.Inputs.AutoReynolds = flags & 2;
    s.Water = flags & 4;
    s.Inputs.CutSpinner = !(flags & 8);
    s.Theory = (flags & 16) ? PropellerTheory::Momentum : PropellerTheory::Classic;
    s.Inputs.BladeCount = InRange(in.Byte(1), 1, 10);
    s.Section = InRange(in.Byte(0), 1, 8);
    s.Inputs.BladeStyle = InRange(in.Byte(2), 1, 5);
    s.Inputs.DiameterMm = 10 * InRange(in.Byte(24), 1, 250); // 10..2500 mm
    s.Inputs.WidthMm = InRange(in.Byte(18), 5, 255);
    s.Inputs.PitchMm = 10 * InRange(in.Byte(14), 1, 250); // 10..2500 mm
    s.Inputs.TipPct = InRange(in.Byte(100), 0, 150);
    s.Inputs.RootPct = InRange(in.Byte(100), 0, 150);
    s.Inputs.Rpm = 120 * InRange(in.Byte(83), 1, 250); // 120..30000
    s.SpinnerMm = in.Byte(0);
    return s;
}

bool LongClimb(const Model& m)
{
    static const bool quick = std::getenv("SKYVANE_FUZZ_QUICK") != nullptr;
    if (!quick)
        return false;
    const double resistance = m.Circuit.ArmatureResistance + m.Circuit.CircuitResistance;
    return !(m.Motor.RpmPerVolt > 0) || !(resistance > 0) ||
           !(m.Motor.RpmPerVolt * (m.Motor.BatteryEmf - m.Motor.NoLoadCurrent * resistance) <= 1e5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    skyvane::fuzz::Reader in(data, size);
    Model m;
    double airSpeed = 0;
    for (double* v :
         {&m.Motor.BatteryEmf, &m.Motor.RpmPerVolt, &m.Motor.NoLoadCurrent, &m.Motor.StallCurrent,
          &m.Circuit.ArmatureResistance, &m.Circuit.CircuitResistance, &m.GearRatio, &airSpeed})
        if (!in.Double(*v) || !std::isfinite(*v))
            return 0;
    if (LongClimb(m))
        return 0;
    StartUpPropeller(m.Propeller, PropellerFrom(in));

    OperatingPoint point;
    try {
        SolveOperatingPoint(m, airSpeed, point);
    } catch (const ArithmeticFault&) {
        return 0;
    }
    Require(point.Code != SolveCode::Searching, "the search ends with a code");
    for (double v :
         {point.Current, point.MotorRpm, point.PropRevsPerSec, point.Thrust, point.Efficiency})
        Require(std::isfinite(v), "a search that does not fault gives finite outputs");
    Require(point.Thrust >= 0, "thrust is never negative");
    if (point.Code != SolveCode::Matched)
        Require(point.Thrust == 0 && point.Efficiency == 0, "racing and stalling give no thrust");

    // The momentum model's sweep, whose searches look first where the samples before them in
    // their run balanced, over its first two runs at most: each sample ends with a code and
    // finite outputs, and only the last one ends the sweep.
    const int samples = in.Byte(0) % (2 * MomentumSweepRun + 1);
    if (samples == 0 || m.Propeller.Theory != PropellerTheory::Momentum)
        return 0;
    Sweep sweep;
    try {
        SweepAirSpeed(
            m, sweep, [samples](int done) { return done < samples; }, 1);
    } catch (const ArithmeticFault&) {
        return 0;
    }
    Require(sweep.Count <= samples, "the sweep stops where it is cancelled");
    for (int k = 1; k <= sweep.Count; ++k) {
        const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)];
        Require(s.Code != SolveCode::Searching, "every sample ends with a code");
        for (double v : {s.Current, s.MotorRpm, s.PropRevsPerSec, s.Thrust, s.Efficiency})
            Require(std::isfinite(v), "a sweep that does not fault gives finite samples");
        Require(s.Thrust >= 0, "thrust is never negative");
        if (k < sweep.Count)
            Require(s.Code == SolveCode::Matched && s.Thrust > 0, "only the last sample ends it");
    }
    return 0;
}
