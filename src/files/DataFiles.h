#pragma once
// The three data files: bare sequences of fixed-size records, no header. Reading takes all the
// records or nothing (a short file is a FileError that changes nothing); saving goes through
// SaveFileSafely, so a failed save never destroys the previous file. Surplus bytes are ignored.

#include "drive/MathsE.h"
#include "files/SafeSave.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace skyvane {

// ".pd": twelve little-endian signed 32-bit integers, the main window's control positions.
struct PropellerRecord {
    std::int32_t Device = 1; // 1 propeller, anything else a ducted fan
    std::int32_t Blades = 2;
    std::int32_t DiameterMm = 250;
    std::int32_t WidthMm = 23;
    std::int32_t Style = 3; // 1..5; anything else leaves the style as it is
    std::int32_t PitchMm = 150;
    std::int32_t TipPct = 100;
    std::int32_t RootPct = 100;
    std::int32_t Section = 1;
    std::int32_t AltitudeM = 50;
    std::int32_t Kmh = 5;
    std::int32_t Rpm = 10000;
};
inline constexpr std::size_t PropellerFileSize = 48;

// ".md": nine 6-byte reals.
struct MotorRecord {
    double NoLoadCurrent = 0;
    double NoLoadRpm = 0;
    double RatedVoltage = 0;
    double RpmPerVolt = 0;
    double StallCurrent = 0;
    double OperatingRpm = 0;
    double OperatingCurrent = 0;
    double BatteryEmf = 0;
    double ArmatureResistance = 0;
};
inline constexpr std::size_t MotorFileSize = 54;

// The motor file's records taken from the drive records, and put back into them as they are.
MotorRecord MotorRecordOf(const MotorState& motor, const CircuitState& circuit);
void ApplyMotorRecord(const MotorRecord& r, MotorState& motor, CircuitState& circuit);

// ".bd": four 6-byte reals.
struct BatteryRecord {
    double CellCount = 0; // a whole number stored as a real
    double CellVoltage = 0;
    double CellResistance = 0;
    double WiringResistance = 0;
};
inline constexpr std::size_t BatteryFileSize = 24;

Bytes EncodePropeller(const PropellerRecord& r);
PropellerRecord DecodePropeller(const Bytes& bytes); // bytes.size() >= PropellerFileSize
Bytes EncodeMotor(const MotorRecord& r);             // ArithmeticFault for an unstorable value
MotorRecord DecodeMotor(const Bytes& bytes);
Bytes EncodeBattery(const BatteryRecord& r);
BatteryRecord DecodeBattery(const Bytes& bytes);

// A spin control's position from a record: only the low 16 bits reach the control, which keeps
// it within its range.
int SpinPosition(std::int32_t record, int min, int max);

// The first `size` bytes of the file; FileError naming the file when it cannot be opened or is
// shorter.
Bytes ReadFileHead(const std::string& path, std::size_t size);

PropellerRecord ReadPropellerFile(const std::string& path);
void WritePropellerFile(const std::string& path, const PropellerRecord& r);
MotorRecord ReadMotorFile(const std::string& path);
void WriteMotorFile(const std::string& path, const MotorRecord& r);
BatteryRecord ReadBatteryFile(const std::string& path);
void WriteBatteryFile(const std::string& path, const BatteryRecord& r);

} // namespace skyvane
