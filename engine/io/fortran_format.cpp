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

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace korva::io {
namespace {

std::string Stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// Right-aligns `body` in `width` columns; the caller has checked that it fits.
std::string RightAlign(std::string_view body, int width) {
  std::string field(static_cast<std::size_t>(width) - body.size(), ' ');
  field.append(body);
  return field;
}

// True when `digits` has a digit other than zero.
bool HasNonZeroDigit(std::string_view digits) {
  for (char c : digits) {
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// Returns `magnitude` (not negative), moved up by one unit in the last place when it lies
// exactly halfway between two values of `precision` digits in format `format`, so that
// std::to_chars (which breaks exact ties to even) rounds it away from zero.
// Powers of ten that doubles hold exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1.0e-6) return false;
  rounded = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// Fixed-notation digits of `magnitude` with `decimals` decimals, "ddd.ddd", into `out`;
// returns the end, or nullptr when the quick path does not apply.
char* QuickFixedDigits(double magnitude, int decimals, char* out, char* limit) {
  unsigned long long n = 0;
  if (!QuickRound(magnitude, decimals, n)) return nullptr;
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  if (ec != std::errc{}) return nullptr;
  int count = static_cast<int>(end - digits);
  if (limit - out < count + decimals + 3) return nullptr;
  char* p = out;
  const int integerDigits = count > decimals ? count - decimals : 0;
  if (integerDigits == 0) {
    *p++ = '0';
  } else {
    for (int i = 0; i < integerDigits; ++i) *p++ = digits[i];
  }
  if (decimals == 0) return p;
  *p++ = '.';
  for (int i = 0; i < decimals - count; ++i) *p++ = '0';
  for (int i = integerDigits; i < count; ++i) *p++ = digits[i];
  return p;
}

// Mantissa digits d1..dd (d = `decimals`) and exponent of 0.d1..dd × 10^exponent, or
// false when the quick path does not apply.
bool QuickScientificDigits(double magnitude, int decimals, std::string& mantissa, int& exponent) {
  if (!(magnitude > 0.0) || decimals > 7) return false;
  int e10 = static_cast<int>(std::floor(std::log10(magnitude)));
  if (e10 < -21 || e10 > 21) return false;
  // The logarithm may be one off next to a power of ten: correct it by exact comparison.
  const auto power = [](int k) { return k >= 0 ? kExactPowersOfTen[k] : 1.0 / kExactPowersOfTen[-k]; };
  if (e10 + 1 <= 22 && e10 + 1 >= 0 && magnitude >= kExactPowersOfTen[e10 + 1]) ++e10;
  if (e10 >= 0 && magnitude < kExactPowersOfTen[e10]) --e10;
  if (e10 < 0 && magnitude < power(e10)) --e10;
  unsigned long long n = 0;
  if (!QuickRound(magnitude, decimals - 1 - e10, n)) return false;
  const unsigned long long top = static_cast<unsigned long long>(kExactPowersOfTen[decimals]);
  if (n >= top) {  // 9.9996 rounds up to 10.000: one more decade
    n = top / 10;
    ++e10;
  }
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  if (ec != std::errc{} || end - digits != decimals) return false;
  mantissa.assign(digits, end);
  exponent = e10 + 1;
  return true;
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
std::string FormatFImpl(double value, int width, int decimals, bool quick);
std::string FormatEImpl(double value, int width, int decimals, bool quick);
}  // namespace

std::string FormatF(double value, int width, int decimals) { return FormatFImpl(value, width, decimals, true); }
std::string FormatE(double value, int width, int decimals) { return FormatEImpl(value, width, decimals, true); }

namespace detail {
std::string FormatFExact(double value, int width, int decimals) { return FormatFImpl(value, width, decimals, false); }
std::string FormatEExact(double value, int width, int decimals) { return FormatEImpl(value, width, decimals, false); }
}  // namespace detail

namespace {

std::string FormatFImpl(double value, int width, int decimals, bool quick) {
  TrapNonFinite(value);
  if (width <= 0) return {};
  // The shortest possible field is the point followed by the decimals.
  if (decimals < 0 || decimals >= width || !std::isfinite(value)) return Stars(width);

  // A value with more integer digits than the field has columns cannot fit.
  if (width <= 22 && std::fabs(value) >= kExactPowersOfTen[width]) return Stars(width);

  // The integer part of a double has at most 309 digits.
  char buffer[400];
  if (decimals > 60) return Stars(width);
  char* last = quick ? QuickFixedDigits(std::fabs(value), decimals, buffer, buffer + sizeof buffer - 1) : nullptr;
  if (last == nullptr) {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1,
                                         BreakTieAwayFromZero(std::fabs(value), std::chars_format::fixed, decimals),
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return Stars(width);
    last = end;
  }
  if (decimals == 0) *last++ = '.';  // F w.0 still shows the point: "12."
  const std::string_view digits(buffer, static_cast<std::size_t>(last - buffer));

  // A value that rounds to zero shows no sign.
  const bool negative = std::signbit(value) && HasNonZeroDigit(digits);
  std::string_view body = digits;
  const auto fits = [&] { return body.size() + (negative ? 1 : 0) <= static_cast<std::size_t>(width); };
  // Without room for it, the zero in front of the point goes, as long as at least one
  // decimal digit remains: ".50", but "0." for F w.0.
  if (!fits() && decimals > 0 && body.starts_with("0.")) body.remove_prefix(1);
  if (!fits()) return Stars(width);

  std::string signedBody = negative ? "-" : "";
  signedBody.append(body);
  return RightAlign(signedBody, width);
}

std::string FormatEImpl(double value, int width, int decimals, bool quick) {
  TrapNonFinite(value);
  if (width <= 0) return {};
  // The shortest possible field is ".d...dE+xx": the decimals plus five columns.
  if (decimals < 1 || decimals > width - 5 || !std::isfinite(value)) return Stars(width);

  // Mantissa digits d1..dd and the exponent of 0.d1..dd.
  std::string mantissa;
  int exponent = 0;
  if (value == 0.0) {
    mantissa.assign(static_cast<std::size_t>(decimals), '0');
  } else if (quick && QuickScientificDigits(std::fabs(value), decimals, mantissa, exponent)) {
    // digits and exponent are set
  } else {
    // Scientific notation with d-1 decimals gives "d.ddde+xx" with the rounding
    // carried through, including into the exponent (9.9996 -> "1.00e+01").
    char sci[96];
    if (decimals > 60) return Stars(width);
    const double magnitude = BreakTieAwayFromZero(std::fabs(value), std::chars_format::scientific, decimals - 1);
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, magnitude,
                                         std::chars_format::scientific, decimals - 1);
    if (ec != std::errc{}) return Stars(width);
    const std::string_view text(sci, static_cast<std::size_t>(end - sci));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) return Stars(width);
    for (char c : text.substr(0, e)) {
      if (c != '.') mantissa.push_back(c);
    }
    // std::from_chars rejects a leading '+', so step over it.
    std::string_view expText = text.substr(e + 1);
    if (expText.starts_with('+')) expText.remove_prefix(1);
    int decimalExponent = 0;
    const auto parsed = std::from_chars(expText.data(), expText.data() + expText.size(), decimalExponent);
    if (parsed.ec != std::errc{}) return Stars(width);
    exponent = decimalExponent + 1;  // d.ddd x 10^n = 0.dddd x 10^(n+1)
  }

  // Two exponent digits after the letter E; three digits take the place of the letter.
  const int absExponent = exponent < 0 ? -exponent : exponent;
  std::string expField = absExponent > 99 ? "" : "E";
  expField.push_back(exponent < 0 ? '-' : '+');
  if (absExponent < 10) expField.push_back('0');
  expField.append(std::to_string(absExponent));

  // A zero value shows no sign.
  const bool negative = std::signbit(value) && value != 0.0;
  std::string body = negative ? "-0." : "0.";
  body.append(mantissa);
  body.append(expField);
  // Without room for it, the zero in front of the point goes.
  if (body.size() > static_cast<std::size_t>(width)) body.erase(negative ? 1 : 0, 1);
  if (body.size() > static_cast<std::size_t>(width)) return Stars(width);
  return RightAlign(body, width);
}

}  // namespace

std::string FormatI(long long value, int width, int minDigits) {
  if (width <= 0) return {};
  if (minDigits < 0) return Stars(width);

  // The magnitude as unsigned, so that the most negative value is no special case.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
  if (ec != std::errc{}) return Stars(width);
  const auto count = static_cast<std::size_t>(end - digits);

  // Iw.m shows at least m digits; plain Iw (m = 0 here) shows at least one.
  const std::size_t shown = count < static_cast<std::size_t>(minDigits) ? static_cast<std::size_t>(minDigits) : count;
  const std::size_t length = shown + (value < 0 ? 1 : 0);
  if (length > static_cast<std::size_t>(width)) return Stars(width);

  std::string field(static_cast<std::size_t>(width) - length, ' ');
  if (value < 0) field.push_back('-');
  field.append(shown - count, '0');
  field.append(digits, count);
  return field;
}

std::string FormatA(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto columns = static_cast<std::size_t>(width);
  if (text.size() >= columns) return std::string(text.substr(0, columns));
  return RightAlign(text, width);
}

Line& Line::F(double value, int width, int decimals) {
  text_.append(FormatF(value, width, decimals));
  return *this;
}

Line& Line::E(double value, int width, int decimals) {
  text_.append(FormatE(value, width, decimals));
  return *this;
}

Line& Line::I(long long value, int width, int minDigits) {
  text_.append(FormatI(value, width, minDigits));
  return *this;
}

Line& Line::A(std::string_view text, int width) {
  text_.append(FormatA(text, width));
  return *this;
}

Line& Line::A(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  text_.append(last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1));
  return *this;
}

Line& Line::X(int count) {
  if (count > 0) text_.append(static_cast<std::size_t>(count), ' ');
  return *this;
}

Line& Line::T(std::string_view text) {
  text_.append(text);
  return *this;
}

}  // namespace korva::io
