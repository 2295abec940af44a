// Section rules of the pile and the per-point conversion of the soil points.
#include "engine/model/pile_section.h"

#include "engine/model/single_precision.h"

namespace korva {

void ApplySectionRules(AnalysisInput& input) {
  input.noncircularTipAreaEntered = input.noncircularTipArea;
  if (input.english()) input.noncircularTipArea /= 144.0;
  input.noncircular = input.noncircularPerimeter > sp(1.0e-10f);
  if (input.noncircular) {
    input.innerDiameter = 0.0;
    input.outerDiameter = input.noncircularPerimeter / kPi;
  }
}

void ApplyEndSectionDefault(AnalysisInput& input) {
  if (input.endSectionLength < sp(1.0e-5f)) {
    input.endSectionInnerDiameter = input.innerDiameter;
    input.endSectionLength = input.totalLength - sp(1.0e-7f);
  }
}

void ConvertSoilPoint(SoilPoint& point, bool english, double& waterTableDepth) {
  // A sand record carries its SPT blow count where clay carries the remolded strength.
  if (IsSand(point)) {
    point.blowCountOrYsr = point.remoldedShearStrength;
    point.remoldedShearStrength = 0.0;
  }
  // So does a silt record. The count is kept as read for the report; it is no strength,
  // so the silt has no remolded strength (in either unit system).
  if (point.soilType == SoilType::kSilt) {
    point.siltBlowCount = point.remoldedShearStrength;
    point.remoldedShearStrength = 0.0;
  }
  // Submerged soil is entered with its buoyant unit weight, so the first light point
  // tells where the water table lies.
  const double submergedBelow = english ? 75.0 : 12.0;
  if (waterTableDepth >= 99999.0 && point.unitWeight < submergedBelow) {
    waterTableDepth = point.topDepth;
  }
  if (english) {
    point.maxUnitFriction /= 1000.0;
    point.maxUnitBearing /= 1000.0;
    point.undrainedShearStrength /= 1000.0;
    point.remoldedShearStrength /= 1000.0;
  }
  if (point.maxUnitFriction < sp(1.0e-10f)) {
    point.maxUnitFriction = kNoLimit;
    point.frictionUnlimited = true;
  }
  if (point.maxUnitBearing < sp(1.0e-10f)) {
    point.maxUnitBearing = kNoLimit;
    point.bearingUnlimited = true;
  }
}

double ComputedSectionArea(const AnalysisInput& input) {
  const bool enteredTipArea =
      input.pileType == PileType::kHPile || (input.pileType == PileType::kPrecastConcrete && input.noncircular);
  if (enteredTipArea) return input.noncircularTipAreaEntered;
  const double od = input.outerDiameter;
  const double id = input.innerDiameter;
  const bool annulus = input.pileType == PileType::kSteelPipe || input.pileType == PileType::kPrecastConcrete;
  double area = annulus ? kPi / 4.0 * (od * od - id * id) : kPi / 4.0 * od * od;
  if (!input.english()) area /= 1.0e6;  // mm2 to m2
  return area;
}

}  // namespace korva
