// A number as the user typed it: inputs are held in single precision, so 1e-4 becomes the
// double 9.999999747378752e-05. Written or handed on, such a value is shown as the shortest
// text that reads back to the same float.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "common/exact_decimal.h"

namespace korva {

/// Returns `value`, or, when it is exactly a float (a single-precision input, or a plain
/// number such as 0.5), the double nearest to the shortest text of that float: 1e-4 rather
/// than 9.999999747378752e-05. Any other double is returned unchanged.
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
  double typed = value;
  if (!ParseShortDecimal(std::string_view(text, static_cast<std::size_t>(end - text)), typed)) {
    std::from_chars(text, end, typed);
  }
  return typed;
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
