// The local time of a moment, thread-safe on every system (localtime_r on POSIX,
// localtime_s on Windows).
#pragma once

#include <ctime>

namespace korva::platform {

/// The calendar fields of `moment` in the local time zone.
std::tm LocalTimeOf(std::time_t moment);

}  // namespace korva::platform
