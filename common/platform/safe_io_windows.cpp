// The safe writer's and the regular-file reader's system calls on Windows: handles opened
// with CreateFileW (CREATE_NEW for the temporary), GetFileType for devices and pipes,
// FlushFileBuffers and MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
#include "common/platform/safe_io.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

namespace korva::platform {

namespace fs = std::filesystem;

namespace {

std::string LastError() { return std::system_category().message(static_cast<int>(::GetLastError())); }

HANDLE AsHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

OutputTarget InspectOutput(const fs::path& path) {
  OutputTarget target;
  target.real = path;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(path, error))) {
    target.real = fs::canonical(path, error);
    if (error) {
      target.kind = OutputKind::Other;  // a link leading nowhere
      return target;
    }
  }
  const HANDLE file = ::CreateFileW(target.real.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    target.kind = (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) ? OutputKind::Missing : OutputKind::Other;
    return target;
  }
  const DWORD type = ::GetFileType(file);
  BY_HANDLE_FILE_INFORMATION info{};
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
    target.kind = OutputKind::Stream;
  } else if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info)) {
    target.kind = OutputKind::Other;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target.kind = OutputKind::Directory;
  } else {
    target.kind = OutputKind::Regular;
    target.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
  ::CloseHandle(file);
  return target;
}

CreateOutcome CreateNewFile(const fs::path& path, FileHandle& handle, std::string& cause) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    handle = reinterpret_cast<FileHandle>(file);
    return CreateOutcome::Created;
  }
  if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS) return CreateOutcome::NameTaken;
  cause = LastError();
  return CreateOutcome::Failed;
}

bool OpenStreamForWriting(const fs::path& path, FileHandle& handle, std::string& cause) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    cause = LastError();
    return false;
  }
  if (::GetFileType(file) == FILE_TYPE_DISK) {
    ::CloseHandle(file);
    cause = "it is no longer a pipe or a device";
    return false;
  }
  handle = reinterpret_cast<FileHandle>(file);
  return true;
}

bool WriteAll(FileHandle handle, std::string_view bytes, std::string& cause) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(AsHandle(handle), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      cause = LastError();
      return false;
    }
    done += written;
  }
  return true;
}

bool WriteStream(FileHandle handle, std::string_view bytes, std::string& cause) {
  return WriteAll(handle, bytes, cause);
}

void KeepMode(FileHandle, std::uint32_t) {}

bool SyncAndClose(FileHandle& handle, bool sync, std::string& cause) {
  const HANDLE file = AsHandle(handle);
  handle = -1;
  if (sync && !::FlushFileBuffers(file)) {
    cause = LastError();
    ::CloseHandle(file);
    return false;
  }
  if (!::CloseHandle(file)) {
    cause = LastError();
    return false;
  }
  return true;
}

void CloseQuietly(FileHandle& handle) {
  if (handle != -1) ::CloseHandle(AsHandle(handle));
  handle = -1;
}

bool MoveOver(const fs::path& from, const fs::path& to, std::string& cause) {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  cause = LastError();
  return false;
}

void RemoveQuietly(const fs::path& path) { ::DeleteFileW(path.c_str()); }

void SyncFolder(const fs::path&) {}

ReadOpen OpenRegularForReading(const fs::path& path, FileHandle& handle, std::uintmax_t& size, std::string& cause) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    cause = LastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ReadOpen::Missing : ReadOpen::Failed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(file);
    return ReadOpen::NotRegular;
  }
  size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  handle = reinterpret_cast<FileHandle>(file);
  return ReadOpen::Opened;
}

bool ReadSome(FileHandle handle, char* buffer, std::size_t capacity, std::size_t& got, std::string& cause) {
  DWORD read = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
  if (!::ReadFile(AsHandle(handle), buffer, chunk, &read, nullptr)) {
    cause = LastError();
    return false;
  }
  got = read;
  return true;
}

}  // namespace korva::platform
