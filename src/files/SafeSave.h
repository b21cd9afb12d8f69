#pragma once
// Saving without losing the previous file. The new contents go into a temporary file with a short
// unique name beside the target, which replaces the target only once every byte is written and
// synced; a failed save leaves the previous file as it was. A file with other hard links is
// written in place instead, so that every name of it sees the new contents: a backup copy is made
// first and removed once the new contents are complete and synced. Messages name the file or
// folder actually at fault.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace skyvane {

using Bytes = std::vector<std::uint8_t>;

// Test seam: a save that fails after this many bytes of the new contents, as a full disk would.
struct SaveFault {
    std::size_t FailAfterBytes = std::numeric_limits<std::size_t>::max();
};

// Replaces the file only when every byte is written; FileError otherwise. A symbolic link is
// followed and stays a link; the replaced file's permissions and, where the process may, its
// owner pass to the new contents. What is not a regular file (a folder, a named pipe, a device)
// is refused before anything is written.
void SaveFileSafely(const std::string& path, const Bytes& bytes, const SaveFault& fault = {});

// What tells one state of a file from another: its size and a digest of its contents. The
// contents, not the time of the last write, which the file system keeps only to a few
// milliseconds: two writes within one tick would look the same. A file rewritten with the very
// same bytes counts as unchanged, as nothing of it would be lost. Of a file too large to read
// each time (none of ours), the digest is of which file it is and when it was written.
struct FileStamp {
    long long Size = 0;
    std::uint64_t Digest = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's stamp now; nothing when there is no such regular file or it cannot be read.
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace skyvane
