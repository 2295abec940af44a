// The safe writer and the regular-file reader of the front ends.
#include "common/safe_file.h"

#include <random>

#include "common/platform/file_identity.h"
#include "common/platform/path_text.h"
#include "common/platform/safe_io.h"

namespace korva {

namespace fs = std::filesystem;

namespace {

std::string CannotWrite(const fs::path& path, const std::string& cause) {
  return "Cannot write " + platform::PathText(path) + ": " + cause + ".";
}

// A new name beside `target` for its temporary: hidden, with a random part so that a name
// planted in advance is not met twice (creation never reuses an existing name anyway).
fs::path TemporaryName(const fs::path& target, std::uint64_t random) {
  static const char digits[] = "0123456789abcdef";
  std::string tag;
  for (int i = 0; i < 12; ++i, random >>= 4) tag += digits[random & 15];
  fs::path name = target.parent_path();
  name /= platform::PathFromText("." + platform::PathText(target.filename()) + "." + tag + ".tmp");
  return name;
}

std::string TargetRefusal(const platform::OutputTarget& target) {
  switch (target.kind) {
    case platform::OutputKind::Directory:
      return "it is a folder";
    case platform::OutputKind::Other:
      return "it is not a regular file, a pipe or a device (or a link that leads to none)";
    case platform::OutputKind::Regular:
      return target.readOnly ? "the file is read-only" : "";
    default:
      return "";
  }
}

bool WriteToStream(const fs::path& requested, const fs::path& real, std::string_view bytes, std::string& error) {
  platform::FileHandle handle = -1;
  std::string cause;
  if (!platform::OpenStreamForWriting(real, handle, cause) || !platform::WriteStream(handle, bytes, cause)) {
    platform::CloseQuietly(handle);
    error = CannotWrite(requested, cause);
    return false;
  }
  if (!platform::SyncAndClose(handle, false, cause)) {
    error = CannotWrite(requested, cause);
    return false;
  }
  return true;
}

}  // namespace

std::vector<InputFile> ProjectFileInputs(const fs::path& project) {
  std::vector<InputFile> inputs;
  const auto add = [&](const fs::path& base) {
    const auto beside = [&](const char* extension) { return fs::path(base).replace_extension(extension); };
    inputs.insert(inputs.end(), {{base, "the project being read"},
                                 {beside(".cpt"), "the project's CPT data file"},
                                 {beside(".kvdesign"), "the project's design file"},
                                 {beside(".kvloadtest"), "the project's load-test file"},
                                 {beside(".kv7o"), "the report of the project"},
                                 {beside(".kv7p"), "the plot data file of the project"}});
  };
  add(project);
  // A project opened through a link keeps its CPT data beside the file the link leads to:
  // those names are inputs too.
  std::error_code ec;
  if (fs::is_symlink(project, ec)) {
    const fs::path target = fs::weakly_canonical(project, ec);
    if (!ec && !target.empty()) add(target);
  }
  return inputs;
}

std::string OutputOverInput(const fs::path& output, const std::vector<InputFile>& inputs) {
  for (const InputFile& input : inputs) {
    if (input.path.empty()) continue;
    // Existing files are compared by identity (device and inode, or the Windows file
    // index); a name not made yet by its absolute, normalised spelling.
    std::optional<bool> same = platform::SameExistingFile(output, input.path);
    if (!same) {
      std::error_code a;
      std::error_code b;
      const fs::path x = fs::weakly_canonical(fs::absolute(output, a), a);
      const fs::path y = fs::weakly_canonical(fs::absolute(input.path, b), b);
      same = !a && !b && !x.empty() && x == y;
    }
    if (*same) {
      return "Output file " + platform::PathText(output) + " is " + input.role + "; choose another name.";
    }
  }
  return {};
}

std::string OutputRefusal(const fs::path& output) {
  const std::string why = TargetRefusal(platform::InspectOutput(output));
  return why.empty() ? why : CannotWrite(output, why);
}

bool WriteFileSafely(const fs::path& path, std::string_view bytes, std::string& error,
                     const std::vector<InputFile>& inputs) {
  if (std::string refusal = OutputOverInput(path, inputs); !refusal.empty()) {
    error = std::move(refusal);
    return false;
  }
  return WriteFileSafely(path, bytes, error);
}

bool WriteFileSafely(const fs::path& path, std::string_view bytes, std::string& error) {
  if (path.empty() || !path.has_filename()) {
    error = "Cannot write " + platform::PathText(path) + ": no file name is given.";
    return false;
  }
  const platform::OutputTarget target = platform::InspectOutput(path);
  if (std::string why = TargetRefusal(target); !why.empty()) {
    error = CannotWrite(path, why);
    return false;
  }
  if (target.kind == platform::OutputKind::Stream) return WriteToStream(path, target.real, bytes, error);

  std::random_device device;
  std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
  platform::FileHandle handle = -1;
  fs::path temporary;
  std::string cause;
  for (int attempt = 0;; ++attempt) {
    temporary = TemporaryName(target.real, random());
    const platform::CreateOutcome created = platform::CreateNewFile(temporary, handle, cause);
    if (created == platform::CreateOutcome::Created) break;
    if (created == platform::CreateOutcome::Failed || attempt == 100) {
      if (created == platform::CreateOutcome::NameTaken) cause = "no temporary file could be created beside it";
      error = CannotWrite(path, cause);
      return false;
    }
  }
  if (target.kind == platform::OutputKind::Regular) platform::KeepMode(handle, target.mode);
  if (!platform::WriteAll(handle, bytes, cause) || !platform::SyncAndClose(handle, true, cause) ||
      !platform::MoveOver(temporary, target.real, cause)) {
    platform::CloseQuietly(handle);
    platform::RemoveQuietly(temporary);
    error = CannotWrite(path, cause);
    return false;
  }
  platform::SyncFolder(target.real.parent_path());
  return true;
}

ReadStatus ReadRegularFile(const fs::path& path, std::uintmax_t maxBytes, std::string& bytes, std::string& error) {
  const auto refuse = [&](ReadStatus status, const std::string& cause) {
    error = "Cannot read " + platform::PathText(path) + ": " + cause + ".";
    return status;
  };
  platform::FileHandle handle = -1;
  std::uintmax_t size = 0;
  std::string cause;
  switch (platform::OpenRegularForReading(path, handle, size, cause)) {
    case platform::ReadOpen::Opened:
      break;
    case platform::ReadOpen::Missing:
      return refuse(ReadStatus::Missing, "the file does not exist");
    case platform::ReadOpen::NotRegular:
      return refuse(ReadStatus::Refused, "it is not a regular file");
    case platform::ReadOpen::Failed:
      return refuse(ReadStatus::Refused, cause);
  }
  const auto tooLong = [&] {
    platform::CloseQuietly(handle);
    return refuse(ReadStatus::Refused, "it is longer than the " + std::to_string(maxBytes) +
                                           " bytes such a file can need");
  };
  if (size > maxBytes) return tooLong();
  // Read to the end even when the file grew since its size was taken, but never past the cap.
  bytes.assign(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == bytes.size()) {
      if (length > maxBytes) return tooLong();
      bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes + 1, length * 2 + 4096)));
    }
    std::size_t got = 0;
    if (!platform::ReadSome(handle, bytes.data() + length, bytes.size() - length, got, cause)) {
      platform::CloseQuietly(handle);
      return refuse(ReadStatus::Refused, cause);
    }
    if (got == 0) break;
    length += got;
  }
  platform::CloseQuietly(handle);
  if (length > maxBytes) return tooLong();
  bytes.resize(length);
  return ReadStatus::Read;
}

}  // namespace korva
