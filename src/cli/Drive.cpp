/*
 * Turns motor options, motor files and propeller files into setups, and checks the motor.
 * ApplyMotorOption writes each motor value and records in From which option or file set it last.
 * CheckDrive uses those sources to name the culprit in its messages, so it belongs after all
 * options are applied. ApplyPropellerFile limits each propeller file record to the range of its
 * control. GearRatioOf rejects ratios that are not finite, not positive or beyond a millionfold.
 */
#include "cli/Drive.h"

#include "cli/Output.h"
#include "files/DataFiles.h"

#include <algorithm>

namespace skyvane::cli {

// The help text says "replacing the values above", so this option must stay listed after the
// motor's value options.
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
    DriveSetup::Sources& from = setup.From;
    // Each entry binds an option name to a reference to its field and, optionally, to the source
    // string that messages quote, so one loop handles every value option. --circuit has no source
    // because CheckDrive always names it literally.
    const struct {
        const char* name;
        double& value;
        std::string* source;
    } values[] = {
        {"--emf", m.BatteryEmf, &from.Emf},
        {"--kv", m.RpmPerVolt, &from.Kv},
        {"--no-load-current", m.NoLoadCurrent, &from.NoLoadCurrent},
        {"--stall-current", m.StallCurrent, &from.StallCurrent},
        {"--armature", setup.Circuit.ArmatureResistance, &from.Armature},
        {"--circuit", setup.Circuit.CircuitResistance, nullptr},
    };
    for (const auto& v : values) {
        if (o.Name != v.name)
            continue;
        // The entry is const, but `value` is a reference member, so the assignment writes the
        // setup's field.
        v.value = o.Number;
        if (v.source)
            *v.source = o.Name;
        return true;
    }
    // For the motor file, the record is applied to the motor and circuit. Every tracked source
    // then becomes "--motor-file 'path'", so later messages blame the file.
    if (o.Name != "--motor-file")
        return false;
    ApplyMotorRecord(ReadMotorFile(o.Text), m, setup.Circuit);
    const std::string file = o.Name + " '" + o.Text + "'";
    // Aggregate assignment in member order: Emf, Kv, NoLoadCurrent, StallCurrent, Armature.
    from = {file, file, file, file, file};
    return true;
}

double GearRatioOf(const ParsedOption& gear)
{
    constexpr double Widest = 1e6;
    // For example, First 1 and Second 2 give 0.5. The negated test below also rejects NaN (0/0),
    // infinity (a zero Second) and any ratio of zero or below.
    const double ratio = gear.First / gear.Second;
    if (!(ratio >= 1 / Widest && ratio <= Widest))
        throw ArgumentError(gear.Name + ": " + gear.Text + " is not within 1:1000000 to 1000000:1");
    return ratio;
}

namespace {

// "--kv: the RPM per volt 0 must be above 0", "--motor-file 'a.md': the ...".
[[noreturn]] void Refuse(const std::string& from, const std::string& what, double value,
                         const std::string& must)
{
    // The value goes through ShortestText, so 0 prints as "0" and 0.14 as "0.14".
    throw ArgumentError(from + ": the " + what + " " + ShortestText(value) + " " + must);
}

} // namespace

void CheckDrive(const DriveSetup& setup)
{
    const MotorState& m = setup.Motor;
    const CircuitState& c = setup.Circuit;
    const DriveSetup::Sources& from = setup.From;
    // The checks are written as negated comparisons so that a NaN value fails them too.
    if (!(m.RpmPerVolt > 0))
        Refuse(from.Kv, "RPM per volt", m.RpmPerVolt, "must be above 0");
    if (!(m.BatteryEmf > 0))
        Refuse(from.Emf, "battery voltage", m.BatteryEmf, "must be above 0 V");
    if (m.NoLoadCurrent < 0)
        Refuse(from.NoLoadCurrent, "no-load current", m.NoLoadCurrent, "must not be negative");
    // Stall current must strictly exceed no-load current. The message names both sources, since
    // either value may be the wrong one.
    if (!(m.StallCurrent > m.NoLoadCurrent))
        Refuse(from.StallCurrent, "stall current", m.StallCurrent,
               "must be above the no-load current of " + ShortestText(m.NoLoadCurrent) + " A (" +
                   from.NoLoadCurrent + ")");
    if (c.ArmatureResistance < 0)
        Refuse(from.Armature, "armature resistance", c.ArmatureResistance, "must not be negative");
    if (c.CircuitResistance < 0)
        Refuse("--circuit", "circuit resistance", c.CircuitResistance, "must not be negative");
    // Each resistance may be zero on its own, but their sum must be positive. The message blames
    // the armature's source and quotes the circuit value.
    if (!(c.ArmatureResistance + c.CircuitResistance > 0))
        Refuse(from.Armature, "armature resistance", c.ArmatureResistance,
               "leaves no resistance at all with the circuit's " +
                   ShortestText(c.CircuitResistance) +
                   " ohm (--circuit): nothing would limit "
                   "the current");
}

void ApplyPropellerFile(PropellerArguments& setup, const std::string& path)
{
    const PropellerRecord r = ReadPropellerFile(path);
    PropellerInputs& in = setup.Inputs;
    // A device record of 1 means a propeller; any other value means a ducted fan.
    in.Device = r.Device == 1 ? DeviceKind::Propeller : DeviceKind::DuctedFan;
    // Each integer record is limited by SpinPosition to its control's bounds, for example blades 1
    // to 10 and diameter 10 to 10000 mm.
    in.BladeCount = SpinPosition(r.Blades, 1, 10);
    in.DiameterMm = SpinPosition(r.DiameterMm, 10, 10000);
    in.WidthMm = SpinPosition(r.WidthMm, 5, 3000);
    if (r.Style >= 1 && r.Style <= 5)
        in.BladeStyle = r.Style;
    setup.StyleGiven = false; // a file's ducted fan takes style 1 without complaint
    in.PitchMm = SpinPosition(r.PitchMm, 10, 10000);
    // Tip and root percentages, like the track bars, are clamped to 0..150; the section is clamped
    // to 1..8 and counts as given.
    in.TipPct = std::clamp(r.TipPct, 0, 150);
    in.RootPct = std::clamp(r.RootPct, 0, 150);
    setup.Section = std::clamp(r.Section, 1, 8);
    setup.SectionGiven = true;
    setup.AltitudeM = SpinPosition(r.AltitudeM, 0, 10000);
    in.Kmh = SpinPosition(r.Kmh, 0, 999);
    // The speed is kept at 1 RPM or more.
    in.Rpm = SpinPosition(r.Rpm, 1, 30000);
}

} // namespace skyvane::cli
