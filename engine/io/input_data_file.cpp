// Readers of the input data file (the project file) and of the CPT data file.
#include "engine/io/input_data_file.h"

#include <optional>

#include "engine/io/fortran_format.h"
#include "engine/io/record_reader.h"
#include "engine/methods/method_table.h"
#include "engine/model/pile_section.h"
#include "engine/model/single_precision.h"

namespace korva::io {
namespace {

// Plausible bounds of the input items, in feet, inches, psf, pcf, psi or the SI units.
constexpr double kMaxLength = 1.0e5;     // lengths and depths
constexpr double kMaxDiameter = 1.0e5;   // diameters and perimeters
constexpr double kMaxStress = 1.0e8;     // strengths, limits, cone resistance, unit values
constexpr double kMaxUnitWeight = 1.0e4;
constexpr double kMaxFactor = 1.0e4;     // Ko, Nq, blow counts, ratios, reduction factors
constexpr double kMaxModulus = 1.0e10;
constexpr double kMaxArea = 1.0e8;
constexpr double kMinDiameter = 0.1;     // inches or millimetres: a wire, not a pile

// The soil type a code of the input data file names; none for any other value (the file
// holds the code as a real, and only the exact codes name a type).
std::optional<SoilType> SoilTypeOfCode(double code) {
  if (code == 1.0) return SoilType::kSand;
  if (code == 2.0) return SoilType::kClay;
  if (code == 3.0) return SoilType::kSilt;
  return std::nullopt;
}

// Reads soil point `index` (from 1); `previous` is the point above it, if any.
void ReadSoilPoint(RecordReader& reader, int index, const SoilPoint* previous, SoilPoint& p) {
  reader.BeginRecord("RECORD 10 (SOIL POINT ", index, ", FIRST LINE)");
  p.topDepth = reader.ReadReal("DEPTH");
  const double soilTypeCode = reader.ReadReal("SOIL TYPE");
  p.ko = reader.ReadReal("COEFFICIENT OF LATERAL EARTH PRESSURE", 0.0, kMaxFactor);
  p.unitWeight = reader.ReadReal("EFFECTIVE UNIT WEIGHT", 0.0, kMaxUnitWeight);
  p.frictionAngle = reader.ReadReal("FRICTION ANGLE", 0.0, 89.0);
  p.nq = reader.ReadReal("BEARING CAPACITY FACTOR", 0.0, kMaxFactor);
  const std::optional<SoilType> soilType = SoilTypeOfCode(soilTypeCode);
  if (!soilType) {
    reader.Fail("THE SOIL TYPE " + MessageNumber(soilTypeCode) + " IS NOT 1 (SAND), 2 (CLAY) OR 3 (SILT).");
  }
  p.soilType = *soilType;
  // The depth is checked under its longer name, before the values that follow it.
  reader.RequireRange(p.topDepth, 0.0, kMaxLength, "DEPTH OF THE SOIL POINT");
  reader.CheckRecord();
  if (index == 1 && p.topDepth != 0.0) {
    reader.Fail("THE FIRST SOIL POINT MUST LIE AT DEPTH 0 (THE GROUND LINE), NOT AT " + MessageNumber(p.topDepth) + ".");
  }
  if (previous && p.topDepth < previous->topDepth) {
    reader.Fail("THE SOIL POINT DEPTH " + MessageNumber(p.topDepth) + " IS ABOVE THE DEPTH OF THE POINT BEFORE IT (" +
                MessageNumber(previous->topDepth) + "); SOIL POINTS MUST BE IN ORDER OF DEPTH.");
  }

  reader.BeginRecord("RECORD 10 (SOIL POINT ", index, ", SECOND LINE)");
  p.maxUnitFriction = reader.ReadReal("MAXIMUM UNIT FRICTION", 0.0, kMaxStress);
  p.maxUnitBearing = reader.ReadReal("MAXIMUM UNIT BEARING", 0.0, kMaxStress);
  p.undrainedShearStrength = reader.ReadReal("UNDRAINED SHEAR STRENGTH", 0.0, kMaxStress);
  p.remoldedShearStrength = reader.ReadReal("REMOLDED SHEAR STRENGTH OR BLOW COUNT", 0.0, kMaxStress);
  p.blowCountOrYsr = reader.ReadReal("YIELD STRESS RATIO", 0.0, kMaxFactor);
  p.plasticityIndex = reader.ReadReal("PLASTICITY INDEX", -kMaxFactor, kMaxFactor);
  p.coneResistance = reader.ReadReal("CONE RESISTANCE", 0.0, kMaxStress);
  p.userUnitSkinFriction = reader.ReadReal("USER UNIT SKIN FRICTION", -kMaxStress, kMaxStress);
  p.userUnitEndBearing = reader.ReadReal("USER UNIT END BEARING", -kMaxStress, kMaxStress);
  p.frictionReductionFactor = reader.ReadReal("REDUCTION FACTOR ON FRICTION", 0.0, kMaxFactor);
  p.bearingReductionFactor = reader.ReadReal("REDUCTION FACTOR ON BEARING", 0.0, kMaxFactor);
  p.adhesionMethod = reader.ReadReal("ADHESION METHOD", 0.0, 3.0);
  reader.CheckRecord();
}

// Records 1 to 3: the title, the designer and the job number.
void ReadTitleRecords(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 1 (TITLE)");
  input.title = reader.ReadText(kTextRecordLength);
  reader.BeginRecord("RECORD 2 (DESIGNER)");
  input.designerName = reader.ReadText(kTextRecordLength);
  reader.BeginRecord("RECORD 3 (JOB NUMBER)");
  input.jobNumber = reader.ReadText(kTextRecordLength);
}

// Record 4: the unit system, the print interval, the number of soil points and the
// closed-end flag.
void ReadRunRecord(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 4");
  input.unitSystem = reader.ReadCode("UNIT SYSTEM", CodeOf(UnitSystem::kEnglish), CodeOf(UnitSystem::kSi));
  input.printEvery = reader.ReadInteger("PRINT INTERVAL");
  input.soilPointCount = reader.ReadInteger("NUMBER OF SOIL POINTS");
  input.isClosedEnd = reader.ReadInteger("CLOSED-END FLAG");
  reader.CheckRecord();
  if (input.printEvery < 1) {
    reader.Fail("THE PRINT INTERVAL " + std::to_string(input.printEvery) + " MUST BE AT LEAST 1.");
  }
  if (input.soilPointCount < 2 || input.soilPointCount > kMaxSoilPoints) {
    reader.Fail("THE NUMBER OF SOIL POINTS " + std::to_string(input.soilPointCount) +
                " IS NOT BETWEEN 2 AND 80 (TWO POINTS PER LAYER, AT MOST 40 LAYERS).");
  }
  // Checked last, as the record's other values are.
  reader.RequireCode(input.isClosedEnd, 0, 1, "CLOSED-END FLAG");
}

// Records 5 and 6: the pile section, with the section rules, and the end section, with
// its default.
void ReadPileSection(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 5 (PILE SECTION)");
  input.noncircularPerimeter = reader.ReadReal("PERIMETER", 0.0, kMaxDiameter);
  input.noncircularTipArea = reader.ReadReal("TIP AREA", 0.0, kMaxArea);
  input.outerDiameter = reader.ReadReal("OUTSIDE DIAMETER", 0.0, kMaxDiameter);
  input.innerDiameter = reader.ReadReal("INSIDE DIAMETER", 0.0, kMaxDiameter);
  input.elasticModulus = reader.ReadPositiveReal("MODULUS OF ELASTICITY", 1.0, kMaxModulus);
  input.totalLength = reader.ReadReal("TOTAL PILE LENGTH", 0.0, kMaxLength);
  input.stickupLength = reader.ReadReal("STICKUP LENGTH", 0.0, kMaxLength);
  reader.CheckRecord();
  if (input.totalLength < input.stickupLength) {
    reader.Fail("THE TOTAL PILE LENGTH (" + MessageNumber(input.totalLength) +
                ") IS LESS THAN THE STICKUP LENGTH (" + MessageNumber(input.stickupLength) + ").");
  }
  ApplySectionRules(input);
  reader.RequirePositive(input.outerDiameter, "OUTSIDE DIAMETER (OR PERIMETER)");
  if (input.outerDiameter < kMinDiameter) {
    reader.Fail("THE OUTSIDE DIAMETER (OR PERIMETER) GIVES A PILE " + MessageNumber(input.outerDiameter) +
                (input.english() ? " IN." : " MM.") + " WIDE, LESS THAN " + MessageNumber(kMinDiameter) +
                (input.english() ? " IN." : " MM.") + "; THAT IS NOT A PILE.");
  }
  if (!input.noncircular && input.innerDiameter >= input.outerDiameter) {
    reader.Fail("THE INSIDE DIAMETER (" + MessageNumber(input.innerDiameter) +
                ") MUST BE LESS THAN THE OUTSIDE DIAMETER (" + MessageNumber(input.outerDiameter) + ").");
  }

  reader.BeginRecord("RECORD 6 (END SECTION)");
  input.endSectionLength = reader.ReadReal("LENGTH OF END SECTION", -kMaxLength, kMaxLength);
  input.endSectionInnerDiameter = reader.ReadReal("INSIDE DIAMETER OF END SECTION", 0.0, kMaxDiameter);
  reader.CheckRecord();
  ApplyEndSectionDefault(input);
}

// Record 7: the zero friction length, the increment, the pile type, the taper, the
// load-transfer method and the t-z factor mode.
void ReadIncrementRecord(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 7");
  input.zeroFrictionLength = reader.ReadReal("ZERO FRICTION LENGTH", 0.0, kMaxLength);
  input.incrementLength = reader.ReadPositiveReal("INCREMENT LENGTH", 0.0, kMaxLength);
  const int pileType = reader.ReadInteger("PILE TYPE");
  input.taperAngle = reader.ReadReal("TAPER ANGLE", 0.0, 45.0);
  input.loadTransferMethod = reader.ReadInteger("LOAD-TRANSFER METHOD");
  input.tzFactorMode = reader.ReadInteger("T-Z FACTOR MODE");
  reader.CheckRecord();
  // The codes are checked after the lengths and the taper angle.
  reader.RequireCode(pileType, CodeOf(PileType::kSteelPipe), CodeOf(PileType::kTaperedMonotube), "PILE TYPE CODE");
  reader.RequireCode(input.loadTransferMethod, 1, kMethodCount, "LOAD-TRANSFER METHOD CODE");
  reader.RequireCode(input.tzFactorMode, 0, 1, "T-Z FACTOR MODE");
  input.pileType = static_cast<PileType>(pileType);  // the type codes are the enumerators' values
}

// Record 8: the selection flags of the design methods.
void ReadCapacityMethods(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 8 (CAPACITY METHODS)");
  // The flag names are string literals in the method table, so their data end in a NUL.
  const auto flagName = [](int m) { return InfoOfFileCode(m + 1).flagName.data(); };
  // The first nine flags are always there; the flag of a method added later is written
  // only when set (or when a later one is), on the same line, and is 0 when absent.
  for (int m = 0; m < kMethodCount; ++m) {
    const bool present = m < kRequiredMethodFlags || reader.HasValueOnLine();
    input.capacityMethods[m] = present ? reader.ReadInteger(flagName(m), 0, 1) : 0;
  }
  reader.CheckRecord();
}

// Record 9 and the soil points of records 10, each converted as it is read.
void ReadSoilProfile(RecordReader& reader, AnalysisInput& input, SoilPointTable& soil, double& waterTableDepth) {
  reader.BeginRecord("RECORD 9");
  input.profileBottomDepth = reader.ReadReal("SOIL PROFILE DEPTH", -kMaxLength, kMaxLength);
  input.constantSectionArea = reader.ReadReal("CONSTANT SECTION AREA", 0.0, kMaxArea);
  reader.CheckRecord();

  soil.clear();
  for (int i = 1; i <= input.soilPointCount; ++i) {
    SoilPoint point;
    ReadSoilPoint(reader, i, soil.empty() ? nullptr : &soil.back(), point);
    ConvertSoilPoint(point, input.english(), waterTableDepth);
    soil.push(point);
  }
}

// Records 11 to 13: the extra t-z flag and, when set, the verification depths.
void ReadExtraTzDepths(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 11 (EXTRA T-Z FLAG)");
  input.printExtraTz = reader.ReadInteger("EXTRA T-Z FLAG", 0, 1);
  reader.CheckRecord();
  input.extraTzDepths.clear();
  if (input.printExtraTz != 1) return;
  reader.BeginRecord("RECORD 12 (NUMBER OF EXTRA T-Z DEPTHS)");
  const int count = reader.ReadInteger("NUMBER OF EXTRA T-Z DEPTHS");
  if (count < 0 || count > kMaxExtraTzDepths) {
    reader.Fail("THE NUMBER OF EXTRA T-Z DEPTHS " + std::to_string(count) + " IS NOT BETWEEN 0 AND 100.");
  }
  for (int i = 1; i <= count; ++i) {
    reader.BeginRecord("RECORD 13 (EXTRA T-Z DEPTH ", i, ")");
    const double depth = reader.ReadReal("EXTRA T-Z DEPTH", -kMaxLength, kMaxLength);
    reader.CheckRecord();
    input.extraTzDepths.push(depth);
  }
}

// Records 14 and 15: the loading, the clay condition and the soil plug.
void ReadLoadingRecords(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 14 (LOADING)");
  input.loadingType =
      reader.ReadCode("LOADING TYPE", CodeOf(LoadingType::kCompression), CodeOf(LoadingType::kTension));
  input.tensionReductionFactor = reader.ReadReal("TENSION REDUCTION FACTOR", 0.0, kMaxFactor);
  reader.CheckRecord();

  reader.BeginRecord("RECORD 15");
  input.clayCondition = reader.ReadCode("CLAY CONDITION", 0, 1);
  const int plugCondition =
      reader.ReadCode("PLUG CONDITION", CodeOf(PlugCondition::kComputed), CodeOf(PlugCondition::kUnplugged));
  reader.CheckRecord();
  input.plugCondition = static_cast<PlugCondition>(plugCondition);
}

// Records 16 and 17: the area mode and the table of cross-section areas along the pile.
void ReadSectionTable(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 16 (SECTION TABLE)");
  input.sectionRowCount = reader.ReadInteger("NUMBER OF SECTION ROWS");
  input.areaMode = reader.ReadInteger("AREA MODE", 0, 2);
  if (input.sectionRowCount > kMaxSectionRows) {
    reader.Fail("THE NUMBER OF SECTION ROWS " + std::to_string(input.sectionRowCount) + " IS MORE THAN 100.");
  }
  reader.CheckRecord();
  const bool varying = input.areaMode == 2;
  if (varying && input.sectionRowCount < 2) {
    reader.Fail("AREA MODE 2 (AREA VARYING WITH DEPTH) NEEDS AT LEAST 2 SECTION ROWS.");
  }
  input.sectionAreaRows.clear();
  if (input.sectionRowCount < 2) return;
  for (int i = 1; i <= input.sectionRowCount; ++i) {
    reader.BeginRecord("RECORD 17 (SECTION ROW ", i, ")");
    SectionAreaRow row;
    row.distance = reader.ReadReal("DISTANCE FROM THE PILE HEAD", -kMaxLength, kMaxLength);
    // An area varying with depth is refused below 0 by the range and at 0 afterwards.
    static constexpr const char* kArea = "CROSS-SECTION AREA";
    row.area = reader.ReadReal(kArea, varying ? 0.0 : -kMaxArea, kMaxArea);
    reader.CheckRecord();
    if (varying) reader.RequirePositive(row.area, kArea);
    input.sectionAreaRows.push(row);
  }
}

// Record 18: the critical depth of sand.
void ReadCriticalDepth(RecordReader& reader, AnalysisInput& input) {
  reader.BeginRecord("RECORD 18 (CRITICAL DEPTH)");
  input.criticalDepthMode = reader.ReadInteger("CRITICAL DEPTH MODE", 0, 2);
  input.criticalDepth = reader.ReadReal("CRITICAL DEPTH", -kMaxLength, kMaxLength);
  reader.CheckRecord();
  if (input.criticalDepthMode == 2) reader.RequirePositive(input.criticalDepth, "USER-SPECIFIED CRITICAL DEPTH");
}

}  // namespace

void ReadInputDataFile(std::istream& in, const std::string& fileLabel, AnalysisInput& input,
                       SoilPointTable& soil, double& waterTableDepth) {
  RecordReader reader(in, fileLabel);
  ReadTitleRecords(reader, input);
  ReadRunRecord(reader, input);
  ReadPileSection(reader, input);
  ReadIncrementRecord(reader, input);
  ReadCapacityMethods(reader, input);
  ReadSoilProfile(reader, input, soil, waterTableDepth);
  ReadExtraTzDepths(reader, input);
  ReadLoadingRecords(reader, input);
  ReadSectionTable(reader, input);
  ReadCriticalDepth(reader, input);
}

int ReadCptDataFile(std::istream& in, const std::string& fileLabel, CptProfile& cpt, double* netAreaRatio) {
  RecordReader reader(in, fileLabel);
  cpt.clear();
  reader.BeginRecord("LINE 1");
  reader.ReadInteger("UNIT CODE");
  const int count = reader.ReadInteger("NUMBER OF CPT POINTS");
  if (count < 0 || count > kMaxCptPoints) {
    reader.Fail("THE NUMBER OF CPT POINTS " + std::to_string(count) + " IS NOT BETWEEN 0 AND 1000.");
  }
  int firstOutOfOrder = 0;
  for (int i = 1; i <= count; ++i) {
    reader.BeginRecord("CPT POINT ", i, "");
    CptPoint p;
    p.depth = reader.ReadReal("DEPTH", -kMaxLength, kMaxLength);
    p.coneResistance = reader.ReadReal("CONE RESISTANCE", 0.0, kMaxStress);
    reader.CheckRecord();
    if (!cpt.empty() && p.depth <= cpt.back().depth && firstOutOfOrder == 0) firstOutOfOrder = reader.lineNumber();
    cpt.push(p);
  }
  if (!reader.SkipToLineStartingWith(kPiezoconeTag)) return firstOutOfOrder;
  const double ratio = reader.ReadReal("NET AREA RATIO", 0.0, 1.0);
  reader.CheckRecord();
  if (netAreaRatio != nullptr) *netAreaRatio = ratio;
  for (int i = 1; i <= count; ++i) {
    reader.BeginRecord("PIEZOCONE POINT ", i, "");
    CptPoint& p = cpt[static_cast<std::size_t>(i - 1)];
    p.sleeveFriction = reader.ReadRealOrMissing("SLEEVE FRICTION", 0.0, kMaxStress);
    p.porePressure = reader.ReadRealOrMissing("PORE PRESSURE", -kMaxStress, kMaxStress);
    reader.CheckRecord();
  }
  return firstOutOfOrder;
}

}  // namespace korva::io
