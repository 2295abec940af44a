// Free-format reading of the numeric records of the engine's input files.
#include "engine/io/record_reader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

#include "common/exact_decimal.h"

namespace korva::io {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The value as the user wrote it, in quotes, on one clean line: control bytes (a NUL, a
// carriage return) are shown as \xNN and a very long value is cut.
std::string Quoted(std::string_view token) {
  constexpr std::size_t kShown = 40;
  std::string text = "\"";
  for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 0xF];
    } else {
      text += static_cast<char>(c);
    }
  }
  if (token.size() > kShown) text += "...";
  return text + "\"";
}

}  // namespace

bool ParseReal(std::string_view text, double& value) {
  constexpr std::size_t kLongest = 64;
  if (text.empty() || text.size() > kLongest) return false;
  // from_chars takes no "+"; a sign after it is left to from_chars.
  const std::string_view number = text[0] == '+' ? text.substr(1) : text;
  if (ParseShortDecimal(number, value)) return true;
  // The text with D exponents written E, for from_chars; never longer than the text.
  char normal[kLongest];
  std::size_t length = 0;
  std::size_t i = 0;
  if (text[0] == '+') i = 1;
  bool digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == 'd' || c == 'D') c = 'E';
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' ||
                         ((c == '-' || c == '+'));
    if (!allowed) return false;
    digits = digits || (c >= '0' && c <= '9');
    normal[length++] = c;
  }
  if (!digits) return false;
  double parsed = 0.0;
  const char* first = normal;
  const char* last = normal + length;
  auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

RecordReader::RecordReader(std::istream& in, std::string fileLabel)
    : in_(in), fileLabel_(std::move(fileLabel)) {}

bool RecordReader::NextLine() {
  if (!std::getline(in_, line_)) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  ++lineNumber_;
  pos_ = 0;
  afterValue_ = false;
  return true;
}

void RecordReader::BeginRecord(const char* prefix, int number, const char* suffix) {
  CheckRecord();
  recordPrefix_ = prefix;
  recordNumber_ = number;
  recordSuffix_ = suffix;
  if (!NextLine()) Fail("THE FILE ENDS BEFORE THIS RECORD.");
  recordLine_ = lineNumber_;
}

std::string RecordReader::ReadText(std::size_t width) {
  std::string text = line_.substr(0, width);
  text.resize(width, ' ');
  return text;
}

std::string RecordReader::RecordName() const {
  std::string name = recordPrefix_;
  if (recordNumber_ != kNoNumber) name += std::to_string(recordNumber_);
  return name + recordSuffix_;
}

void RecordReader::Fail(const std::string& problem) const {
  std::string where = RecordName();
  if (lineNumber_ > 0) {
    where += recordLine_ == lineNumber_ || recordLine_ == 0
                 ? " (LINE " + std::to_string(lineNumber_) + ")"
                 : " (LINES " + std::to_string(recordLine_) + " TO " + std::to_string(lineNumber_) + ")";
  }
  throw InputError("ERROR IN " + fileLabel_ + ", " + where + ": " + problem);
}

std::string_view RecordReader::NextToken(const char* item) {
  // The scans run on a local view and position, which the compiler keeps in registers.
  std::string_view line = line_;
  std::size_t pos = pos_;
  for (;;) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos < line.size() && line[pos] == ',' && afterValue_) {
      // The comma that closes the previous value.
      ++pos;
      afterValue_ = false;
      continue;
    }
    if (pos < line.size()) break;
    // The record continues on the next line.
    pos_ = pos;
    if (!NextLine()) Fail(Upper(std::string("THE FILE ENDS BEFORE THE VALUE OF ") + item + "."));
    line = line_;
    pos = pos_;
  }
  pos_ = pos;
  if (line[pos] == ',') Fail(Upper(std::string("NO VALUE GIVEN FOR ") + item + " (EMPTY FIELD BETWEEN COMMAS)."));
  const std::size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ',') ++pos;
  pos_ = pos;
  afterValue_ = true;
  return line.substr(start, pos - start);
}

bool RecordReader::SkipToLineStartingWith(std::string_view tag) {
  CheckRecord();
  while (NextLine()) {
    if (line_.compare(0, tag.size(), tag) == 0) {
      recordPrefix_ = "LINE ";
      recordNumber_ = lineNumber_;
      recordSuffix_ = "";
      recordLine_ = lineNumber_;
      pos_ = tag.size();
      return true;
    }
  }
  return false;
}

double RecordReader::ReadRealOrMissing(const char* item) {
  const std::string_view token = NextToken(item);
  if (token == "*") return std::numeric_limits<double>::quiet_NaN();
  double value = 0.0;
  if (!ParseReal(token, value)) {
    Fail("THE VALUE " + Quoted(token) + Upper(std::string(" GIVEN FOR ") + item + " IS NOT A NUMBER."));
  }
  return value;
}

bool RecordReader::HasValueOnLine() const {
  std::size_t pos = pos_;
  bool comma = afterValue_;
  for (; pos < line_.size(); ++pos) {
    if (IsBlank(line_[pos])) continue;
    if (line_[pos] == ',' && comma) {
      comma = false;
      continue;
    }
    return true;
  }
  return false;
}

void RecordReader::RequireCode(int code, int low, int high, const char* item) const {
  if (code >= low && code <= high) return;
  Fail(std::string("THE ") + item + " " + std::to_string(code) + " IS NOT ONE OF " + std::to_string(low) + " TO " +
       std::to_string(high) + ".");
}

void RecordReader::RequirePositive(double value, const char* item) const {
  if (value > 0.0) return;
  Fail(std::string("THE ") + item + " (" + MessageNumber(value) + ") MUST BE GREATER THAN 0.");
}

void RecordReader::RequireRange(double value, double low, double high, const char* item) const {
  constexpr double kMinMagnitude = 1.0e-30;
  if (value != 0.0 && value > -kMinMagnitude && value < kMinMagnitude) {
    Fail(std::string("THE ") + item + " (" + MessageNumber(value) + ") IS TOO SMALL TO DESCRIBE A PILE OR A SOIL; " +
         "GIVE 0 OR A VALUE OF AT LEAST " + MessageNumber(kMinMagnitude) + ".");
  }
  if (value >= low && value <= high) return;
  Fail(std::string("THE ") + item + " (" + MessageNumber(value) + ") IS OUTSIDE THE RANGE " + MessageNumber(low) +
       " TO " + MessageNumber(high) + ".");
}

std::string MessageNumber(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

double RecordReader::ReadReal(const char* item) {
  const std::string_view token = NextToken(item);
  double value = 0.0;
  if (!ParseReal(token, value)) {
    Fail("THE VALUE " + Quoted(token) + Upper(std::string(" GIVEN FOR ") + item + " IS NOT A NUMBER."));
  }
  return value;
}

int RecordReader::ReadInteger(const char* item) {
  const std::string_view token = NextToken(item);
  double value = 0.0;
  if (!ParseReal(token, value)) {
    Fail("THE VALUE " + Quoted(token) + Upper(std::string(" GIVEN FOR ") + item + " IS NOT A NUMBER."));
  }
  if (value != std::trunc(value) || std::fabs(value) > std::numeric_limits<int>::max()) {
    Fail("THE VALUE " + Quoted(token) + Upper(std::string(" GIVEN FOR ") + item + " IS NOT A WHOLE NUMBER."));
  }
  return static_cast<int>(value);
}

double RecordReader::ReadReal(const char* item, double low, double high) {
  const double value = ReadReal(item);
  pending_.push_back({item, value, low, high, false, false});
  return value;
}

double RecordReader::ReadRealOrMissing(const char* item, double low, double high) {
  const double value = ReadRealOrMissing(item);
  if (std::isfinite(value)) pending_.push_back({item, value, low, high, false, false});
  return value;
}

double RecordReader::ReadPositiveReal(const char* item, double low, double high) {
  const double value = ReadReal(item);
  pending_.push_back({item, value, low, high, false, true});
  return value;
}

int RecordReader::ReadInteger(const char* item, int low, int high) {
  const int value = ReadInteger(item);
  pending_.push_back({item, static_cast<double>(value), static_cast<double>(low), static_cast<double>(high), true, false});
  return value;
}

int RecordReader::ReadCode(const char* item, int low, int high) {
  const int value = ReadInteger(item);
  pending_.push_back({item, static_cast<double>(value), static_cast<double>(low), static_cast<double>(high), true,
                      false, true});
  return value;
}

void RecordReader::CheckRecord() {
  // Emptied however the checks end: a failing check leaves none behind for a later record.
  struct Emptied {
    std::vector<PendingCheck>& checks;
    ~Emptied() { checks.clear(); }
  } emptied{pending_};
  for (const PendingCheck& check : pending_) {
    if (check.code) {
      const int code = static_cast<int>(check.value);
      const int low = static_cast<int>(check.low);
      const int high = static_cast<int>(check.high);
      if (code >= low && code <= high) continue;
      const std::string item = check.codeSuffix ? std::string(check.item) + " CODE" : std::string(check.item);
      RequireCode(code, low, high, item.c_str());
      continue;
    }
    if (check.positive) RequirePositive(check.value, check.item);
    RequireRange(check.value, check.low, check.high, check.item);
  }
}

}  // namespace korva::io
