// Everything the input data file and the CPT data file describe, in the engine's units.
#pragma once

#include <array>
#include <limits>
#include <string>

#include "common/design_method_identity.h"
#include "common/input_codes.h"
#include "engine/model/limits.h"

namespace korva {

// Unit system, soil type, pile type, soil plug and loading codes come from the shared codes
// header, which the desktop program reads too.
//
// The number of design methods, kMethodCount, and their file codes (`CapacityMethods` flag
// order and `LoadTransferMethod`) come from the shared identity table: 1 FHWA, 2 USACE,
// 3 Revised Lambda, 4 API RP 2A, 5 user-specified, 6 NGI, 7 ICP/MTD, 8 Fugro, 9 UWA,
// 10 Unified.

/// Soil values that a soil point carries and an increment takes over from its two soil
/// points: stresses and limits in ksf (English, after the per-point conversion) or kPa,
/// unit weights in pcf or kN/m3; the two user-specified unit values as read on a soil
/// point (psf or kPa) and in ksf or kPa on an increment.
struct SoilProperties {
  SoilType soilType = SoilType::kSand;
  double ko = 0.0;
  double unitWeight = 0.0;
  double frictionAngle = 0.0;
  double nq = 0.0;
  double maxUnitFriction = 0.0;
  double maxUnitBearing = 0.0;
  double undrainedShearStrength = 0.0;
  double remoldedShearStrength = 0.0;
  double blowCountOrYsr = 0.0;
  double plasticityIndex = 0.0;
  double coneResistance = 0.0;
  double userUnitSkinFriction = 0.0;
  double userUnitEndBearing = 0.0;
  double frictionReductionFactor = 0.0;
  double bearingReductionFactor = 0.0;
  double adhesionMethod = 0.0;
};

/// True for a cohesionless (sand) soil; clay and silt carry an undrained strength.
inline bool IsSand(const SoilProperties& soil) { return soil.soilType == SoilType::kSand; }

/// One soil point: the values at the top or the bottom of a layer, at `topDepth`.
struct SoilPoint : SoilProperties {
  double topDepth = 0.0;
  /// A silt point's SPT blow count as read (the file carries it in the remolded-strength
  /// position); shown in the report, used by no method.
  double siltBlowCount = 0.0;
  bool frictionUnlimited = false;
  bool bearingUnlimited = false;
};

using SoilPointTable = Bounded<SoilPoint, kMaxSoilPoints>;

/// One row of the cross-section area table: distance from the pile head and area.
struct SectionAreaRow {
  double distance = 0.0;
  double area = 0.0;
};

/// One cone penetration reading: depth and cone resistance, as read.
struct CptPoint {
  double depth = 0.0;
  double coneResistance = 0.0;
  /// Sleeve friction and pore pressure behind the cone (psf or kPa, as the file holds
  /// them); NaN where the sounding does not give them.
  double sleeveFriction = std::numeric_limits<double>::quiet_NaN();
  double porePressure = std::numeric_limits<double>::quiet_NaN();
};

using CptProfile = Bounded<CptPoint, kMaxCptPoints>;

/// Every item of the input data file. Lengths in feet or metres, diameters in inches or
/// millimetres, the modulus in psi or kPa, per `unitSystem`.
struct AnalysisInput {
  std::string title;
  std::string designerName;
  std::string jobNumber;

  int unitSystem = 1;
  int printEvery = 1;
  int soilPointCount = 0;
  int isClosedEnd = 0;

  double noncircularPerimeter = 0.0;
  /// Tip area of a noncircular section in square feet or square metres (working value).
  double noncircularTipArea = 0.0;
  /// The same tip area as entered (square inches in English units), for the report.
  double noncircularTipAreaEntered = 0.0;
  double outerDiameter = 0.0;
  double innerDiameter = 0.0;
  double elasticModulus = 0.0;
  double totalLength = 0.0;
  double stickupLength = 0.0;
  /// True when a perimeter was given: the section is treated by its equivalent diameter.
  bool noncircular = false;

  double endSectionLength = 0.0;
  double endSectionInnerDiameter = 0.0;

  double zeroFrictionLength = 0.0;
  double incrementLength = 0.0;
  PileType pileType = PileType::kSteelPipe;
  double taperAngle = 0.0;
  int loadTransferMethod = 4;
  int tzFactorMode = 0;

  /// Selection flags in file order (FHWA, USACE, Revised Lambda, API RP 2A,
  /// user-specified, NGI, ICP/MTD, Fugro, UWA, Unified).
  std::array<int, kMethodCount> capacityMethods{};

  /// Net area ratio a of the cone, for qt = qc + u2 (1 − a); from the CPT data file.
  double coneNetAreaRatio = 0.8;

  double profileBottomDepth = 0.0;
  double constantSectionArea = 0.0;

  int printExtraTz = 0;
  Bounded<double, kMaxExtraTzDepths> extraTzDepths;

  int loadingType = 0;
  double tensionReductionFactor = 1.0;

  int clayCondition = 0;
  PlugCondition plugCondition = PlugCondition::kComputed;

  int sectionRowCount = 0;
  int areaMode = 0;
  Bounded<SectionAreaRow, kMaxSectionRows> sectionAreaRows;

  int criticalDepthMode = 0;
  double criticalDepth = 0.0;

  bool english() const { return unitSystem == CodeOf(UnitSystem::kEnglish); }
  bool tension() const { return loadingType == CodeOf(LoadingType::kTension); }
  /// Converts a diameter as entered (inches or millimetres) into the length unit of the
  /// depths (feet or metres).
  double diameterInLengthUnits(double diameter) const {
    return english() ? diameter / 12.0 : diameter / 1000.0;
  }
  /// Converts an area in square diameter units (square inches or square millimetres) into
  /// square feet or square metres.
  double diameterAreaInLengthUnits(double area) const { return english() ? area / 144.0 : area / 1.0e6; }
  /// Outside diameter in feet or metres.
  double outerDiameterInLengthUnits() const { return diameterInLengthUnits(outerDiameter); }
  /// Inside diameter in feet or metres.
  double innerDiameterInLengthUnits() const { return diameterInLengthUnits(innerDiameter); }
  /// Outside diameter in the unit of pile movements and of the load-settlement
  /// computation: inches (English) or metres.
  double outerDiameterInMovementUnits() const { return english() ? outerDiameter : outerDiameter / 1000.0; }
  /// Inside diameter in inches (English) or metres, as outerDiameterInMovementUnits.
  double innerDiameterInMovementUnits() const { return english() ? innerDiameter : innerDiameter / 1000.0; }
  /// Pile length below the ground line.
  double embeddedLength() const { return totalLength - stickupLength; }
  int selectedMethodCount() const {
    int n = 0;
    for (int flag : capacityMethods) n += flag == 1 ? 1 : 0;
    return n;
  }
};

}  // namespace korva
