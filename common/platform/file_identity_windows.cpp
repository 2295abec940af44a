// File kind and identity on Windows: a handle opened without any access right (so that
// files opened by others, and folders, can be looked at), GetFileType for disk files
// against devices and pipes, and the volume serial number with the file index for
// identity.
#include "common/platform/file_identity.h"

#include <windows.h>

namespace korva::platform {
namespace {

// Owns a handle opened for looking at a file only; links are followed.
class LookHandle {
public:
  explicit LookHandle(const std::filesystem::path& path)
      : mHandle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
  ~LookHandle() {
    if (valid()) ::CloseHandle(mHandle);
  }
  LookHandle(const LookHandle&) = delete;
  LookHandle& operator=(const LookHandle&) = delete;
  bool valid() const { return mHandle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return mHandle; }

private:
  HANDLE mHandle;
};

}  // namespace

FileFacts InspectFile(const std::filesystem::path& path) {
  FileFacts facts;
  if (path.empty()) return facts;
  LookHandle file(path);
  if (!file.valid()) {
    // A device that refuses to be opened without access (a busy serial port) is still
    // not a file; only a name the system does not know is missing.
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME &&
        error != ERROR_ACCESS_DENIED && error != ERROR_BAD_NETPATH) {
      facts.kind = FileKind::Other;
    }
    return facts;
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    facts.kind = FileKind::Other;
    return facts;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) return facts;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = FileKind::Directory;
    return facts;
  }
  facts.kind = FileKind::Regular;
  facts.size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return facts;
}

std::optional<bool> SameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  LookHandle first(a);
  LookHandle second(b);
  if (!first.valid() || !second.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION x{};
  BY_HANDLE_FILE_INFORMATION y{};
  if (!::GetFileInformationByHandle(first.get(), &x) || !::GetFileInformationByHandle(second.get(), &y)) {
    return std::nullopt;
  }
  return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace korva::platform
