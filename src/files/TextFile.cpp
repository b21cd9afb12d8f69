/*
 * Reads a whole file into a string through OpenRegularFile, in chunks of 4096 bytes, and refuses
 * with FileError once the text would pass the limit.
 */
#include "files/TextFile.h"

#include "core/Faults.h"
#include "files/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace skyvane {

std::string ReadTextFile(const std::string& path, std::size_t limit)
{
    const FileHandle file = OpenRegularFile(path);
    std::string text;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        // The check comes before appending, so the text never grows past the limit, and a file of
        // exactly `limit` bytes is accepted.
        if (text.size() + got > limit)
            throw FileError("File '" + path + "' is too large for a table (over " +
                            std::to_string(limit) + " bytes)");
        text.append(buffer, got);
    }
    if (std::ferror(file.get()))
        throw FileError("Cannot read file '" + path + "': " + std::strerror(errno));
    return text;
}

} // namespace skyvane
