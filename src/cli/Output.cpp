#include "cli/Output.h"

#include "core/Aerofoil.h"
#include "core/NumberText.h"

#include <charconv>
#include <cmath>

namespace skyvane::cli {

std::string ShortestText(double value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

std::string JsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    (void)ec;
    return std::string(buffer, end);
}

void WriteJsonObject(std::ostream& out,
                     const std::vector<std::pair<std::string, std::string>>& fields)
{
    out << "{";
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << (i ? ", " : "") << '"' << fields[i].first << "\": " << fields[i].second;
    out << "}\n";
}

void WritePropellerJson(std::ostream& out, const PropellerState& p)
{
    WriteJsonObject(out, {{"reynolds", std::to_string(p.FixedReynolds)},
                          {"density", JsonNumber(p.Density)},
                          {"thrust_n", JsonNumber(p.Thrust)},
                          {"torque_nm", JsonNumber(p.Torque)},
                          {"power_w", JsonNumber(p.Power)},
                          {"efficiency_pct", JsonNumber(p.Efficiency)}});
}

void WritePropellerTable(std::ostream& out, const PropellerState& p, const PropellerSetup& setup)
{
    const PropellerInputs& in = setup.Inputs;
    const bool fan = in.Device == DeviceKind::DuctedFan;
    auto row = [&out](const std::string& label, const std::string& value) {
        std::string padded = label;
        padded.resize(16, ' ');
        out << padded << value << '\n';
    };
    row("Device", fan ? "Ducted Fan" : "Propeller");
    row("Blades", std::to_string(in.BladeCount) + ", style " + std::to_string(p.BladeStyle));
    row("Diameter",
        std::to_string(in.DiameterMm) + " mm, blade width " + std::to_string(in.WidthMm) + " mm");
    row("Pitch", std::to_string(in.PitchMm) + " mm at 75 %, tip " + std::to_string(in.TipPct) +
                     " %, root " + std::to_string(in.RootPct) + " %");
    row("Section", std::to_string(p.Section) + " " + SectionName(p.Section));
    row("Fluid", setup.Water ? "water, 1000 kg/m3"
                             : "air at " + std::to_string(setup.AltitudeM) + " m, " +
                                   FormatGeneral(p.Density) + " kg/m3");
    row("Speed", std::to_string(in.Kmh) + " km/h, " + std::to_string(in.Rpm) + " RPM");
    row("Reynolds No.", std::to_string(p.FixedReynolds) +
                            (in.AutoReynolds ? " (at 75 %; each station uses its own)" : ""));
    row("Thrust", FormatGeneral(Trunc(p.Thrust * 1000) * 0.001) + " N");
    row("Torque", FormatGeneral(p.Torque) + " N*m");
    row("Power", FormatGeneral(Trunc(p.Power * 10) * 0.1) + " W");
    row("Efficiency", FormatGeneral(Trunc(p.Efficiency * 10) * 0.1) + " %");
}

} // namespace skyvane::cli
