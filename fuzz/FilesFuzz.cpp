// The file decoders: the 6-byte real, the three record layouts, and the file reader at every
// length of file. Every byte sequence decodes; what decodes encodes back to the same values.

#include "FuzzTarget.h"

#include "core/Faults.h"
#include "files/DataFiles.h"
#include "files/Real48.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace skyvane;
using skyvane::fuzz::Require;

const unsigned skyvane::fuzz::BudgetSeconds = 5;

namespace {

void SixByteReals(const Bytes& bytes)
{
    // Walks the input in whole 6-byte chunks, so 1 to 5 trailing bytes are never decoded; each
    // chunk must decode to a finite value, and encoding that value must give bytes that decode to
    // the same value.
    for (std::size_t at = 0; at + 6 <= bytes.size(); at += 6) {
        Real48Bytes b{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 6, b.begin());
        const double x = DecodeReal48(b);
        Require(std::isfinite(x), "a 6-byte real decodes to a finite value");
        const Real48Bytes again = EncodeReal48(x);
        Require(DecodeReal48(again) == x, "a decoded 6-byte real encodes back to itself");
        // A chunk whose first byte is 0 must re-encode as six zero bytes, so the other five bytes
        // of such a chunk need not survive; every other chunk must come back byte for byte.
        Require(b[0] == 0 ? again == Real48Bytes{} : again == b,
                "6 bytes encode back as they were, 0 as six zero bytes");
    }
}

void StoringDoubles(const Bytes& bytes)
{
    // Reads the input as native doubles, 8 bytes at a time; memcpy copies the bytes without
    // needing them aligned.
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        double x = 0;
        std::memcpy(&x, bytes.data() + at, sizeof x);
        Real48Bytes b{};
        try {
            b = EncodeReal48(x);
        } catch (const ArithmeticFault&) {
            // Encoding may throw only for NaN, an infinity or a magnitude of at least 1.7e38;
            // anything else that throws aborts the run.
            Require(!std::isfinite(x) || std::abs(x) >= 1.7e38, "only out-of-range values fault");
            continue;
        }
        Require(std::isfinite(x), "infinity and NaN cannot be stored");
        const double back = DecodeReal48(b);
        // A zero first byte means the value was stored as 0, allowed only below 3e-39; any other
        // value must come back within a relative 2^-40, so 1.0 may differ by at most about
        // 9.1e-13.
        if (b[0] == 0)
            Require(std::abs(x) < 3e-39, "only magnitudes below the range store as 0");
        else
            Require(std::abs(back - x) <= std::abs(x) * 0x1p-40, "a stored value keeps 40 bits");
    }
}

void Layouts(const Bytes& bytes)
{
    // Each layout is tried only when the input is at least that file's size; the propeller layout
    // is compared as bytes, the motor and battery ones as decoded records after one encode and
    // decode.
    if (bytes.size() >= PropellerFileSize) {
        const Bytes again = EncodePropeller(DecodePropeller(bytes));
        Require(std::equal(again.begin(), again.end(), bytes.begin()),
                "a propeller file's records encode back to its bytes");
    }
    if (bytes.size() >= MotorFileSize) {
        const MotorRecord r = DecodeMotor(bytes);
        const MotorRecord again = DecodeMotor(EncodeMotor(r));
        Require(std::memcmp(&again, &r, sizeof r) == 0, "a motor file's records round-trip");
    }
    if (bytes.size() >= BatteryFileSize) {
        const BatteryRecord r = DecodeBattery(bytes);
        const BatteryRecord again = DecodeBattery(EncodeBattery(r));
        Require(std::memcmp(&again, &r, sizeof r) == 0, "a battery file's records round-trip");
    }
}

// One file per process, rewritten for every input.
const std::string& ScratchFile()
{
    // Built once per process on first use; the process id in the name gives each fuzzing process
    // its own file, and the exit handler reuses the path built here to delete it.
    static const std::string path = [] {
        std::string p = "/tmp/skyvane-fuzz-files-" + std::to_string(::getpid()) + ".bin";
        std::atexit([] { std::remove(ScratchFile().c_str()); });
        return p;
    }();
    return path;
}

template <typename Record, typename Read, typename Decode>
void ReadAtThisLength(const Bytes& bytes, std::size_t needed, Read read, Decode decode)
{
    // Any exception other than FileError escapes and ends the run as a crash.
    try {
        const Record r = read(ScratchFile());
        // A read that succeeds must come from a file at least `needed` bytes long and must equal
        // decoding the same bytes in memory.
        Require(bytes.size() >= needed, "a short file is refused");
        const Record expected = decode(bytes);
        Require(std::memcmp(&r, &expected, sizeof r) == 0, "a file reads as its bytes decode");
    } catch (const FileError& e) {
        // A refusal is allowed only for a file that is too short, and its message must contain the
        // scratch path.
        Require(bytes.size() < needed, "a long enough file reads");
        Require(std::string(e.what()).find(ScratchFile()) != std::string::npos,
                "the error names the file");
    }
}

void FileReader(const Bytes& bytes)
{
    // The temporary stream is closed at the end of this statement, so the readers below see every
    // byte written.
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ReadAtThisLength<PropellerRecord>(bytes, PropellerFileSize, ReadPropellerFile, DecodePropeller);
    ReadAtThisLength<MotorRecord>(bytes, MotorFileSize, ReadMotorFile, DecodeMotor);
    ReadAtThisLength<BatteryRecord>(bytes, BatteryFileSize, ReadBatteryFile, DecodeBattery);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes bytes(data, data + size);
    // All four checks run on every input, in this order.
    SixByteReals(bytes);
    StoringDoubles(bytes);
    Layouts(bytes);
    FileReader(bytes);
    return 0;
}
