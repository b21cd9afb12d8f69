#include "files/SafeSave.h"

#include "core/Faults.h"
#include "files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skyvane {

namespace {

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::string SystemReason()
{
    return std::strerror(errno);
}

// Where a save lands: the end of a chain of symbolic links, so that a link stays a link and the
// file it names gets the new contents. A path that is no link is its own target.
std::string SaveTarget(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) { // the system's own limit on a chain of links
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target.string();
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return target.string();
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw FileError("Cannot write file " + Quoted(path) + ": " + std::strerror(ELOOP));
}

std::string FolderOf(const std::string& target)
{
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A new file with a short name of its own in `folder` (".sv" and six letters or digits), created
// for writing and by nobody else, the way mkstemp makes one; its name, whatever the length of the
// name it stands in for, stays far inside the system's limit. -1 with errno set when it cannot be
// made.
int CreateUnique(const std::string& folder, mode_t mode, std::string& made)
{
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = ".sv";
        for (int i = 0; i < 6; ++i)
            name += Letters[pick(random)];
        made = folder + "/" + name;
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The replaced file's owner and permissions go to its successor, as far as the process may give
// them: the owner first, because changing it clears the set-user-ID bits the mode then restores.
bool KeepOwnerAndMode(int fd, const struct stat& replaced)
{
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
        // Not ours to give away: the new file stays the saving user's.
    }
    return ::fchmod(fd, replaced.st_mode & 07777) == 0;
}

// All of `bytes`, or as many as `fault` allows; false with errno set when the file takes fewer.
bool WriteAll(int fd, const Bytes& bytes, const SaveFault& fault = {})
{
    const std::size_t allowed = std::min(bytes.size(), fault.FailAfterBytes);
    const std::uint8_t* data = bytes.data();
    std::size_t left = allowed;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (allowed < bytes.size()) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

// The file's whole contents, written from its start, cut to their length and synced.
bool Rewrite(int fd, const Bytes& bytes, const SaveFault& fault = {})
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes, fault) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

Bytes ReadAll(const std::string& path)
{
    const FileHandle file = OpenRegularFile(path);
    Bytes bytes;
    std::uint8_t buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get()))
        bytes.insert(bytes.end(), buffer, buffer + got);
    if (std::ferror(file.get()))
        throw FileError("Cannot read file " + Quoted(path) + ": " + SystemReason());
    return bytes;
}

// The new contents in a file of their own, renamed over the target once complete.
void ReplaceWhole(const std::string& path, const std::string& target, const struct stat* replaced,
                  const Bytes& bytes, const SaveFault& fault)
{
    // A replaced file's contents stay private until its own permissions are set; a new file gets
    // the usual permissions of the user's umask.
    std::string temporary;
    const std::string folder = FolderOf(target);
    const int fd = CreateUnique(folder, replaced ? 0600 : 0666, temporary);
    if (fd < 0)
        throw FileError("Cannot create a file in the folder " + Quoted(folder) + " to save " +
                        Quoted(path) + ": " + SystemReason());
    auto fail = [&](const std::string& what) {
        const std::string reason = SystemReason();
        ::close(fd);
        ::unlink(temporary.c_str());
        throw FileError(what + ": " + reason);
    };
    const std::string writing =
        "Cannot write file " + Quoted(temporary) + ", the new contents of " + Quoted(path);
    if (!WriteAll(fd, bytes, fault))
        fail(writing);
    if (replaced && !KeepOwnerAndMode(fd, *replaced))
        fail(writing);
    if (::fsync(fd) != 0)
        fail(writing);
    if (::close(fd) != 0) {
        const std::string reason = SystemReason();
        ::unlink(temporary.c_str());
        throw FileError(writing + ": " + reason);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = SystemReason();
        ::unlink(temporary.c_str());
        throw FileError("Cannot replace file " + Quoted(target) + ": " + reason);
    }
}

// A file with other names keeps its inode, so that all of them see the new contents: its old
// contents go into a backup first, which is removed once the new ones are complete and synced, and
// which puts them back when the writing fails.
void WriteInPlace(const std::string& path, const std::string& target, const Bytes& bytes,
                  const SaveFault& fault)
{
    const Bytes previous = ReadAll(target);
    std::string backup;
    const std::string folder = FolderOf(target);
    const int copy = CreateUnique(folder, 0600, backup);
    if (copy < 0)
        throw FileError("Cannot create a file in the folder " + Quoted(folder) + " for a copy of " +
                        Quoted(path) + ": " + SystemReason());
    if (!WriteAll(copy, previous) || ::fsync(copy) != 0) {
        const std::string reason = SystemReason();
        ::close(copy);
        ::unlink(backup.c_str());
        throw FileError("Cannot write file " + Quoted(backup) + ", a copy of " + Quoted(path) +
                        ": " + reason);
    }
    ::close(copy);

    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const std::string reason = SystemReason();
        ::unlink(backup.c_str());
        throw FileError("Cannot write file " + Quoted(path) + ": " + reason);
    }
    if (Rewrite(fd, bytes, fault)) {
        ::close(fd); // the new contents are synced: closing has nothing left to lose
        ::unlink(backup.c_str());
        return;
    }
    const std::string reason = SystemReason();
    const bool restored = Rewrite(fd, previous);
    ::close(fd);
    if (restored) {
        ::unlink(backup.c_str());
        throw FileError("Cannot write file " + Quoted(path) + ": " + reason +
                        "; its previous contents are back");
    }
    throw FileError("Cannot write file " + Quoted(path) + ": " + reason +
                    "; its previous contents are kept in " + Quoted(backup));
}

} // namespace

void SaveFileSafely(const std::string& path, const Bytes& bytes, const SaveFault& fault)
{
    const std::string target = SaveTarget(path);
    struct stat replaced {};
    const bool replacing = ::stat(target.c_str(), &replaced) == 0;
    if (replacing) {
        if (const std::string kind = NotRegularKind(replaced.st_mode); !kind.empty())
            throw FileError("Cannot write file " + Quoted(path) + ": it is " + kind +
                            ", not a regular file");
        if (replaced.st_nlink > 1) {
            WriteInPlace(path, target, bytes, fault);
            return;
        }
    }
    ReplaceWhole(path, target, replacing ? &replaced : nullptr, bytes, fault);
}

namespace {

// FNV-1a, 64 bits.
class Digest {
  public:
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value_ = (value_ ^ bytes[i]) * 0x100000001b3ULL;
    }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

constexpr long long ReadForStampLimit = 1 << 20; // [bytes]

} // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.Size = s.st_size;
    Digest digest;
    if (s.st_size > ReadForStampLimit) {
        for (const auto value :
             {static_cast<long long>(s.st_dev), static_cast<long long>(s.st_ino),
              static_cast<long long>(s.st_mtim.tv_sec), static_cast<long long>(s.st_mtim.tv_nsec)})
            digest.Add(&value, sizeof value);
    } else {
        try {
            const Bytes contents = ReadAll(path);
            stamp.Size = static_cast<long long>(contents.size());
            digest.Add(contents.data(), contents.size());
        } catch (const FileError&) {
            return std::nullopt;
        }
    }
    stamp.Digest = digest.Value();
    return stamp;
}

} // namespace skyvane
