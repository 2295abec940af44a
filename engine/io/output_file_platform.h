// The system calls of the report and plot data writers (OutputFile): a file created new
// beside its target, written, and put in the target's place at the end; or a device or
// pipe written as it is. output_file_posix.cpp uses open/write/rename,
// output_file_windows.cpp CreateFileW, WriteFile and MoveFileExW.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace korva::io::output_platform {

/// An open file: the system's handle (a descriptor on POSIX, a HANDLE on Windows), -1
/// when closed.
struct Handle {
  std::intptr_t value = -1;
};

enum class CreateOutcome { Created, NameTaken, Failed };

/// Creates `path` as a new file for writing, never opening an existing file or following
/// a link of that name.
CreateOutcome CreateNew(const std::filesystem::path& path, Handle& file);

/// Opens an existing device or pipe for writing, as a stream (nothing is truncated or
/// replaced); false when it cannot be opened.
bool OpenExisting(const std::filesystem::path& path, Handle& file);

/// Whether the existing regular file `path` may be written (not read-only).
bool Writable(const std::filesystem::path& path);

/// Writes all of `size` bytes; false with the system's reason in `cause` on failure.
bool Write(Handle& file, const char* data, std::size_t size, std::string& cause);

/// Closes the file; false with the system's reason in `cause` when the close fails.
/// The handle is closed in every case.
bool Close(Handle& file, std::string& cause);

/// Puts `from` in the place of `to`, replacing it, in one step; false with `cause`.
bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& cause);

}  // namespace korva::io::output_platform
