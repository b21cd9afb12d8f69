#include "files/TextFile.h"

#include "core/Faults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace skyvane {

std::string ReadTextFile(const std::string& path, std::size_t limit)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        throw FileError("Cannot open file '" + path + "': " + std::strerror(errno));
    std::string text;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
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
