// What a path names on disk, asked of the system itself: the kind of file and its size for
// the readers' regular-file check, and whether two paths name one file for the refusal of
// an output over an input. On POSIX through std::filesystem (device and inode); on Windows
// through an opened handle (GetFileType, volume serial number and file index), so that
// device names such as NUL or CON, pipes and hard links are seen for what they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace korva::platform {

enum class FileKind { Missing, Regular, Directory, Other };

struct FileFacts {
  FileKind kind = FileKind::Missing;
  std::uintmax_t size = 0;  // bytes, for a regular file
};

/// The kind and size of the file `path` names, links followed. A path that cannot be
/// looked at (no permission, a broken link) counts as missing.
FileFacts InspectFile(const std::filesystem::path& path);

/// Whether two existing paths name one file (links, other spellings and hard links count);
/// nullopt when either cannot be looked at.
std::optional<bool> SameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace korva::platform
