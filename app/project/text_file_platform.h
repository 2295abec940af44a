// The system calls of a save (WriteTextFilesTogether): what a target is, exclusive
// creation of a temporary file beside it, writing it to the disk, and putting it in place.
// text_file_posix.cpp uses open/fsync/rename, text_file_windows.cpp CreateFileW,
// FlushFileBuffers and MoveFileExW; text_file.cpp holds the order of the steps, the
// journal and the messages, the same on every system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korva::app::save_platform {

/// The message of a failed save of `path` (defined by text_file.cpp).
std::string SaveErrorText(const std::filesystem::path& path, const std::string& cause);

/// The file `path` stands for once its symbolic links are followed, absolute, its folder
/// spelt without "." or ".." and without links; raises EFileWriteError for a chain of too
/// many links.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

/// An existing target and what a replacement keeps of it.
struct TargetFacts {
  bool exists = false;
  std::uint32_t mode = 0;  // POSIX permission bits (unused on Windows)
  std::int64_t owner = -1;
  std::int64_t group = -1;
};

/// Looks at the target of a save (links already followed); raises EFileWriteError, naming
/// `requested`, when it is not a regular file, is read-only or cannot be looked at.
TargetFacts InspectTarget(const std::filesystem::path& requested, const std::filesystem::path& real);

/// A temporary file being written: its path and the system's handle (a descriptor on POSIX,
/// a HANDLE on Windows); handle -1 when closed.
struct TemporaryFile {
  std::filesystem::path path;
  std::intptr_t handle = -1;
};

enum class CreateOutcome { Created, NameTaken, Failed };

/// Creates `path` as a new file, never opening an existing file or following a link of
/// that name. On Failed, `cause` says why.
CreateOutcome CreateExclusive(const std::filesystem::path& path, TemporaryFile& file, std::string& cause);

/// Writes all bytes, gives the file the permissions of the file it replaces (when
/// `replaced` exists) and makes it reach the disk; closes the handle in every case. Raises
/// EFileWriteError naming `requested`.
void FillAndClose(TemporaryFile& file, const std::filesystem::path& requested, std::string_view bytes,
                  const TargetFacts* replaced);

/// Closes a handle still open, ignoring any failure.
void CloseQuietly(TemporaryFile& file);

/// Puts `from` in the place of `to` (replacing it) in one step that reaches the disk.
/// Returns false, with `cause`, on failure.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to, std::string& cause);

/// Makes the names in `folder` reach the disk (POSIX); nothing where the move itself does.
void SyncFolder(const std::filesystem::path& folder);

/// Whether anything exists at `path` (links followed).
bool Exists(const std::filesystem::path& path);

/// What is at `path` itself (a link is not followed): nothing, a regular file (with its
/// size) or something else.
enum class EntryKind { Missing, Regular, Other };
EntryKind InspectEntry(const std::filesystem::path& path, std::uintmax_t& size);

/// Whether `path` itself (a link is not followed) is what a save creates: a regular file
/// of the current user with no other name (no hard link). Otherwise false, with `cause`
/// ("it is a link", ...). On Windows the owner is not compared.
bool IsOwnSaveFile(const std::filesystem::path& path, std::string& cause);

/// An open lock file: its path and the system's handle; handle -1 when none is held.
struct LockFile {
  std::filesystem::path path;
  std::intptr_t handle = -1;
};

enum class LockOutcome { Locked, Busy, NoLockFile, Failed };

/// Tries once, without waiting, to take the lock file `path` (created when missing):
/// Busy while another holder has it, NoLockFile when its folder cannot hold a new file
/// (read-only, no permission), Failed (with `cause`) when the name is taken by a link or
/// anything but a regular file.
LockOutcome TryLock(const std::filesystem::path& path, LockFile& lock, std::string& cause);

/// Releases a lock taken by TryLock. On POSIX the lock file is removed while still held,
/// so that no trace is left (a waiter that opened the removed file sees it and tries
/// again); on Windows it stays.
void Unlock(LockFile& lock);

}  // namespace korva::app::save_platform
