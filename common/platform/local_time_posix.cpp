// The local time of a moment on POSIX systems.
#include "common/platform/local_time.h"

namespace korva::platform {

std::tm LocalTimeOf(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

}  // namespace korva::platform
