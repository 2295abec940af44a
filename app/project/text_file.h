// Writing the desktop program's text files: Windows-1252 text with CRLF line ends, saved
// through a temporary file so that a failed write leaves the previous file intact, and the
// exponent number formats of the CPT and wave-equation files.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::app {

/// Raised when a file cannot be written; what() names the file and the cause.
class EFileWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Returns UTF-8 text as Windows-1252 bytes; characters outside that code page, and bytes
/// that are not UTF-8, become "?".
std::string EncodeWindows1252(std::string_view utf8);

/// Collects lines of a text file; each line ends with CR LF.
class TTextFileBuilder {
public:
  /// Appends one line (UTF-8) followed by CR LF.
  void line(std::string_view text);
  const std::string& text() const { return mText; }

private:
  std::string mText;
};

/// Writes text (UTF-8, encoded to Windows-1252) to path: first into a temporary file in the
/// same folder, then renamed over path. Raises EFileWriteError and leaves an existing file
/// at path untouched when any step fails. See WriteTextFilesTogether for the rules.
void WriteTextFileReplacing(const std::filesystem::path& path, std::string_view utf8Text);

/// One file of a set saved together: its path and its text (UTF-8).
struct TTextFileContent {
  std::filesystem::path path;
  std::string utf8Text;
};

/// Called with the name of each step of a save as it is reached ("written", "committed",
/// "renamed 1", ...), so that tests can stop a save at any point.
using TSaveStepObserver = std::function<void(std::string_view step)>;

/// Replaces the files as one unit: after a failure, or the process being killed, at any
/// point the files on disk are all the old ones or all the new ones once
/// CompleteInterruptedSave has run. Each file is written to a temporary file created
/// exclusively beside its target and flushed to the disk; a journal beside the first
/// file then marks the set as complete, the temporary files are renamed over their
/// targets and the journal is removed. A link is saved into the file it points to, an
/// existing file keeps its permissions, and a read-only file or anything that is not a
/// regular file is refused. The files' lock (TSaveLock) is held throughout. Raises
/// EFileWriteError (nothing replaced) on failure.
void WriteTextFilesTogether(const std::vector<TTextFileContent>& files, const TSaveStepObserver& observer = {});

/// The file `path` stands for: links followed, absolute, its folder without links, "." or
/// "..". Every name of one file gives the same path, which names the lock, the journal and
/// the companion files of a save. Raises EFileWriteError for a chain of too many links.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

/// How long a save or an open waits for another program's save or open of the same files.
inline constexpr std::chrono::milliseconds kSaveLockWait{30000};

/// Excludes the savers and openers of one set of files (a project and its CPT file) from
/// each other: an exclusive lock on "NAME.lock" beside the resolved first file, created
/// when taken (and removed again on POSIX). The constructor waits up to `wait` and raises
/// EFileWriteError when another program still holds the lock; a folder that cannot hold
/// the lock file (read-only) cannot be saved into either, so the lock is then skipped.
/// WriteTextFilesTogether and CompleteInterruptedSave take it themselves; a reader that
/// reads the files after the recovery holds it across both.
class TSaveLock {
public:
  explicit TSaveLock(const std::filesystem::path& firstFile, std::chrono::milliseconds wait = kSaveLockWait);
  ~TSaveLock();
  TSaveLock(TSaveLock&& other) noexcept;
  TSaveLock& operator=(TSaveLock&& other) noexcept;
  /// False when the folder could not hold a lock file and nothing is excluded.
  bool held() const { return mHandle != -1; }

private:
  std::filesystem::path mPath;
  std::intptr_t mHandle = -1;
};

/// What the recovery of an interrupted save found.
struct TSaveRecovery {
  /// For the user; empty when nothing was found.
  std::string notice;
  /// False when the files on disk may not be one save's: the journal could not be
  /// completed, or names files a save does not create (then nothing was moved).
  bool consistent = true;
};

/// Finishes a save of `files` (the same paths, in the same order, as given to
/// WriteTextFilesTogether; any spelling or link of them) that was interrupted: when its
/// journal is complete the new files are put in place, otherwise the temporary files are
/// removed and the old files stay. Only regular files of the current user with no other
/// name, as a save creates them, are moved; a journal naming anything else (a link, a
/// FIFO, another user's file) is refused and nothing is touched. Takes the files' lock
/// (TSaveLock) while it works, so it never touches a save still running.
TSaveRecovery CompleteInterruptedSave(const std::vector<std::filesystem::path>& files);

/// The same for a caller that already holds the files' lock.
TSaveRecovery CompleteInterruptedSave(const TSaveLock& held, const std::vector<std::filesystem::path>& files);

/// Returns x in exponent form with `digits` significant digits and an exponent of at least
/// `exponentDigits` digits: ExponentText(1.5, 3, 2) is "1.50E+00", ExponentText(20, 3, 1)
/// is "2.00E+1".
std::string ExponentText(double x, int digits, int exponentDigits);

}  // namespace korva::app
