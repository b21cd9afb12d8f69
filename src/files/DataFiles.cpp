/*
 * Converts the three fixed-layout records to and from bytes, and reads and writes them as files.
 * Integers travel as little-endian 32-bit words and reals through the 6-byte Real48 codec, with
 * each record's fields in one order shared by its encoder and decoder. Reading takes exactly the
 * file's first bytes through ReadFileHead, so a short file fails before any decoding. Writing
 * hands the whole encoded buffer to SaveFileSafely.
 */
#include "files/DataFiles.h"

#include "core/Faults.h"
#include "files/Real48.h"
#include "files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace skyvane {

namespace {

void PutInt32(Bytes& out, std::int32_t value)
{
    // Shifting the unsigned value keeps the shifts well defined for negative numbers. The low byte
    // goes first, so 2 becomes 02 00 00 00 and -1 becomes four bytes of FF.
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFFu));
}

std::int32_t GetInt32(const Bytes& in, std::size_t record)
{
    std::uint32_t u = 0;
    // record counts 4-byte words, so record 3 reads bytes 12 to 15. The caller must hold at least
    // (record + 1) * 4 bytes.
    for (std::size_t i = 0; i < 4; ++i)
        u |= std::uint32_t{in[record * 4 + i]} << (8 * i);
    // Converting back to the signed type restores the negative values PutInt32 wrote.
    return static_cast<std::int32_t>(u);
}

void PutReal(Bytes& out, double value)
{
    const Real48Bytes b = EncodeReal48(value);
    out.insert(out.end(), b.begin(), b.end());
}

double GetReal(const Bytes& in, std::size_t record)
{
    Real48Bytes b{};
    // record counts 6-byte reals, so record 2 starts at byte 12.
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(record * 6), 6, b.begin());
    return DecodeReal48(b);
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace

Bytes EncodePropeller(const PropellerRecord& r)
{
    Bytes out;
    // This list's order is the file layout and must match DecodePropeller's fields array. Twelve
    // 4-byte values make PropellerFileSize 48.
    for (std::int32_t v : {r.Device, r.Blades, r.DiameterMm, r.WidthMm, r.Style, r.PitchMm,
                           r.TipPct, r.RootPct, r.Section, r.AltitudeM, r.Kmh, r.Rpm})
        PutInt32(out, v);
    return out;
}

PropellerRecord DecodePropeller(const Bytes& b)
{
    PropellerRecord r;
    std::int32_t* fields[] = {&r.Device,  &r.Blades,    &r.DiameterMm, &r.WidthMm,
                              &r.Style,   &r.PitchMm,   &r.TipPct,     &r.RootPct,
                              &r.Section, &r.AltitudeM, &r.Kmh,        &r.Rpm};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = GetInt32(b, i);
    return r;
}

Bytes EncodeMotor(const MotorRecord& r)
{
    Bytes out;
    // Same order as DecodeMotor and MotorRecordOf. Nine 6-byte reals make MotorFileSize 54.
    for (double v : {r.NoLoadCurrent, r.NoLoadRpm, r.RatedVoltage, r.RpmPerVolt, r.StallCurrent,
                     r.OperatingRpm, r.OperatingCurrent, r.BatteryEmf, r.ArmatureResistance})
        PutReal(out, v);
    return out;
}

MotorRecord DecodeMotor(const Bytes& b)
{
    MotorRecord r;
    double* fields[] = {&r.NoLoadCurrent,    &r.NoLoadRpm,    &r.RatedVoltage,
                        &r.RpmPerVolt,       &r.StallCurrent, &r.OperatingRpm,
                        &r.OperatingCurrent, &r.BatteryEmf,   &r.ArmatureResistance};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = GetReal(b, i);
    return r;
}

MotorRecord MotorRecordOf(const MotorState& m, const CircuitState& c)
{
    return {m.NoLoadCurrent,    m.NoLoadRpm,    m.RatedVoltage,
            m.RpmPerVolt,       m.StallCurrent, m.OperatingRpm,
            m.OperatingCurrent, m.BatteryEmf,   c.ArmatureResistance};
}

void ApplyMotorRecord(const MotorRecord& r, MotorState& m, CircuitState& c)
{
    m.NoLoadCurrent = r.NoLoadCurrent;
    m.NoLoadRpm = r.NoLoadRpm;
    m.RatedVoltage = r.RatedVoltage;
    m.RpmPerVolt = r.RpmPerVolt;
    m.StallCurrent = r.StallCurrent;
    m.OperatingRpm = r.OperatingRpm;
    m.OperatingCurrent = r.OperatingCurrent;
    m.BatteryEmf = r.BatteryEmf;
    c.ArmatureResistance = r.ArmatureResistance;
}

Bytes EncodeBattery(const BatteryRecord& r)
{
    Bytes out;
    // CellCount is stored as a real like the rest: four reals, 24 bytes.
    for (double v : {r.CellCount, r.CellVoltage, r.CellResistance, r.WiringResistance})
        PutReal(out, v);
    return out;
}

BatteryRecord DecodeBattery(const Bytes& b)
{
    // Braced initialisation follows BatteryRecord's field order, which is also the order
    // EncodeBattery writes.
    return {GetReal(b, 0), GetReal(b, 1), GetReal(b, 2), GetReal(b, 3)};
}

int SpinPosition(std::int32_t record, int min, int max)
{
    // Only the low 16 bits count, read as signed: 0x0001FFFF gives -1 and 70000 gives 4464, and
    // the result is then clamped into min..max.
    return std::clamp(static_cast<int>(static_cast<std::int16_t>(record & 0xFFFF)), min, max);
}

Bytes ReadFileHead(const std::string& path, std::size_t size)
{
    const FileHandle file = OpenRegularFile(path);
    Bytes bytes(size);
    // fread returns fewer bytes both at end of file and on a read error; ferror tells the two
    // apart, so the message names the right cause.
    const std::size_t got = std::fread(bytes.data(), 1, size, file.get());
    if (got < size) {
        if (std::ferror(file.get()))
            throw FileError("Cannot read file " + Quoted(path) + ": " + std::strerror(errno));
        throw FileError("Read beyond end of file " + Quoted(path) + ": it holds " +
                        std::to_string(got) + " bytes, " + std::to_string(size) + " are needed");
    }
    // Bytes past size are never read, so longer files load.
    return bytes;
}

PropellerRecord ReadPropellerFile(const std::string& path)
{
    return DecodePropeller(ReadFileHead(path, PropellerFileSize));
}

void WritePropellerFile(const std::string& path, const PropellerRecord& r)
{
    SaveFileSafely(path, EncodePropeller(r));
}

MotorRecord ReadMotorFile(const std::string& path)
{
    return DecodeMotor(ReadFileHead(path, MotorFileSize));
}

void WriteMotorFile(const std::string& path, const MotorRecord& r)
{
    SaveFileSafely(path, EncodeMotor(r));
}

BatteryRecord ReadBatteryFile(const std::string& path)
{
    return DecodeBattery(ReadFileHead(path, BatteryFileSize));
}

void WriteBatteryFile(const std::string& path, const BatteryRecord& r)
{
    SaveFileSafely(path, EncodeBattery(r));
}

} // namespace skyvane
