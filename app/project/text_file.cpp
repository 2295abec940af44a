// Writing the desktop program's text files: Windows-1252 text with CRLF line ends, saved
// through a temporary file so that a failed write leaves the previous file intact, and the
// exponent number formats of the CPT and wave-equation files.
#include "app/project/text_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "app/project/text_file_platform.h"
#include "common/platform/file_identity.h"
#include "common/platform/path_text.h"

namespace korva::app {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; the five unassigned bytes
// stand for their C1 code points.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not well formed.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  return length;
}

char Windows1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (int k = 0; k < 32; ++k) {
    if (kWindows1252High[k] == codePoint) return static_cast<char>(0x80 + k);
  }
  return '?';
}

std::string ErrorText(const std::filesystem::path& path, const std::string& cause) {
  return "Could not write the file \"" + platform::PathText(path) + "\": " + cause;
}

}  // namespace

std::string save_platform::SaveErrorText(const std::filesystem::path& path, const std::string& cause) {
  return ErrorText(path, cause);
}

std::string EncodeWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(utf8, i, codePoint);
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    out += Windows1252Byte(codePoint);
    i += length;
  }
  return out;
}

void TTextFileBuilder::line(std::string_view text) {
  mText += text;
  mText += "\r\n";
}

namespace {

namespace fs = std::filesystem;
using save_platform::CreateOutcome;
using save_platform::ResolveLinks;
using save_platform::SyncFolder;
using save_platform::TemporaryFile;

struct Target {
  fs::path requested;
  fs::path real;  // links followed
  save_platform::TargetFacts facts;
  bool exists() const { return facts.exists; }
};

Target Inspect(const fs::path& path) {
  Target target;
  target.requested = path;
  target.real = ResolveLinks(path);
  target.facts = save_platform::InspectTarget(path, target.real);
  return target;
}

constexpr const char* kTemporaryTag = ".saving-";
constexpr const char* kJournalTag = ".journal-";
constexpr const char* kJournalExtension = ".journal";

// Creates a new file named after `target` with `tag` and a random suffix; never opens
// an existing file or follows a link of that name.
TemporaryFile CreateExclusive(const fs::path& requested, const fs::path& target, const char* tag) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    fs::path path = target;
    path += std::string(tag) + suffix;
    TemporaryFile file;
    std::string cause;
    switch (save_platform::CreateExclusive(path, file, cause)) {
      case CreateOutcome::Created:
        return file;
      case CreateOutcome::NameTaken:
        continue;
      case CreateOutcome::Failed:
        throw EFileWriteError(ErrorText(requested, "the folder cannot be written to (" + cause + ")."));
    }
  }
  throw EFileWriteError(ErrorText(requested, "no temporary file name is free in its folder."));
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

fs::path JournalPath(const fs::path& realLead) {
  fs::path path = realLead;
  path += kJournalExtension;
  return path;
}

// Journal: a title line, then per file the temporary path and the target path, each as
// its length in bytes, a blank and the bytes; then "END". Lengths keep any byte of a
// path intact.
std::string JournalText(const std::vector<TemporaryFile>& temporaries, const std::vector<Target>& targets) {
  std::string text = "KORVA SAVE JOURNAL\n";
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (const fs::path* path : {&temporaries[i].path, &targets[i].real}) {
      const std::string bytes = platform::PathText(*path);
      text += std::to_string(bytes.size()) + " " + bytes + "\n";
    }
  }
  return text + "END\n";
}

// Whether a target named in a journal is `target` (resolved): by its resolved path, or by
// identity when both exist (another spelling the resolution cannot see, such as a second
// mount of the folder).
bool SameTarget(const fs::path& named, const fs::path& target) {
  if (named.empty() || !named.is_absolute()) return false;
  if (ResolveLinks(named) == target) return true;
  return platform::SameExistingFile(named, target).value_or(false);
}

// Reads a journal back; returns false when it is not a complete journal of `targets`
// with temporary files beside them.
bool ParseJournal(std::string_view text, const std::vector<fs::path>& targets, std::vector<fs::path>& temporaries) {
  constexpr std::string_view kTitle = "KORVA SAVE JOURNAL\n";
  if (text.substr(0, kTitle.size()) != kTitle) return false;
  std::size_t at = kTitle.size();
  const auto readPath = [&](fs::path& path) {
    std::size_t length = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), length);
    if (result.ec != std::errc() || result.ptr == text.data() + text.size() || *result.ptr != ' ') return false;
    at = static_cast<std::size_t>(result.ptr - text.data()) + 1;
    if (length > text.size() - at || text.size() - at - length < 1 || text[at + length] != '\n') return false;
    path = platform::PathFromText(text.substr(at, length));
    at += length + 1;
    return true;
  };
  temporaries.clear();
  for (const fs::path& target : targets) {
    fs::path temporary;
    fs::path journalTarget;
    if (!readPath(temporary) || !readPath(journalTarget) || !SameTarget(journalTarget, target)) return false;
    // Only a temporary file of this very target is ever moved.
    const std::string prefix = platform::PathText(target.filename()) + kTemporaryTag;
    std::error_code error;
    if (fs::weakly_canonical(temporary.parent_path(), error) != target.parent_path() ||
        platform::PathText(temporary.filename()).rfind(prefix, 0) != 0) {
      return false;
    }
    temporaries.push_back(temporary);
  }
  return text.substr(at) == "END\n";
}

// Removes temporary and journal files of `target` left by a save that never finished;
// returns true when there were any.
bool RemoveLeftovers(const fs::path& target) {
  bool found = false;
  const std::string name = platform::PathText(target.filename());
  std::error_code error;
  for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string entry = platform::PathText(it->path().filename());
    if (entry.rfind(name + kTemporaryTag, 0) == 0 || entry.rfind(name + kJournalTag, 0) == 0) {
      RemoveQuietly(it->path());
      found = true;
    }
  }
  return found;
}

}  // namespace

std::filesystem::path ResolvedPath(const std::filesystem::path& path) { return ResolveLinks(path); }

TSaveLock::TSaveLock(const std::filesystem::path& firstFile, std::chrono::milliseconds wait) {
  mPath = ResolveLinks(firstFile);
  mPath += ".lock";
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::chrono::milliseconds pause{1};
  for (;;) {
    save_platform::LockFile lock;
    std::string cause;
    switch (save_platform::TryLock(mPath, lock, cause)) {
      case save_platform::LockOutcome::Locked:
        mHandle = lock.handle;
        return;
      case save_platform::LockOutcome::NoLockFile:
        return;
      case save_platform::LockOutcome::Failed:
        throw EFileWriteError(ErrorText(firstFile, "the files cannot be locked against other programs (" + cause + ")."));
      case save_platform::LockOutcome::Busy:
        break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw EFileWriteError("The project " + platform::PathText(firstFile) +
                            " is being saved or opened by another program; try again when it has finished.");
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds{50});
  }
}

TSaveLock::~TSaveLock() {
  save_platform::LockFile lock{mPath, mHandle};
  save_platform::Unlock(lock);
}

TSaveLock::TSaveLock(TSaveLock&& other) noexcept
    : mPath(std::move(other.mPath)), mHandle(std::exchange(other.mHandle, -1)) {}

TSaveLock& TSaveLock::operator=(TSaveLock&& other) noexcept {
  if (this != &other) {
    save_platform::LockFile lock{mPath, mHandle};
    save_platform::Unlock(lock);
    mPath = std::move(other.mPath);
    mHandle = std::exchange(other.mHandle, -1);
  }
  return *this;
}

TSaveRecovery CompleteInterruptedSave(const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return {};
  const TSaveLock lock(files.front());
  return CompleteInterruptedSave(lock, files);
}

TSaveRecovery CompleteInterruptedSave(const TSaveLock&, const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return {};
  std::vector<fs::path> targets;
  for (const fs::path& file : files) targets.push_back(ResolveLinks(file));
  const fs::path journal = JournalPath(targets.front());
  const std::string project = platform::PathText(files.front());
  // Anything a save did not create is left where it is, and said so.
  const auto refuse = [&](const fs::path& path, const std::string& cause) {
    return TSaveRecovery{"The last save of " + project + " left a journal that names \"" + platform::PathText(path) +
                             "\", which a save does not create (" + cause +
                             "); nothing was moved and the files are left as they are. Please check the project, "
                             "then remove \"" + platform::PathText(journal) + "\".",
                         false};
  };
  TSaveRecovery recovery;
  std::uintmax_t journalSize = 0;
  const save_platform::EntryKind journalKind = save_platform::InspectEntry(journal, journalSize);
  if (journalKind != save_platform::EntryKind::Missing) {
    if (std::string cause; !save_platform::IsOwnSaveFile(journal, cause)) return refuse(journal, cause);
    std::string text;
    if (journalSize < 1 << 20) {
      std::ifstream in(journal, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<fs::path> temporaries;
    if (ParseJournal(text, targets, temporaries)) {
      // Every file still to move is checked before the first one moves.
      std::vector<bool> pending;
      for (const fs::path& temporary : temporaries) {
        std::uintmax_t size = 0;
        pending.push_back(save_platform::InspectEntry(temporary, size) != save_platform::EntryKind::Missing);
        if (std::string cause; pending.back() && !save_platform::IsOwnSaveFile(temporary, cause)) {
          return refuse(temporary, cause);
        }
      }
      bool completed = true;
      for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!pending[i]) continue;  // already in place
        std::string cause;
        if (!save_platform::MoveOver(temporaries[i], targets[i], cause)) completed = false;
        SyncFolder(targets[i].parent_path());
      }
      if (!completed) {
        return {"The last save of " + project +
                    " was interrupted and could not be completed; its files may not match. Please check the project.",
                false};
      }
      RemoveQuietly(journal);
      SyncFolder(journal.parent_path());
      recovery.notice = "The last save of " + project +
                        " was interrupted after all its files had been written; it has now been completed.";
    } else {
      RemoveQuietly(journal);
    }
  }
  bool leftovers = false;
  for (const fs::path& target : targets) leftovers = RemoveLeftovers(target) || leftovers;
  if (leftovers && recovery.notice.empty()) {
    recovery.notice = "The last save of " + project +
                      " was interrupted before all its files had been written; the files as saved before are kept.";
  }
  return recovery;
}

void WriteTextFilesTogether(const std::vector<TTextFileContent>& files, const TSaveStepObserver& observer) {
  if (files.empty()) return;
  const auto step = [&](std::string_view name) {
    if (observer) observer(name);
  };
  std::vector<fs::path> paths;
  for (const TTextFileContent& file : files) paths.push_back(file.path);
  const TSaveLock lock(files.front().path);
  // A journal left by an earlier save must not later move its files over these: it is
  // completed, or, when it names files a save does not create, dropped (this save replaces
  // every file it names anyway; only the journal's own name is removed, nothing it points to).
  if (!CompleteInterruptedSave(lock, paths).consistent) {
    fs::path journal = ResolveLinks(paths.front());
    journal += kJournalExtension;
    RemoveQuietly(journal);
    for (const fs::path& path : paths) RemoveLeftovers(ResolveLinks(path));
  }

  std::vector<Target> targets;
  for (const TTextFileContent& file : files) targets.push_back(Inspect(file.path));
  std::vector<TemporaryFile> temporaries;
  TemporaryFile journalFile;
  const bool together = files.size() > 1;
  const fs::path journal = JournalPath(targets.front().real);
  try {
    for (std::size_t i = 0; i < files.size(); ++i) {
      temporaries.push_back(CreateExclusive(files[i].path, targets[i].real, kTemporaryTag));
      save_platform::FillAndClose(temporaries.back(), files[i].path, EncodeWindows1252(files[i].utf8Text),
                                  &targets[i].facts);
      step("written " + std::to_string(i + 1));
    }
    if (together) {
      journalFile = CreateExclusive(files.front().path, targets.front().real, kJournalTag);
      save_platform::FillAndClose(journalFile, files.front().path, JournalText(temporaries, targets), nullptr);
      if (std::string cause; !save_platform::MoveOver(journalFile.path, journal, cause)) {
        throw EFileWriteError(ErrorText(files.front().path, cause + "."));
      }
      journalFile.path.clear();
      SyncFolder(journal.parent_path());
      step("committed");
    }
  } catch (...) {
    for (TemporaryFile& temporary : temporaries) {
      save_platform::CloseQuietly(temporary);
      RemoveQuietly(temporary.path);
    }
    save_platform::CloseQuietly(journalFile);
    if (!journalFile.path.empty()) RemoveQuietly(journalFile.path);
    throw;
  }
  for (std::size_t i = files.size(); i-- > 0;) {
    if (std::string cause; !save_platform::MoveOver(temporaries[i].path, targets[i].real, cause)) {
      if (!together) RemoveQuietly(temporaries[i].path);
      throw EFileWriteError(ErrorText(files[i].path, cause + (together ? "; the save is completed when the project "
                                                                         "is next opened."
                                                                       : ".")));
    }
    SyncFolder(targets[i].real.parent_path());
    step("renamed " + std::to_string(i + 1));
  }
  if (together) {
    RemoveQuietly(journal);
    SyncFolder(journal.parent_path());
  }
  step("done");
}

void WriteTextFileReplacing(const std::filesystem::path& path, std::string_view utf8Text) {
  WriteTextFilesTogether({{path, std::string(utf8Text)}});
}

std::string ExponentText(double x, int digits, int exponentDigits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, digits - 1);
  std::string text(buffer, result.ptr);  // [-]d.ddde(+|-)xx
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const char sign = text[e + 1];
  std::string exponent = text.substr(e + 2);
  while (static_cast<int>(exponent.size()) > exponentDigits && exponent.front() == '0') exponent.erase(0, 1);
  return mantissa + "E" + sign + exponent;
}

}  // namespace korva::app
