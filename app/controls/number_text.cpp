// Locale-independent reading and writing of decimal numbers for entry fields and text files.
#include "app/controls/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

#include "common/exact_decimal.h"

namespace korva::app {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Entries switch to the exponent form once a double no longer holds every integer digit.
constexpr int kShortestFixedLimit = 15;

// The significant digits and the decimal exponent of a finite value other than 0, as
// std::to_chars writes it in scientific form: |x| = d1.d2d3... * 10^exponent.
struct TDecimalDigits {
  char digits[kMaxGeneralDigits + 1];
  int count = 0;  // at least 1; trailing zeros dropped
  int exponent = 0;
  bool negative = false;
};

// Writes x in scientific form (digits = 0: the shortest that reads back exactly) into
// `text` and returns its end.
char* ScientificText(double x, int digits, char* text, char* textEnd) {
  return (digits > 0 ? std::to_chars(text, textEnd, x, std::chars_format::scientific, digits - 1)
                     : std::to_chars(text, textEnd, x, std::chars_format::scientific))
      .ptr;
}

// Splits the scientific text [-]d[.ddd]e(+|-)xx into its digits and exponent.
void SplitScientific(const char* text, const char* end, TDecimalDigits& out) {
  const char* p = text;
  out.negative = *p == '-';
  if (out.negative) ++p;
  out.count = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') out.digits[out.count++] = *p;
  }
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  ++p;  // 'e'
  const bool negativeExponent = *p == '-';
  ++p;  // the exponent's sign is always written
  int exponent = 0;
  for (; p != end; ++p) exponent = exponent * 10 + (*p - '0');
  out.exponent = negativeExponent ? -exponent : exponent;
}

char* Repeat(char* out, char c, int count) {
  for (int k = 0; k < count; ++k) *out++ = c;
  return out;
}

char* Copy(char* out, const char* from, int count) {
  for (int k = 0; k < count; ++k) *out++ = from[k];
  return out;
}

// Writes the digits in general number format: fixed notation when the exponent lies in
// -5 .. limit-1, otherwise d.dddE-x.
char* WriteGeneral(const TDecimalDigits& d, int limit, char* out) {
  if (d.negative) *out++ = '-';
  if (d.exponent >= -5 && d.exponent < limit) {
    if (d.exponent < 0) {
      *out++ = '0';
      *out++ = '.';
      out = Repeat(out, '0', -d.exponent - 1);
      return Copy(out, d.digits, d.count);
    }
    const int integerDigits = d.exponent + 1;
    if (d.count <= integerDigits) {
      out = Copy(out, d.digits, d.count);
      return Repeat(out, '0', integerDigits - d.count);
    }
    out = Copy(out, d.digits, integerDigits);
    *out++ = '.';
    return Copy(out, d.digits + integerDigits, d.count - integerDigits);
  }
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = '.';
    out = Copy(out, d.digits + 1, d.count - 1);
  }
  *out++ = 'E';
  return std::to_chars(out, out + 8, d.exponent).ptr;
}

// The texts of the values that are not finite numbers, and of zero.
const char* SpecialText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0.0) return "0";
  return nullptr;
}

char* CopyText(const char* text, char* out) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// Whether the scientific text of x reads back to within tolerance * |x| of x. The text
// has the same decimal value as its general form, so it reads back to the same double as
// ParseDecimal of that form would give.
bool ReadsBackWithin(double x, const char* text, const char* end, double tolerance) {
  double back = 0.0;
  const auto result = std::from_chars(text, end, back, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(back)) return false;
  return std::abs(back - x) <= tolerance * std::abs(x);
}

// Whether the shortest text of x, when it has no more than `digits` digits, is also the
// text of x rounded to `digits` digits. It is for a normal double and up to 15 digits: the
// shortest text lies within half a unit of the double's 53rd bit of it, 1.2E-16 of the
// value, and so much nearer than any other 15-digit decimal (apart by 1E-15 of the value
// at least). A subnormal double holds fewer bits, and its shortest text can lie farther.
bool ShortestIsRounded(double x, int digits) {
  constexpr int kMostDigits = 15;
  return digits > 0 && digits <= kMostDigits && std::fabs(x) >= std::numeric_limits<double>::min();
}

// Finds the decimal m * 10^-k (m below 1E15) that reads back to exactly x, a normal double
// other than 0, with at most `digits` (up to 15) significant digits: the value as it was
// typed. Then, as ShortestIsRounded shows, it is also x rounded to `digits` digits. The
// quotient m / 10^k of two exact doubles is the double nearest that decimal, as reading it
// gives; the product x * 10^k, only a guess at m, is near enough m to round to it. False
// when there is none (the general path then decides); much cheaper than to_chars.
bool TypedDecimal(double x, int digits, TDecimalDigits& out) {
  const double magnitude = std::fabs(x);
  constexpr double kMantissaLimit = 1.0e15;
  for (int k = 0; k < static_cast<int>(std::size(kExactPowersOfTen)); ++k) {
    const double scaled = magnitude * kExactPowersOfTen[k];
    if (scaled >= kMantissaLimit) return false;
    const auto mantissa = static_cast<std::uint64_t>(scaled + 0.5);  // rounded: scaled is not negative
    if (static_cast<double>(mantissa) / kExactPowersOfTen[k] != magnitude) continue;
    char reversed[16] = {};
    int length = 0;
    for (std::uint64_t n = mantissa; n != 0; n /= 10) {
      reversed[length++] = static_cast<char>('0' + n % 10);
    }
    int trailingZeros = 0;
    while (trailingZeros < length - 1 && reversed[trailingZeros] == '0') ++trailingZeros;
    out.count = length - trailingZeros;
    // A decimal at a larger k that reads back has more digits still.
    if (out.count > digits) return false;
    for (int i = 0; i < out.count; ++i) out.digits[i] = reversed[length - 1 - i];
    out.exponent = length - 1 - k;
    out.negative = x < 0.0;
    return true;
  }
  return false;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  // Validate the shape first: std::from_chars would also take "inf", "nan" and, in
  // another format, hexadecimal digits, none of which belong in a data file or an entry.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t numberStart = i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  // from_chars takes no "+" sign.
  std::string_view number = text.substr(numberStart);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return text[0] == '-' ? -value : value;
}

char* WriteGeneral(double x, int digits, char* out) {
  if (const char* special = SpecialText(x)) return CopyText(special, out);
  digits = std::min(std::max(digits, 0), kMaxGeneralDigits);
  char text[kGeneralTextCapacity];
  TDecimalDigits decimal;
  SplitScientific(text, ScientificText(x, digits, text, text + sizeof text), decimal);
  return WriteGeneral(decimal, digits > 0 ? digits : kShortestFixedLimit, out);
}

char* WriteGeneralReadingBack(double x, int digits, int full, double tolerance, char* out) {
  if (const char* special = SpecialText(x)) return CopyText(special, out);
  digits = std::min(std::max(digits, 0), kMaxGeneralDigits);
  char text[kGeneralTextCapacity];
  TDecimalDigits shortest;
  const bool shortestFirst = ShortestIsRounded(x, digits) && tolerance >= 0.0;
  if (shortestFirst) {
    // A value typed with no more digits than the file keeps is written at once: its
    // rounded text is its shortest one, which reads back exactly.
    if (TDecimalDigits typed; TypedDecimal(x, digits, typed)) return WriteGeneral(typed, digits, out);
    SplitScientific(text, ScientificText(x, 0, text, text + sizeof text), shortest);
    if (shortest.count <= digits) return WriteGeneral(shortest, digits, out);
  }
  char* end = ScientificText(x, digits, text, text + sizeof text);
  if (!ReadsBackWithin(x, text, end, tolerance)) {
    digits = std::min(std::max(full, 0), kMaxGeneralDigits);
    if (digits == 0 && shortestFirst) return WriteGeneral(shortest, kShortestFixedLimit, out);
    end = ScientificText(x, digits, text, text + sizeof text);
  }
  TDecimalDigits decimal;
  SplitScientific(text, end, decimal);
  return WriteGeneral(decimal, digits > 0 ? digits : kShortestFixedLimit, out);
}

bool GeneralReadsBack(double x, int digits, double tolerance) {
  if (SpecialText(x) != nullptr) return x == 0.0;
  digits = std::min(std::max(digits, 0), kMaxGeneralDigits);
  char text[kGeneralTextCapacity];
  return ReadsBackWithin(x, text, ScientificText(x, digits, text, text + sizeof text), tolerance);
}

char* WriteTypedExponent(double x, int digits, int exponentDigits, char* out) {
  if (SpecialText(x) != nullptr || !ShortestIsRounded(x, digits)) return nullptr;
  TDecimalDigits typed;
  if (!TypedDecimal(x, digits, typed)) return nullptr;
  if (typed.negative) *out++ = '-';
  *out++ = typed.digits[0];
  if (digits > 1) {
    *out++ = '.';
    out = Copy(out, typed.digits + 1, typed.count - 1);
    out = Repeat(out, '0', digits - typed.count);
  }
  *out++ = 'E';
  *out++ = typed.exponent < 0 ? '-' : '+';
  // to_chars writes at least two exponent digits, of which ExponentText keeps the leading
  // zeros up to `exponentDigits` digits.
  const int magnitude = typed.exponent < 0 ? -typed.exponent : typed.exponent;
  const int significant = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  const int width = std::max(significant, std::min(exponentDigits, std::max(significant, 2)));
  char exponent[4];
  const char* exponentEnd = std::to_chars(exponent, exponent + sizeof exponent, magnitude).ptr;
  out = Repeat(out, '0', width - significant);
  return Copy(out, exponent, static_cast<int>(exponentEnd - exponent));
}

std::string FormatGeneral(double x, int digits) {
  char buffer[kGeneralTextCapacity];
  return std::string(buffer, WriteGeneral(x, digits, buffer));
}

std::string FormatShownValue(double x, int digits) {
  const double magnitude = std::fabs(x);
  if (std::isfinite(x) && magnitude < 1.0e15 && magnitude >= std::pow(10.0, digits)) {
    // Integer digits carry the size of the value; only the fraction is dropped.
    return FormatGeneral(std::round(x), 0);
  }
  return FormatGeneral(x, digits);
}

double RoundHalfEven(double x) {
  const double nearest = std::round(x);  // halves away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return nearest;
}

}  // namespace korva::app
