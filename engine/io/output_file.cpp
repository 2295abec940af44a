// Line-by-line output of the report and the plot data file.
#include "engine/io/output_file.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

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

bool OutputFile::Open(const std::filesystem::path& path) {
  if (!buffer_) buffer_.reset(new char[kBufferSize]);  // no need to clear what is overwritten
  buffered_ = 0;
  out_.rdbuf()->pubsetbuf(nullptr, 0);
  errno = 0;
  out_.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
  return out_.is_open();
}

bool OutputFile::FlushLines() {
  if (buffered_ == 0) return true;
  errno = 0;
  out_.write(buffer_.get(), static_cast<std::streamsize>(buffered_));
  buffered_ = 0;
  if (out_.good()) return true;
  NoteFailure();
  return false;
}

void OutputFile::OpenInMemory(std::string* text) {
  inMemory_ = true;
  text_ = text;
}

void OutputFile::NoteFailure() {
  if (!failure_.empty()) return;
  const int error = errno;
  failure_ = error != 0 ? UpperCase(std::strerror(error)) : "WRITE ERROR";
}

bool OutputFile::Close() {
  inMemory_ = false;
  text_ = nullptr;
  if (out_.is_open()) {
    if (failure_.empty()) FlushLines();
    errno = 0;
    out_.flush();
    if (!out_.good()) NoteFailure();
    errno = 0;
    out_.close();
    if (out_.fail()) NoteFailure();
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
  if (!out_.is_open() || !failure_.empty()) return;
  ++lineCount_;
  if (checkNumbers_ && !numbersOnly) CheckFields(text);
  const std::size_t size = text.size() + 2;
  if (buffered_ + size > kBufferSize && !FlushLines()) return;
  if (size > kBufferSize) {  // a line longer than the whole buffer goes straight through
    errno = 0;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.write("\r\n", 2);
    if (!out_.good()) NoteFailure();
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
