// Line-by-line output of the report and the plot data file.
#include "engine/io/output_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "common/platform/file_identity.h"
#include "engine/io/output_file_platform.h"

namespace korva::io {
namespace {

constexpr std::size_t kMaxUnreadableKept = 20;
// A report is some 100 kB: blocks of this size write it in a few system calls.
constexpr std::size_t kBufferSize = 1 << 16;

// True when `field` is a whole number in the notation every reader of the plot data
// file accepts: optional sign, digits, optional point and digits, optional E and a
// signed or unsigned exponent.
// A field any number reader reads back: an optional sign, digits with at most one point,
// and an optional exponent of "E" or "e", a sign and digits. Asterisks, "inf", "nan" and
// an exponent without its letter ("0.723-320") are not.
bool IsPlainNumber(std::string_view field) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  const auto digit = [&](std::size_t at) { return at < n && field[at] >= '0' && field[at] <= '9'; };
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  bool digits = false;
  while (digit(i)) ++i, digits = true;
  if (i < n && field[i] == '.') {
    ++i;
    while (digit(i)) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (field[i] == 'E' || field[i] == 'e')) {
    ++i;
    if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  return i == n;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  if (!buffer_) buffer_.reset(new char[kBufferSize]);  // no need to clear what is overwritten
  buffered_ = 0;
  temporary_.clear();
  target_.clear();
  output_platform::Handle file;
  const platform::FileKind kind = platform::InspectFile(path).kind;
  if (kind == platform::FileKind::Directory) return false;
  if (kind == platform::FileKind::Other) {
    // A device or pipe (/dev/null, NUL): written in place, never replaced by a file.
    if (!output_platform::OpenExisting(path, file)) return false;
    handle_ = file.value;
    return true;
  }
  std::error_code error;
  // The file a link names is the one replaced; the link stays.
  fs::path target = kind == platform::FileKind::Regular ? fs::canonical(path, error)
                                                        : fs::weakly_canonical(fs::absolute(path, error), error);
  if (error || target.filename().empty()) return false;
  if (kind == platform::FileKind::Regular && !output_platform::Writable(target)) return false;
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    fs::path temporary = target;
    temporary += std::string(".tmp-") + suffix;
    switch (output_platform::CreateNew(temporary, file)) {
      case output_platform::CreateOutcome::Created:
        handle_ = file.value;
        temporary_ = temporary;
        target_ = target;
        // A replaced file keeps its permissions.
        if (kind == platform::FileKind::Regular) {
          fs::permissions(temporary_, fs::status(target_, error).permissions(), error);
        }
        return true;
      case output_platform::CreateOutcome::NameTaken:
        continue;
      case output_platform::CreateOutcome::Failed:
        return false;
    }
  }
  return false;
}

bool OutputFile::WriteThrough(const char* data, std::size_t size) {
  output_platform::Handle file{handle_};
  std::string cause;
  if (output_platform::Write(file, data, size, cause)) return true;
  NoteFailure(cause);
  return false;
}

bool OutputFile::FlushLines() {
  if (buffered_ == 0) return true;
  const std::size_t size = buffered_;
  buffered_ = 0;
  return WriteThrough(buffer_.get(), size);
}

void OutputFile::OpenInMemory(std::string* text) {
  inMemory_ = true;
  text_ = text;
}

void OutputFile::NoteFailure(const std::string& cause) {
  if (!failure_.empty()) return;
  failure_ = cause.empty() ? "WRITE ERROR" : UpperCase(cause);
}

void OutputFile::Discard() {
  output_platform::Handle file{handle_};
  std::string ignored;
  output_platform::Close(file, ignored);
  handle_ = -1;
  if (!temporary_.empty()) {
    std::error_code error;
    std::filesystem::remove(temporary_, error);
    temporary_.clear();
  }
}

bool OutputFile::Close() {
  inMemory_ = false;
  text_ = nullptr;
  if (handle_ != -1) {
    if (failure_.empty()) FlushLines();
    output_platform::Handle file{handle_};
    handle_ = -1;
    std::string cause;
    if (!output_platform::Close(file, cause)) NoteFailure(cause);
    // Only a whole file takes the place of the former one.
    if (!temporary_.empty() && failure_.empty() && !output_platform::Replace(temporary_, target_, cause)) {
      NoteFailure(cause);
    }
    if (failure_.empty()) temporary_.clear();
    Discard();
  }
  return failure_.empty();
}

void OutputFile::Write(std::string_view text, bool numbersOnly) {
  if (inMemory_) {
    ++lineCount_;
    if (checkNumbers_ && !numbersOnly) CheckFields(text);
    if (text_ == nullptr) return;
    const std::size_t size = text_->size();
    text_->resize(size + text.size() + 2);
    char* end = text_->data() + size;
    if (!text.empty()) std::memcpy(end, text.data(), text.size());
    std::memcpy(end + text.size(), "\r\n", 2);
    return;
  }
  if (handle_ == -1 || !failure_.empty()) return;
  ++lineCount_;
  if (checkNumbers_ && !numbersOnly) CheckFields(text);
  const std::size_t size = text.size() + 2;
  if (buffered_ + size > kBufferSize && !FlushLines()) return;
  if (size > kBufferSize) {  // a line longer than the whole buffer goes straight through
    if (WriteThrough(text.data(), text.size())) WriteThrough("\r\n", 2);
    return;
  }
  char* end = buffer_.get() + buffered_;
  if (!text.empty()) std::memcpy(end, text.data(), text.size());
  std::memcpy(end + text.size(), "\r\n", 2);
  buffered_ += size;
}

void OutputFile::Empty(int count) {
  for (int i = 0; i < count; ++i) Write(std::string_view{});
}

void OutputFile::CheckFields(std::string_view text) {
  int field = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    ++field;
    const std::string_view word = text.substr(start, i - start);
    if (IsPlainNumber(word)) continue;
    if (unreadable_.size() < kMaxUnreadableKept) unreadable_.push_back({lineCount_, field, std::string(word), {}, 0.0});
    ++unreadableCount_;
  }
}

bool OutputFile::lastLineUnreadable() const {
  return !unreadable_.empty() && unreadable_.back().line == lineCount_;
}

void OutputFile::NameFields(std::initializer_list<NamedValue> fields) {
  for (UnreadableField& entry : unreadable_) {
    if (entry.line != lineCount_ || entry.field < 1 || entry.field > static_cast<int>(fields.size())) continue;
    const NamedValue& named = fields.begin()[entry.field - 1];
    entry.name = named.name;
    entry.value = named.value;
  }
}

}  // namespace korva::io
