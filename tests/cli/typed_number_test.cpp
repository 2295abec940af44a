// The typed form of numbers handed to Python and to the exports: whole numbers pass through
// unchanged, other exact floats become their shortest text, other doubles stay as they are.
#include "common/typed_number.h"

#include <cmath>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korva
