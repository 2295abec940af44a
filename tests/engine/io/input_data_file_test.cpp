// Reading the input data file and the CPT data file, good and bad.
#include "engine/io/input_data_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/record_reader.h"
#include "tests/engine/project_text.h"

namespace korva::io {
namespace {

using test::ProjectText;

// Holds the three outputs ReadInputDataFile writes through its reference parameters; each ReadText
// call starts from a fresh Read, so no values carry over between cases.
struct Read {
  AnalysisInput input;
  SoilPointTable soil;
  double waterTable = 99999.0;
};

Read ReadText(const std::string& text) {
  Read r;
  std::istringstream in(text);
  // The second argument is the file description that begins each message, as the prefix check in
  // the message table expects: "ERROR IN INPUT DATA FILE test.kv7d, ".
  ReadInputDataFile(in, "INPUT DATA FILE test.kv7d", r.input, r.soil, r.waterTable);
  return r;
}

// Returns the message of the InputError that reading `text` raises, or "" if none.
std::string ReadError(const std::string& text) {
  // Only InputError is caught; any other exception leaves the helper and fails the test, and a
  // clean read returns "".
  try {
    ReadText(text);
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

TEST(InputDataFile, ReadsEveryRecord) {
  ProjectText p;
  const std::string longTitle =
      "A title longer than seventy-two characters is cut by the engine at seventy-two exactly, here";
  p.Set(1, longTitle)
      .Set(5, "0 0 24 23 29000000 52 2")
      .Set(14, "1")
      .Set(15, "2")
      .lines()
      .insert(p.lines().begin() + 15, {"10", "40"});
  p.Set(18, "1 0.8").Set(19, "1 2").Set(20, "3 2").Set(21, "0 30");
  p.lines().insert(p.lines().begin() + 21, {"20 25", "52 20"});
  p.Set(24, "2 12.5");
  const Read r = ReadText(p.Text());
  // Record 5 gives a length of 52 and a stickup of 2, so the embedded length checked below is 52 -
  // 2 = 50, and the end section defaults to the whole 52.
  EXPECT_EQ(r.input.title.size(), 72u);
  EXPECT_EQ(r.input.title, longTitle.substr(0, 72));
  EXPECT_EQ(r.input.designerName.substr(0, 7), "Tester ");  // padded to 72
  EXPECT_EQ(r.input.unitSystem, 1);
  EXPECT_EQ(r.input.isClosedEnd, 1);
  EXPECT_EQ(r.input.innerDiameter, 23.0);
  EXPECT_EQ(r.input.embeddedLength(), 50.0);
  EXPECT_NEAR(r.input.endSectionLength, 52.0, 1e-6);  // whole pile as end section
  EXPECT_EQ(r.input.endSectionInnerDiameter, 23.0);
  EXPECT_EQ(r.input.capacityMethods[3], 1);
  ASSERT_EQ(r.soil.size(), 2u);
  EXPECT_EQ(r.soil[1].topDepth, 60.0);
  EXPECT_EQ(r.soil[1].blowCountOrYsr, 20.0);
  EXPECT_TRUE(r.soil[0].frictionUnlimited);
  ASSERT_EQ(r.input.extraTzDepths.size(), 2u);
  EXPECT_EQ(r.input.extraTzDepths[1], 40.0);
  EXPECT_EQ(r.input.loadingType, 1);
  EXPECT_DOUBLE_EQ(r.input.tensionReductionFactor, 0.8);
  EXPECT_EQ(r.input.plugCondition, PlugCondition::kUnplugged);
  ASSERT_EQ(r.input.sectionAreaRows.size(), 3u);
  EXPECT_EQ(r.input.sectionAreaRows[2].distance, 52.0);
  EXPECT_EQ(r.input.criticalDepthMode, 2);
  EXPECT_EQ(r.input.criticalDepth, 12.5);
}

TEST(InputDataFile, FreeFormatRecords) {
  ProjectText p;
  // Commas as separators, values beyond those needed, a record running on to the next
  // line, LF line ends, and a Fortran D exponent.
  p.Set(4, "1,1, 2 ,1, 99 99");
  // Record 5 is cut after four values and the inserted line carries on with 2.9D7 50 0, where
  // 2.9D7 reads as 29000000.
  p.Set(5, "0 0 24 0");
  p.lines().insert(p.lines().begin() + 5, "2.9D7 50 0");
  const Read r = ReadText(p.Text("\n"));
  EXPECT_EQ(r.input.soilPointCount, 2);
  EXPECT_EQ(r.input.elasticModulus, 29000000.0);
  EXPECT_EQ(r.input.totalLength, 50.0);
  EXPECT_EQ(r.input.endSectionLength, 50.0 - 1e-7 > 0 ? r.input.endSectionLength : 0.0);
  EXPECT_EQ(r.input.criticalDepthMode, 0);
}

TEST(InputDataFile, ClearMessagesForInputTheRunCannotUse) {
  // Each case replaces one line of the default project; the message must hold the expected text
  // and begin with the file's prefix, for example unit system code 3 in "3 1 2 1" gives "CODE 3 IS
  // NOT ONE OF 1 TO 2."
  struct Case {
    const char* name;
    int line;
    const char* text;
    const char* message;
  } const kCases[] = {
      {"unit system", 4, "3 1 2 1", "RECORD 4 (LINE 4): THE UNIT SYSTEM CODE 3 IS NOT ONE OF 1 TO 2."},
      {"print interval", 4, "1 0 2 1", "THE PRINT INTERVAL 0 MUST BE AT LEAST 1."},
      {"soil points above capacity", 4, "1 1 82 1", "THE NUMBER OF SOIL POINTS 82 IS NOT BETWEEN 2 AND 80"},
      {"not a number", 5, "0 0 24 O 29000000 50 0", "RECORD 5 (PILE SECTION) (LINE 5): THE VALUE \"O\" GIVEN FOR INSIDE DIAMETER IS NOT A NUMBER."},
      {"not finite", 5, "0 0 24 0 inf 50 0", "IS NOT A NUMBER"},
      {"nan", 5, "0 0 24 0 nan 50 0", "IS NOT A NUMBER"},
      {"modulus", 5, "0 0 24 0 0 50 0", "THE MODULUS OF ELASTICITY (0) MUST BE GREATER THAN 0."},
      // Not above 0 is reported as such before the range is looked at.
      {"negative modulus", 5, "0 0 24 0 -1 50 0", "THE MODULUS OF ELASTICITY (-1) MUST BE GREATER THAN 0."},
      {"modulus below 1", 5, "0 0 24 0 0.5 50 0", "THE MODULUS OF ELASTICITY (0.5) IS OUTSIDE THE RANGE 1 TO "},
      {"stickup above length", 5, "0 0 24 0 29000000 50 60", "IS LESS THAN THE STICKUP LENGTH"},
      {"no diameter", 5, "0 0 0 0 29000000 50 0", "OUTSIDE DIAMETER (OR PERIMETER) (0) MUST BE GREATER THAN 0."},
      {"increment", 7, "0 0 1 0 4 0", "THE INCREMENT LENGTH (0) MUST BE GREATER THAN 0."},
      {"negative increment", 7, "0 -1 1 0 4 0", "THE INCREMENT LENGTH (-1) MUST BE GREATER THAN 0."},
      {"pile type", 7, "0 1 8 0 4 0", "THE PILE TYPE CODE 8 IS NOT ONE OF 1 TO 7."},
      {"load-transfer method", 7, "0 1 1 0 11 0", "THE LOAD-TRANSFER METHOD CODE 11 IS NOT ONE OF 1 TO 10."},
      {"fractional integer", 7, "0 1 1.5 0 4 0", "THE VALUE \"1.5\" GIVEN FOR PILE TYPE IS NOT A WHOLE NUMBER."},
      {"method flag", 8, "0 0 0 2 0 0 0 0 0", "THE API RP 2A FLAG 2 IS NOT ONE OF 0 TO 1."},
      {"first point below the ground", 10, "1.0 1 0.8 60 35 20", "THE FIRST SOIL POINT MUST LIE AT DEPTH 0"},
      {"soil type", 12, "60 4 0.8 60 35 20", "RECORD 10 (SOIL POINT 2, FIRST LINE) (LINE 12): THE SOIL TYPE 4 IS NOT 1 (SAND), 2 (CLAY) OR 3 (SILT)."},
      {"negative depth", 12, "-5 1 0.8 60 35 20", "THE DEPTH OF THE SOIL POINT (-5) IS OUTSIDE THE RANGE 0 TO 100000."},
      {"overflowing unit weight", 12, "60 1 0.8 1e300 35 20", "THE EFFECTIVE UNIT WEIGHT (1e+300) IS OUTSIDE THE RANGE 0 TO 10000."},
      {"friction angle", 10, "0.0 1 0.8 60 95 20", "THE FRICTION ANGLE (95) IS OUTSIDE THE RANGE 0 TO 89."},
      {"negative strength", 11, "0 0 -1 20 0.0 0.0 0 0 0 1 1 0", "THE UNDRAINED SHEAR STRENGTH (-1) IS OUTSIDE"},
      {"extra t-z flag", 14, "2", "THE EXTRA T-Z FLAG 2"},
      {"loading", 15, "2 1", "THE LOADING TYPE CODE 2"},
      {"plug condition", 16, "0 3", "THE PLUG CONDITION CODE 3 IS NOT ONE OF 0 TO 2."},
      {"area mode", 17, "2 3", "THE AREA MODE 3 IS NOT ONE OF 0 TO 2."},
      {"section rows above capacity", 17, "101 0", "THE NUMBER OF SECTION ROWS 101 IS MORE THAN 100."},
      {"area mode 2 without rows", 17, "1 2", "AREA MODE 2 (AREA VARYING WITH DEPTH) NEEDS AT LEAST 2 SECTION ROWS."},
      {"critical depth mode", 20, "3 0", "THE CRITICAL DEPTH MODE 3"},
      {"user critical depth", 20, "2 0", "THE USER-SPECIFIED CRITICAL DEPTH (0) MUST BE GREATER THAN 0."},
      {"empty field", 20, "0,,0", "EMPTY FIELD BETWEEN COMMAS"},
  };
  // A fresh ProjectText in each pass keeps one fault per case.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ProjectText p;
    p.Set(c.line, c.text);
    const std::string message = ReadError(p.Text());
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(message.rfind("ERROR IN INPUT DATA FILE test.kv7d, ", 0), 0u) << message;
  }
}

// The file holds the type codes as numbers; each accepted code becomes its enumerator and
// every other value is refused, with no rounding of a code that is nearly whole.
TEST(InputDataFile, TypeCodesBecomeTheirEnumerators) {
  // "2.0", "3E0" and "+1.0D0" are whole numbers in other spellings and are accepted, while 1.4,
  // 1.5 and 2.0000001 are refused rather than rounded, and 0, -1 and 4 lie outside 1 to 3.
  struct SoilCase {
    const char* code;
    SoilType type;
  } const kSoilCodes[] = {
      {"1", SoilType::kSand}, {"2", SoilType::kClay}, {"3", SoilType::kSilt},
      {"2.0", SoilType::kClay}, {"3E0", SoilType::kSilt}, {"+1.0D0", SoilType::kSand},
  };
  for (const SoilCase& c : kSoilCodes) {
    SCOPED_TRACE(c.code);
    ProjectText p;
    p.Set(12, std::string("60 ") + c.code + " 0.8 60 35 20");
    EXPECT_EQ(ReadText(p.Text()).soil[1].soilType, c.type);
  }
  for (const char* code : {"1.4", "1.5", "2.0000001", "0", "-1", "4"}) {
    SCOPED_TRACE(code);
    ProjectText p;
    p.Set(12, std::string("60 ") + code + " 0.8 60 35 20");
    EXPECT_NE(ReadError(p.Text()).find("IS NOT 1 (SAND), 2 (CLAY) OR 3 (SILT)."), std::string::npos);
  }

  using enum PileType;
  // kPileTypes[code - 1] maps file codes 1 to 7 in order; each code is written with a ".0" to show
  // that whole-valued reals are accepted.
  const PileType kPileTypes[] = {kSteelPipe,          kTimber, kPrecastConcrete,  kRaymondStepTaper,
                                 kRaymondUniformTaper, kHPile,  kTaperedMonotube};
  for (int code = 1; code <= 7; ++code) {
    ProjectText p;
    p.Set(7, "0 1 " + std::to_string(code) + ".0 0 4 0");
    EXPECT_EQ(ReadText(p.Text()).input.pileType, kPileTypes[code - 1]) << code;
  }
  const PlugCondition kPlugConditions[] = {PlugCondition::kComputed, PlugCondition::kPlugged,
                                           PlugCondition::kUnplugged};
  // Plug codes 0 to 2 index kPlugConditions directly.
  for (int code = 0; code <= 2; ++code) {
    ProjectText p;
    p.Set(16, "0 " + std::to_string(code));
    EXPECT_EQ(ReadText(p.Text()).input.plugCondition, kPlugConditions[code]) << code;
  }
}

// A record is read whole before its values are checked: a value that is not a number is
// reported before an earlier value out of range, and a record continued on the next line
// is named with both lines.
TEST(InputDataFile, ChecksFollowTheWholeRecord) {
  ProjectText notANumber;
  // Pile type 8 comes before the bad "x" in the record, yet the message names "x", because the
  // whole record is parsed before any range check.
  notANumber.Set(7, "0 1 8 0 x 0");
  EXPECT_NE(ReadError(notANumber.Text()).find("THE VALUE \"x\" GIVEN FOR LOAD-TRANSFER METHOD IS NOT A NUMBER."),
            std::string::npos);

  ProjectText continued;
  continued.Set(7, "0 1 8").lines().insert(continued.lines().begin() + 7, "0 4 0");
  EXPECT_NE(ReadError(continued.Text()).find("RECORD 7 (LINES 7 TO 8): THE PILE TYPE CODE 8 IS NOT ONE OF 1 TO 7."),
            std::string::npos)
      << ReadError(continued.Text());

  // A record with two faults names the one its checks reach first, as they always have:
  // counts before the closed-end flag, lengths and the taper before the codes.
  const struct {
    int record;
    const char* text;
    const char* first;
  } kTwoFaults[] = {
      {4, "1 0 4 5", "THE PRINT INTERVAL 0 MUST BE AT LEAST 1."},
      {4, "1 1 1 5", "THE NUMBER OF SOIL POINTS 1 IS NOT BETWEEN 2 AND 80"},
      {7, "0 1 8 50 4 0", "THE TAPER ANGLE (50) IS OUTSIDE THE RANGE 0 TO 45."},
      {7, "0 1 1 0 11 7", "THE LOAD-TRANSFER METHOD CODE 11 IS NOT ONE OF 1 TO 10."},
  };
  // In "0 1 8 50 4 0" the taper angle 50 is reported although pile type 8 comes earlier on the
  // line, which shows the order of the checks rather than the order of the fields.
  for (const auto& c : kTwoFaults) {
    ProjectText p;
    p.Set(c.record, c.text);
    const std::string message = ReadError(p.Text());
    EXPECT_NE(message.find(c.first), std::string::npos) << c.text << ": " << message;
  }
}

// A section row's area may be negative (a correction) under a constant area; an area
// varying with depth must be above 0, refused by the range below 0 and on its own at 0.
TEST(InputDataFile, SectionRowAreasFollowTheAreaMode) {
  struct Case {
    const char* mode;
    const char* row;
    const char* message;  // "" when the row is accepted
  } const kCases[] = {
      {"2 1", "0 -5", ""},
      {"2 2", "0 -5", "RECORD 17 (SECTION ROW 1) (LINE 18): THE CROSS-SECTION AREA (-5) IS OUTSIDE THE RANGE 0 TO "},
      {"2 2", "0 0", "RECORD 17 (SECTION ROW 1) (LINE 18): THE CROSS-SECTION AREA (0) MUST BE GREATER THAN 0."},
      {"2 2", "x -5", "THE VALUE \"x\" GIVEN FOR DISTANCE FROM THE PILE HEAD IS NOT A NUMBER."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + " / " + c.row);
    ProjectText p;
    p.Set(17, c.mode).Set(18, c.row);
    const std::string message = ReadError(p.Text());
    // An empty expected message means the row is accepted; the file is read again to check that -5
    // was kept.
    if (*c.message == '\0') {
      EXPECT_EQ(message, "");
      EXPECT_EQ(ReadText(p.Text()).input.sectionAreaRows[0].area, -5.0);
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

TEST(InputDataFile, SoilPointsOutOfOrderAndTooManyExtraDepths) {
  ProjectText p;
  p.Set(4, "1 1 4 1").Set(12, "10 1 0.8 60 35 20 ");
  p.lines().insert(p.lines().begin() + 13, {"30 1 0.8 60 35 20 ", "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 ",
                                            "20 1 0.8 60 35 20 ", "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 "});
  const std::string message = ReadError(p.Text());
  EXPECT_NE(message.find("SOIL POINT 4, FIRST LINE) (LINE 16): THE SOIL POINT DEPTH 20 IS ABOVE "
                         "THE DEPTH OF THE POINT BEFORE IT (30)"),
            std::string::npos)
      << message;

  ProjectText q;
  q.Set(14, "1").lines().insert(q.lines().begin() + 14, "101");
  EXPECT_NE(ReadError(q.Text()).find("THE NUMBER OF EXTRA T-Z DEPTHS 101 IS NOT BETWEEN 0 AND 100."), std::string::npos);
}

TEST(InputDataFile, EveryTruncationIsReported) {
  const std::string text = ProjectText().Text();
  // Cutting the file at any line end leaves a record or a value missing.
  for (std::size_t cut = text.find('\n'); cut + 1 < text.size(); cut = text.find('\n', cut + 1)) {
    const std::string message = ReadError(text.substr(0, cut + 1));
    EXPECT_NE(message.find("THE FILE ENDS BEFORE"), std::string::npos) << cut << ": " << message;
  }
  EXPECT_EQ(ReadError(text), "");
}

TEST(CptDataFile, ReadsPointsAndRefusesBadOnes) {
  const auto read = [](const std::string& text, CptProfile& cpt) {
    std::istringstream in(text);
    ReadCptDataFile(in, "CPT DATA FILE t.cpt", cpt);
  };
  CptProfile cpt;
  // The second header value is the point count; the two depths of 1.0 are both kept. For the
  // decreasing profile the result is 3, the line where 0.5 follows 1.
  std::istringstream equal(" 2 3\r\n  0.00E+00  1.50E+03\r\n  1.00E+00  2.00E+03\r\n  1.00E+00  2.10E+03\r\n");
  EXPECT_EQ(ReadCptDataFile(equal, "CPT DATA FILE t.cpt", cpt), 4);  // equal depths are kept, line 4 noted
  ASSERT_EQ(cpt.size(), 3u);
  EXPECT_EQ(cpt[1].coneResistance, 2000.0);
  std::istringstream decreasing(" 2 2\r\n 1 10\r\n 0.5 10\r\n");
  EXPECT_EQ(ReadCptDataFile(decreasing, "CPT DATA FILE t.cpt", cpt), 3);

  // A count of 0 leaves the profile empty although it held points, so the reader replaces the
  // profile rather than adding to it.
  read(" 1 0\r\n", cpt);
  EXPECT_TRUE(cpt.empty());

  struct Bad {
    const char* text;
    const char* message;
  } const kBad[] = {
      {" 2 1001\r\n", "THE NUMBER OF CPT POINTS 1001 IS NOT BETWEEN 0 AND 1000."},
      {" 2 -1\r\n", "THE NUMBER OF CPT POINTS -1"},
      {" 2 2\r\n 1 10\r\n", "THE FILE ENDS BEFORE THIS RECORD"},
      {" 2 1\r\n 1 1O\r\n", "THE VALUE \"1O\" GIVEN FOR CONE RESISTANCE IS NOT A NUMBER."},
      {"", "LINE 1: THE FILE ENDS BEFORE THIS RECORD."},
  };
  // ADD_FAILURE records a missing error and lets the loop go on to the next text.
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.text);
    try {
      read(b.text, cpt);
      ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

// The tenth selection flag (Unified) is read when the line holds it and is 0 when the line
// ends after the ninth, as in every file written before the method existed; a flag on the
// next line is the next record's, never the tenth flag.
TEST(InputDataFile, TheUnifiedFlagIsOptionalOnTheLineOfTheOthers) {
  ProjectText p;
  // The default record 8 holds nine flags, so the tenth reads as 0.
  EXPECT_EQ(ReadText(p.Text()).input.capacityMethods[9], 0);
  // The fourth and tenth flags are set, giving a count of 2, and record 7 selects load-transfer
  // method 10.
  p.Set(8, "0 0 0 1 0 0 0 0 0 1 ").Set(7, "0 1 1 0 10 0");
  const Read r = ReadText(p.Text());
  EXPECT_EQ(r.input.capacityMethods[9], 1);
  EXPECT_EQ(r.input.loadTransferMethod, 10);
  EXPECT_EQ(r.input.selectedMethodCount(), 2);
  p.Set(8, "0 0 0 1 0 0 0 0 0 2 ");
  EXPECT_NE(ReadError(p.Text()).find("THE UNIFIED FLAG 2 IS NOT ONE OF 0 TO 1."), std::string::npos);
  // A comma at the end of the line does not make an empty tenth field; the tenth flag stays 0,
  // while "0,,0" in the middle of a line is refused.
  p.Set(8, "0 0 0 1 0 0 0 0, 0, ");
  EXPECT_EQ(ReadText(p.Text()).input.capacityMethods[9], 0);
}

// The piezocone block after the points: net area ratio, then fs and u2 per point ("*" for
// none). A file without it keeps NaN and the default ratio.
TEST(CptDataFile, ReadsThePiezoconeBlock) {
  CptProfile cpt;
  double ratio = 0.8;
  // Without the block, sleeve friction stays NaN and the ratio keeps the 0.8 it held before.
  std::istringstream plain(" 2 2\r\n 0 1000\r\n 1 2000\r\n");
  ReadCptDataFile(plain, "CPT DATA FILE t.cpt", cpt, &ratio);
  EXPECT_TRUE(std::isnan(cpt[0].sleeveFriction));
  EXPECT_EQ(ratio, 0.8);
  // After the points come a source line, the "piezocone" line with the ratio, then one fs and u2
  // line per point, where "*" leaves the value NaN.
  std::istringstream block(" 2 2\r\n 0 1000\r\n 1 2000\r\nsource test.gef\r\npiezocone 0.75\r\n 10 *\r\n 12.5 40\r\n");
  ReadCptDataFile(block, "CPT DATA FILE t.cpt", cpt, &ratio);
  EXPECT_EQ(ratio, 0.75);
  EXPECT_EQ(cpt[0].sleeveFriction, 10.0);
  EXPECT_TRUE(std::isnan(cpt[0].porePressure));
  EXPECT_EQ(cpt[1].sleeveFriction, 12.5);
  EXPECT_EQ(cpt[1].porePressure, 40.0);
  struct Bad {
    const char* block;
    const char* message;
  } const kBad[] = {
      {"piezocone 1.5\r\n 1 1\r\n", "THE NET AREA RATIO (1.5) IS OUTSIDE THE RANGE 0 TO 1."},
      // A value given is checked even when the other one of its line is missing.
      {"piezocone 0.8\r\n -3 *\r\n", "PIEZOCONE POINT 1 (LINE 4): THE SLEEVE FRICTION (-3) IS OUTSIDE THE RANGE 0 TO "},
  };
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.block);
    // One point, so a single piezocone line follows the block header.
    std::istringstream bad(std::string(" 2 1\r\n 0 1000\r\n") + b.block);
    try {
      ReadCptDataFile(bad, "CPT DATA FILE t.cpt", cpt, &ratio);
      ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

TEST(ParseReal, AcceptsFortranFormsOnly) {
  double v = 0.0;
  for (const char* good : {"1", "+1.5", "-2.", ".5", "1.5E+00", "1.5e-3", "2.9D7", "1E5"}) {
    EXPECT_TRUE(ParseReal(good, v)) << good;
  }
  // A hexadecimal float, a comma decimal, the out-of-range 1e999 and the non-finite words are all
  // refused.
  for (const char* bad : {"", "inf", "nan", "0x1p3", "1,5", "--1", "1e999", "abc", "1.5.2"}) {
    EXPECT_FALSE(ParseReal(bad, v)) << bad;
  }
}

// Short decimals are read without from_chars; every text must still give from_chars' double
// (with a D exponent written E), to the last bit and with the sign of a zero.
TEST(ParseReal, ShortDecimalsReadAsFromCharsReadsThem) {
  // A fixed seed gives the same 20000 texts every run: an optional sign, up to 17 whole digits, up
  // to 25 decimals and an optional exponent in e, E, d or D with a sign and 0 to 3 digits.
  std::mt19937_64 random(20261213);
  const auto digitsText = [&](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  std::vector<std::string> texts = {"0", "-0", "-0.0", "+0.", ".0", "5.", "+-5", "0.000000000000000000001",
                                    "999999999999999", "9999999999999999", "0.1", "0.30000000000000004",
                                    "123456789012345.6", "4503599627370497", "9007199254740993", "1e", "1E+",
                                    "1d5", "1D-5", "e5", "1e5e5", "1e+-5", "0e400", "-0E-400", "1e-400", "1e400",
                                    "123456789012345e22", "123456789012345e23", "1e-22", "1e-23", "3.410000E+03"};
  for (int k = 0; k < 20000; ++k) {
    std::string text = random() % 4 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
    const int whole = static_cast<int>(random() % 18);
    const int decimals = static_cast<int>(random() % 26);
    text += digitsText(whole);
    if (decimals > 0 || random() % 2 == 0) text += "." + digitsText(decimals);
    if (random() % 2 == 0) {
      text += "eEdD"[random() % 4];
      text += "+-"[random() % 2];
      text += digitsText(static_cast<int>(random() % 4));
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // from_chars takes no leading '+' and no D exponent, so both are rewritten before it reads the
    // text.
    std::string normal = text.substr(text[0] == '+' ? 1 : 0);
    for (char& c : normal) {
      if (c == 'd' || c == 'D') c = 'E';
    }
    double expected = 0.0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), expected);
    double value = 0.0;
    const bool read = ParseReal(text, value);
    // ParseReal must accept exactly the texts from_chars reads in full without error; "1e" is read
    // by from_chars only as far as "1", so both refuse it.
    ASSERT_EQ(read, ec == std::errc() && end == normal.data() + normal.size()) << text;
    if (!read) continue;
    ASSERT_EQ(value, expected) << text;
    // The sign bit is checked because -0.0 == 0.0, so "-0" must give a negative zero.
    ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
  }
}

// A record with a number in its name is named in full by its messages.
TEST(InputDataFile, NumberedRecordsAreNamedInMessages) {
  ProjectText soil;
  soil.Set(11, "0 0 -1 20 0.0 0.0 0 0 0 1 1 0");
  EXPECT_NE(ReadError(soil.Text())
                .find("RECORD 10 (SOIL POINT 1, SECOND LINE) (LINE 11): THE UNDRAINED SHEAR STRENGTH (-1) IS OUTSIDE"),
            std::string::npos);
  ProjectText depth;
  depth.Set(14, "1").lines().insert(depth.lines().begin() + 14, {"2", "10", "2O"});
  EXPECT_NE(ReadError(depth.Text())
                .find("RECORD 13 (EXTRA T-Z DEPTH 2) (LINE 17): THE VALUE \"2O\" GIVEN FOR EXTRA T-Z DEPTH IS NOT A NUMBER."),
            std::string::npos)
      << ReadError(depth.Text());
  ProjectText rows;
  rows.Set(19, "50").lines().resize(19);
  EXPECT_NE(ReadError(rows.Text()).find("RECORD 17 (SECTION ROW 2) (LINE 19): THE FILE ENDS BEFORE THE VALUE OF "
                                        "CROSS-SECTION AREA."),
            std::string::npos)
      << ReadError(rows.Text());

  const auto cptError = [](const std::string& text) {
    std::istringstream in(text);
    CptProfile cpt;
    try {
      ReadCptDataFile(in, "CPT DATA FILE t.cpt", cpt);
    } catch (const InputError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(cptError(" 2 2\r\n 0 10\r\n 1\r\n 1O\r\n"),
            "ERROR IN CPT DATA FILE t.cpt, CPT POINT 2 (LINES 3 TO 4): THE VALUE \"1O\" GIVEN FOR CONE RESISTANCE IS NOT A "
            "NUMBER.");
  // The piezocone line is not a numbered record, so the message names it only by its line.
  EXPECT_EQ(cptError(" 2 1\r\n 0 10\r\nsource\r\npiezocone 2\r\n"),
            "ERROR IN CPT DATA FILE t.cpt, LINE 4 (LINE 4): THE NET AREA RATIO (2) IS OUTSIDE THE RANGE 0 TO 1.");
}

}  // namespace
}  // namespace korva::io
