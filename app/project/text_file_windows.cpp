// The system calls of a save on Windows: UTF-16 paths throughout, CreateFileW with
// CREATE_NEW for the temporary files, WriteFile and FlushFileBuffers, and ReplaceFileW
// (which keeps the replaced file's attributes and security) or
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) to put them in place;
// LockFileEx for the lock of a project.
#include "app/project/text_file_platform.h"

#include <windows.h>

#include "common/platform/system_error.h"

#include <algorithm>

#include "app/project/text_file.h"

namespace korva::app::save_platform {

namespace fs = std::filesystem;

namespace {

std::string SystemMessage(DWORD error) {
  const std::string text = platform::WindowsErrorText(error);
  return text.empty() ? "system error " + std::to_string(error) : text;
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// `path` with its folder made canonical (junctions, "." and ".." resolved as far as the
// folders exist); the last name is kept as it is.
fs::path WithCanonicalFolder(const fs::path& path) {
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
  return error ? path.lexically_normal() : folder / path.filename();
}

}  // namespace

fs::path ResolveLinks(const fs::path& path) {
  std::error_code error;
  fs::path current = fs::absolute(path, error);
  if (error) current = path;
  const DWORD attributes = ::GetFileAttributesW(current.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return WithCanonicalFolder(current);
  }
  // A symbolic link or junction: the system names the file at its end.
  const HANDLE file = ::CreateFileW(current.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_CANT_RESOLVE_FILENAME) {
      throw EFileWriteError(SaveErrorText(path, "it is a chain of too many links."));
    }
    return WithCanonicalFolder(current);
  }
  std::wstring final(32768, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(file);
  if (length == 0 || length >= final.size()) return WithCanonicalFolder(current);
  final.resize(length);
  // "\\?\C:\..." and "\\?\UNC\server\..." back to ordinary paths.
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    final = L"\\\\" + final.substr(8);
  } else if (final.rfind(L"\\\\?\\", 0) == 0) {
    final = final.substr(4);
  }
  return fs::path(final);
}

TargetFacts InspectTarget(const fs::path& requested, const fs::path& real) {
  TargetFacts facts;
  const HANDLE file = ::CreateFileW(real.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (Missing(error)) return facts;
    throw EFileWriteError(SaveErrorText(requested, SystemMessage(error) + "."));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  // Devices (NUL, CON, COM1), pipes and folders are never replaced by a file.
  if (!disk || !known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw EFileWriteError(SaveErrorText(requested, "it is not a regular file."));
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    throw EFileWriteError(SaveErrorText(requested, "the file is read-only."));
  }
  facts.exists = true;
  facts.mode = info.dwFileAttributes;
  return facts;
}

CreateOutcome CreateExclusive(const fs::path& path, TemporaryFile& file, std::string& cause) {
  // CREATE_NEW fails on any existing name, a link included, so nothing is ever followed.
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    file = {path, reinterpret_cast<std::intptr_t>(handle)};
    return CreateOutcome::Created;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return CreateOutcome::NameTaken;
  cause = SystemMessage(error);
  return CreateOutcome::Failed;
}

void FillAndClose(TemporaryFile& file, const fs::path& requested, std::string_view bytes, const TargetFacts*) {
  const auto fail = [&](const char* what) {
    const std::string cause = SystemMessage(::GetLastError());
    CloseQuietly(file);
    throw EFileWriteError(SaveErrorText(requested, std::string(what) + " (" + cause + ")."));
  };
  const HANDLE handle = AsHandle(file.handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      fail("the data could not be written");
    }
    done += written;
  }
  // The attributes and security of a replaced file are kept by ReplaceFileW in MoveOver.
  if (!::FlushFileBuffers(handle)) fail("the data could not be written");
  file.handle = -1;
  if (!::CloseHandle(handle)) fail("the data could not be written");
}

void CloseQuietly(TemporaryFile& file) {
  if (file.handle != -1) ::CloseHandle(AsHandle(file.handle));
  file.handle = -1;
}

bool MoveOver(const fs::path& from, const fs::path& to, std::string& cause) {
  if (::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                     nullptr, nullptr)) {
    return true;
  }
  // A new name, or a file system without ReplaceFileW's support: a plain move that
  // returns only once it is on the disk.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  cause = SystemMessage(::GetLastError());
  return false;
}

void SyncFolder(const fs::path&) {
  // Windows gives ordinary programs no flush of a folder: the data are on the disk through
  // FlushFileBuffers, a move through MOVEFILE_WRITE_THROUGH, and a replacement is recorded
  // by NTFS's own metadata journal; an interrupted save is completed by the save journal.
}

bool Exists(const fs::path& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

EntryKind InspectEntry(const fs::path& path, std::uintmax_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return EntryKind::Missing;
  if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return EntryKind::Other;
  }
  size = (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return EntryKind::Regular;
}

bool IsOwnSaveFile(const fs::path& path, std::string& cause) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    cause = SystemMessage(::GetLastError());
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    cause = "it is a link";
    return false;
  }
  const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    cause = SystemMessage(::GetLastError());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  if (!disk || !known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    cause = "it is not a regular file";
    return false;
  }
  if (info.nNumberOfLinks != 1) {
    cause = "it has other names (hard links)";
    return false;
  }
  return true;
}

LockOutcome TryLock(const fs::path& path, LockFile& lock, std::string& cause) {
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) return LockOutcome::NoLockFile;
    if (error == ERROR_SHARING_VIOLATION) return LockOutcome::Busy;
    cause = SystemMessage(error);
    return LockOutcome::Failed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    ::CloseHandle(handle);
    cause = "its lock file is not a regular file";
    return LockOutcome::Failed;
  }
  OVERLAPPED region{};
  if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return LockOutcome::Busy;
    return LockOutcome::NoLockFile;
  }
  lock = {path, reinterpret_cast<std::intptr_t>(handle)};
  return LockOutcome::Locked;
}

void Unlock(LockFile& lock) {
  if (lock.handle == -1) return;
  OVERLAPPED region{};
  ::UnlockFileEx(AsHandle(lock.handle), 0, 1, 0, &region);
  ::CloseHandle(AsHandle(lock.handle));
  lock.handle = -1;
}

}  // namespace korva::app::save_platform
