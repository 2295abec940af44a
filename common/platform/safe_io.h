// The system calls behind the safe writer and the regular-file reader (common/safe_file.h):
// what an output path names, exclusive creation of a temporary beside it, writing and
// syncing, the rename over the target, and opening a file for reading without waiting on
// a FIFO or a device. safe_io_posix.cpp uses lstat/open(O_EXCL|O_NOFOLLOW)/fsync/rename,
// safe_io_windows.cpp CreateFileW(CREATE_NEW)/FlushFileBuffers/MoveFileExW.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korva::platform {

/// What an output path names once its symbolic links are followed.
enum class OutputKind {
  Missing,    // nothing yet: a new file is made
  Regular,    // a file: replaced through a temporary
  Stream,     // a FIFO or a character device: written in place, never replaced
  Directory,  // refused
  Other,      // a socket, a block device, a dangling link, a loop of links: refused
};

struct OutputTarget {
  OutputKind kind = OutputKind::Missing;
  std::filesystem::path real;  // the path written (links followed)
  bool readOnly = false;       // a regular file without write permission
  std::uint32_t mode = 0;      // permission bits of a regular file (POSIX)
};

/// Looks at the output `path`, following its links to the file they lead to.
OutputTarget InspectOutput(const std::filesystem::path& path);

/// A file open for writing or reading; -1 when closed.
using FileHandle = std::intptr_t;

enum class CreateOutcome { Created, NameTaken, Failed };

/// Creates `path` as a new file: never opens an existing file, never follows a link.
CreateOutcome CreateNewFile(const std::filesystem::path& path, FileHandle& handle, std::string& cause);

/// Opens an existing FIFO or device for writing, without truncating or replacing it.
bool OpenStreamForWriting(const std::filesystem::path& path, FileHandle& handle, std::string& cause);

/// Writes every byte; false with the system's reason on the first failure.
bool WriteAll(FileHandle handle, std::string_view bytes, std::string& cause);

/// Writes every byte to a pipe or device; a reader gone away is a failure with a reason
/// (EPIPE), never a signal that ends the program.
bool WriteStream(FileHandle handle, std::string_view bytes, std::string& cause);

/// Gives a new file the permission bits of the file it replaces (POSIX only).
void KeepMode(FileHandle handle, std::uint32_t mode);

/// Makes the written bytes reach the disk (skipped for streams) and closes the handle.
bool SyncAndClose(FileHandle& handle, bool sync, std::string& cause);

/// Closes a handle still open, ignoring any failure.
void CloseQuietly(FileHandle& handle);

/// Puts `from` in the place of `to` in one step.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to, std::string& cause);

/// Removes a file, ignoring any failure.
void RemoveQuietly(const std::filesystem::path& path);

/// Makes the names in `folder` reach the disk (POSIX); nothing where the move does it.
void SyncFolder(const std::filesystem::path& folder);

/// What opening a file for reading found.
enum class ReadOpen { Opened, Missing, NotRegular, Failed };

/// Opens `path` for reading only when it is a regular file (links followed), without
/// waiting on a FIFO or a device; `size` is its size at opening.
ReadOpen OpenRegularForReading(const std::filesystem::path& path, FileHandle& handle, std::uintmax_t& size,
                               std::string& cause);

/// Reads up to `capacity` bytes; `got` 0 at the end of the file.
bool ReadSome(FileHandle handle, char* buffer, std::size_t capacity, std::size_t& got, std::string& cause);

}  // namespace korva::platform
