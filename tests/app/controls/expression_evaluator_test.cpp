// Tests of the entry expression evaluator and of the formatting of entry values.
#include "app/controls/expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/controls/entry_errors.h"
#include "tests/app/controls/comma_locale.h"

namespace korva::app {
namespace {

struct ValueCase {
  const char* text;
  double expected;
};

TEST(EvaluateExpression, Values) {
  const ValueCase cases[] = {
      {"2+3*4", 14},        {"(2+3)*4", 20},       {"2^3^2", 64},          {"-2^2", 4},
      {"10%3", 1},          {"-7%3", -1},          {"7.9%2.2", 1},         {"1=1", 1},
      {"1=2", 0},           {"0|0", 0},            {"0|3", 1},             {"2&0", 0},
      {"0&2", 0},           {"2&3", 1},            {"sin(pi/2)", 1},       {"2*-3", -6},
      {"2^-1", 0.5},        {"1E-3*2", 0.002},     {"0-sin(1)", -std::sin(1.0)},
      {"2(3)", 23},         {"5!", 120},           {"(-3)!", -6},          {"0!", 1},
      {"$FF", 255},         {"$1f", 31},           {"( 2 + 3 )", 5},       {"\t2\t*\t3", 6},
      {"5-3-1", 1},         {"8/4/2", 1},          {"5--2", 7},            {"5-(1-3)", 7},
      {"2*pi*0.5", std::numbers::pi},              {"sqrt(2)/2", std::sqrt(2.0) / 2},
      {"-pi", -std::numbers::pi},                  {"E^1", std::numbers::e},
      {"-e", -std::numbers::e},                    {"SQRT(16)", 4},
      {"cosec(1)", 1 / std::sin(1.0)},             {"arctanh(0.5)", std::atanh(0.5)},
      {"frac(-2.75)", -0.75}, {"int(-2.75)", -2},  {"round(2.5)", 2},      {"round(3.5)", 4},
      {"ceil(1.2)", 2},     {"floor(-1.2)", -2},   {"abs(0-4)", 4},        {"log(1000)", 3},
      {"ln(e)", 1},         {"0^0", 1},            {"1e+2", 100}, {"$1E+2", 32}, {"2.E+1", 20},         {"1.5e20*2", 3e20},
      {"(1e-7)*2", 2e-7},   {"170!/169!", 170},    {"sin(0-1)", std::sin(-1.0)},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    ASSERT_NO_THROW(value = EvaluateExpression(c.text));
    EXPECT_NEAR(value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
  }
  EXPECT_NEAR(EvaluateExpression("sinpi"), 0.0, 1e-15);
}

struct ErrorCase {
  const char* text;
  const char* reason;
};

TEST(EvaluateExpression, RejectedEntries) {
  const ErrorCase cases[] = {
      {"", "entry cannot be blank"},
      {"  \t ", "entry cannot be blank"},
      {"2)", "() (parentheses) do not match"},
      {"(2", "invalid character(s) in expression"},
      {"5+", "invalid expression"},
      {"*5", "invalid character(s) in expression"},
      {"+4", "invalid character(s) in expression"},
      {"-sin(1)", "invalid character(s) in expression"},
      {"2.5!", "! (factoral) applicable to integers only"},
      {"$XY", "invalid use of $ (hex function)"},
      {"$", "invalid use of $ (hex function)"},
      {"$11112222333344445", "invalid use of $ (hex function)"},
      {"2,5", "invalid character(s) in expression"},
      {"abc", "invalid character(s) in expression"},
      // Nothing infinite or undefined is ever stored.
      {"1/0", "division by zero"},
      {"5%0", "division by zero"},
      {"5%0.5", "division by zero"},
      {"cotan(0)", "division by zero"},
      {"1e300*1e300", "number out of range"},
      {"1e308+1e308", "number out of range"},
      {"10^400", "number out of range"},
      {"1e30%7", "number out of range"},
      {"ceil(3e9)", "number out of range"},
      {"171!", "number out of range"},
      {"1e300!", "number out of range"},
      {"ln(0)", "number out of range"},
      {"sinh(1000)", "number out of range"},
      {"sqrt(0-1)", "result is undefined"},
      {"(0-8)^(1/3)", "result is undefined"},
      {"arccos(2)", "result is undefined"},
      {"nan", "invalid character(s) in expression"},
      {"inf", "invalid character(s) in expression"},
      {"0x1p3", "invalid character(s) in expression"},
      {"1e999", "invalid character(s) in expression"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EvaluateExpression(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EAssignError& error) {
      EXPECT_EQ(error.what(), std::string("Entry could not be evaluated:\r") + c.reason);
    }
  }
}

TEST(EvaluateExpression, ExtremeRemaindersDoNotTrap) {
  EXPECT_EQ(EvaluateExpression("$8000000000000000%(0-1)"), 0.0);
  EXPECT_EQ(EvaluateExpression("-9223372036854775808%7"), -1.0);
}

TEST(EvaluateExpression, IgnoresCommaLocale) {
  test::CommaLocale comma;
  EXPECT_DOUBLE_EQ(EvaluateExpression("1.5*2"), 3.0);
  EXPECT_EQ(FormatEntryValue(false, 0.25), "0.25");
  EXPECT_THROW(EvaluateExpression("1,5"), EAssignError);
}

TEST(EvaluateOperand, FunctionsTakeLongestName) {
  EXPECT_DOUBLE_EQ(EvaluateOperand("cosec1"), 1 / std::sin(1.0));
  EXPECT_DOUBLE_EQ(EvaluateOperand("arcsinh1"), std::asinh(1.0));
  EXPECT_DOUBLE_EQ(EvaluateOperand("---3"), -3.0);  // "--" pairs cancel
  EXPECT_DOUBLE_EQ(EvaluateOperand("sin-1"), std::sin(-1.0));
}

TEST(FormatEntryValue, ShortestTextThatReadsBack) {
  const std::pair<double, const char*> cases[] = {
      {6, "6"},          {0.1, "0.1"},          {-0.5, "-0.5"},      {1.0 / 3, "0.3333333333333333"},
      {1e-5, "0.00001"}, {1.5e-6, "1.5E-6"},    {1.5e20, "1.5E20"},  {123456789012345, "123456789012345"},
      {1e15, "1E15"},    {-0.0, "0"},           {1.7976931348623157e308, "1.7976931348623157E308"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormatEntryValue(false, value), text);
    EXPECT_EQ(EvaluateExpression(FormatEntryValue(false, value)), value);
  }
  for (double value : {std::numbers::pi, 0.1 + 0.2, 2.0 / 3e-9, -1e-300}) {
    EXPECT_EQ(EvaluateExpression(FormatEntryValue(false, value)), value);
  }
}

TEST(FormatEntryValue, Hexadecimal) {
  EXPECT_EQ(FormatEntryValue(true, 255), "$00FF");
  EXPECT_EQ(FormatEntryValue(true, 65535.4), "$FFFF");
  EXPECT_EQ(FormatEntryValue(true, 1048576), "$100000");
  EXPECT_EQ(FormatEntryValue(true, 2.5), "$0002");  // halves to even
  EXPECT_EQ(FormatEntryValue(true, -1), "$FFFFFFFFFFFFFFFF");
  EXPECT_EQ(EvaluateExpression(FormatEntryValue(true, -1)), -1.0);
}

}  // namespace
}  // namespace korva::app
