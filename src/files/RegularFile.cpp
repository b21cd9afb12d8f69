#include "files/RegularFile.h"

#include "core/Faults.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skyvane {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason)
{
    throw FileError("Cannot open file '" + path + "': " + reason);
}

void RefuseUnlessRegular(const std::string& path, const struct stat& s)
{
    if (const std::string kind = NotRegularKind(s.st_mode); !kind.empty())
        Refuse(path, "it is " + kind + ", not a regular file");
}

} // namespace

std::string NotRegularKind(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no ordinary file";
}

FileHandle OpenRegularFile(const std::string& path)
{
    // Looked at before it is opened: opening a named pipe waits for a writer, and opening a
    // device may do something of its own.
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0)
        Refuse(path, std::strerror(errno));
    RefuseUnlessRegular(path, s);
    // Without waiting, and looked at again once open, in case the name changed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Refuse(path, std::strerror(errno));
    if (::fstat(fd, &s) != 0) {
        const int error = errno;
        ::close(fd);
        Refuse(path, std::strerror(error));
    }
    if (!S_ISREG(s.st_mode)) {
        ::close(fd);
        RefuseUnlessRegular(path, s);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FileHandle file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        const int error = errno;
        ::close(fd);
        Refuse(path, std::strerror(error));
    }
    return file;
}

} // namespace skyvane
