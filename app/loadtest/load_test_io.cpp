// The file access of the load-test subsystem.
#include "app/loadtest/load_test_io.h"

#include "common/safe_file.h"

namespace korva::app {

bool ReadLoadTestBytes(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
                       std::string& error, bool* missing) {
  // Only a regular file within the cap: a FIFO never hangs the command, /dev/zero is refused.
  const ReadStatus status = ReadRegularFile(path, maxBytes, bytes, error);
  if (missing != nullptr) *missing = status == ReadStatus::Missing;
  return status == ReadStatus::Read;
}

bool WriteLoadTestBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  return WriteFileSafely(path, bytes, error);
}

}  // namespace korva::app
