// The system calls of the report and plot data writers on Windows: UTF-16 paths,
// CreateFileW (CREATE_NEW for a new file), WriteFile and MoveFileExW.
#include "engine/io/output_file_platform.h"

#include <windows.h>

#include "common/platform/system_error.h"

#include <algorithm>

namespace korva::io::output_platform {
namespace {

std::string SystemMessage(DWORD error) {
  const std::string text = platform::WindowsErrorText(error);
  return text.empty() ? "SYSTEM ERROR " + std::to_string(error) : text;
}

HANDLE AsHandle(const Handle& file) { return reinterpret_cast<HANDLE>(file.value); }

}  // namespace

CreateOutcome CreateNew(const std::filesystem::path& path, Handle& file) {
  // CREATE_NEW fails on any existing name, a link included, so nothing is ever followed.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    file.value = reinterpret_cast<std::intptr_t>(handle);
    return CreateOutcome::Created;
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateOutcome::NameTaken
                                                                     : CreateOutcome::Failed;
}

bool OpenExisting(const std::filesystem::path& path, Handle& file) {
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file.value = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool Writable(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool Write(Handle& file, const char* data, std::size_t size, std::string& cause) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(AsHandle(file), data + done, chunk, &written, nullptr) || written == 0) {
      cause = SystemMessage(::GetLastError());
      return false;
    }
    done += written;
  }
  return true;
}

bool Close(Handle& file, std::string& cause) {
  if (file.value == -1) return true;
  const HANDLE handle = AsHandle(file);
  file.value = -1;
  if (::CloseHandle(handle)) return true;
  cause = SystemMessage(::GetLastError());
  return false;
}

bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& cause) {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  cause = SystemMessage(::GetLastError());
  return false;
}

}  // namespace korva::io::output_platform
