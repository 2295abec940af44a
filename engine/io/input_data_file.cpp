// Readers of the input data file (the project file) and of the CPT data file.
#include "engine/io/input_data_file.h"

#include <cmath>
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
  const std::string point = "SOIL POINT " + std::to_string(index);
  reader.BeginRecord("RECORD 10 (" + point + ", FIRST LINE)");
  p.topDepth = reader.ReadReal("DEPTH");
  const double soilTypeCode = reader.ReadReal("SOIL TYPE");
  p.ko = reader.ReadReal("COEFFICIENT OF LATERAL EARTH PRESSURE");
  p.unitWeight = reader.ReadReal("EFFECTIVE UNIT WEIGHT");
  p.frictionAngle = reader.ReadReal("FRICTION ANGLE");
  p.nq = reader.ReadReal("BEARING CAPACITY FACTOR");
  const std::optional<SoilType> soilType = SoilTypeOfCode(soilTypeCode);
  if (!soilType) {
    reader.Fail("THE SOIL TYPE " + MessageNumber(soilTypeCode) + " IS NOT 1 (SAND), 2 (CLAY) OR 3 (SILT).");
  }
  p.soilType = *soilType;
  reader.RequireRange(p.topDepth, 0.0, kMaxLength, "DEPTH OF THE SOIL POINT");
  reader.RequireRange(p.ko, 0.0, kMaxFactor, "COEFFICIENT OF LATERAL EARTH PRESSURE");
  reader.RequireRange(p.unitWeight, 0.0, kMaxUnitWeight, "EFFECTIVE UNIT WEIGHT");
  reader.RequireRange(p.frictionAngle, 0.0, 89.0, "FRICTION ANGLE");
  reader.RequireRange(p.nq, 0.0, kMaxFactor, "BEARING CAPACITY FACTOR");
  if (index == 1 && p.topDepth != 0.0) {
    reader.Fail("THE FIRST SOIL POINT MUST LIE AT DEPTH 0 (THE GROUND LINE), NOT AT " + MessageNumber(p.topDepth) + ".");
  }
  if (previous && p.topDepth < previous->topDepth) {
    reader.Fail("THE SOIL POINT DEPTH " + MessageNumber(p.topDepth) + " IS ABOVE THE DEPTH OF THE POINT BEFORE IT (" +
                MessageNumber(previous->topDepth) + "); SOIL POINTS MUST BE IN ORDER OF DEPTH.");
  }

  reader.BeginRecord("RECORD 10 (" + point + ", SECOND LINE)");
  p.maxUnitFriction = reader.ReadReal("MAXIMUM UNIT FRICTION");
  p.maxUnitBearing = reader.ReadReal("MAXIMUM UNIT BEARING");
  p.undrainedShearStrength = reader.ReadReal("UNDRAINED SHEAR STRENGTH");
  p.remoldedShearStrength = reader.ReadReal("REMOLDED SHEAR STRENGTH OR BLOW COUNT");
  p.blowCountOrYsr = reader.ReadReal("YIELD STRESS RATIO");
  p.plasticityIndex = reader.ReadReal("PLASTICITY INDEX");
  p.coneResistance = reader.ReadReal("CONE RESISTANCE");
  p.userUnitSkinFriction = reader.ReadReal("USER UNIT SKIN FRICTION");
  p.userUnitEndBearing = reader.ReadReal("USER UNIT END BEARING");
  p.frictionReductionFactor = reader.ReadReal("REDUCTION FACTOR ON FRICTION");
  p.bearingReductionFactor = reader.ReadReal("REDUCTION FACTOR ON BEARING");
  p.adhesionMethod = reader.ReadReal("ADHESION METHOD");
  reader.RequireRange(p.maxUnitFriction, 0.0, kMaxStress, "MAXIMUM UNIT FRICTION");
  reader.RequireRange(p.maxUnitBearing, 0.0, kMaxStress, "MAXIMUM UNIT BEARING");
  reader.RequireRange(p.undrainedShearStrength, 0.0, kMaxStress, "UNDRAINED SHEAR STRENGTH");
  reader.RequireRange(p.remoldedShearStrength, 0.0, kMaxStress, "REMOLDED SHEAR STRENGTH OR BLOW COUNT");
  reader.RequireRange(p.blowCountOrYsr, 0.0, kMaxFactor, "YIELD STRESS RATIO");
  reader.RequireRange(p.plasticityIndex, -kMaxFactor, kMaxFactor, "PLASTICITY INDEX");
  reader.RequireRange(p.coneResistance, 0.0, kMaxStress, "CONE RESISTANCE");
  reader.RequireRange(p.userUnitSkinFriction, -kMaxStress, kMaxStress, "USER UNIT SKIN FRICTION");
  reader.RequireRange(p.userUnitEndBearing, -kMaxStress, kMaxStress, "USER UNIT END BEARING");
  reader.RequireRange(p.frictionReductionFactor, 0.0, kMaxFactor, "REDUCTION FACTOR ON FRICTION");
  reader.RequireRange(p.bearingReductionFactor, 0.0, kMaxFactor, "REDUCTION FACTOR ON BEARING");
  reader.RequireRange(p.adhesionMethod, 0.0, 3.0, "ADHESION METHOD");
}

}  // namespace

void ReadInputDataFile(std::istream& in, const std::string& fileLabel, AnalysisInput& input,
                       SoilPointTable& soil, double& waterTableDepth) {
  RecordReader reader(in, fileLabel);

  reader.BeginRecord("RECORD 1 (TITLE)");
  input.title = reader.ReadText(kTextRecordLength);
  reader.BeginRecord("RECORD 2 (DESIGNER)");
  input.designerName = reader.ReadText(kTextRecordLength);
  reader.BeginRecord("RECORD 3 (JOB NUMBER)");
  input.jobNumber = reader.ReadText(kTextRecordLength);

  reader.BeginRecord("RECORD 4");
  input.unitSystem = reader.ReadInteger("UNIT SYSTEM");
  input.printEvery = reader.ReadInteger("PRINT INTERVAL");
  input.soilPointCount = reader.ReadInteger("NUMBER OF SOIL POINTS");
  input.isClosedEnd = reader.ReadInteger("CLOSED-END FLAG");
  reader.RequireCode(input.unitSystem, 1, 2, "UNIT SYSTEM CODE");
  if (input.printEvery < 1) {
    reader.Fail("THE PRINT INTERVAL " + std::to_string(input.printEvery) + " MUST BE AT LEAST 1.");
  }
  if (input.soilPointCount < 2 || input.soilPointCount > kMaxSoilPoints) {
    reader.Fail("THE NUMBER OF SOIL POINTS " + std::to_string(input.soilPointCount) +
                " IS NOT BETWEEN 2 AND 80 (TWO POINTS PER LAYER, AT MOST 40 LAYERS).");
  }
  reader.RequireCode(input.isClosedEnd, 0, 1, "CLOSED-END FLAG");

  reader.BeginRecord("RECORD 5 (PILE SECTION)");
  input.noncircularPerimeter = reader.ReadReal("PERIMETER");
  input.noncircularTipArea = reader.ReadReal("TIP AREA");
  input.outerDiameter = reader.ReadReal("OUTSIDE DIAMETER");
  input.innerDiameter = reader.ReadReal("INSIDE DIAMETER");
  input.elasticModulus = reader.ReadReal("MODULUS OF ELASTICITY");
  input.totalLength = reader.ReadReal("TOTAL PILE LENGTH");
  input.stickupLength = reader.ReadReal("STICKUP LENGTH");
  reader.RequireRange(input.noncircularPerimeter, 0.0, kMaxDiameter, "PERIMETER");
  reader.RequireRange(input.noncircularTipArea, 0.0, kMaxArea, "TIP AREA");
  reader.RequireRange(input.outerDiameter, 0.0, kMaxDiameter, "OUTSIDE DIAMETER");
  reader.RequireRange(input.innerDiameter, 0.0, kMaxDiameter, "INSIDE DIAMETER");
  reader.RequirePositive(input.elasticModulus, "MODULUS OF ELASTICITY");
  reader.RequireRange(input.elasticModulus, 1.0, kMaxModulus, "MODULUS OF ELASTICITY");
  reader.RequireRange(input.totalLength, 0.0, kMaxLength, "TOTAL PILE LENGTH");
  reader.RequireRange(input.stickupLength, 0.0, kMaxLength, "STICKUP LENGTH");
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
  input.endSectionLength = reader.ReadReal("LENGTH OF END SECTION");
  input.endSectionInnerDiameter = reader.ReadReal("INSIDE DIAMETER OF END SECTION");
  reader.RequireRange(input.endSectionLength, -kMaxLength, kMaxLength, "LENGTH OF END SECTION");
  reader.RequireRange(input.endSectionInnerDiameter, 0.0, kMaxDiameter, "INSIDE DIAMETER OF END SECTION");
  ApplyEndSectionDefault(input);

  reader.BeginRecord("RECORD 7");
  input.zeroFrictionLength = reader.ReadReal("ZERO FRICTION LENGTH");
  input.incrementLength = reader.ReadReal("INCREMENT LENGTH");
  const int pileType = reader.ReadInteger("PILE TYPE");
  input.taperAngle = reader.ReadReal("TAPER ANGLE");
  input.loadTransferMethod = reader.ReadInteger("LOAD-TRANSFER METHOD");
  input.tzFactorMode = reader.ReadInteger("T-Z FACTOR MODE");
  reader.RequireRange(input.zeroFrictionLength, 0.0, kMaxLength, "ZERO FRICTION LENGTH");
  reader.RequirePositive(input.incrementLength, "INCREMENT LENGTH");
  reader.RequireRange(input.incrementLength, 0.0, kMaxLength, "INCREMENT LENGTH");
  reader.RequireRange(input.taperAngle, 0.0, 45.0, "TAPER ANGLE");
  reader.RequireCode(pileType, 1, 7, "PILE TYPE CODE");
  reader.RequireCode(input.loadTransferMethod, 1, kMethodCount, "LOAD-TRANSFER METHOD CODE");
  reader.RequireCode(input.tzFactorMode, 0, 1, "T-Z FACTOR MODE");
  input.pileType = static_cast<PileType>(pileType);  // the type codes are the enumerators' values

  reader.BeginRecord("RECORD 8 (CAPACITY METHODS)");
  // The flag names are string literals in the method table, so their data end in a NUL.
  const auto flagName = [](int m) { return InfoOfFileCode(m + 1).flagName.data(); };
  // The first nine flags are always there; the flag of a method added later is written
  // only when set (or when a later one is), on the same line, and is 0 when absent.
  for (int m = 0; m < kMethodCount; ++m) {
    const bool present = m < kRequiredMethodFlags || reader.HasValueOnLine();
    input.capacityMethods[m] = present ? reader.ReadInteger(flagName(m)) : 0;
  }
  for (int m = 0; m < kMethodCount; ++m) reader.RequireCode(input.capacityMethods[m], 0, 1, flagName(m));

  reader.BeginRecord("RECORD 9");
  input.profileBottomDepth = reader.ReadReal("SOIL PROFILE DEPTH");
  input.constantSectionArea = reader.ReadReal("CONSTANT SECTION AREA");
  reader.RequireRange(input.profileBottomDepth, -kMaxLength, kMaxLength, "SOIL PROFILE DEPTH");
  reader.RequireRange(input.constantSectionArea, 0.0, kMaxArea, "CONSTANT SECTION AREA");

  soil.clear();
  for (int i = 1; i <= input.soilPointCount; ++i) {
    SoilPoint point;
    ReadSoilPoint(reader, i, soil.empty() ? nullptr : &soil.back(), point);
    ConvertSoilPoint(point, input.english(), waterTableDepth);
    soil.push(point);
  }

  reader.BeginRecord("RECORD 11 (EXTRA T-Z FLAG)");
  input.printExtraTz = reader.ReadInteger("EXTRA T-Z FLAG");
  reader.RequireCode(input.printExtraTz, 0, 1, "EXTRA T-Z FLAG");
  input.extraTzDepths.clear();
  if (input.printExtraTz == 1) {
    reader.BeginRecord("RECORD 12 (NUMBER OF EXTRA T-Z DEPTHS)");
    const int count = reader.ReadInteger("NUMBER OF EXTRA T-Z DEPTHS");
    if (count < 0 || count > kMaxExtraTzDepths) {
      reader.Fail("THE NUMBER OF EXTRA T-Z DEPTHS " + std::to_string(count) +
                  " IS NOT BETWEEN 0 AND 100.");
    }
    for (int i = 1; i <= count; ++i) {
      reader.BeginRecord("RECORD 13 (EXTRA T-Z DEPTH " + std::to_string(i) + ")");
      const double depth = reader.ReadReal("EXTRA T-Z DEPTH");
      reader.RequireRange(depth, -kMaxLength, kMaxLength, "EXTRA T-Z DEPTH");
      input.extraTzDepths.push(depth);
    }
  }

  reader.BeginRecord("RECORD 14 (LOADING)");
  input.loadingType = reader.ReadInteger("LOADING TYPE");
  input.tensionReductionFactor = reader.ReadReal("TENSION REDUCTION FACTOR");
  reader.RequireCode(input.loadingType, 0, 1, "LOADING TYPE CODE");
  reader.RequireRange(input.tensionReductionFactor, 0.0, kMaxFactor, "TENSION REDUCTION FACTOR");

  reader.BeginRecord("RECORD 15");
  input.clayCondition = reader.ReadInteger("CLAY CONDITION");
  const int plugCondition = reader.ReadInteger("PLUG CONDITION");
  reader.RequireCode(input.clayCondition, 0, 1, "CLAY CONDITION CODE");
  reader.RequireCode(plugCondition, 0, 2, "PLUG CONDITION CODE");
  input.plugCondition = static_cast<PlugCondition>(plugCondition);

  reader.BeginRecord("RECORD 16 (SECTION TABLE)");
  input.sectionRowCount = reader.ReadInteger("NUMBER OF SECTION ROWS");
  input.areaMode = reader.ReadInteger("AREA MODE");
  if (input.sectionRowCount > kMaxSectionRows) {
    reader.Fail("THE NUMBER OF SECTION ROWS " + std::to_string(input.sectionRowCount) +
                " IS MORE THAN 100.");
  }
  reader.RequireCode(input.areaMode, 0, 2, "AREA MODE");
  if (input.areaMode == 2 && input.sectionRowCount < 2) {
    reader.Fail("AREA MODE 2 (AREA VARYING WITH DEPTH) NEEDS AT LEAST 2 SECTION ROWS.");
  }
  input.sectionAreaRows.clear();
  if (input.sectionRowCount >= 2) {
    for (int i = 1; i <= input.sectionRowCount; ++i) {
      reader.BeginRecord("RECORD 17 (SECTION ROW " + std::to_string(i) + ")");
      SectionAreaRow row;
      row.distance = reader.ReadReal("DISTANCE FROM THE PILE HEAD");
      row.area = reader.ReadReal("CROSS-SECTION AREA");
      reader.RequireRange(row.distance, -kMaxLength, kMaxLength, "DISTANCE FROM THE PILE HEAD");
      reader.RequireRange(row.area, input.areaMode == 2 ? 0.0 : -kMaxArea, kMaxArea, "CROSS-SECTION AREA");
      if (input.areaMode == 2) reader.RequirePositive(row.area, "CROSS-SECTION AREA");
      input.sectionAreaRows.push(row);
    }
  }

  reader.BeginRecord("RECORD 18 (CRITICAL DEPTH)");
  input.criticalDepthMode = reader.ReadInteger("CRITICAL DEPTH MODE");
  input.criticalDepth = reader.ReadReal("CRITICAL DEPTH");
  reader.RequireCode(input.criticalDepthMode, 0, 2, "CRITICAL DEPTH MODE");
  reader.RequireRange(input.criticalDepth, -kMaxLength, kMaxLength, "CRITICAL DEPTH");
  if (input.criticalDepthMode == 2) reader.RequirePositive(input.criticalDepth, "USER-SPECIFIED CRITICAL DEPTH");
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
    reader.BeginRecord("CPT POINT " + std::to_string(i));
    CptPoint p;
    p.depth = reader.ReadReal("DEPTH");
    p.coneResistance = reader.ReadReal("CONE RESISTANCE");
    reader.RequireRange(p.depth, -kMaxLength, kMaxLength, "DEPTH");
    reader.RequireRange(p.coneResistance, 0.0, kMaxStress, "CONE RESISTANCE");
    if (!cpt.empty() && p.depth <= cpt.back().depth && firstOutOfOrder == 0) firstOutOfOrder = reader.lineNumber();
    cpt.push(p);
  }
  if (!reader.SkipToLineStartingWith(kPiezoconeTag)) return firstOutOfOrder;
  const double ratio = reader.ReadReal("NET AREA RATIO");
  reader.RequireRange(ratio, 0.0, 1.0, "NET AREA RATIO");
  if (netAreaRatio != nullptr) *netAreaRatio = ratio;
  for (int i = 1; i <= count; ++i) {
    reader.BeginRecord("PIEZOCONE POINT " + std::to_string(i));
    CptPoint& p = cpt[static_cast<std::size_t>(i - 1)];
    p.sleeveFriction = reader.ReadRealOrMissing("SLEEVE FRICTION");
    p.porePressure = reader.ReadRealOrMissing("PORE PRESSURE");
    if (std::isfinite(p.sleeveFriction)) reader.RequireRange(p.sleeveFriction, 0.0, kMaxStress, "SLEEVE FRICTION");
    if (std::isfinite(p.porePressure)) reader.RequireRange(p.porePressure, -kMaxStress, kMaxStress, "PORE PRESSURE");
  }
  return firstOutOfOrder;
}

}  // namespace korva::io
