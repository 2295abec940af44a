// The file access of the load-test subsystem in one place: reading a regular file of
// bounded size and replacing a file through a temporary one, so that every file the
// subsystem reads or writes follows the same rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korva::app {

/// Reads the whole of `path` into `bytes`. Refuses, with `error` naming the file, anything
/// that is not a regular file (a FIFO would block, a device may never end) and a file
/// larger than `maxBytes`. `missing` is set when there is no file at all.
bool ReadLoadTestBytes(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
                       std::string& error, bool* missing = nullptr);

/// Writes `bytes` to `path` through the safe writer (common/safe_file.h): a temporary file
/// beside it, synced, then renamed over it, so that a failed write leaves an existing file
/// untouched; a FIFO or device is written in place. Returns false with `error` set on failure.
bool WriteLoadTestBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace korva::app
