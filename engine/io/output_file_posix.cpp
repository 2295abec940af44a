// The system calls of the report and plot data writers on POSIX systems.
#include "engine/io/output_file_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace korva::io::output_platform {

CreateOutcome CreateNew(const std::filesystem::path& path, Handle& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    file.value = fd;
    return CreateOutcome::Created;
  }
  return errno == EEXIST ? CreateOutcome::NameTaken : CreateOutcome::Failed;
}

bool OpenExisting(const std::filesystem::path& path, Handle& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  file.value = fd;
  return true;
}

bool Writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool Write(Handle& file, const char* data, std::size_t size, std::string& cause) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(static_cast<int>(file.value), data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      cause = n < 0 ? std::strerror(errno) : "WRITE ERROR";
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Close(Handle& file, std::string& cause) {
  if (file.value < 0) return true;
  const int fd = static_cast<int>(file.value);
  file.value = -1;
  if (::close(fd) == 0) return true;
  cause = std::strerror(errno);
  return false;
}

bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& cause) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  cause = std::strerror(errno);
  return false;
}

}  // namespace korva::io::output_platform
