/*
 * Turns the propeller's command-line options into a PropellerArguments and runs the core start-up
 * on it. PropellerOptionSpecs describes each option for the parser. ApplyPropellerOption is then
 * called once per parsed option. It writes the value into the inputs and notes what was given
 * explicitly: the style, the section, and the first planform option. StartUpPropeller runs after
 * all options are applied and refuses combinations no single option can detect. It then hands over
 * to skyvane::StartUpPropeller, putting in the measured blade's section when none was given.
 */
#include "cli/Setup.h"

#include "core/BladeGeometry.h"
#include "core/ThinBladeSection.h"
#include "files/TextFile.h"

#include <algorithm>
#include <array>

namespace skyvane::cli {

std::vector<OptionSpec> PropellerOptionSpecs()
{
    // The --geometry and --section help texts describe the rules StartUpPropeller enforces, so the
    // two must change together.
    return {
        {"--blades", OptionKind::Whole, 1, 10, "number of blades (2)"},
        {"--prop", OptionKind::Size, 10, 10000,
         "diameter x pitch at 75 %, inches (10x7); a --geometry blade keeps its own pitch"},
        {"--diameter", OptionKind::Length, 10, 10000,
         "diameter, mm (250); decimals are rounded, 10in is inches"},
        {"--width", OptionKind::Whole, 5, 3000, "blade width, mm (23)"},
        {"--style", OptionKind::Whole, 1, 5, "blade planform style (3)"},
        {"--spinner", OptionKind::Whole, 0, 10000, "spinner diameter, mm (0)"},
        {"--cut-spinner", OptionKind::OnOff, 0, 1, "spinner cuts the planform (on)"},
        {"--pitch", OptionKind::Whole, 10, 10000, "pitch at 75 % of the radius, mm (150)"},
        {"--tip", OptionKind::Whole, 0, 150, "tip pitch, % of the 75 % pitch (100)"},
        {"--root", OptionKind::Whole, 0, 150, "root pitch, % of the 75 % pitch (100)"},
        {"--section", OptionKind::Whole, 1, 8,
         "aerofoil section (1; a --geometry blade: its own section 9)"},
        {"--auto-reynolds", OptionKind::Flag, 0, 0, "each station uses its own Reynolds number"},
        {"--altitude", OptionKind::Whole, 0, 10000, "altitude, m (50)"},
        {"--water", OptionKind::Flag, 0, 0, "the propeller works in water (1000 kg/m3)"},
        {"--kmh", OptionKind::Whole, 0, 999, "air speed, km/h (5)"},
        {"--rpm", OptionKind::Whole, 1, 30000, "revolutions per minute (10000)"},
        {"--ducted-fan", OptionKind::Flag, 0, 0, "a ducted fan (constant-chord style 1)"},
        {"--model", OptionKind::Choice, 0, 0, "classic or momentum (classic)"},
        {"--geometry", OptionKind::Text, 0, 0,
         "measured blade table (momentum only; replaces style, width, pitch)"},
    };
}

// This option is not in the list above, and ApplyPropellerOption returns false for it, so the
// caller must handle it itself.
const OptionSpec PropFileOption{"--prop-file", OptionKind::Text, 0, 0,
                                "propeller file (.pd) replacing the values above"};

namespace {

bool IsPlanformOption(const std::string& name)
{
    // These are the options refused beside --geometry. --prop also sets the pitch but is not
    // listed, so a diameter given as --prop passes with a measured blade.
    static const std::array<const char*, 6> names = {"--style", "--width", "--pitch",
                                                     "--tip",   "--root",  "--cut-spinner"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The match is exact and case-sensitive: "Classic" throws, and the message names both the option
// and the word.
PropellerTheory TheoryNamed(const std::string& name, const std::string& word)
{
    if (word == "classic")
        return PropellerTheory::Classic;
    if (word == "momentum")
        return PropellerTheory::Momentum;
    throw ArgumentError(name + ": '" + word + "' must be classic or momentum");
}

} // namespace

bool ApplyPropellerOption(PropellerArguments& setup, const ParsedOption& o)
{
    // Only the first planform option is recorded. Later ones leave it unchanged, so the --geometry
    // error names the earliest one.
    if (IsPlanformOption(o.Name) && setup.PlanformOption.empty())
        setup.PlanformOption = o.Name;
    PropellerInputs& in = setup.Inputs;
    // Each branch reads only the field its kind fills: First and Second for --prop, Text for
    // --model and --geometry.
    const int v = static_cast<int>(o.Whole);
    if (o.Name == "--blades")
        in.BladeCount = v;
    else if (o.Name == "--diameter")
        in.DiameterMm = v;
    else if (o.Name == "--prop") {
        // --prop writes both values, so a --diameter or --pitch applied after it overrides one of
        // them. For example, --prop 250x180 --pitch 150 leaves the pitch at 150.
        in.DiameterMm = static_cast<int>(o.First);
        in.PitchMm = static_cast<int>(o.Second);
    } else if (o.Name == "--width")
        in.WidthMm = v;
    else if (o.Name == "--style") {
        in.BladeStyle = v;
        // StyleGiven separates an explicit --style from the default, so the ducted-fan check
        // refuses only a style the user asked for.
        setup.StyleGiven = true;
    } else if (o.Name == "--spinner")
        setup.SpinnerMm = v;
    else if (o.Name == "--cut-spinner")
        in.CutSpinner = v != 0;
    else if (o.Name == "--pitch")
        in.PitchMm = v;
    else if (o.Name == "--tip")
        in.TipPct = v;
    else if (o.Name == "--root")
        in.RootPct = v;
    else if (o.Name == "--section") {
        setup.Section = v;
        setup.SectionGiven = true;
    } else if (o.Name == "--auto-reynolds")
        in.AutoReynolds = true;
    else if (o.Name == "--altitude")
        setup.AltitudeM = v;
    else if (o.Name == "--water")
        setup.Water = true;
    else if (o.Name == "--kmh")
        in.Kmh = v;
    else if (o.Name == "--rpm")
        in.Rpm = v;
    else if (o.Name == "--ducted-fan")
        in.Device = DeviceKind::DuctedFan;
    else if (o.Name == "--model")
        setup.Theory = TheoryNamed(o.Name, o.Text);
    else if (o.Name == "--geometry")
        setup.Geometry = ParseBladeGeometry(ReadTextFile(o.Text), o.Text);
    else
        return false;
    return true;
}

void StartUpPropeller(PropellerState& p, const PropellerArguments& setup)
{
    const PropellerInputs& in = setup.Inputs;
    if (in.Device == DeviceKind::DuctedFan && setup.StyleGiven && in.BladeStyle != 1)
        throw ArgumentError(
            "--ducted-fan: a ducted fan has the constant-chord style 1, not --style " +
            std::to_string(in.BladeStyle));
    // A non-empty table means --geometry was given. The model is checked before the planform
    // options, so a command with both faults reports the model.
    if (!setup.Geometry.Rows.empty()) {
        if (setup.Theory != PropellerTheory::Momentum)
            throw ArgumentError("--geometry: a measured blade needs the momentum model "
                                "(--model momentum)");
        if (!setup.PlanformOption.empty())
            throw ArgumentError(setup.PlanformOption + ": the blade comes from --geometry");
        if (!setup.SectionGiven) {
            // This is a copy as the base PropellerSetup, without the command-line flags. Only its
            // section is replaced. An explicit --section skips this and falls through, keeping the
            // user's value.
            PropellerSetup measured = setup;
            measured.Section = MeasuredBladeDefaultSection;
            skyvane::StartUpPropeller(p, measured);
            return;
        }
    }
    skyvane::StartUpPropeller(p, setup);
}

} // namespace skyvane::cli
