// The INPUT INFORMATION echo of the report, compared block by block with the padding shown.
#include "engine/io/input_echo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/model/pile_section.h"
#include "tests/engine/golden.h"

namespace korva::io {
namespace {

using Lines = std::vector<std::string>;

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// An English open-ended steel pipe pile, 24 in by 23 in, 52 ft long with 2 ft stickup,
// entered without an enhanced end section, analysed by USACE, API RP 2A and user units.
AnalysisInput EnglishPipePile() {
  AnalysisInput input;
  input.title = "Pipe pile at pier 3";
  input.designerName = "A. Engineer";
  input.jobNumber = "J-1234";
  input.unitSystem = 1;
  input.outerDiameter = 24.0;
  input.innerDiameter = 23.0;
  input.elasticModulus = 29000000.0;
  input.totalLength = 52.0;
  input.stickupLength = 2.0;
  input.incrementLength = 1.0;
  input.pileType = PileType::kSteelPipe;
  input.loadTransferMethod = 5;
  input.capacityMethods = {0, 1, 0, 1, 1, 0, 0, 0, 0};
  input.criticalDepthMode = 2;
  input.criticalDepth = 25.0;
  return input;
}

// The same pile in SI units: 1829 mm by 1778 mm, 40 m long with 1 m stickup.
AnalysisInput SiPipePile() {
  AnalysisInput input = EnglishPipePile();
  input.unitSystem = 2;
  input.outerDiameter = 1829.0;
  input.innerDiameter = 1778.0;
  input.elasticModulus = 2.0e8;
  input.totalLength = 40.0;
  input.stickupLength = 1.0;
  input.incrementLength = 0.5;
  input.criticalDepthMode = 1;
  return input;
}

// Applies the section rules and the end-section default, as the reader does.
AnalysisInput AsRead(AnalysisInput input) {
  ApplySectionRules(input);
  ApplyEndSectionDefault(input);
  return input;
}

// A soil point at `topDepth` with the values `soil`.
SoilPoint At(double topDepth, const SoilProperties& soil) {
  SoilPoint point;
  static_cast<SoilProperties&>(point) = soil;
  point.topDepth = topDepth;
  return point;
}

// Soil points as the file gives them (psf or kPa, a sand blow count in the remolded
// strength position), converted as the reader does.
SoilPointTable Converted(std::initializer_list<SoilPoint> points, bool english) {
  SoilPointTable soil;
  double waterTable = 99999.0;
  for (SoilPoint point : points) {
    ConvertSoilPoint(point, english, waterTable);
    soil.push(point);
  }
  return soil;
}

// Clay from 0 to 20 ft over sand to 60 ft. The clay limits its unit friction only; the
// sand limits nothing.
SoilPointTable ClayOverSand() {
  return Converted(
      {
          At(0,
           {.soilType = SoilType::kClay,
            .unitWeight = 110,
            .maxUnitFriction = 2000,
            .undrainedShearStrength = 1000,
            .remoldedShearStrength = 500,
            .blowCountOrYsr = 2.5,
            .plasticityIndex = 30,
            .coneResistance = 15000,
            .userUnitSkinFriction = 1200,
            .userUnitEndBearing = 45000,
            .frictionReductionFactor = 1.0,
            .bearingReductionFactor = 0.9}),
          At(20,
           {.soilType = SoilType::kClay,
            .unitWeight = 115,
            .maxUnitFriction = 2000,
            .undrainedShearStrength = 1500,
            .remoldedShearStrength = 750,
            .blowCountOrYsr = 1.8,
            .plasticityIndex = 25,
            .coneResistance = 20000,
            .userUnitSkinFriction = 1500,
            .userUnitEndBearing = 45000,
            .frictionReductionFactor = 1.0,
            .bearingReductionFactor = 0.9}),
          At(20,
           {.soilType = SoilType::kSand,
            .ko = 0.8,
            .unitWeight = 62.6,
            .frictionAngle = 32,
            .nq = 20,
            .remoldedShearStrength = 15,
            .frictionReductionFactor = 0.75,
            .bearingReductionFactor = 0.65}),
          At(60,
           {.soilType = SoilType::kSand,
            .ko = 0.8,
            .unitWeight = 62.6,
            .frictionAngle = 34,
            .nq = 40,
            .remoldedShearStrength = 30,
            .frictionReductionFactor = 0.75,
            .bearingReductionFactor = 0.65}),
      },
      /*english=*/true);
}

// Writes the echo to a temporary report and reads it back as lines, checking that every
// line ends in CR LF.
Lines Echo(const AnalysisInput& input, const SoilPointTable& soil) {
  test::TempDir dir;
  const auto path = dir.path() / "echo.kv7o";
  {
    OutputFile report;
    EXPECT_TRUE(report.Open(path));
    WriteInputEcho(report, input, soil, SelectUnitLabels(input.unitSystem));
    report.Close();
  }
  const std::string bytes = test::ReadFile(path);
  Lines lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line has no CR LF: " << bytes.substr(start);
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare LF in line " << lines.size();
    start = end + 2;
  }
  return lines;
}

// Lines from the first line equal to `first` up to, not including, the first later line
// equal to `stop` (to the end without a `stop`).
Lines Between(const Lines& lines, const std::string& first, const char* stop = nullptr) {
  auto from = std::find(lines.begin(), lines.end(), first);
  if (from == lines.end()) {
    ADD_FAILURE() << "no line \"" << first << "\"";
    return {};
  }
  auto to = stop == nullptr ? lines.end() : std::find(from + 1, lines.end(), std::string(stop));
  return Lines(from, to);
}

void ExpectLines(const Lines& actual, const Lines& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "first difference at line " << i + 1 << "\n  expected: \"" << expected[i]
                    << "\"\n  actual:   \"" << actual[i] << "\"";
      return;
    }
  }
  EXPECT_EQ(actual.size(), expected.size()) << "line count";
}

TEST(InputEcho, EnglishPipePileWholeEcho) {
  const Lines expected = {
      "",
      "",
      "",
      "          Pipe pile at pier 3" + Blanks(51),
      "",
      "          DESIGNER   : A. Engineer" + Blanks(49),
      "",
      "          JOB NUMBER : J-1234" + Blanks(54),
      "",
      "",
      "          METHOD FOR UNIT LOAD TRANSFERS : ",
      "",
      "          - Load-transfer Units specified by User",
      "            Unfactored Unit Side Friction and Unit Side Resistance are used.",
      "",
      "",
      "",
      "          COMPUTATION METHOD(S) FOR PILE CAPACITY : ",
      "",
      "          - USACE (U.S. Army Corps of Engineers)",
      "            # Critical Depth Method for Sand:",
      "              At User-Specified Critical Depth =     25.00 FT.",
      "          - API RP 2A (American Petroleum Institute)",
      "          - Load-transfer Units specified by User",
      "",
      "",
      "          TYPE OF LOADING : ",
      "          - COMPRESSION  ",
      "",
      "",
      "          PILE TYPE : ",
      "",
      "          Steel pipe pile or non-tapered portion of monotube pile",
      "          - Open-Ended Pile",
      "",
      "",
      "          DATA FOR AXIAL STIFFNESS : ",
      "",
      "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI",
      "          - CROSS SECTION AREA        =     36.91 IN2",
      "",
      "",
      "          CIRCULAR PILE PROPERTIES : ",
      "",
      "          - OUTSIDE DIAMETER, OD      =     24.00 IN.",
      "          - INTERNAL DIAMETER, ID     =     23.00 IN.",
      "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
      "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
      "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
      "          - INCREMENT OF PILE LENGTH",
      "            USED IN COMPUTATION       =      1.00 FT.",
      // No end section was entered: the whole pile with its inside diameter is shown.
      "          - LENGTH OF ENHANCED ",
      "            END SECTION               =     52.00 FT.",
      "          - INTERNAL DIAMETER OF ",
      "            ENHANCED END SECTION      =     23.00 IN.",
      "",
      "",
      "          PLUGGED/UNPLUGGED CONDITIONS : ",
      "          Internal Pile Plug Calculated by Program",
      "",
      "",
      "",
      "          SOIL INFORMATIONS :",
      "",
      Blanks(63),
      "",
      "                            LATERAL    EFFECTIVE    FRICTION   BEARING",
      "                    SOIL    EARTH      UNIT         ANGLE      CAPACITY",
      "           DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR",
      "            FT.                        LB/CF",
      "             0.00   CLAY      0.00       110.00         0.00      0.00",
      "            20.00   CLAY      0.00       115.00         0.00      0.00",
      "            20.00   SAND      0.80        62.60        32.00     20.00",
      "            60.00   SAND      0.80        62.60        34.00     40.00",
      "",
      "",
      "",
      "          MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED ",
      "          UNIT      UNIT      SHEAR      SHEAR     BLOW   UNIT SKIN  UNIT END",
      "          FRICTION  BEARING   STRENGTH   STRENGTH  COUNT  FRICTION   BEARING",
      "            KSF       KSF        KSF       KSF               KSF       KSF",
      // Clay: limited friction, unlimited bearing, YSR in the blow-count column.
      "          0.20E+01  0.10E+08*       1.00      0.50   2.50       1.20     45.00",
      "          0.20E+01  0.10E+08*       1.50      0.75   1.80       1.50     45.00",
      // Sand: nothing limited, the blow count moved from the remolded-strength position.
      "          0.10E+08* 0.10E+08*       0.00      0.00  15.00       0.00      0.00",
      "          0.10E+08* 0.10E+08*       0.00      0.00  30.00       0.00      0.00",
      "",
      "          * MAXIMUM UNIT FRICTION AND/OR MAXIMUM UNIT BEARING ",
      "            WERE SET TO BE 0.10E+08 BECAUSE THE USER DOES NOT ",
      "            PLAN TO LIMIT THE COMPUTED DATA.",
      "",
      "",
      "",
      "                   LRFD FACTOR  LRFD FACTOR    ",
      "                    ON UNIT      ON UNIT       ",
      "           DEPTH    FRICTION     BEARING   ",
      "            FT.",
      "             0.00    1.000       0.900",
      "            20.00    1.000       0.900",
      "            20.00    0.750       0.650",
      "            60.00    0.750       0.650",
      "",
      "",
      Blanks(63),
      "",
      "                  PLASTIC    YIELD      Qc                             ",
      "                   INDEX    STRESS     FROM                            ",
      "           DEPTH     PI      RATIO     CPT                             ",
      "            FT.      %                 KSF",
      "             0.00  30.00     2.50    0.150E+02",
      "            20.00  25.00     1.80    0.200E+02",
      "            20.00   0.00    15.00    0.000E+00",
      "            60.00   0.00    30.00    0.000E+00",
  };
  ExpectLines(Echo(AsRead(EnglishPipePile()), ClayOverSand()), expected);
}

TEST(InputEcho, SiRunLabelsAndUnscaledValues) {
  const SoilPointTable soil = Converted(
      {
          At(0,
           {.soilType = SoilType::kSilt,
            .ko = 0.5,
            .unitWeight = 9.5,
            .frictionAngle = 28,
            .maxUnitFriction = 80,
            .maxUnitBearing = 3000,
            .undrainedShearStrength = 40,
            .remoldedShearStrength = 12,
            .userUnitSkinFriction = 35,
            .userUnitEndBearing = 2500,
            .frictionReductionFactor = 1,
            .bearingReductionFactor = 1}),
          // An unknown type code keeps the name of the point above.
          At(12.5,
           {.soilType = static_cast<SoilType>(7),
            .ko = 0.5,
            .unitWeight = 9.5,
            .frictionAngle = 28,
            .maxUnitFriction = 80,
            .maxUnitBearing = 3000,
            .coneResistance = 1500,
            .frictionReductionFactor = 1,
            .bearingReductionFactor = 1}),
      },
      /*english=*/false);
  const Lines lines = Echo(AsRead(SiPipePile()), soil);

  ExpectLines(Between(lines, "          - USACE (U.S. Army Corps of Engineers)",
                      "          - API RP 2A (American Petroleum Institute)"),
              {
                  "          - USACE (U.S. Army Corps of Engineers)",
                  "            # Critical Depth Method for Sand:",
                  "              At Effective Stress Reaching 3,500 psf (185 kPa)",
              });
  ExpectLines(Between(lines, "          - MODULUS OF ELASTICITY     = 0.200E+09 KPA",
                      "          - CROSS SECTION AREA        =      0.14 M2 "),
              {"          - MODULUS OF ELASTICITY     = 0.200E+09 KPA"});
  ExpectLines(Between(lines, "          - CROSS SECTION AREA        =      0.14 M2 ",
                      "          PLUGGED/UNPLUGGED CONDITIONS : "),
              {
                  "          - CROSS SECTION AREA        =      0.14 M2 ",
                  "",
                  "",
                  "          CIRCULAR PILE PROPERTIES : ",
                  "",
                  "          - OUTSIDE DIAMETER, OD      =   1829.00 MM.",
                  "          - INTERNAL DIAMETER, ID     =   1778.00 MM.",
                  "          - TOTAL PILE LENGTH, TL     =     40.00 M. ",
                  "          - PILE STICKUP LENGTH, PSL  =      1.00 M. ",
                  "          - ZERO FRICTION LENGTH, ZFL =      0.00 M. ",
                  "          - INCREMENT OF PILE LENGTH",
                  "            USED IN COMPUTATION       =      0.50 M. ",
                  "          - LENGTH OF ENHANCED ",
                  "            END SECTION               =     40.00 M. ",
                  "          - INTERNAL DIAMETER OF ",
                  "            ENHANCED END SECTION      =   1778.00 MM.",
                  "",
                  "",
              });
  ExpectLines(Between(lines, "            M.                         KN/CM",
                      "          MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED "),
              {
                  "            M.                         KN/CM",
                  "             0.00   SILT      0.50         9.50        28.00      0.00",
                  "            12.50   SILT      0.50         9.50        28.00      0.00",
                  "",
                  "",
                  "",
              });
  // A silt blow count (read in the remolded position) is a count: shown as read under
  // BLOW COUNT, with no remolded strength; SI values are not scaled, and with every
  // limit entered no note follows.
  ExpectLines(Between(lines, "            KPA       KPA        KPA       KPA               KPA       KPA",
                      "                   LRFD FACTOR  LRFD FACTOR    "),
              {
                  "            KPA       KPA        KPA       KPA               KPA       KPA",
                  "          0.80E+02  0.30E+04       40.00      0.00  12.00      35.00   2500.00",
                  "          0.80E+02  0.30E+04        0.00      0.00   0.00       0.00      0.00",
                  "",
                  "",
                  "",
              });
  ExpectLines(Between(lines, "            M.       %                 KPA"),
              {
                  "            M.       %                 KPA",
                  "             0.00   0.00     0.00    0.000E+00",
                  "            12.50   0.00     0.00    0.150E+04",
              });
}

TEST(InputEcho, MethodAndLoadingBlocks) {
  struct Case {
    const char* name;
    std::function<void(AnalysisInput&)> change;
    Lines expected;  // from the capacity-method heading to the pile-type heading
  } const kCases[] = {
      {"all methods, critical depth by density, drained clay, reduced t-z",
       [](AnalysisInput& in) {
         in.capacityMethods = {1, 1, 1, 1, 1, 1, 1, 1, 1};
         in.criticalDepthMode = 0;
         in.clayCondition = 1;
       },
       {
           "          COMPUTATION METHOD(S) FOR PILE CAPACITY : ",
           "",
           "          - FHWA (Federal Highway Administration)",
           "          - USACE (U.S. Army Corps of Engineers)",
           "            # Critical Depth Method for Sand:",
           "              10 to 20 Pile Diameter based on the Density",
           "          - Revised Lambda",
           "          - API RP 2A (American Petroleum Institute)",
           "          - Load-transfer Units specified by User",
           "          - NGI (Norwegian Geotechnical Institute)",
           "          - ICP/MTD (Imperial College of London)",
           "            # Use Drained Condition for Clay",
           "          - FUGRO (Offshore Driven Piles in Sand)",
           "          - UWA (University of Western Australia)",
           "",
           "",
           "          TYPE OF LOADING : ",
           "          - COMPRESSION  ",
           "",
           "",
       }},
      {"tension with API shows the reduction factor",
       [](AnalysisInput& in) {
         in.capacityMethods = {0, 0, 0, 1, 0, 0, 1, 0, 0};
         in.loadingType = 1;
         in.tensionReductionFactor = 0.8;
       },
       {
           "          COMPUTATION METHOD(S) FOR PILE CAPACITY : ",
           "",
           "          - API RP 2A (American Petroleum Institute)",
           "          - ICP/MTD (Imperial College of London)",
           "            # Use Undrained Condition for Clay",
           "",
           "",
           "          TYPE OF LOADING : ",
           "          - TENSION  ",
           "            REDUCTION FACTOR FOR TENSION LOADING =      0.80",
           "",
           "",
       }},
      {"tension without API has no reduction factor",
       [](AnalysisInput& in) {
         in.capacityMethods = {1, 0, 0, 0, 0, 0, 0, 0, 0};
         in.loadingType = 1;
         in.tensionReductionFactor = 0.8;
       },
       {
           "          COMPUTATION METHOD(S) FOR PILE CAPACITY : ",
           "",
           "          - FHWA (Federal Highway Administration)",
           "",
           "",
           "          TYPE OF LOADING : ",
           "          - TENSION  ",
           "",
           "",
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalysisInput input = EnglishPipePile();
    c.change(input);
    const Lines lines = Echo(AsRead(input), ClayOverSand());
    ExpectLines(
        Between(lines, "          COMPUTATION METHOD(S) FOR PILE CAPACITY : ", "          PILE TYPE : "),
        c.expected);
  }

  AnalysisInput reduced = EnglishPipePile();
  reduced.tzFactorMode = 1;
  reduced.loadTransferMethod = 9;
  ExpectLines(
      Between(Echo(AsRead(reduced), ClayOverSand()), "          - UWA (University of Western Australia)", ""),
      {
          "          - UWA (University of Western Australia)",
          "            Reduced Unit Side Friction and Unit Side Resistance are used.",
      });
}

TEST(InputEcho, PileTypeStiffnessAndPropertyBlocks) {
  struct Case {
    const char* name;
    std::function<void(AnalysisInput&)> change;
    Lines expected;  // from the pile-type heading to the soil heading
  } const kCases[] = {
      {"square concrete pile: noncircular block with the tip area as entered",
       [](AnalysisInput& in) {
         in.pileType = PileType::kPrecastConcrete;
         in.noncircularPerimeter = 72.0;
         in.noncircularTipArea = 324.0;
         in.outerDiameter = 0.0;
         in.innerDiameter = 0.0;
         in.elasticModulus = 4000000.0;
       },
       {
           "          PILE TYPE : ",
           "",
           "          Precast concrete pile (Square/Rectangular/Orthogonal)",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.400E+07 PSI",
           "          - CROSS SECTION AREA        =    324.00 IN2",
           "",
           "",
           "          NONCIRCULAR PILE PROPERTIES : ",
           "",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
           "          - PERIMETER OF PILE         =     72.00 IN.",
           "          - TIP AREA OF PILE          =    324.00 IN2",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "",
           "",
           "",
       }},
      {"H-pile with a constant area",
       [](AnalysisInput& in) {
         in.pileType = PileType::kHPile;
         in.noncircularPerimeter = 56.8;
         in.noncircularTipArea = 15.5;
         in.areaMode = 1;
         in.constantSectionArea = 15.5;
         in.zeroFrictionLength = 5.0;
       },
       {
           "          PILE TYPE : ",
           "",
           "          H-Pile/Steel Pile",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI",
           "          - CROSS SECTION AREA        =     15.50 IN2",
           "",
           "",
           "          NONCIRCULAR PILE PROPERTIES : ",
           "",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      5.00 FT.",
           "          - PERIMETER OF PILE         =     56.80 IN.",
           "          - TIP AREA OF PILE          =     15.50 IN2",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "",
           "",
           "",
       }},
      {"closed-ended concrete tube: inside diameter but no end section or plug",
       [](AnalysisInput& in) {
         in.pileType = PileType::kPrecastConcrete;
         in.isClosedEnd = 1;
         in.outerDiameter = 36.0;
         in.innerDiameter = 26.0;
       },
       {
           "          PILE TYPE : ",
           "",
           "          Precast concrete pile (Circular/Tubular)",
           "          - Close-Ended Pile",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI",
           "          - CROSS SECTION AREA        =    486.95 IN2",
           "",
           "",
           "          CIRCULAR PILE PROPERTIES : ",
           "",
           "          - OUTSIDE DIAMETER, OD      =     36.00 IN.",
           "          - INTERNAL DIAMETER, ID     =     26.00 IN.",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "",
           "",
           "",
       }},
      {"open-ended concrete tube with an end section as long as the embedded length",
       [](AnalysisInput& in) {
         in.pileType = PileType::kPrecastConcrete;
         in.outerDiameter = 36.0;
         in.innerDiameter = 26.0;
         in.endSectionLength = 50.0;
         in.endSectionInnerDiameter = 24.0;
         in.plugCondition = PlugCondition::kUnplugged;
       },
       {
           "          PILE TYPE : ",
           "",
           "          Precast concrete pile (Circular/Tubular)",
           "          - Open-Ended Pile",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI",
           "          - CROSS SECTION AREA        =    486.95 IN2",
           "",
           "",
           "          CIRCULAR PILE PROPERTIES : ",
           "",
           "          - OUTSIDE DIAMETER, OD      =     36.00 IN.",
           "          - INTERNAL DIAMETER, ID     =     26.00 IN.",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "",
           "",
           "          PLUGGED/UNPLUGGED CONDITIONS : ",
           "          Unplugged for open-ended pile",
           "",
           "",
           "",
       }},
      {"closed-ended pipe pile with an entered end section and a varying area",
       [](AnalysisInput& in) {
         in.isClosedEnd = 1;
         in.endSectionLength = 10.0;
         in.endSectionInnerDiameter = 22.0;
         in.plugCondition = PlugCondition::kPlugged;
         in.areaMode = 2;
         in.sectionAreaRows.push({0.0, 36.91});
         in.sectionAreaRows.push({42.0, 36.91});
         in.sectionAreaRows.push({52.0, 73.04});
       },
       {
           "          PILE TYPE : ",
           "",
           "          Steel pipe pile or non-tapered portion of monotube pile",
           "          - Close-Ended Pile",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI",
           "          - CROSS SECTION AREA ALONG DEPTH",
           "           DEPTH,FT.           AREA,IN2",
           "                0.00               36.91",
           "               42.00               36.91",
           "               52.00               73.04",
           "",
           "",
           "          CIRCULAR PILE PROPERTIES : ",
           "",
           "          - OUTSIDE DIAMETER, OD      =     24.00 IN.",
           "          - INTERNAL DIAMETER, ID     =     23.00 IN.",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "          - LENGTH OF ENHANCED ",
           "            END SECTION               =     10.00 FT.",
           "          - INTERNAL DIAMETER OF ",
           "            ENHANCED END SECTION      =     22.00 IN.",
           "",
           "",
           "          PLUGGED/UNPLUGGED CONDITIONS : ",
           "          Plugged for open-ended pile",
           "",
           "",
           "",
       }},
      {"timber pile with API shows its taper angle and the full circle",
       [](AnalysisInput& in) {
         in.pileType = PileType::kTimber;
         in.outerDiameter = 12.0;
         in.innerDiameter = 0.0;
         in.taperAngle = 0.6;
         in.elasticModulus = 1600000.0;
       },
       {
           "          PILE TYPE : ",
           "",
           "          Timber pile",
           "          Angle of taper for a tapered pile  (degrees) =      0.60",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.160E+07 PSI",
           "          - CROSS SECTION AREA        =    113.10 IN2",
           "",
           "",
           "          CIRCULAR PILE PROPERTIES : ",
           "",
           "          - OUTSIDE DIAMETER, OD      =     12.00 IN.",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "",
           "",
           "",
       }},
      {"tapered monotube without API: the angle is not shown",
       [](AnalysisInput& in) {
         in.pileType = PileType::kTaperedMonotube;
         in.capacityMethods = {1, 0, 0, 0, 0, 0, 0, 0, 0};
         in.taperAngle = 0.6;
         in.outerDiameter = 18.0;
         in.innerDiameter = 0.0;
       },
       {
           "          PILE TYPE : ",
           "",
           "          Tapered portion of Monotube pile",
           "",
           "",
           "          DATA FOR AXIAL STIFFNESS : ",
           "",
           "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI",
           "          - CROSS SECTION AREA        =    254.47 IN2",
           "",
           "",
           "          CIRCULAR PILE PROPERTIES : ",
           "",
           "          - OUTSIDE DIAMETER, OD      =     18.00 IN.",
           "          - TOTAL PILE LENGTH, TL     =     52.00 FT.",
           "          - PILE STICKUP LENGTH, PSL  =      2.00 FT.",
           "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
           "          - INCREMENT OF PILE LENGTH",
           "            USED IN COMPUTATION       =      1.00 FT.",
           "",
           "",
           "",
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalysisInput input = EnglishPipePile();
    c.change(input);
    const Lines lines = Echo(AsRead(input), ClayOverSand());
    ExpectLines(Between(lines, "          PILE TYPE : ", "          SOIL INFORMATIONS :"), c.expected);
  }
}

TEST(InputEcho, TitlesAreCutToTheirColumns) {
  AnalysisInput input = EnglishPipePile();
  input.title = std::string(65, 'T') + "0123456789";  // 75 characters
  input.designerName = std::string(58, 'D') + "XYZ";
  input.jobNumber = "";
  const Lines lines = Echo(AsRead(input), ClayOverSand());
  ExpectLines(Lines(lines.begin(), lines.begin() + 8),
              {
                  "",
                  "",
                  "",
                  Blanks(10) + std::string(65, 'T') + "01234",
                  "",
                  "          DESIGNER   : " + std::string(58, 'D') + "XY",
                  "",
                  "          JOB NUMBER : " + Blanks(60),
              });
}

}  // namespace
}  // namespace korva::io
