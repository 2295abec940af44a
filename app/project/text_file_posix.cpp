// The system calls of a save on POSIX systems: lstat/stat, open with O_EXCL and
// O_NOFOLLOW, fchmod/fchown, fsync of the file and its folder, rename, and flock for the
// lock of a project.
#include "app/project/text_file_platform.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/project/text_file.h"

namespace korva::app::save_platform {

namespace fs = std::filesystem;

namespace {

// `path` with its folder made canonical (links, "." and ".." resolved as far as the
// folders exist); the last name is kept as it is.
fs::path WithCanonicalFolder(const fs::path& path) {
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
  return error ? path.lexically_normal() : folder / path.filename();
}

}  // namespace

fs::path ResolveLinks(const fs::path& path) {
  std::error_code error;
  fs::path current = fs::absolute(path, error);
  if (error) current = path;
  for (int i = 0; i < 40; ++i) {
    current = WithCanonicalFolder(current);
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    const fs::path link = fs::read_symlink(current, error);
    if (error) return current;
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  throw EFileWriteError(SaveErrorText(path, "it is a chain of too many links."));
}

TargetFacts InspectTarget(const fs::path& requested, const fs::path& real) {
  TargetFacts facts;
  struct stat status {};
  if (::stat(real.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) throw EFileWriteError(SaveErrorText(requested, "it is not a regular file."));
    // Write permission is judged by the file's own mode as well, which also holds for
    // an administrator to whom the system grants every access.
    if ((status.st_mode & 0222) == 0 || ::access(real.c_str(), W_OK) != 0) {
      throw EFileWriteError(SaveErrorText(requested, "the file is read-only."));
    }
    facts.exists = true;
    facts.mode = status.st_mode & 07777;
    facts.owner = status.st_uid;
    facts.group = status.st_gid;
  } else if (errno != ENOENT) {
    throw EFileWriteError(SaveErrorText(requested, std::string(std::strerror(errno)) + "."));
  }
  return facts;
}

CreateOutcome CreateExclusive(const fs::path& path, TemporaryFile& file, std::string& cause) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    file = {path, fd};
    return CreateOutcome::Created;
  }
  if (errno == EEXIST) return CreateOutcome::NameTaken;
  cause = std::strerror(errno);
  return CreateOutcome::Failed;
}

void FillAndClose(TemporaryFile& file, const fs::path& requested, std::string_view bytes, const TargetFacts* replaced) {
  const auto fail = [&](const char* what) {
    const std::string cause = std::strerror(errno);
    if (file.handle >= 0) ::close(static_cast<int>(file.handle));
    file.handle = -1;
    throw EFileWriteError(SaveErrorText(requested, std::string(what) + " (" + cause + ")."));
  };
  const int fd = static_cast<int>(file.handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("the data could not be written");
    done += static_cast<std::size_t>(n);
  }
  if (replaced != nullptr && replaced->exists) {
    if (::fchmod(fd, static_cast<mode_t>(replaced->mode)) != 0) fail("its permissions could not be kept");
    // Only an administrator may give the file to its former owner; others keep their own.
    if (::fchown(fd, static_cast<uid_t>(replaced->owner), static_cast<gid_t>(replaced->group)) != 0) errno = 0;
  }
  if (::fsync(fd) != 0) fail("the data could not be written");
  file.handle = -1;
  if (::close(fd) != 0) fail("the data could not be written");
}

void CloseQuietly(TemporaryFile& file) {
  if (file.handle >= 0) ::close(static_cast<int>(file.handle));
  file.handle = -1;
}

bool MoveOver(const fs::path& from, const fs::path& to, std::string& cause) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  cause = std::strerror(errno);
  return false;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Exists(const fs::path& path) { return ::access(path.c_str(), F_OK) == 0; }

EntryKind InspectEntry(const fs::path& path, std::uintmax_t& size) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return EntryKind::Missing;
  if (!S_ISREG(status.st_mode)) return EntryKind::Other;
  size = static_cast<std::uintmax_t>(status.st_size);
  return EntryKind::Regular;
}

bool IsOwnSaveFile(const fs::path& path, std::string& cause) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    cause = std::strerror(errno);
  } else if (S_ISLNK(status.st_mode)) {
    cause = "it is a link";
  } else if (!S_ISREG(status.st_mode)) {
    cause = "it is not a regular file";
  } else if (status.st_uid != ::geteuid()) {
    cause = "it belongs to another user";
  } else if (status.st_nlink != 1) {
    cause = "it has other names (hard links)";
  } else {
    return true;
  }
  return false;
}

LockOutcome TryLock(const fs::path& path, LockFile& lock, std::string& cause) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EACCES || errno == EROFS || errno == EPERM) return LockOutcome::NoLockFile;
    cause = errno == ELOOP ? "its lock file is a link" : std::strerror(errno);
    return LockOutcome::Failed;
  }
  struct stat held {};
  if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
    ::close(fd);
    cause = "its lock file is not a regular file";
    return LockOutcome::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK || error == EINTR) return LockOutcome::Busy;
    // A file system without locks: the lock cannot exclude anyone, so it is not needed
    // for reading and a save goes ahead as before.
    return LockOutcome::NoLockFile;
  }
  // The holder before may have removed the file between this open and the lock: only the
  // file still under the name counts.
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    ::close(fd);
    return LockOutcome::Busy;
  }
  lock = {path, fd};
  return LockOutcome::Locked;
}

void Unlock(LockFile& lock) {
  if (lock.handle < 0) return;
  ::unlink(lock.path.c_str());
  ::close(static_cast<int>(lock.handle));
  lock.handle = -1;
}

}  // namespace korva::app::save_platform
