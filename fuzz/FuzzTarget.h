#pragma once
// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput and its time budget per
// input; it is built twice: with libFuzzer (SKYVANE_FUZZ, clang) and with Replay.cpp as an
// ordinary program that CTest runs over the target's seed corpus.

#include "core/Faults.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace skyvane::fuzz {

// How long one input may take before it counts as a hang. libFuzzer gets it as -timeout unless
// the command line gives one; the replay stops at it too.
extern const unsigned BudgetSeconds;

// A broken promise of the code under test: report it and abort, which both libFuzzer and CTest
// see as a failure.
inline void Require(bool holds, const char* promise)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
        std::abort();
    }
}

// Runs a reader of text files: true when it read the text, false when it refused it, which it may
// do only with a ConvertError or FileError whose message begins with the file's name.
template <class Read> bool ReadsOrRefusesNamingTheFile(const char* source, const Read& read)
{
    auto named = [source](const char* message) {
        return std::strncmp(message, source, std::strlen(source)) == 0;
    };
    try {
        read();
        return true;
    } catch (const ConvertError& e) {
        Require(named(e.what()), "a refusal names the file");
    } catch (const FileError& e) {
        Require(named(e.what()), "a refusal names the file");
    }
    return false;
}

// The input read as consecutive raw values.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Double(double& value) { return Raw(&value, sizeof value); }

    // A byte, or `otherwise` once the input is used up.
    std::uint8_t Byte(std::uint8_t otherwise)
    {
        std::uint8_t b = otherwise;
        Raw(&b, 1);
        return b;
    }

  private:
    bool Raw(void* out, std::size_t n)
    {
        if (size_ - used_ < n)
            return false;
        std::memcpy(out, data_ + used_, n);
        used_ += n;
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

} // namespace skyvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
