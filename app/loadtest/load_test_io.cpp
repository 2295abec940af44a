// The file access of the load-test subsystem.
#include "app/loadtest/load_test_io.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace korva::app {

bool ReadLoadTestBytes(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
                       std::string& error, bool* missing) {
  if (missing != nullptr) *missing = false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    if (missing != nullptr) *missing = true;
    error = path.string() + ": the file does not exist.";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = path.string() + ": not a regular file; it is not read.";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > maxBytes) {
    error = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes; it is not read.";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be opened.";
    return false;
  }
  // Read at most one byte beyond the cap, so a file that grows meanwhile is still bounded.
  bytes.assign(static_cast<std::size_t>(maxBytes) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    error = path.string() + ": cannot be read.";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > maxBytes) {
    error = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes; it is not read.";
    return false;
  }
  return true;
}

bool WriteLoadTestBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = path.string() + ": not a regular file; it is not replaced.";
    return false;
  }
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      error = path.string() + ": cannot be written.";
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    const std::string cause = ec.message();
    std::filesystem::remove(temporary, ec);
    error = path.string() + ": cannot be written (" + cause + ").";
    return false;
  }
  return true;
}

}  // namespace korva::app
