// Decimals that a double holds or reads exactly: the powers of ten up to 1E22, and the
// reader of short decimals that needs no general (correctly rounding) reader for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace korva {

/// The powers of ten a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// Reads a decimal of at most 15 significant digits whose power of ten, after the decimals
/// and the exponent, lies in -22 .. 22 ("-12", "0.8", "115.", ".5", "3.410000E+03",
/// "2.9D7", "1.5e-07"), as nearly every value of a data file and every short text of a
/// float is: the digits form an integer m below 2^53, the value is m * 10^p or m / 10^-p,
/// one operation on two exact doubles and so the double nearest the decimal, as a
/// correctly rounding reader (std::from_chars) gives. False for any other text, which the
/// general reader then reads.
inline bool ParseShortDecimal(std::string_view text, double& value) {
  constexpr int kMostDigits = 15;
  constexpr int kMostPower = static_cast<int>(std::size(kExactPowersOfTen)) - 1;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const whole = p;
  while (p != end && *p == '0') ++p;  // leading zeros are not significant
  std::uint64_t mantissa = 0;
  const char* const significantStart = p;
  for (; p != end && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  bool digits = p != whole;
  std::ptrdiff_t decimals = 0;
  std::ptrdiff_t significant = p - significantStart;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    if (mantissa == 0) {
      while (p != end && *p == '0') ++p;
    }
    const char* const fractionDigits = p;
    for (; p != end && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    significant += p - fractionDigits;
    decimals = p - fraction;
    digits = digits || decimals > 0;
  }
  // The mantissa may have wrapped past 15 digits; it is not used then.
  if (!digits || significant > kMostDigits) return false;
  std::ptrdiff_t power = -decimals;
  if (p != end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    ++p;
    const bool negativeExponent = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* const exponentStart = p;
    std::ptrdiff_t exponent = 0;
    for (; p != end && isDigit(*p) && exponent <= 1000; ++p) exponent = exponent * 10 + (*p - '0');
    if (p == exponentStart || exponent > 1000) return false;
    power += negativeExponent ? -exponent : exponent;
  }
  if (p != end || power < -kMostPower || power > kMostPower) return false;
  const double magnitude = power >= 0 ? static_cast<double>(mantissa) * kExactPowersOfTen[power]
                                      : static_cast<double>(mantissa) / kExactPowersOfTen[-power];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace korva
