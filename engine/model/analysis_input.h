// Everything the input data file and the CPT data file describe, in the engine's units.
#pragma once

#include <array>
#include <string>

#include "engine/model/limits.h"

namespace korva {

enum class UnitSystem { kEnglish = 1, kSi = 2 };

/// Soil type codes of the input data file.
inline constexpr int kSand = 1;
inline constexpr int kClay = 2;
inline constexpr int kSilt = 3;

/// File codes of the design methods (`CapacityMethods` flag order and
/// `LoadTransferMethod`): 1 FHWA, 2 USACE, 3 Revised Lambda, 4 API RP 2A,
/// 5 user-specified, 6 NGI, 7 ICP/MTD, 8 Fugro, 9 UWA.
inline constexpr int kMethodCount = 9;

/// One soil point: the values at the top or the bottom of a layer. Stresses and limits
/// are in ksf (English, after the per-point conversion) or kPa; unit weights in pcf or
/// kN/m3; the two user-specified unit values stay as read (psf or kPa).
struct SoilPoint {
  double topDepth = 0.0;
  double spare = 0.0;
  double soilType = 0.0;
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
  int pileType = 1;
  double taperAngle = 0.0;
  int loadTransferMethod = 4;
  int tzFactorMode = 0;

  /// Selection flags in file order (FHWA, USACE, Revised Lambda, API RP 2A,
  /// user-specified, NGI, ICP/MTD, Fugro, UWA).
  std::array<int, kMethodCount> capacityMethods{};

  double profileBottomDepth = 0.0;
  double constantSectionArea = 0.0;

  int printExtraTz = 0;
  Bounded<double, kMaxExtraTzDepths> extraTzDepths;

  int loadingType = 0;
  double tensionReductionFactor = 1.0;

  int clayCondition = 0;
  int plugCondition = 0;

  int sectionRowCount = 0;
  int areaMode = 0;
  Bounded<SectionAreaRow, kMaxSectionRows> sectionAreaRows;

  int criticalDepthMode = 0;
  double criticalDepth = 0.0;

  bool english() const { return unitSystem == 1; }
  bool tension() const { return loadingType == 1; }
  /// Outside diameter in length units (feet or metres).
  double outerDiameterInLengthUnits() const {
    return english() ? outerDiameter / 12.0 : outerDiameter / 1000.0;
  }
  /// Pile length below the ground line.
  double embeddedLength() const { return totalLength - stickupLength; }
  int selectedMethodCount() const {
    int n = 0;
    for (int flag : capacityMethods) n += flag == 1 ? 1 : 0;
    return n;
  }
};

}  // namespace korva
