// Reading the engine's plot data file into plain numbers, without graph objects.
#include "app/plot/plot_data_reader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/exact_decimal.h"
#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
#include "app/plot/result_plots.h"

namespace korva::app {

namespace {


[[noreturn]] void Fail(const std::string& cause) { throw EInOutError(cause); }

// Blanks and control characters, trimmed from the end of each line and from the front of
// each word; words end only at a space or a tab.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Eight characters at `at` as one number, for looking at them at once; the first is its
// lowest byte.
static_assert(std::endian::native == std::endian::little, "the word scanner reads eight characters at once");

std::uint64_t EightAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;

// Index of the first of eight characters that is a blank or a control character (code 32
// or below), 8 when there is none. A byte lower than 33 leaves its top bit set after the
// subtraction; borrows run only towards the later characters, so the first one found is
// exact.
std::size_t FirstBlank(std::uint64_t eight) {
  const std::uint64_t low = (eight - 0x2121212121212121ULL) & ~eight & 0x8080808080808080ULL;
  return low == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(low) / 8);
}

// True when `text` holds a byte outside ASCII.
bool HasNonAscii(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t bits = 0;
  for (; i + 8 <= text.size(); i += 8) bits |= EightAt(text.data() + i);
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & 0x8080808080808080ULL) != 0;
}

// Reads a word as ParseDecimal does. Words of the engine's own fields, an optional sign,
// at most 19 digits with a point and an optional exponent, whose digits make a whole number
// of at most 2^53 and whose decimal exponent lies within -22..22, are read without the
// library: that whole number and that power of ten are both exact doubles, so the one
// multiplication or division rounds correctly, to the very double the library gives.
std::optional<double> ParseNumber(std::string_view word) {
  const char* p = word.data();
  const char* const end = p + word.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::uint64_t digits = 0;
  int digitCount = 0;
  int fractionDigits = 0;
  while (p < end && *p >= '0' && *p <= '9') digits = digits * 10 + static_cast<unsigned>(*p++ - '0'), ++digitCount;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') {
      digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
      ++digitCount;
      ++fractionDigits;
    }
  }
  int exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    const bool negativeExponent = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int exponentDigits = 0;
    while (p < end && *p >= '0' && *p <= '9' && exponentDigits < 4) exponent = exponent * 10 + (*p++ - '0'), ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (p != end || digitCount == 0 || digitCount > 19 || digits > (std::uint64_t{1} << 53)) return ParseDecimal(word);
  const int power = exponent - fractionDigits;
  if (power < -22 || power > 22) return ParseDecimal(word);
  const double whole = static_cast<double>(digits);
  const double value = power < 0 ? whole / kExactPowersOfTen[-power] : whole * kExactPowersOfTen[power];
  return negative ? -value : value;
}

// Reads the words of a text in place, with the line and item numbers of the project's
// word reader in its messages: lines end at LF, and a line's trailing blanks and control
// characters (its CR among them) belong to no word.
class TWordScanner {
public:
  explicit TWordScanner(std::string_view text) : mText(text) {}

  // The next word, over line ends and empty lines.
  std::string_view readWord() {
    const char* const text = mText.data();
    const std::size_t size = mText.size();
    for (;;) {
      // The engine right-aligns its fields behind runs of blanks: spaces are passed eight
      // at a time, up to the first other character; tabs and control characters one by one.
      while (mPos + 8 <= size) {
        const std::uint64_t others = EightAt(text + mPos) ^ kEightBlanks;
        if (others != 0) {
          mPos += static_cast<std::size_t>(std::countr_zero(others) / 8);
          break;
        }
        mPos += 8;
      }
      while (mPos < size && IsBlank(text[mPos]) && text[mPos] != '\n') ++mPos;
      if (mPos == size) throw EInOutError(std::string(kIncompleteMessage));
      if (text[mPos] != '\n') break;
      ++mPos;
      ++mLine;
      mItem = 0;
    }
    const std::size_t start = mPos;
    // Words end at a space, a tab or the line end, all of them blanks: the word is passed
    // eight characters at a time up to its first blank, and a control character among its
    // characters is stepped over.
    for (;;) {
      if (mPos + 8 <= size) {
        const std::size_t ahead = FirstBlank(EightAt(text + mPos));
        mPos += ahead;
        if (ahead == 8) continue;
      } else {
        while (mPos < size && !IsBlank(text[mPos])) ++mPos;
        if (mPos == size) break;
      }
      const char c = text[mPos];
      if (c == ' ' || c == '\t' || c == '\n') break;
      ++mPos;
    }
    std::size_t end = mPos;
    if (IsBlank(text[end - 1])) {
      // Blanks or control characters closing the word belong to it only when something
      // other than blanks follows on its line.
      std::size_t lineEnd = mPos;
      while (lineEnd < size && text[lineEnd] != '\n') ++lineEnd;
      while (lineEnd > start && IsBlank(text[lineEnd - 1])) --lineEnd;
      if (end > lineEnd) end = lineEnd;
    }
    ++mItem;
    return mText.substr(start, end - start);
  }

  double readFloat() {
    const std::string_view word = readWord();
    if (const auto value = ParseNumber(word)) return *value;
    throw EInOutError(positionText() + std::string(kFloatExpected));
  }

  // Like readFloat, except that a word for which `skippable` is true gives nothing and its
  // place, "Line n Item m", in `where`.
  std::optional<double> readFloatOrSkip(bool (*skippable)(std::string_view word), std::string& where) {
    const std::string_view word = readWord();
    if (const auto value = ParseNumber(word)) return *value;
    if (!skippable(word)) throw EInOutError(positionText() + std::string(kFloatExpected));
    where = "Line " + std::to_string(mLine) + " Item " + std::to_string(mItem);
    return std::nullopt;
  }

  int readInteger() {
    const std::string_view word = readWord();
    const auto value = ParseDecimal(word);
    if (value && *value == std::trunc(*value) && *value >= static_cast<double>(std::numeric_limits<int>::min()) &&
        *value <= static_cast<double>(std::numeric_limits<int>::max())) {
      return static_cast<int>(*value);
    }
    throw EInOutError(positionText() + std::string(kIntegerExpected));
  }

private:
  std::string positionText() const {
    return WordPositionText(mLine, mItem);
  }

  std::string_view mText;
  std::size_t mPos = 0;
  std::size_t mLine = 1;  // from 1
  std::size_t mItem = 0;  // words read on the current line
};

int CheckedCount(int value, int maximum, const char* what) {
  if (value < 0 || value > maximum) {
    Fail("The plot data file lists " + std::to_string(value) + " " + what + "; 0 to " + std::to_string(maximum) +
         " can be shown.");
  }
  return value;
}

// A field the engine wrote for a value wider than its column: all asterisks, or a
// fraction with a three-digit exponent that lost its letter E ("0.723-320").
bool OverflowedField(std::string_view word) {
  if (word.empty()) return false;
  if (word.find_first_not_of('*') == std::string_view::npos) return true;
  std::size_t i = word.front() == '-' ? 1 : 0;
  const std::size_t mantissa = i;
  const auto digit = [&](std::size_t at) { return word[at] >= '0' && word[at] <= '9'; };
  while (i < word.size() && (digit(i) || word[i] == '.')) ++i;
  if (i == mantissa || i >= word.size() || (word[i] != '+' && word[i] != '-')) return false;
  const std::size_t exponent = ++i;
  while (i < word.size() && digit(i)) ++i;
  return i == word.size() && i > exponent;
}

// Reads plot values, noting instead of failing on values that overflowed their column; a
// skipped value reads as NaN. The description of a value is made only when it is skipped.
class TPlotValues {
public:
  TPlotValues(TWordScanner& in, std::vector<std::string>& skipped) : mIn(in), mSkipped(skipped) {}

  template <typename Describe>
  double read(Describe describe) {
    if (const std::optional<double> value = mIn.readFloatOrSkip(OverflowedField, mWhere)) return *value;
    constexpr std::size_t kListed = 20;
    if (mSkipped.size() < kListed) {
      mSkipped.push_back(describe() + " (" + mWhere + " of the plot data file) does not fit its column");
    } else if (mSkipped.size() == kListed) {
      mSkipped.push_back("further values do not fit their column");
    }
    return std::nan("");
  }

private:
  TWordScanner& mIn;
  std::vector<std::string>& mSkipped;
  std::string mWhere;
};

// Reads a block of `count` t-z curves: per curve its number and point count (not used), its
// depth and ten pairs of t and z.
void ReadTzCurves(TWordScanner& in, TPlotValues& values, const std::string& caption, TPlotDataCurves& curves) {
  curves.depths.reserve(static_cast<std::size_t>(curves.count));
  curves.values.reserve(static_cast<std::size_t>(curves.count) * 2 * kPlotCurvePoints);
  for (int i = 0; i < curves.count; ++i) {
    in.readInteger();
    in.readInteger();
    curves.depths.push_back(in.readFloat());
    for (int k = 0; k < kPlotCurvePoints; ++k) {
      const auto where = [&](const char* what) {
        return [&, what] {
          return std::string(what) + " of point " + std::to_string(k + 1) + " of " + caption + ", curve " +
                 std::to_string(i + 1);
        };
      };
      curves.values.push_back(values.read(where("t")));
      curves.values.push_back(values.read(where("z")));
    }
  }
}

// Returns the next integer, or nothing when the file has no word left.
std::optional<int> ReadOptionalInteger(TWordScanner& in) {
  std::string_view word;
  try {
    word = in.readWord();
  } catch (const EInOutError&) {
    return std::nullopt;
  }
  const std::optional<double> value = ParseDecimal(word);
  if (!value || *value != std::trunc(*value) || std::abs(*value) > 2147483647.0) {
    Fail("The count of extra t-z curves \"" + std::string(word) + "\" is not a whole number.");
  }
  return static_cast<int>(*value);
}

void Read(TWordScanner& in, const TPlotDataExpectations& expected, TPlotDataResults& results) {
  using Stage = TPlotDataResults::Stage;
  TPlotValues values(in, results.skippedValues);

  const int methods = in.readInteger();
  const int selected = static_cast<int>(expected.methodCodes.size());
  if (methods != selected) {
    Fail("The plot data file holds " + std::to_string(methods) + " capacity methods, the project selects " +
         std::to_string(selected) + ".");
  }
  results.methodCount = methods;
  results.stage = Stage::kMethodCount;

  results.depthPoints = CheckedCount(in.readInteger(), kMaxPlotDepthPoints, "depth points");
  results.stage = Stage::kDepthCount;

  results.units = in.readInteger() == kSiUnits ? kSiUnits : kEnglishUnits;
  results.stage = Stage::kUnits;

  results.controllingCode = in.readInteger();
  results.stage = Stage::kControllingRead;
  for (int i = 0; i < methods; ++i) {
    if (expected.methodCodes[static_cast<std::size_t>(i)] == results.controllingCode) results.controllingIndex = i;
  }
  if (results.controllingIndex < 0) {
    Fail("The controlling method " + std::to_string(results.controllingCode) +
         " of the plot data file is not selected.");
  }
  results.stage = Stage::kControlling;

  results.stage = Stage::kCapacities;
  const int depthPoints = results.depthPoints;
  results.capacities.reserve(static_cast<std::size_t>(methods) * static_cast<std::size_t>(depthPoints) *
                             kCapacityRowValues);
  for (int i = 0; i < methods; ++i) {
    for (int j = 0; j < depthPoints; ++j) {
      const auto where = [&](const char* what) {
        return [&, what] {
          return std::string(what) + " of " + expected.methodNames[static_cast<std::size_t>(i)] + " in row " +
                 std::to_string(j + 1);
        };
      };
      double row[kCapacityRowValues];
      row[0] = values.read(where("the penetration"));
      row[1] = values.read(where("the skin friction"));
      row[2] = values.read(where(expected.tension ? "the self weight" : "the end bearing"));
      row[3] = values.read(where("the total capacity"));
      row[4] = values.read(where("the unit skin friction"));
      results.capacities.insert(results.capacities.end(), row, row + kCapacityRowValues);
    }
  }

  results.stage = Stage::kTzCurves;
  results.tzCurves.count = CheckedCount(in.readInteger(), kMaxTzCurves, "t-z curves");
  ReadTzCurves(in, values, expected.tzCaption, results.tzCurves);

  results.stage = Stage::kDistributions;
  results.distributions.reserve(static_cast<std::size_t>(kLoadDistributionCount) *
                                static_cast<std::size_t>(depthPoints) * kDistributionRowValues);
  for (int i = 0; i < kLoadDistributionCount; ++i) {
    for (int j = 0; j < depthPoints; ++j) {
      const auto where = [&](const char* what) {
        return [&, what] {
          return std::string(what) + " of load distribution " + std::to_string(i + 1) + " in row " +
                 std::to_string(j + 1);
        };
      };
      results.distributions.push_back(values.read(where("the depth")));
      results.distributions.push_back(values.read(where("the load")));
      results.distributions.push_back(values.read(where("the movement")));
    }
  }

  results.stage = Stage::kSettlement;
  results.settlement.reserve((kPlotCurvePoints - 1) * kSettlementRowValues);
  for (int j = 1; j < kPlotCurvePoints; ++j) {
    const auto where = [&](const char* what) {
      return [&, what] { return std::string(what) + " of load-settlement row " + std::to_string(j); };
    };
    results.settlement.push_back(values.read(where("the top load")));
    results.settlement.push_back(values.read(where("the top movement")));
    results.settlement.push_back(values.read(where("the tip load")));
    results.settlement.push_back(values.read(where("the tip movement")));
  }

  results.stage = Stage::kExtraTzCurves;
  // The engine writes the extra curves only when some requested depth lies in the soil.
  if (expected.extraTzCurves) {
    if (const std::optional<int> count = ReadOptionalInteger(in)) {
      results.extraTzCurves.count = CheckedCount(*count, kMaxExtraTzCurves, "extra t-z curves");
      ReadTzCurves(in, values, expected.extraTzCaption, results.extraTzCurves);
    }
  }
  results.stage = Stage::kComplete;
}

}  // namespace

bool ReadPlotData(const std::filesystem::path& path, const TPlotDataExpectations& expected,
                  TPlotDataResults& results, std::string& cause) {
  results = TPlotDataResults{};
  try {
    std::string text = ReadFileBytes(path);
    // Files are ASCII; anything else is decoded as the project's word reader does.
    if (HasNonAscii(text)) text = DecodeText(text);
    TWordScanner in(text);
    Read(in, expected, results);
  } catch (const std::exception& error) {
    cause = error.what();
    return false;
  }
  return true;
}

}  // namespace korva::app
