// The local time of a moment on Windows (the C run-time's localtime_s, arguments in its
// order).
#include "common/platform/local_time.h"

namespace korva::platform {

std::tm LocalTimeOf(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

}  // namespace korva::platform
