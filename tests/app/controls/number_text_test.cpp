// Tests of the general number format: the texts must stay exactly those of the plain
// string-building formatter the data files and grids were written with, which is kept here
// as the reference.
#include "app/controls/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korva::app {
namespace {

// The formatter as first written: scientific text from to_chars, split into strings.
std::string ReferenceFormatGeneral(double x, int digits) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0.0) return "0";
  char buffer[64];
  const auto result = digits > 0
      ? std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, digits - 1)
      : std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const bool negative = text.front() == '-';
  const std::size_t ePos = text.find('e');
  std::string mantissa;
  for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
    if (c != '.') mantissa += c;
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(ePos + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int limit = digits > 0 ? digits : 15;
  std::string out = negative ? "-" : "";
  if (exponent >= -5 && exponent < limit) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    } else {
      const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
      if (mantissa.size() <= integerDigits) {
        out += mantissa;
        out.append(integerDigits - mantissa.size(), '0');
      } else {
        out += mantissa.substr(0, integerDigits);
        out += '.';
        out += mantissa.substr(integerDigits);
      }
    }
    return out;
  }
  out += mantissa.front();
  if (mantissa.size() > 1) {
    out += '.';
    out += mantissa.substr(1);
  }
  return out + 'E' + std::to_string(exponent);
}

// The digit choice of the data files as first written: format, read back, compare.
int ReferenceDigitsFor(double x, int digits, int full, double tolerance) {
  const std::optional<double> back = ParseDecimal(ReferenceFormatGeneral(x, digits));
  return back && std::abs(*back - x) <= tolerance * std::abs(x) ? digits : full;
}

// The exponent form of the CPT and wave-equation files as first written.
std::string ReferenceExponentText(double x, int digits, int exponentDigits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, digits - 1);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const char sign = text[e + 1];
  std::string exponent = text.substr(e + 2);
  while (static_cast<int>(exponent.size()) > exponentDigits && exponent.front() == '0') exponent.erase(0, 1);
  return mantissa + "E" + sign + exponent;
}

// Values of every kind: typed decimals, converted ones, the boundaries of the fixed form,
// rounding carries, the ends of the double range, the special values, random bit patterns.
std::vector<double> SampleValues() {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.1,
                                0.3048,
                                0.30480000000000002,
                                1.0 / 3.0,
                                2.0 / 3.0,
                                9.9999999995,
                                9.99999999949,
                                99999999.5,
                                999999999999999.0,
                                1.0e15,
                                123456789012345.6,
                                1.0e-5,
                                9.99999e-6,
                                0.000012345,
                                1.5e-7,
                                29000000.0,
                                62.4 / 1000.0,
                                115.0 * 0.15708746,
                                4.448221615260501,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                3.0 * std::numeric_limits<double>::denorm_min(),
                                -1.0e-310,
                                0.1 + 0.2,
                                123456789012345.0,
                                1234567890123456.0,
                                std::numeric_limits<double>::epsilon(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(20261213);
  for (int k = 0; k < 3000; ++k) {
    // Decimals as an engineer types them, and the same after a unit conversion.
    const double typed = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
                         std::pow(10.0, static_cast<double>(random() % 9));
    values.push_back(typed);
    values.push_back(typed * 0.3048);
    values.push_back(typed / 0.3048 * 0.3048);
    // Up to 17 digits, around the precisions the files keep.
    const double long_ = static_cast<double>(random() % 100000000000000000ULL) /
                         std::pow(10.0, static_cast<double>(random() % 30));
    values.push_back(long_);
    values.push_back(-long_ * 1.0e-300);
    // Any double at all.
    const std::uint64_t bits = random();
    double any = 0.0;
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);
  }
  return values;
}

TEST(FormatGeneral, TextsStayThoseOfTheReferenceFormatter) {
  const std::vector<double> values = SampleValues();
  for (const double x : values) {
    for (int digits = -1; digits <= 20; ++digits) {
      ASSERT_EQ(FormatGeneral(x, digits), ReferenceFormatGeneral(x, digits)) << x << " digits " << digits;
    }
    ASSERT_EQ(FormatGeneral(x, 40), ReferenceFormatGeneral(x, 40)) << x;
    char text[kGeneralTextCapacity];
    const char* end = WriteGeneral(x, 7, text);
    ASSERT_EQ(std::string(static_cast<const char*>(text), end), ReferenceFormatGeneral(x, 7)) << x;
  }
}

TEST(FormatGeneral, ReadingBackChoosesTheDigitsOfTheReference) {
  const std::vector<double> values = SampleValues();
  // The choices of the data files (the model's values, the tables, the cone data) and
  // the precisions past which the shortest text no longer is the rounded one.
  const struct {
    int digits;
    int full;
  } choices[] = {{10, 0}, {8, 0}, {7, 15}, {15, 0}, {16, 0}, {17, 0}};
  for (const double x : values) {
    for (const auto& choice : choices) {
      const int reference = ReferenceDigitsFor(x, choice.digits, choice.full, 1.0e-12);
      ASSERT_EQ(GeneralReadsBack(x, choice.digits, 1.0e-12), reference == choice.digits) << x;
      char text[kGeneralTextCapacity];
      const char* end = WriteGeneralReadingBack(x, choice.digits, choice.full, 1.0e-12, text);
      ASSERT_EQ(std::string(static_cast<const char*>(text), end), ReferenceFormatGeneral(x, reference))
          << x << " digits " << choice.digits;
    }
  }
}

TEST(FormatGeneral, TypedValuesTakeTheExponentFormOfTheReference) {
  const std::vector<double> values = SampleValues();
  int typed = 0;
  for (const double x : values) {
    for (const int digits : {1, 3, 7, 15}) {
      for (const int exponentDigits : {1, 2, 3}) {
        char text[kGeneralTextCapacity];
        const char* end = WriteTypedExponent(x, digits, exponentDigits, text);
        if (end == nullptr) continue;
        ++typed;
        // Only a value that its text reads back to exactly is written here.
        ASSERT_EQ(ReferenceDigitsFor(x, digits, 0, 0.0), digits) << x;
        ASSERT_EQ(std::string(static_cast<const char*>(text), end), ReferenceExponentText(x, digits, exponentDigits))
            << x << " digits " << digits << " exponent digits " << exponentDigits;
      }
    }
  }
  EXPECT_GT(typed, 10000);
  char text[kGeneralTextCapacity];
  const char* end = WriteTypedExponent(3410.0, 7, 2, text);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(text), end), "3.410000E+03");
  end = WriteTypedExponent(-0.05, 3, 1, text);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(text), end), "-5.00E-2");
  EXPECT_EQ(WriteTypedExponent(0.0, 7, 2, text), nullptr);
  EXPECT_EQ(WriteTypedExponent(1.0 / 3.0, 7, 2, text), nullptr);
}

TEST(FormatGeneral, ExamplesOfEachForm) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {{0.0, 8, "0"},           {-0.0, 0, "0"},         {1.0e-5, 0, "0.00001"},   {9.9e-6, 0, "9.9E-6"},
               {1.0e14, 0, "100000000000000"}, {1.0e15, 0, "1E15"}, {12345.678, 4, "1.235E4"}, {12345.678, 5, "12346"},
               {123456.78, 5, "1.2346E5"}, {-0.30480000000000002, 8, "-0.3048"}, {1.0e300, 0, "1E300"},
               {std::nan(""), 8, "NAN"},    {-HUGE_VAL, 0, "-INF"}};
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

}  // namespace
}  // namespace korva::app
