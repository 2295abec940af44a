// Fixed-column formatting of numbers and text, following the Fortran output edit
// descriptors Fw.d, Ew.d, Iw.m and Aw.
//
// All digits come from std::to_chars, which ignores the C and C++ locales and rounds
// the exact binary value to the requested number of digits. A value that lies exactly
// halfway (0.125 to two decimals) is rounded away from zero, as hand rounding and the
// Fortran run-time do. The report therefore reads the same on every machine.
//
// Conventions where the descriptor itself is not valid:
//   - a width of zero or less gives an empty string;
//   - Fw.d with d < 0, Ew.d with d < 1 and Iw.m with m < 0 give `width` asterisks.

#include "engine/io/fortran_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "common/exact_decimal.h"

namespace korva::io {
namespace {

// Returns `magnitude` (not negative), moved up by one unit in the last place when it lies
// exactly halfway between two values of `precision` digits in format `format`, so that
// std::to_chars (which breaks exact ties to even) rounds it away from zero.
// False when `magnitude` certainly does not lie halfway between two values of the
// requested digits: the fraction left after scaling is far from one half. Cheap, so the
// exact check runs only for the few values near a tie.
bool MayBeTie(double magnitude, std::chars_format format, int precision) {
  if (magnitude == 0.0) return false;
  int power = precision;
  if (format == std::chars_format::scientific) {
    power = precision - static_cast<int>(std::floor(std::log10(magnitude)));
  }
  if (power < 0 || power > 22) return true;
  const double scaled = magnitude * kExactPowersOfTen[power];
  if (!(scaled < 1.0e9)) return true;
  return std::fabs(scaled - std::floor(scaled) - 0.5) < 1.0e-6;
}

double BreakTieAwayFromZero(double magnitude, std::chars_format format, int precision) {
  if (!MayBeTie(magnitude, format, precision)) return magnitude;
  // Two more digits than kept show at once whether the value can be a tie at all: only
  // when they read "50" is the exact check, with thirty further digits, worth its cost.
  char text[512];
  {
    const auto [end, ec] = std::to_chars(text, text + sizeof text, magnitude, format, precision + 2);
    if (ec != std::errc{}) return magnitude;
    const char* mantissaEnd = end;
    if (format == std::chars_format::scientific) {
      while (mantissaEnd > text && *(mantissaEnd - 1) != 'e') --mantissaEnd;
      --mantissaEnd;
    }
    if (mantissaEnd - text < 2 || *(mantissaEnd - 2) != '5' || *(mantissaEnd - 1) != '0') return magnitude;
  }
  // Thirty digits beyond the first dropped one show whether the binary value lies exactly
  // on the half: doubles near a tie of so few digits differ from it much earlier.
  constexpr int kGuardDigits = 30;
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text, magnitude, format, precision + 1 + kGuardDigits);
  if (ec != std::errc{}) return magnitude;
  const char* mantissaEnd = end;
  if (format == std::chars_format::scientific) {
    while (mantissaEnd > text && *(mantissaEnd - 1) != 'e') --mantissaEnd;
    --mantissaEnd;  // at the 'e'
  }
  const char* firstDropped = mantissaEnd - kGuardDigits - 1;
  if (firstDropped <= text || *firstDropped != '5') return magnitude;
  for (const char* c = firstDropped + 1; c < mantissaEnd; ++c) {
    if (*c != '0') return magnitude;
  }
  return std::nextafter(magnitude, HUGE_VAL);
}

// Rounds `magnitude` × 10^`power` to the nearest integer in `rounded` when that is
// unambiguous: the scaled value is small enough that one rounding of the product leaves
// it within 1.0E-8 of the exact value, and its fraction is not close to one half. Returns
// false otherwise, for the exact path through std::to_chars. This quick path gives the
// same digits as the exact one and is what keeps a report of thousands of fields fast.
bool QuickRound(double magnitude, int power, unsigned long long& rounded) {
  if (power < -22 || power > 22) return false;
  const double scaled = power >= 0 ? magnitude * kExactPowersOfTen[power] : magnitude / kExactPowersOfTen[-power];
  if (!(scaled < 1.0e8)) return false;
  // Not negative and below 1.0E8: truncation is the floor, and cheaper.
  const auto truncated = static_cast<long long>(scaled);
  const double fraction = scaled - static_cast<double>(truncated);
  if (std::fabs(fraction - 0.5) < 1.0e-6) return false;
  rounded = static_cast<unsigned long long>(truncated) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// Fixed-notation text "ddd.ddd" of `magnitude` with `decimals` decimals, written backwards
// so that it ends just before `end`; returns its first character, or nullptr when the
// quick path does not apply. `nonZero` tells whether a digit other than zero was written.
// The text has at most 9 integer digits, the point and 22 decimals.
char* QuickFixedDigits(double magnitude, int decimals, char* end, bool& nonZero) {
  unsigned long long n = 0;
  if (!QuickRound(magnitude, decimals, n)) return nullptr;
  nonZero = n != 0;
  char* p = end;
  int i = 0;
  for (; i + 1 < decimals; i += 2) {  // two digits at a time
    const unsigned pair = static_cast<unsigned>(n % 100);
    n /= 100;
    *--p = static_cast<char>('0' + pair % 10);
    *--p = static_cast<char>('0' + pair / 10);
  }
  if (i < decimals) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (decimals > 0) *--p = '.';
  while (n >= 100) {
    const unsigned pair = static_cast<unsigned>(n % 100);
    n /= 100;
    *--p = static_cast<char>('0' + pair % 10);
    *--p = static_cast<char>('0' + pair / 10);
  }
  // At least the zero in front of the point.
  *--p = static_cast<char>('0' + n % 10);
  if (n >= 10) *--p = static_cast<char>('0' + n / 10);
  return p;
}

// Mantissa digits d1..dd (d = `decimals`, at most 7) into `mantissa` and the exponent of
// 0.d1..dd × 10^exponent, or false when the quick path does not apply.
bool QuickScientificDigits(double magnitude, int decimals, char* mantissa, int& exponent) {
  if (!(magnitude >= 1.0e-21 && magnitude < 1.0e22) || decimals > 7) return false;
  // The decade 10^e10 <= magnitude < 10^(e10+1), without a logarithm: the binary exponent
  // e2 gives floor(e2 log10 2), at most one below the decade, and comparisons with the
  // powers of ten settle it (below one with the nearest doubles of 10^-k).
  const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  int e10 = (e2 * 1233) >> 12;
  const auto power = [](int k) { return k >= 0 ? kExactPowersOfTen[k] : 1.0 / kExactPowersOfTen[-k]; };
  while (e10 + 1 <= 22 && magnitude >= power(e10 + 1)) ++e10;
  while (e10 > -22 && magnitude < power(e10)) --e10;
  if (e10 < -21 || e10 > 21) return false;
  unsigned long long n = 0;
  if (!QuickRound(magnitude, decimals - 1 - e10, n)) return false;
  const unsigned long long top = static_cast<unsigned long long>(kExactPowersOfTen[decimals]);
  if (n >= top) {  // 9.9996 rounds up to 10.000: one more decade
    n = top / 10;
    ++e10;
  }
  // Exactly `decimals` digits, else the exact path decides.
  if (n < top / 10) return false;
  for (int i = decimals - 1; i >= 0; --i) {
    mantissa[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  exponent = e10 + 1;
  return true;
}

// Decimals beyond this many give asterisks (Fw.d) or take the exact path (Ew.d).
constexpr int kMaxDecimals = 60;
// Room for the text of a field before it is padded: a sign, the 309 integer digits of the
// largest double, the point and the decimals.
constexpr int kBodyCapacity = 400;

// Short fills and copies with a few fixed-size moves, overlapping where the count is not a
// multiple of the move, instead of a call to the library for every field.
void FillShort(char* out, char c, std::size_t count) {
  if (count >= 8) {
    const std::uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    for (std::size_t i = 0; i + 8 <= count; i += 8) std::memcpy(out + i, &word, 8);
    std::memcpy(out + count - 8, &word, 8);
  } else if (count >= 4) {
    const std::uint32_t word = 0x01010101U * static_cast<unsigned char>(c);
    std::memcpy(out, &word, 4);
    std::memcpy(out + count - 4, &word, 4);
  } else if (count > 0) {
    out[0] = c;
    out[count / 2] = c;
    out[count - 1] = c;
  }
}

void CopyShort(char* out, const char* from, std::size_t count) {
  if (count >= 8) {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
      std::memcpy(&word, from + i, 8);
      std::memcpy(out + i, &word, 8);
    }
    std::memcpy(&word, from + count - 8, 8);
    std::memcpy(out + count - 8, &word, 8);
  } else if (count >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + count - 4, &tail, 4);
  } else if (count > 0) {
    const char first = from[0];
    const char middle = from[count / 2];
    const char last = from[count - 1];
    out[0] = first;
    out[count / 2] = middle;
    out[count - 1] = last;
  }
}

// Asterisks across the field; returns false, as the field then holds no number.
bool WriteStars(char* out, int width) {
  std::memset(out, '*', static_cast<std::size_t>(width));
  return false;
}

// Writes `length` characters of `body` right-aligned in the `width` columns at `out`; the
// caller has checked that they fit.
void WriteRightAligned(char* out, const char* body, std::size_t length, int width) {
  const std::size_t blanks = static_cast<std::size_t>(width) - length;
  FillShort(out, ' ', blanks);
  CopyShort(out + blanks, body, length);
}

// True when `length` characters from `digits` hold a digit other than zero.
bool HasNonZeroDigit(const char* digits, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (digits[i] >= '1' && digits[i] <= '9') return true;
  }
  return false;
}

}  // namespace

// Fuzzing builds stop at the first number that is not finite, so that a NaN or an
// infinity reaching a report field is found rather than printed as asterisks.
static void TrapNonFinite([[maybe_unused]] double value) {
#ifdef KORVA_TRAP_NON_FINITE
  if (!std::isfinite(value)) std::abort();
#endif
}

namespace {

// Each field is written straight into the `width` columns at `out`, without a string of its
// own; nothing is written for a width of zero or less. Each returns whether the field's text
// is a number a blank-separated number reader reads back (false for asterisks and for an
// exponent of three digits without its letter E), which the formatter knows as it writes.

bool WriteF(char* out, double value, int width, int decimals, bool quick) {
  TrapNonFinite(value);
  if (width <= 0) return true;
  // The shortest possible field is the point followed by the decimals.
  if (decimals < 0 || decimals >= width || !std::isfinite(value)) return WriteStars(out, width);

  // A value with more integer digits than the field has columns cannot fit.
  if (width <= 22 && std::fabs(value) >= kExactPowersOfTen[width]) return WriteStars(out, width);
  if (decimals > kMaxDecimals) return WriteStars(out, width);

  // The digits leave one place in front for a minus sign and one at the end for the
  // point of F w.0.
  char body[kBodyCapacity + 2];
  char* const limit = body + sizeof body - 1;
  char* last = limit;
  bool nonZero = false;
  char* first = quick ? QuickFixedDigits(std::fabs(value), decimals, last, nonZero) : nullptr;
  if (first == nullptr) {
    first = body + 1;
    const auto [end, ec] =
        std::to_chars(first, limit, BreakTieAwayFromZero(std::fabs(value), std::chars_format::fixed, decimals),
                      std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return WriteStars(out, width);
    last = end;
    nonZero = HasNonZeroDigit(first, static_cast<std::size_t>(last - first));
  }
  if (decimals == 0) *last++ = '.';  // F w.0 still shows the point: "12."

  // A value that rounds to zero shows no sign.
  const bool negative = std::signbit(value) && nonZero;
  const auto fits = [&] { return (last - first) + (negative ? 1 : 0) <= width; };
  // Without room for it, the zero in front of the point goes, as long as at least one
  // decimal digit remains: ".50", but "0." for F w.0.
  if (!fits() && decimals > 0 && last - first >= 2 && first[0] == '0' && first[1] == '.') ++first;
  if (!fits()) return WriteStars(out, width);
  if (negative) *--first = '-';
  WriteRightAligned(out, first, static_cast<std::size_t>(last - first), width);
  return true;
}

bool WriteE(char* out, double value, int width, int decimals, bool quick) {
  TrapNonFinite(value);
  if (width <= 0) return true;
  // The shortest possible field is ".d...dE+xx": the decimals plus five columns.
  if (decimals < 1 || decimals > width - 5 || !std::isfinite(value)) return WriteStars(out, width);

  if (value == 0.0 && decimals > kMaxDecimals) {
    // A zero with more mantissa digits than the buffer holds: "0.000...E+00", without its
    // leading zero when the field has no room for it.
    const int length = decimals + 6;
    char* p = out;
    if (length <= width) {
      std::memset(p, ' ', static_cast<std::size_t>(width - length));
      p += width - length;
      *p++ = '0';
    }
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(decimals));
    std::memcpy(p + decimals, "E+00", 4);
    return true;
  }

  // Mantissa digits d1..dd and the exponent of 0.d1..dd.
  char mantissa[96];
  int digitCount = decimals;
  int exponent = 0;
  if (value == 0.0) {
    std::memset(mantissa, '0', static_cast<std::size_t>(decimals));
  } else if (quick && QuickScientificDigits(std::fabs(value), decimals, mantissa, exponent)) {
    // digits and exponent are set
  } else {
    // Scientific notation with d-1 decimals gives "d.ddde+xx" with the rounding
    // carried through, including into the exponent (9.9996 -> "1.00e+01").
    char sci[96];
    if (decimals > kMaxDecimals) return WriteStars(out, width);
    const double magnitude = BreakTieAwayFromZero(std::fabs(value), std::chars_format::scientific, decimals - 1);
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific,
                                         decimals - 1);
    if (ec != std::errc{}) return WriteStars(out, width);
    const std::string_view sciText(sci, static_cast<std::size_t>(end - sci));
    const std::size_t e = sciText.find('e');
    if (e == std::string_view::npos) return WriteStars(out, width);
    digitCount = 0;
    for (char c : sciText.substr(0, e)) {
      if (c != '.') mantissa[digitCount++] = c;
    }
    // std::from_chars rejects a leading '+', so step over it.
    std::string_view expText = sciText.substr(e + 1);
    if (expText.starts_with('+')) expText.remove_prefix(1);
    int decimalExponent = 0;
    const auto parsed = std::from_chars(expText.data(), expText.data() + expText.size(), decimalExponent);
    if (parsed.ec != std::errc{}) return WriteStars(out, width);
    exponent = decimalExponent + 1;  // d.ddd x 10^n = 0.dddd x 10^(n+1)
  }

  // Two exponent digits after the letter E; three digits take the place of the letter.
  // The exponent of a double has at most three digits.
  const int absExponent = exponent < 0 ? -exponent : exponent;
  constexpr int expLength = 4;  // "E+dd" or "+ddd"

  // A zero value shows no sign. Without room for it, the zero in front of the point goes.
  const bool negative = std::signbit(value) && value != 0.0;
  int length = (negative ? 1 : 0) + 2 + digitCount + expLength;
  const bool leadingZero = length <= width;
  if (!leadingZero) --length;
  if (length > width) return WriteStars(out, width);

  // Straight into the field: blanks, sign, "0.", the mantissa digits and the exponent.
  const std::size_t blanks = static_cast<std::size_t>(width - length);
  FillShort(out, ' ', blanks);
  char* p = out + blanks;
  if (negative) *p++ = '-';
  if (leadingZero) *p++ = '0';
  *p++ = '.';
  CopyShort(p, mantissa, static_cast<std::size_t>(digitCount));
  p += digitCount;
  int rest = absExponent;
  if (absExponent <= 99) *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  if (absExponent > 99) {
    *p++ = static_cast<char>('0' + rest / 100);
    rest %= 100;
  }
  *p++ = static_cast<char>('0' + rest / 10);
  *p = static_cast<char>('0' + rest % 10);
  // Three exponent digits take the place of the letter E, which number readers need.
  return absExponent <= 99;
}

bool WriteI(char* out, long long value, int width, int minDigits) {
  if (width <= 0) return true;
  if (minDigits < 0) return WriteStars(out, width);

  // The magnitude as unsigned, so that the most negative value is no special case.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
  if (ec != std::errc{}) return WriteStars(out, width);
  const auto count = static_cast<std::size_t>(end - digits);

  // Iw.m shows at least m digits; plain Iw (m = 0 here) shows at least one.
  const std::size_t shown = count < static_cast<std::size_t>(minDigits) ? static_cast<std::size_t>(minDigits) : count;
  const std::size_t length = shown + (value < 0 ? 1 : 0);
  if (length > static_cast<std::size_t>(width)) return WriteStars(out, width);

  std::memset(out, ' ', static_cast<std::size_t>(width) - length);
  char* p = out + (static_cast<std::size_t>(width) - length);
  if (value < 0) *p++ = '-';
  p = std::fill_n(p, shown - count, '0');
  std::memcpy(p, digits, count);
  return true;
}

void WriteA(char* out, std::string_view field, int width) {
  if (width <= 0) return;
  const auto columns = static_cast<std::size_t>(width);
  if (field.size() >= columns) {
    std::memcpy(out, field.data(), columns);
    return;
  }
  WriteRightAligned(out, field.data(), field.size(), width);
}

}  // namespace

// A field of its own: `width` columns, or empty for a width of zero or less.
static std::string Field(int width) { return std::string(width > 0 ? static_cast<std::size_t>(width) : 0, ' '); }

std::string FormatF(double value, int width, int decimals) {
  std::string field = Field(width);
  WriteF(field.data(), value, width, decimals, true);
  return field;
}

std::string FormatE(double value, int width, int decimals) {
  std::string field = Field(width);
  WriteE(field.data(), value, width, decimals, true);
  return field;
}

namespace detail {
std::string FormatFExact(double value, int width, int decimals) {
  std::string field = Field(width);
  WriteF(field.data(), value, width, decimals, false);
  return field;
}
std::string FormatEExact(double value, int width, int decimals) {
  std::string field = Field(width);
  WriteE(field.data(), value, width, decimals, false);
  return field;
}
}  // namespace detail

std::string FormatI(long long value, int width, int minDigits) {
  std::string field = Field(width);
  WriteI(field.data(), value, width, minDigits);
  return field;
}

std::string FormatA(std::string_view text, int width) {
  std::string field = Field(width);
  WriteA(field.data(), text, width);
  return field;
}

Line::Line(const Line& other) : numbersOnly_(other.numbersOnly_), lastFieldReadable_(other.lastFieldReadable_) {
  std::memcpy(Extend(other.size_), other.data(), other.size_);
}

Line& Line::operator=(const Line& other) {
  if (this != &other) {
    size_ = 0;
    onHeap_ = false;
    heap_.clear();
    numbersOnly_ = other.numbersOnly_;
    lastFieldReadable_ = other.lastFieldReadable_;
    std::memcpy(Extend(other.size_), other.data(), other.size_);
  }
  return *this;
}

char* Line::ExtendOnHeap(std::size_t count) {
  const std::size_t needed = size_ + count;
  if (!onHeap_) {
    heap_.assign(inline_, size_);
    onHeap_ = true;
  }
  if (needed > heap_.size()) heap_.resize(std::max(needed, 2 * heap_.size()));
  char* end = heap_.data() + size_;
  size_ = needed;
  return end;
}

// Room for a field: nothing for a width of zero or less.
static std::size_t Columns(int width) { return width > 0 ? static_cast<std::size_t>(width) : 0; }

// A number field keeps the line's words plain numbers when its text is one and it stands
// apart from what precedes it: it starts with a blank, or nothing but blanks comes before.
void Line::NoteNumberField(std::size_t start, int width, bool readable) {
  lastFieldReadable_ = readable;
  if (width <= 0) return;
  const char* text = data();
  if (!readable || (text[start] != ' ' && start > 0 && text[start - 1] != ' ')) numbersOnly_ = false;
}

Line& Line::F(double value, int width, int decimals) {
  const std::size_t start = size_;
  NoteNumberField(start, width, WriteF(Extend(Columns(width)), value, width, decimals, true));
  return *this;
}

Line& Line::E(double value, int width, int decimals) {
  const std::size_t start = size_;
  NoteNumberField(start, width, WriteE(Extend(Columns(width)), value, width, decimals, true));
  return *this;
}

Line& Line::I(long long value, int width, int minDigits) {
  const std::size_t start = size_;
  NoteNumberField(start, width, WriteI(Extend(Columns(width)), value, width, minDigits));
  return *this;
}

Line& Line::FieldOf(const Line& from, std::size_t start, int width) {
  const std::size_t columns = Columns(width);
  const std::string_view text = from.view().substr(start, columns);
  // An F field holds a number unless it is asterisks, which fill it to its last column.
  return Field(text, text.empty() || text.back() != '*');
}

Line& Line::Field(std::string_view text, bool readable) {
  const std::size_t start = size_;
  if (!text.empty()) std::memcpy(Extend(text.size()), text.data(), text.size());
  NoteNumberField(start, static_cast<int>(text.size()), readable);
  return *this;
}

Line& Line::A(std::string_view text, int width) {
  if (width > 0) numbersOnly_ = false;
  WriteA(Extend(Columns(width)), text, width);
  return *this;
}

Line& Line::A(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  if (last != std::string_view::npos) {
    numbersOnly_ = false;
    std::memcpy(Extend(last + 1), text.data(), last + 1);
  }
  return *this;
}

Line& Line::X(int count) {
  if (count > 0) FillShort(Extend(static_cast<std::size_t>(count)), ' ', static_cast<std::size_t>(count));
  return *this;
}

Line& Line::T(std::string_view text) {
  if (!text.empty()) {
    numbersOnly_ = false;
    std::memcpy(Extend(text.size()), text.data(), text.size());
  }
  return *this;
}

}  // namespace korva::io
