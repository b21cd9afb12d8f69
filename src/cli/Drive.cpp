#include "cli/Drive.h"

#include "files/DataFiles.h"

#include <algorithm>

namespace skyvane::cli {

const OptionSpec MotorFileOption{"--motor-file", OptionKind::Text, 0, 0,
                                 "motor file (.md) replacing the values above"};

std::vector<OptionSpec> MotorOptionSpecs()
{
    return {
        {"--emf", OptionKind::Number, 0, 0, "battery voltage, V (7.2)"},
        {"--kv", OptionKind::Number, 0, 0, "speed constant, RPM per volt (2065)"},
        {"--no-load-current", OptionKind::Number, 0, 0, "no-load current, A (1.2)"},
        {"--stall-current", OptionKind::Number, 0, 0, "stall current, A (60)"},
        {"--armature", OptionKind::Number, 0, 0, "armature resistance, ohm (0.14)"},
        {"--circuit", OptionKind::Number, 0, 0, "cells, wiring and controller resistance, ohm (0)"},
        MotorFileOption,
    };
}

bool ApplyMotorOption(DriveSetup& setup, const ParsedOption& o)
{
    MotorState& m = setup.Motor;
    if (o.Name == "--emf")
        m.BatteryEmf = o.Number;
    else if (o.Name == "--kv")
        m.RpmPerVolt = o.Number;
    else if (o.Name == "--no-load-current")
        m.NoLoadCurrent = o.Number;
    else if (o.Name == "--stall-current")
        m.StallCurrent = o.Number;
    else if (o.Name == "--armature")
        setup.Circuit.ArmatureResistance = o.Number;
    else if (o.Name == "--circuit")
        setup.Circuit.CircuitResistance = o.Number;
    else if (o.Name == "--motor-file")
        ApplyMotorRecord(ReadMotorFile(o.Text), m, setup.Circuit);
    else
        return false;
    return true;
}

void ApplyPropellerFile(PropellerArguments& setup, const std::string& path)
{
    const PropellerRecord r = ReadPropellerFile(path);
    PropellerInputs& in = setup.Inputs;
    in.Device = r.Device == 1 ? DeviceKind::Propeller : DeviceKind::DuctedFan;
    in.BladeCount = SpinPosition(r.Blades, 1, 10);
    in.DiameterMm = SpinPosition(r.DiameterMm, 10, 10000);
    in.WidthMm = SpinPosition(r.WidthMm, 5, 3000);
    if (r.Style >= 1 && r.Style <= 5)
        in.BladeStyle = r.Style;
    setup.StyleGiven = false; // a file's ducted fan takes style 1 without complaint
    in.PitchMm = SpinPosition(r.PitchMm, 10, 10000);
    in.TipPct = std::clamp(r.TipPct, 0, 150);
    in.RootPct = std::clamp(r.RootPct, 0, 150);
    setup.Section = std::clamp(r.Section, 1, 8);
    setup.SectionGiven = true;
    setup.AltitudeM = SpinPosition(r.AltitudeM, 0, 10000);
    in.Kmh = SpinPosition(r.Kmh, 0, 999);
    in.Rpm = SpinPosition(r.Rpm, 1, 30000);
}

} // namespace skyvane::cli
