#pragma once
// Small text files read whole (tables of measured data and blade geometry); what they say is left
// to the parsers, which work on the text alone.

#include <cstddef>
#include <string>

namespace skyvane {

inline constexpr std::size_t TextFileLimit = 1 << 20; // [bytes]: far above any table of ours

// The file's bytes. FileError naming the file when it cannot be opened or read, or holds more than
// `limit` bytes (a wrong file named by mistake should not fill the memory).
std::string ReadTextFile(const std::string& path, std::size_t limit = TextFileLimit);

} // namespace skyvane
