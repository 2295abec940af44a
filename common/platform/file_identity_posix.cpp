// File kind and identity on POSIX systems: std::filesystem (stat's device and inode).
#include "common/platform/file_identity.h"

#include <system_error>

namespace korva::platform {

FileFacts InspectFile(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  FileFacts facts;
  if (!std::filesystem::exists(status)) return facts;
  if (std::filesystem::is_directory(status)) {
    facts.kind = FileKind::Directory;
  } else if (!std::filesystem::is_regular_file(status)) {
    facts.kind = FileKind::Other;
  } else {
    facts.size = std::filesystem::file_size(path, ec);
    facts.kind = ec ? FileKind::Missing : FileKind::Regular;
  }
  return facts;
}

std::optional<bool> SameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  if (ec) return std::nullopt;
  return same;
}

}  // namespace korva::platform
