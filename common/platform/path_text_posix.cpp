// Paths as text on POSIX systems: a path is its bytes.
#include "common/platform/path_text.h"

namespace korva::platform {

std::string PathText(const std::filesystem::path& path) { return path.string(); }

std::filesystem::path PathFromText(std::string_view text) { return std::filesystem::path(std::string(text)); }

}  // namespace korva::platform
