// The safe writer's and the regular-file reader's system calls on POSIX systems.
#include "common/platform/safe_io.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::platform {

namespace fs = std::filesystem;

OutputTarget InspectOutput(const fs::path& path) {
  OutputTarget target;
  std::error_code error;
  fs::path current = path;
  // Links are followed one by one (at most 40, as the system does) so that the file
  // replaced is the one they lead to, in its own folder, and the links stay links.
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      target.real = current;
      // A link leading nowhere is refused: the file it would create lies elsewhere.
      target.kind = (errno == ENOENT && hop == 0) ? OutputKind::Missing : OutputKind::Other;
      return target;
    }
    if (S_ISLNK(status.st_mode)) {
      const fs::path link = fs::read_symlink(current, error);
      if (error) break;
      current = (link.is_absolute() ? link : current.parent_path() / link).lexically_normal();
      continue;
    }
    target.real = current;
    if (S_ISREG(status.st_mode)) {
      target.kind = OutputKind::Regular;
      target.mode = status.st_mode & 07777;
      // Write permission is judged by the file's own mode as well, which also holds for an
      // administrator to whom the system grants every access.
      target.readOnly = (status.st_mode & 0222) == 0 || ::access(current.c_str(), W_OK) != 0;
    } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
      target.kind = OutputKind::Stream;
    } else if (S_ISDIR(status.st_mode)) {
      target.kind = OutputKind::Directory;
    } else {
      target.kind = OutputKind::Other;
    }
    return target;
  }
  target.real = current;
  target.kind = OutputKind::Other;
  return target;
}

CreateOutcome CreateNewFile(const fs::path& path, FileHandle& handle, std::string& cause) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    handle = fd;
    return CreateOutcome::Created;
  }
  if (errno == EEXIST) return CreateOutcome::NameTaken;
  cause = std::strerror(errno);
  return CreateOutcome::Failed;
}

bool OpenStreamForWriting(const fs::path& path, FileHandle& handle, std::string& cause) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    cause = std::strerror(errno);
    return false;
  }
  struct stat status {};
  // The path may have been swapped for another kind of file since it was looked at.
  if (::fstat(fd, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
    ::close(fd);
    cause = "it is no longer a pipe or a device";
    return false;
  }
  handle = fd;
  return true;
}

bool WriteStream(FileHandle handle, std::string_view bytes, std::string& cause) {
  // A reader that goes away early (`| head`) gives EPIPE and a message, not a program
  // killed by SIGPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  const bool changed = ::sigaction(SIGPIPE, &ignore, &previous) == 0;
  const bool written = WriteAll(handle, bytes, cause);
  if (changed) ::sigaction(SIGPIPE, &previous, nullptr);
  return written;
}

bool WriteAll(FileHandle handle, std::string_view bytes, std::string& cause) {
  const int fd = static_cast<int>(handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      cause = n < 0 ? std::strerror(errno) : "nothing could be written";
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void KeepMode(FileHandle handle, std::uint32_t mode) { ::fchmod(static_cast<int>(handle), static_cast<mode_t>(mode)); }

bool SyncAndClose(FileHandle& handle, bool sync, std::string& cause) {
  const int fd = static_cast<int>(handle);
  handle = -1;
  if (sync && ::fsync(fd) != 0) {
    cause = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    cause = std::strerror(errno);
    return false;
  }
  return true;
}

void CloseQuietly(FileHandle& handle) {
  if (handle >= 0) ::close(static_cast<int>(handle));
  handle = -1;
}

bool MoveOver(const fs::path& from, const fs::path& to, std::string& cause) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  cause = std::strerror(errno);
  return false;
}

void RemoveQuietly(const fs::path& path) { ::unlink(path.c_str()); }

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

ReadOpen OpenRegularForReading(const fs::path& path, FileHandle& handle, std::uintmax_t& size, std::string& cause) {
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    cause = std::strerror(errno);
    return errno == ENOENT || errno == ENOTDIR ? ReadOpen::Missing : ReadOpen::Failed;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    cause = std::strerror(errno);
    ::close(fd);
    return ReadOpen::Failed;
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return ReadOpen::NotRegular;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<std::uintmax_t>(status.st_size);
  handle = fd;
  return ReadOpen::Opened;
}

bool ReadSome(FileHandle handle, char* buffer, std::size_t capacity, std::size_t& got, std::string& cause) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle), buffer, capacity);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      cause = std::strerror(errno);
      return false;
    }
    got = static_cast<std::size_t>(n);
    return true;
  }
}

}  // namespace korva::platform
