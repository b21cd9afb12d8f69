#pragma once
// Only regular files are read or replaced. A named pipe would keep the program waiting for a
// writer, a device never ends, and a folder or a socket holds no records: each is refused at once,
// before anything is read or written, with one message that says what the name is.

#include <cstdio>
#include <memory>
#include <string>

namespace skyvane {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file opened for reading; FileError naming the file when it cannot be opened or is not a
// regular file.
FileHandle OpenRegularFile(const std::string& path);

// What a name that is not a regular file is ("a named pipe", "a folder", ...); empty for a regular
// file. `mode` is a stat mode.
std::string NotRegularKind(unsigned mode);

} // namespace skyvane
