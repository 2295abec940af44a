// One writer for every file the front ends write (the command line's JSON, CSV, PDF and
// summaries, the study outputs, the desktop's exports and companion files) and one reader
// for every file they read beside the engine (design and load-test files, study files,
// CSV/GEF/AGS imports).
//
// Writing: an output that names, by file identity, an input of the same command is refused
// before anything is written. A regular file (or a missing one) is written to a new
// temporary in the target's own folder (created exclusively, never through a link), synced,
// and renamed over the target, so that a reader sees the old file or the new one, never a
// part; a failed write removes the temporary and leaves the target as it was. A FIFO or a
// character device is written as a stream and never replaced. A symbolic link is followed:
// the file it leads to is replaced in its own folder and the link stays; a link that leads
// nowhere, a folder, a socket, a block device and a read-only file are refused.
//
// Reading: only a regular file (links followed) is read, opened without waiting on a FIFO,
// and only up to a size cap, so that a pipe never hangs a command and /dev/zero or a huge
// file never fills the memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

/// An input of a command and what it is, in the words of the refusal ("the project being
/// read", "the study file").
struct InputFile {
  std::filesystem::path path;
  std::string role;
};

/// The files of the project `project` (a .kv7d): the project itself, its CPT data, design
/// and load-test companions, report and plot data, for the refusal of an output over them.
std::vector<InputFile> ProjectFileInputs(const std::filesystem::path& project);

/// The refusal of `output` when it names one of `inputs` (by identity: another spelling,
/// a link or a hard link counts), e.g. "Output file P.kv7d is the project being read;
/// choose another name."; empty when it names none.
std::string OutputOverInput(const std::filesystem::path& output, const std::vector<InputFile>& inputs);

/// Why `output` cannot be written at all (a folder, a socket, a link leading nowhere, a
/// read-only file); empty when it can. Lets a command refuse before its work starts.
std::string OutputRefusal(const std::filesystem::path& output);

/// Writes `bytes` to `path` as described above. Returns false with `error` ("Cannot write
/// X: reason.") when it is refused or fails; then no file of that name was made or changed
/// and no temporary is left.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view bytes, std::string& error);

/// The same, first refusing an output over any of `inputs`.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                     const std::vector<InputFile>& inputs);

enum class ReadStatus { Read, Missing, Refused };

/// Reads the regular file `path` whole into `bytes`, refusing anything else and any file
/// longer than `maxBytes`; `error` ("Cannot read X: reason.") when not Read.
ReadStatus ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
                           std::string& error);

/// The cap for the small text files beside a project (design and load-test files, study
/// files): far above any real one.
inline constexpr std::uintmax_t kMaxCompanionFileBytes = 16u << 20;
/// The cap for imported soundings and tables (CSV, GEF, AGS).
inline constexpr std::uintmax_t kMaxImportFileBytes = 256u << 20;

}  // namespace korva
