// The typed form of numbers handed to Python and to the exports: whole numbers pass through
// unchanged, other exact floats become their shortest text, other doubles stay as they are.
#include "common/typed_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace korva {
namespace {

TEST(TypedNumber, WholeNumbersStayThemselves) {
  // Up to 2^24 without formatting; above, whole floats are written in full all the same.
  for (double v : {0.0, 1.0, -1.0, 90.0, 100.0, 1000000.0, 16777215.0, 16777216.0, -16777216.0, 8388609.0,
                   16777218.0, 1073741824.0, 17179871232.0}) {
    EXPECT_EQ(TypedNumber(v), v) << v;
  }
  EXPECT_TRUE(std::signbit(TypedNumber(-0.0)));
}

TEST(TypedNumber, ExactFloatsBecomeTheirShortestText) {
  struct Case {
    double value;
    double typed;
  };
  const Case cases[] = {
      {static_cast<double>(1.0e-4f), 1.0e-4},
      {static_cast<double>(0.1f), 0.1},
      {0.5, 0.5},
      {-static_cast<double>(2.3f), -2.3},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedNumber(c.value), c.typed) << c.value;
}

TEST(TypedNumber, OtherDoublesAndNonFiniteValuesPassThrough) {
  EXPECT_EQ(TypedNumber(0.1), 0.1);
  EXPECT_EQ(TypedNumber(123.456789), 123.456789);
  EXPECT_TRUE(std::isnan(TypedNumber(std::nan(""))));
  EXPECT_EQ(TypedNumber(INFINITY), INFINITY);
}

TEST(TypedNumber, ShortTextsReadAsACorrectlyRoundingReaderReadsThem) {
  // Every kind of float: random bit patterns over the whole range (subnormals, the
  // exponent forms, the fixed forms), each compared with std::from_chars of its text.
  std::mt19937 random(20261213);
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = random();
    float single;
    std::memcpy(&single, &bits, sizeof single);
    if (!std::isfinite(single)) continue;
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, single);
    ASSERT_EQ(ec, std::errc());
    double expected = 0.0;
    std::from_chars(text, end, expected);
    const double got = TypedNumber(static_cast<double>(single));
    ASSERT_EQ(got, expected) << std::string(text, end);
    ASSERT_EQ(std::signbit(got), std::signbit(expected)) << std::string(text, end);
  }
}

}  // namespace
}  // namespace korva
