/*
 * Text and JSON formatting shared by the command-line tools: numbers, one-line messages, JSON
 * strings and objects, propeller reports, motor and operating points, sweep samples, and dumps of
 * .pd, .md and .bd files. Fields are ordered key and value pairs whose values are already
 * formatted, so WriteFields can print them unchanged as one JSON line or as "key: value" lines.
 * ShortestText gives the shortest text that reads back to the same double, and JsonNumber gives 17
 * significant digits with null for non-finite values.
 */
#include "cli/Output.h"

#include "core/Aerofoil.h"
#include "cli/Arguments.h"
#include "core/NumberText.h"
#include "core/ResultText.h"
#include "core/ThinBladeSection.h"
#include "files/DataFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace skyvane::cli {

std::string ShortestText(double value)
{
    // -0.0 compares equal to 0, and assigning 0 clears its sign.
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back exactly, for example
    // 0.1 gives "0.1". NaN and infinity are not filtered and come out as "nan" or "inf".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

std::string JsonNumber(double value)
{
    // JSON has no NaN or infinity, so those become null.
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    // 17 significant digits in general format: 0.1 gives "0.10000000000000001".
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    (void)ec;
    return std::string(buffer, end);
}

std::string OneLine(std::string_view message)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string line;
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        // Newline, carriage return and tab become \n, \r and \t. Other control bytes and DEL
        // become \x with two hex digits, for example 0x1B gives "\x1b". Bytes from 0x80 up pass
        // through, so UTF-8 text is kept.
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7F)
            line += std::string("\\x") + Hex[u >> 4] + Hex[u & 0xF];
        else
            line += c;
    }
    return line;
}

std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string text = "{";
    // Values are pasted in raw, so each must already be valid JSON; keys are not escaped.
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? ", \"" : "\"") + fields[i].first + "\": " + fields[i].second;
    return text + "}";
}

void WriteJsonObject(std::ostream& out,
                     const std::vector<std::pair<std::string, std::string>>& fields)
{
    out << JsonObject(fields) << '\n';
}

std::string JsonString(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            json += std::string("\\") + c;
        else if (u < 0x20)
            json += std::string("\\u00") + Hex[u >> 4] + Hex[u & 0xF];
        else
            json += c;
    }
    return json + "\"";
}

namespace {

bool MeasuredBlade(const PropellerState& p)
{
    return !p.Geometry.Rows.empty();
}

double PitchMm(const PropellerState& p, const PropellerInputs& in)
{
    // With a measured blade, the pitch is read from the geometry at 75 % of the diameter;
    // otherwise it is the pitch entered.
    return MeasuredBlade(p) ? PitchAt75(p.Geometry, in.DiameterMm) : in.PitchMm;
}

} // namespace

void WritePropellerJson(std::ostream& out, const PropellerState& p, const PropellerArguments& setup)
{
    const PropellerInputs& in = setup.Inputs;
    // Integers are written with to_string and the model as a ready-quoted JSON string.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"reynolds", std::to_string(p.FixedReynolds)},
        {"density", JsonNumber(p.Density)},
        {"thrust_n", JsonNumber(p.Thrust)},
        {"torque_nm", JsonNumber(p.Torque)},
        {"power_w", JsonNumber(p.Power)},
        {"efficiency_pct", JsonNumber(p.Efficiency)},
        {"diameter_mm", std::to_string(in.DiameterMm)},
        {"pitch_mm", JsonNumber(PitchMm(p, in))},
        {"blades", std::to_string(in.BladeCount)},
        {"model", p.Theory == PropellerTheory::Momentum ? "\"momentum\"" : "\"classic\""}};
    // The geometry key appears only for a measured blade, with its source escaped as a JSON
    // string.
    if (MeasuredBlade(p))
        fields.emplace_back("geometry", JsonString(p.Geometry.Source));
    WriteJsonObject(out, fields);
}

void WritePropellerTable(std::ostream& out, const PropellerState& p,
                         const PropellerArguments& setup)
{
    const PropellerInputs& in = setup.Inputs;
    const bool fan = in.Device == DeviceKind::DuctedFan;
    auto row = [&out](const std::string& label, const std::string& value) {
        std::string padded = label;
        // resize pads short labels to 16 characters but would cut a longer one; every label here
        // has at most 16.
        padded.resize(16, ' ');
        out << padded << value << '\n';
    };
    const bool momentum = p.Theory == PropellerTheory::Momentum;
    const bool measured = !p.Geometry.Rows.empty();
    row("Device", fan ? "Ducted Fan" : "Propeller");
    if (momentum)
        row("Model", "momentum (blade element momentum theory)");
    // A measured blade's shape comes from its file, so style, width and pitch lines are left out.
    if (measured) {
        row("Blades", std::to_string(in.BladeCount) + ", measured blade " + p.Geometry.Source);
        row("Diameter", std::to_string(in.DiameterMm) + " mm");
    } else {
        row("Blades", std::to_string(in.BladeCount) + ", style " + std::to_string(p.BladeStyle));
        row("Diameter", std::to_string(in.DiameterMm) + " mm, blade width " +
                            std::to_string(in.WidthMm) + " mm");
        row("Pitch", std::to_string(in.PitchMm) + " mm at 75 %, tip " + std::to_string(in.TipPct) +
                         " %, root " + std::to_string(in.RootPct) + " %");
    }
    row("Section", std::to_string(p.Section) + " " + MomentumSectionName(p.Section));
    row("Fluid", setup.Water ? "water, 1000 kg/m3"
                             : "air at " + std::to_string(setup.AltitudeM) + " m, " +
                                   FormatGeneral(p.Density) + " kg/m3");
    row("Speed", std::to_string(in.Kmh) + " km/h, " + std::to_string(in.Rpm) + " RPM");
    // The momentum model gives each station its own Reynolds number, so no single number is
    // printed.
    if (momentum)
        row("Reynolds No.", "each station its own (local chord and relative wind)");
    else
        row("Reynolds No.", std::to_string(p.FixedReynolds) +
                                (in.AutoReynolds ? " (at 75 %; each station uses its own)" : ""));
    row("Thrust", ThrustText(p.Thrust, false) + " N");
    row("Torque", TorqueText(p.Torque) + " N*m");
    row("Power", PowerText(p.Power, false) + " W");
    row("Efficiency", EfficiencyText(p.Efficiency) + " %");
}

void WriteFields(std::ostream& out, const Fields& fields, bool json)
{
    if (json) {
        WriteJsonObject(out, fields);
        return;
    }
    for (const auto& [key, value] : fields)
        out << key << ": " << value << '\n';
}

std::string TableNumber(double value, bool json)
{
    return json ? JsonNumber(value) : ShortestText(value);
}

namespace {

// Searching, and any value outside the listed enumerators, falls through to "searching".
const char* CodeMeaning(SolveCode code)
{
    switch (code) {
    case SolveCode::Matched:
        return "balanced";
    case SolveCode::Racing:
        return "motor racing";
    case SolveCode::Stalling:
        return "motor stalling";
    case SolveCode::Searching:
        break;
    }
    return "searching";
}

std::string CodeNumber(SolveCode code)
{
    return std::to_string(static_cast<int>(code));
}

std::string Extension(const std::string& path)
{
    // A dot before the last slash belongs to a directory, so "dir.v2/motor" gives "" while
    // "dir.v2/motor.MD" gives "md". Only '/' counts as a separator.
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

void WriteMotorPoint(std::ostream& out, const MotorPoint& point, bool json, const Fields& extra)
{
    Fields fields = {{"rpm", JsonNumber(point.Rpm)},
                     {"current_a", JsonNumber(point.Current)},
                     {"torque_nm", JsonNumber(point.Torque)},
                     {"input_power_w", JsonNumber(point.InputPower)},
                     {"efficiency_pct", JsonNumber(point.Efficiency)}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    WriteFields(out, fields, json);
}

void WriteOperatingPoint(std::ostream& out, const OperatingPoint& point, bool json,
                         const Fields& extra)
{
    Fields fields = {{"code", CodeNumber(point.Code)},
                     {"current_a", JsonNumber(point.Current)},
                     {"motor_rpm", JsonNumber(point.MotorRpm)},
                     {"prop_rps", JsonNumber(point.PropRevsPerSec)},
                     {"thrust_n", JsonNumber(point.Thrust)},
                     {"efficiency_pct", JsonNumber(point.Efficiency)}};
    // Only the text form adds the meaning after the number, for example "N (motor racing)"; JSON
    // keeps the bare integer.
    if (!json)
        fields[0].second += std::string(" (") + CodeMeaning(point.Code) + ")";
    fields.insert(fields.end(), extra.begin(), extra.end());
    WriteFields(out, fields, json);
}

Fields SweepSampleFields(int k, const OperatingPoint& s, bool json)
{
    // The sample index itself is written as the speed in km/h.
    return {{"kmh", std::to_string(k)},
            {"current_a", TableNumber(s.Current, json)},
            {"motor_rpm", TableNumber(s.MotorRpm, json)},
            {"thrust_n", TableNumber(s.Thrust, json)},
            {"efficiency_pct", TableNumber(s.Efficiency, json)},
            {"code", CodeNumber(s.Code)}};
}

void WriteFileRecords(std::ostream& out, const std::string& path, bool json)
{
    // The extension is compared in lower case, so ".PD" and ".pd" are read alike.
    const std::string ext = Extension(path);
    if (ext == "pd") {
        const PropellerRecord r = ReadPropellerFile(path);
        const std::pair<const char*, std::int32_t> records[] = {
            {"device", r.Device},        {"blades", r.Blades},    {"diameter_mm", r.DiameterMm},
            {"width_mm", r.WidthMm},     {"style", r.Style},      {"pitch_mm", r.PitchMm},
            {"tip_pct", r.TipPct},       {"root_pct", r.RootPct}, {"section", r.Section},
            {"altitude_m", r.AltitudeM}, {"kmh", r.Kmh},          {"rpm", r.Rpm}};
        Fields fields;
        // Each record is a 32-bit integer, written with to_string.
        for (const auto& [key, value] : records)
            fields.emplace_back(key, std::to_string(value));
        WriteFields(out, fields, json);
    } else if (ext == "md") {
        const MotorRecord r = ReadMotorFile(path);
        WriteFields(out,
                    {{"NoLoadCurrent", JsonNumber(r.NoLoadCurrent)},
                     {"NoLoadRpm", JsonNumber(r.NoLoadRpm)},
                     {"RatedVoltage", JsonNumber(r.RatedVoltage)},
                     {"RpmPerVolt", JsonNumber(r.RpmPerVolt)},
                     {"StallCurrent", JsonNumber(r.StallCurrent)},
                     {"OperatingRpm", JsonNumber(r.OperatingRpm)},
                     {"OperatingCurrent", JsonNumber(r.OperatingCurrent)},
                     {"BatteryEmf", JsonNumber(r.BatteryEmf)},
                     {"ArmatureResistance", JsonNumber(r.ArmatureResistance)}},
                    json);
    } else if (ext == "bd") {
        const BatteryRecord r = ReadBatteryFile(path);
        WriteFields(out,
                    {{"CellCount", JsonNumber(r.CellCount)},
                     {"CellVoltage", JsonNumber(r.CellVoltage)},
                     {"CellResistance", JsonNumber(r.CellResistance)},
                     {"WiringResistance", JsonNumber(r.WiringResistance)}},
                    json);
    } else {
        // Any other extension, or none, is refused with a message naming the path.
        throw ArgumentError(path + ": not a .pd, .md or .bd file");
    }
}

} // namespace skyvane::cli
