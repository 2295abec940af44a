// Paths as text: the one place where a path becomes the bytes of a message, a report line
// or a run-names line, and back. Text is UTF-8 on every system; on POSIX the bytes of a
// path are taken as they are, on Windows the UTF-16 path goes through the system's UTF-8
// conversion (the narrow std::filesystem conversions there use the ANSI code page, which
// cannot hold most names and throws on the rest).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korva::platform {

/// The path as UTF-8 text (POSIX: its bytes unchanged).
std::string PathText(const std::filesystem::path& path);

/// The path that UTF-8 `text` names (POSIX: its bytes unchanged). Bytes that are not UTF-8
/// become U+FFFD on Windows.
std::filesystem::path PathFromText(std::string_view text);

}  // namespace korva::platform
