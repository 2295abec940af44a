// A number as the user typed it: inputs are held in single precision, so 1e-4 becomes the
// double 9.999999747378752e-05. Written or handed on, such a value is shown as the shortest
// text that reads back to the same float.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace korva {

/// Returns `value`, or, when it is exactly a float (a single-precision input, or a plain
/// number such as 0.5), the double nearest to the shortest text of that float: 1e-4 rather
/// than 9.999999747378752e-05. Any other double is returned unchanged.
namespace typed_number_detail {

// The double a decimal text spells, for the texts std::to_chars gives a float: when its
// digits make an integer of at most 15 digits and its decimal exponent lies within +-22,
// both the integer and the power of ten are exact doubles, so one multiplication or
// division rounds the exact value once, to the nearest double: the value a correctly
// rounded reader (std::from_chars) gives. Other texts go to the reader.
inline double ReadShortText(const char* p, const char* end) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  unsigned long long mantissa = 0;
  int digits = 0;
  int exponent = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits, --exponent) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (p < end && *p == 'e') {
    ++p;
    const bool negativeExponent = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int written = 0;
    for (; p < end && *p >= '0' && *p <= '9' && written < 1000; ++p) written = written * 10 + (*p - '0');
    exponent += negativeExponent ? -written : written;
  }
  if (p == end && digits > 0 && digits <= 15 && exponent >= -22 && exponent <= 22) {
    const double m = static_cast<double>(mantissa);
    const double magnitude = exponent < 0 ? m / kPowersOfTen[-exponent] : m * kPowersOfTen[exponent];
    return negative ? -magnitude : magnitude;
  }
  double value = 0.0;
  std::from_chars(start, end, value);
  return value;
}

}  // namespace typed_number_detail

inline double TypedNumber(double value) {
  const float single = static_cast<float>(value);
  if (!std::isfinite(value) || static_cast<double>(single) != value) return value;
  // A whole number up to 2^24 is a float whose shortest text is the number itself (any
  // shorter decimal lies at least 1 away, outside the float's rounding interval): the
  // penetrations, depths and counts, most of the exact floats a run hands on.
  if (std::fabs(value) <= 16777216.0 && value == std::trunc(value)) return value;
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, single);
  if (ec != std::errc()) return value;
  return typed_number_detail::ReadShortText(text, end);
}

inline std::string NumberText(double value) {
  char text[32];
  const float single = static_cast<float>(value);
  const bool isSingle = std::isfinite(value) && static_cast<double>(single) == value;
  const auto [end, ec] = isSingle ? std::to_chars(text, text + sizeof text, single)
                                  : std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

}  // namespace korva
