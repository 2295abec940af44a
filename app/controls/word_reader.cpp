// Word reader: a text file held in memory as lines of blank-separated words, read with a
// cursor as typed values with line and item numbers in its error messages.
#include "app/controls/word_reader.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "common/platform/file_identity.h"
#include "common/platform/path_text.h"
#include "app/controls/number_text.h"

namespace korva::app {

namespace {

// Blanks and control characters, as trimmed from lines and from the front of each word.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Words end only at a space or a tab.
bool EndsWord(char c) { return c == ' ' || c == '\t'; }

// Length of the UTF-8 sequence starting at bytes[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Data files are plain ASCII almost throughout: pass over it without the full check.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their C1 code points.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string DecodeText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return std::string(bytes);
  }
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F) {
      AppendUtf8(out, kWindows1252High[byte - 0x80]);
    } else {
      AppendUtf8(out, byte);  // Latin-1 coincides with Unicode elsewhere
    }
  }
  return out;
}

TWordContainer::TWordContainer(std::string text) : mText(std::move(text)) {
  std::string_view rest = mText;
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  // Counting the words first gives the list its room in one allocation.
  std::size_t count = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (!IsBlank(rest[i]) && (i == 0 || EndsWord(rest[i - 1]) || IsBlank(rest[i - 1]))) ++count;
  }
  mWords.reserve(count);
  while (!rest.empty()) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) break;
    std::size_t end = 0;
    while (end < rest.size() && !EndsWord(rest[end])) ++end;
    mWords.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
}

std::string ReadFileBytes(const std::filesystem::path& fileName) {
  // Only a regular file of sane size is read: a FIFO would block the program and a
  // device such as /dev/zero never ends.
  const platform::FileFacts facts = platform::InspectFile(fileName);
  if (facts.kind == platform::FileKind::Directory || facts.kind == platform::FileKind::Other) {
    throw EInOutError("Cannot open file " + platform::PathText(fileName) + ": it is not a regular file.");
  }
  const std::uintmax_t size = facts.kind == platform::FileKind::Regular ? facts.size : 0;
  if (size > kMaxWordReaderFileBytes) {
    throw EInOutError("Cannot open file " + platform::PathText(fileName) + ": it is " + std::to_string(size) +
                      " bytes long, more than the " + std::to_string(kMaxWordReaderFileBytes) +
                      " bytes a project or result file can need.");
  }
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EInOutError("Cannot open file " + platform::PathText(fileName));
  // The whole file in one piece; a file that grew since its size was taken is read on.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t length = 0;
  while (file.read(bytes.data() + length, static_cast<std::streamsize>(bytes.size() - length)) ||
         file.gcount() > 0) {
    length += static_cast<std::size_t>(file.gcount());
    if (length == bytes.size()) bytes.resize(bytes.size() * 2);
  }
  if (file.bad()) throw EInOutError("Cannot read file " + platform::PathText(fileName));
  bytes.resize(length);
  return bytes;
}

TWordReader::TWordReader(const std::filesystem::path& fileName) { load(ReadFileBytes(fileName)); }

TWordReader TWordReader::fromText(std::string_view text) {
  TWordReader reader;
  reader.load(text);
  return reader;
}

void TWordReader::load(std::string_view bytes) {
  const std::string text = DecodeText(bytes);
  std::string_view rest = text;
  // A file is at least one line; a final line end does not start another line.
  do {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    mLines.emplace_back(std::string(line));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  } while (!rest.empty());
}

std::size_t TWordReader::wordCount() const {
  return atEnd() ? 0 : mLines[mLine].words().size();
}

std::string TWordReader::readWord() {
  // Empty lines are passed over, however many follow each other.
  while (mLine < mLines.size() && mWord >= mLines[mLine].words().size()) {
    ++mLine;
    mWord = 0;
  }
  if (atEnd()) throw EInOutError(std::string(kIncompleteMessage));
  return mLines[mLine].words()[mWord++];
}

std::string WordPositionText(std::size_t line, std::size_t item) {
  return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) + "\r";
}

std::string TWordReader::positionText() const {
  // Called right after readWord: the cursor stands just behind the word read.
  return WordPositionText(mLine + 1, mWord);
}

double TWordReader::readFloat() {
  const std::string word = readWord();
  if (const auto value = ParseDecimal(word)) return *value;
  throw EInOutError(positionText() + std::string(kFloatExpected));
}

std::optional<double> TWordReader::readFloatOrSkip(bool (*skippable)(std::string_view word), std::string* where) {
  const std::string word = readWord();
  if (const auto value = ParseDecimal(word)) return *value;
  if (!skippable(word)) throw EInOutError(positionText() + std::string(kFloatExpected));
  if (where != nullptr) *where = "Line " + std::to_string(mLine + 1) + " Item " + std::to_string(mWord);
  return std::nullopt;
}

int TWordReader::readInteger() {
  const std::string word = readWord();
  const auto value = ParseDecimal(word);
  if (value && *value == std::trunc(*value) &&
      *value >= static_cast<double>(std::numeric_limits<int>::min()) &&
      *value <= static_cast<double>(std::numeric_limits<int>::max())) {
    return static_cast<int>(*value);
  }
  throw EInOutError(positionText() + std::string(kIntegerExpected));
}

std::string TWordReader::readLine() {
  if (atEnd()) throw EInOutError(std::string(kIncompleteMessage));
  std::string text = mLines[mLine].text();
  ++mLine;
  mWord = 0;
  return text;
}

}  // namespace korva::app
