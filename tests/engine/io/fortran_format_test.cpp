// Fixed-column formatting: Fw.d, Ew.d, Iw.m, Aw and the line builder.
#include "engine/io/fortran_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <clocale>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace korva::io {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the F and E tables: value is written in a field width columns wide with decimals
// digits, and name identifies the row in a failure message.
struct RealCase {
  const char* name;
  double value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FortranFormat, FixedPointFields) {
  // 0.125 and -0.375 are exact in binary, so they are true ties and round away from zero to 0.13
  // and -0.38; 2.675 and 1.005 are stored just below the half and so round down.
  const std::vector<RealCase> cases = {
      // Rounding of the stored binary value; exact ties go away from zero.
      {"plain", 3.14159, 8, 3, "   3.142"},
      {"2.675 is stored below the half", 2.675, 5, 2, " 2.67"},
      {"1.005 is stored below the half", 1.005, 6, 2, "  1.00"},
      {"exact tie 0.125 away from zero", 0.125, 5, 2, " 0.13"},
      {"exact tie -0.375 away from zero", -0.375, 6, 2, " -0.38"},
      {"round up adds a digit", 9.996, 5, 2, "10.00"},
      {"many decimals", 1.0 / 3.0, 12, 10, "0.3333333333"},
      // Sign.
      {"negative", -3.14159, 8, 3, "  -3.142"},
      {"negative fills the field", -12.5, 5, 1, "-12.5"},
      {"-0.005 is stored beyond the half", -0.005, 6, 2, " -0.01"},
      {"rounds to zero: no sign", -0.001, 7, 2, "   0.00"},
      {"negative zero: no sign", -0.0, 5, 2, " 0.00"},
      {"tiny negative: no sign", -1e-300, 6, 2, "  0.00"},
      // Leading zero dropped only when the field is too narrow.
      {"zero kept with room", 0.5, 4, 2, "0.50"},
      {"zero dropped", 0.5, 3, 2, ".50"},
      {"zero dropped after sign", -0.5, 4, 2, "-.50"},
      {"rounded zero dropped, no sign", -0.001, 3, 2, ".00"},
      {"too narrow even without zero", -0.5, 3, 2, "***"},
      {"rounds up to 1.00: no zero to drop", 0.999, 3, 2, "***"},
      // No decimals: the point stays.
      {"no decimals", 12.4, 5, 0, "  12."},
      {"no decimals, tie away from zero", 2.5, 3, 0, " 3."},
      {"no decimals, below one", 0.4, 2, 0, "0."},
      {"no decimals, the only digit is kept", 0.4, 1, 0, "*"},
      {"no decimals, rounds to zero", -0.4, 3, 0, " 0."},
      {"no decimals, rounding overflows", 99.5, 3, 0, "***"},
      // Overflow, non-finite values and invalid descriptors.
      {"exactly full", 12345.6, 7, 1, "12345.6"},
      {"one digit too many", 123456.7, 7, 1, "*******"},
      {"huge", 1e300, 10, 2, "**********"},
      {"largest double", std::numeric_limits<double>::max(), 12, 3, "************"},
      {"NaN", kNaN, 6, 2, "******"},
      {"+inf", kInf, 6, 2, "******"},
      {"-inf", -kInf, 6, 2, "******"},
      {"decimals leave no room", 1.0, 3, 3, "***"},
      {"negative decimals", 1.0, 4, -1, "****"},
      {"zero width", 1.0, 0, 0, ""},
  };
  // EXPECT lets every row run after a failure; the message names the row and its descriptor, for
  // example "plain: F8.3".
  for (const RealCase& c : cases) {
    EXPECT_EQ(FormatF(c.value, c.width, c.decimals), c.expected)
        << c.name << ": F" << c.width << "." << c.decimals;
  }
}

TEST(FortranFormat, ExponentFields) {
  // The mantissa lies in [0.1, 1): 1234.5 is 0.12345 times 10 to the 4, which gives 0.123E+04 with
  // three digits; when the exponent needs three digits the E gives way to them, as in 0.100+100,
  // and 9.9996e99 carries to 1.000e100 and prints 0.100+101.
  const std::vector<RealCase> cases = {
      {"reference field", 9999999.0, 8, 2, "0.10E+08"},
      {"positive", 1234.5, 10, 3, " 0.123E+04"},
      {"negative, small", -0.00123, 10, 3, "-0.123E-02"},
      {"zero", 0.0, 10, 3, " 0.000E+00"},
      {"negative zero: no sign", -0.0, 10, 3, " 0.000E+00"},
      {"one", 1.0, 9, 2, " 0.10E+01"},
      {"power of ten below one", 0.1, 9, 2, " 0.10E+00"},
      {"single digit", 0.5, 8, 1, " 0.5E+00"},
      // Rounding, including the carry into the next power of ten.
      {"2.675 is stored below the half", 2.675, 10, 3, " 0.267E+01"},
      {"exact tie 0.125 away from zero", 0.125, 9, 2, " 0.13E+00"},
      {"carry to the next power", 0.99996, 10, 3, " 0.100E+01"},
      {"carry up to E+00", 0.099996, 10, 3, " 0.100E+00"},
      {"carry into three exponent digits", 9.9996e99, 10, 3, " 0.100+101"},
      // Exponent range.
      {"largest two-digit exponent", 1e98, 10, 3, " 0.100E+99"},
      {"smallest two-digit exponent", 1e-100, 10, 3, " 0.100E-99"},
      {"three digits replace the letter", 1e99, 10, 3, " 0.100+100"},
      {"three digits, negative", -1e-101, 10, 3, "-0.100-100"},
      {"largest double", std::numeric_limits<double>::max(), 10, 3, " 0.180+309"},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), 10, 3, " 0.494-323"},
      // Narrow fields.
      {"exactly full", 1234.5, 9, 3, "0.123E+04"},
      {"zero dropped", 1234.5, 8, 3, ".123E+04"},
      {"zero dropped after sign", -1234.5, 9, 3, "-.123E+04"},
      {"zero dropped, three-digit exponent", 1e99, 8, 3, ".100+100"},
      {"too narrow", 1234.5, 7, 3, "*******"},
      {"too narrow for the sign", -1234.5, 8, 3, "********"},
      // Non-finite values and invalid descriptors.
      {"NaN", kNaN, 10, 3, "**********"},
      {"+inf", kInf, 10, 3, "**********"},
      {"-inf", -kInf, 10, 3, "**********"},
      {"no mantissa digits", 1.0, 10, 0, "**********"},
      {"zero width", 1.0, 0, 3, ""},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(FormatE(c.value, c.width, c.decimals), c.expected)
        << c.name << ": E" << c.width << "." << c.decimals;
  }
}

// minDigits pads with zeros after the sign, so -5 in I5.3 becomes " -005"; kMin has no positive
// counterpart in long long, and its 20 characters fit only in a 20-column field.
TEST(FortranFormat, IntegerFields) {
  struct Case {
    const char* name;
    long long value;
    int width;
    int minDigits;
    const char* expected;
  };
  constexpr long long kMin = std::numeric_limits<long long>::min();
  constexpr long long kMax = std::numeric_limits<long long>::max();
  const std::vector<Case> cases = {
      {"positive", 42, 5, 0, "   42"},
      {"negative", -42, 5, 0, "  -42"},
      {"zero shows one digit", 0, 3, 0, "  0"},
      {"leading zeros", 5, 2, 2, "05"},
      {"leading zeros after sign", -5, 5, 3, " -005"},
      {"zero with minimum digits", 0, 3, 2, " 00"},
      {"minimum below length", 1234, 6, 2, "  1234"},
      {"negative fills the field", -1234, 5, 0, "-1234"},
      {"overflow", 12345, 4, 0, "****"},
      {"overflow by the sign", -12345, 5, 0, "*****"},
      {"minimum digits beyond width", 5, 3, 4, "***"},
      {"largest", kMax, 19, 0, "9223372036854775807"},
      {"most negative", kMin, 20, 0, "-9223372036854775808"},
      {"most negative, too narrow", kMin, 19, 0, "*******************"},
      {"negative minimum digits", 5, 3, -1, "***"},
      {"zero width", 5, 0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatI(c.value, c.width, c.minDigits), c.expected)
        << c.name << ": I" << c.width << "." << c.minDigits;
  }
}

// Shorter text is right-aligned behind blanks and longer text keeps its leftmost columns.
TEST(FortranFormat, TextFields) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"PILE", 6, "  PILE"},       // right-aligned behind blanks
      {"PILE-01", 4, "PILE"},      // leftmost columns kept
      {"ABC", 3, "ABC"},
      {"", 3, "   "},
      {"AB  ", 6, "  AB  "},       // trailing blanks are text
      {"ABC", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatA(c.text, c.width), c.expected) << '"' << c.text << "\" in A" << c.width;
  }
}

TEST(FortranFormat, LineAppendsFieldsInOrder) {
  // Traced: "LAYER " then I2.2 gives "03", X(2) two blanks, A without a width keeps leading blanks
  // but drops trailing ones, A with width 6 right-aligns "SAND", F4.2 of -0.5 drops its zero to
  // "-.50", X(0) adds nothing and T keeps trailing blanks.
  const std::string line = Line()
                               .T("LAYER ")
                               .I(3, 2, 2)
                               .X(2)
                               .A("  CLAY   ")
                               .A("SAND", 6)
                               .F(-0.5, 4, 2)
                               .E(1234.5, 10, 3)
                               .X(0)
                               .T(" END  ")
                               .str();
  EXPECT_EQ(line, "LAYER 03    CLAY  SAND-.50 0.123E+04 END  ");

  // Text of blanks alone given to A without a width adds nothing.
  EXPECT_EQ(Line().A("   ").str(), "");
  EXPECT_EQ(Line().str(), "");
}

TEST(FortranFormat, LongLinesAndCopiesKeepEveryField) {
  // A path of 300 characters takes the line past its own buffer.
  const std::string path(300, 'p');
  Line line;
  // The line grows to 5 + 300 + 6 + 40 × 11 = 751 characters; str and view must agree.
  line.T("FILE ").A(path).F(2.5, 6, 2);
  for (int i = 0; i < 40; ++i) line.E(i * 1.5, 10, 3).X(1);
  std::string expected = "FILE " + path + "  2.50";
  for (int i = 0; i < 40; ++i) expected += FormatE(i * 1.5, 10, 3) + " ";
  EXPECT_EQ(line.str(), expected);
  EXPECT_EQ(line.view(), expected);

  // Copy construction and assignment over a line holding other text must carry every field of the
  // long line, and the short copy checks the small case too.
  const Line copy = line;
  EXPECT_EQ(copy.str(), expected);
  Line assigned = Line().T("SHORT");
  assigned = copy;
  EXPECT_EQ(assigned.str(), expected);
  Line shortCopy = Line().I(7, 3);
  const Line shortLine = shortCopy;
  EXPECT_EQ(shortLine.str(), "  7");
}

// Formats a few fields of each kind and checks the text, with whatever locale is in force.
void ExpectLocaleFreeFields() {
  // F10.3 of -1234.5678 is -1234.568 in nine columns after one blank, with a '.' point and no
  // grouping, whatever locale is set.
  EXPECT_EQ(FormatF(-1234.5678, 10, 3), " -1234.568");
  EXPECT_EQ(FormatE(1234.5, 10, 3), " 0.123E+04");
  EXPECT_EQ(FormatI(1234567, 9), "  1234567");
  EXPECT_EQ(Line().F(0.5, 3, 2).E(0.0, 10, 3).I(1000, 6).str(), ".50 0.000E+00  1000");
}

// A comma-decimal C++ numpunct with '.' grouping, to expose any formatting that consults it.
class CommaDecimal : public std::numpunct<char> {
 protected:
  // A comma point, a '.' separator and groups of three digits, so any formatting that consults the
  // global numpunct shows it in the text.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(FortranFormatLocale, IgnoresGlobalCppLocale) {
  // locale::global returns the previous global locale, restored below; the new locale holds the
  // facet. EXPECT does not return early, so the restore still runs after a failure.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  ExpectLocaleFreeFields();
  std::locale::global(saved);
}

TEST(FortranFormatLocale, IgnoresCommaDecimalCLocale) {
  // The name is copied into a std::string, since later setlocale calls may overwrite the text the
  // returned pointer shows.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* active = nullptr;
  // Common spellings of comma-decimal locales are tried in order and the first one installed is
  // used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if ((active = std::setlocale(LC_ALL, name)) != nullptr) break;
  }
  // GTEST_SKIP returns from the test; on that path no locale was changed, so nothing needs
  // restoring.
  if (active == nullptr) GTEST_SKIP() << "no comma-decimal C locale is installed";
  ExpectLocaleFreeFields();
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace korva::io

namespace korva::io {
namespace {

// The quick path for ordinary values must give exactly the digits of the exact path,
// also next to ties, powers of ten and rounding carries.
TEST(FortranFormatQuickPath, AgreesWithTheExactPath) {
  // A fixed seed gives the same 200000 values on every run.
  std::mt19937_64 random(20151207);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> decade(-12, 9);
  const struct {
    int width;
    int decimals;
  } fixed[] = {{7, 2}, {8, 1}, {9, 1}, {9, 3}, {10, 2}, {5, 0}}, exponent[] = {{10, 3}, {16, 4}, {17, 4}, {8, 2}, {12, 6}};
  for (int i = 0; i < 200000; ++i) {
    // A mantissa in (-10, 10) times 10 to a power from -12 to 9 spreads magnitudes over about
    // 1e-12 to 1e10.
    double value = mantissa(random) * std::pow(10.0, decade(random));
    // Every seventh value is rounded to three decimals, and when i is also a multiple of 3 half a
    // thousandth is added, for example 1.234 + 0.0005 = 1.2345, which sits at a tie for three
    // decimals.
    if (i % 7 == 0) value = std::round(value * 1000.0) / 1000.0 + (i % 3 == 0 ? 0.0005 : 0.0);  // near ties
    // Every eleventh value is an exact power of ten or 0.99995 times one, where four-digit E
    // fields carry into the next decade; this overrides the tie value when both apply.
    if (i % 11 == 0) value = std::pow(10.0, decade(random)) * (i % 2 ? 1.0 : 0.99995);       // decades
    for (const auto& f : fixed) {
      // ASSERT stops at the first disagreement and prints the value that caused it.
      ASSERT_EQ(FormatF(value, f.width, f.decimals), detail::FormatFExact(value, f.width, f.decimals)) << value;
    }
    for (const auto& e : exponent) {
      ASSERT_EQ(FormatE(value, e.width, e.decimals), detail::FormatEExact(value, e.width, e.decimals)) << value;
    }
  }
}

}  // namespace
// A line proves itself readable only when every blank-separated word is a plain number;
// asterisks, an exponent without its E, fields run together and text all leave the proof
// to the word-by-word check. Shared fields keep what the field they copy proved.
TEST(FortranFormat, LineKnowsWhenItsWordsAreAllNumbers) {
  // Each Case holds its whole Line by value, so the fields and what they proved travel with the
  // case.
  struct Case {
    const char* name;
    Line line;
    bool numbersOnly;
  };
  // The last field holds 1e9 in F8.1, which needs 12 characters and so prints as asterisks, for
  // the copied-asterisks case below.
  const Line table = Line().X(2).F(12.5, 7, 2).F(-1234567.0, 9, 1).F(1.0e9, 8, 1);
  // In the run-together case "   1.50" is followed at once by "-123.45", so the line has no blank
  // between the two numbers; 1e-120 prints as " 0.100-119", a word that is not a plain number.
  const Case cases[] = {
      {"blank-separated F, E and I fields", Line().X(2).F(1.5, 7, 2).X(1).E(-0.25, 10, 3).I(42, 5), true},
      {"full-width fields after blanks", Line().X(1).F(-123.45, 7, 2).X(1).I(-1234, 5), true},
      {"asterisks", Line().F(1.0e9, 8, 1), false},
      {"an exponent that lost its E", Line().E(1.0e-120, 10, 3), false},
      {"a full-width field run into the one before", Line().F(1.5, 7, 2).F(-123.45, 7, 2), false},
      {"whole numbers run together", Line().I(12, 2).I(34, 2), false},
      {"text", Line().F(1.5, 7, 2).T("*"), false},
      {"a field of width zero", Line().F(1.5, 7, 2).F(2.5, 0, 1), true},
      {"a copied field", Line().X(1).FieldOf(table, 2, 7), true},
      {"a copied field run into the one before", Line().X(1).FieldOf(table, 2, 7).FieldOf(table, 9, 9), false},
      {"copied asterisks", Line().X(1).FieldOf(table, 18, 8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On failure the line text is shown in brackets, so leading and trailing blanks stay visible.
    EXPECT_EQ(c.line.numbersOnly(), c.numbersOnly) << "[" << c.line.view() << "]";
  }
}

}  // namespace korva::io
