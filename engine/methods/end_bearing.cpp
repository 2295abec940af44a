// Unit end bearing along the profile for each design method.
#include "engine/methods/end_bearing.h"

#include <algorithm>
#include <array>

#include "engine/methods/api_tables.h"
#include "engine/methods/fhwa.h"
#include "engine/model/interpolate_table.h"
#include "engine/methods/method_table.h"

namespace korva {
namespace {

// USACE bearing capacity factor against friction angle (degrees).
constexpr std::array<TablePoint, 13> kUsaceNq{{{0, 1.0},
                                               {5, sp(1.6f)},
                                               {10, sp(2.7f)},
                                               {15, sp(4.4f)},
                                               {20, sp(7.4f)},
                                               {30, 23},
                                               {32, 30},
                                               {36, 56},
                                               {38, 68},
                                               {39, 79},
                                               {40, 88},
                                               {45, 200},
                                               {50, sp(415.1f)}}};

StressPair Uniform(double q) { return {q, q}; }

// USACE in sand, down the profile: the stress σ_f at which the bearing freezes, from the
// critical depth of the density class of sand increment `j`, and the stresses of the
// classes on the way.
void UpdateUsaceFrozenStress(const MethodInputs& in, int j, const std::array<double, 3>& criticalDepths,
                             double& frozen, UsaceClassStresses& classes) {
  const Increment& seg = in.profile.increments[j];
  const double limited = in.profile.limitedEffectiveStress[j].bottom;
  const double phi = seg.frictionAngle;
  const double z = seg.topDepth;
  if (phi < 33.0 && z >= criticalDepths[0] && frozen < sp(1.0e-5f)) frozen = limited;
  if (phi >= 33.0 && z >= criticalDepths[1]) {
    if (classes.sigma15 < sp(1.0e-5f) && phi < 36.0) classes.sigma15 = limited;
    frozen = classes.sigma15;
  }
  if (phi >= 36.0 && z >= criticalDepths[2]) {
    if (classes.sigma20 < sp(1.0e-5f)) classes.sigma20 = limited;
    frozen = classes.sigma20;
  }
}

// USACE in sand: Nq·σ'v, frozen at the stress of the critical depth of the density class.
StressPair UsaceSandBearing(const MethodInputs& in, int j, const std::array<double, 3>& criticalDepths,
                            double& frozen, UsaceClassStresses& classes) {
  const Increment& seg = in.profile.increments[j];
  const StressPair& sigma = in.profile.effectiveStress[j];
  const double nq = UsaceNq(seg.frictionAngle);
  UpdateUsaceFrozenStress(in, j, criticalDepths, frozen, classes);
  StressPair q{nq * sigma.top, nq * sigma.bottom};
  if (frozen > sp(1.0e-5f) && frozen < sigma.bottom) q = Uniform(nq * frozen);
  if (seg.maxUnitBearing != kNoLimit && seg.maxUnitBearing > sp(0.001f)) {
    q = {std::min(q.top, seg.maxUnitBearing), std::min(q.bottom, seg.maxUnitBearing)};
  }
  return q;
}

// Revised Lambda and API RP 2A in sand: the entered Nq within the layer's limit, or the
// API limit by friction angle where the layer has none.
StressPair ApiSandBearing(const MethodInputs& in, int j) {
  const Increment& seg = in.profile.increments[j];
  const StressPair& sigma = in.profile.effectiveStress[j];
  const double limit =
      seg.maxUnitBearing == kNoLimit ? ApiBearingLimit(seg.frictionAngle, in.input.english()) : seg.maxUnitBearing;
  return {std::min(seg.nq * sigma.top, limit), std::min(seg.nq * sigma.bottom, limit)};
}

// The USACE critical depths of the three density classes: 10, 15 and 20 diameters plus
// one length unit (a foot or a metre, so a project converted between unit systems moves
// them a little), or the critical depth set by the engineer or found at 3.5 ksf.
std::array<double, 3> UsaceCriticalDepths(const AnalysisInput& input, double criticalDepthSetting) {
  const double od = input.outerDiameterInLengthUnits();
  std::array<double, 3> criticalDepths{10.0 * od + 1.0, 15.0 * od + 1.0, 20.0 * od + 1.0};
  if (input.criticalDepthMode == 1 || input.criticalDepthMode == 2) criticalDepths.fill(criticalDepthSetting);
  return criticalDepths;
}

}  // namespace

double UsaceNq(double phi) { return InterpolateTable(kUsaceNq, phi); }

void SetUsaceClassStresses(const MethodInputs& in, double criticalDepthSetting, UsaceClassStresses& classStresses) {
  const std::array<double, 3> criticalDepths = UsaceCriticalDepths(in.input, criticalDepthSetting);
  double frozen = 0.0;
  for (int j = 0; j < in.profile.segmentCount(); ++j) {
    if (IsSand(in.profile.increments[j])) UpdateUsaceFrozenStress(in, j, criticalDepths, frozen, classStresses);
  }
}

void ComputeUnitEndBearing(DesignMethod method, const MethodInputs& in, double criticalDepthSetting,
                           UsaceClassStresses& classStresses, UnitTransferResult& result) {
  const std::array<double, 3> criticalDepths = UsaceCriticalDepths(in.input, criticalDepthSetting);

  double frozen = 0.0;  // σ_f: starts afresh in every call
  const int n = in.profile.segmentCount();
  for (int j = 0; j < n; ++j) {
    const Increment& seg = in.profile.increments[j];
    // A method with an end bearing rule of its own (the CPT-based ones) bears by it.
    if (const UnitEndBearingFn own = InfoOf(method).unitEndBearing) {
      result.unitEndBearing[j] = own(in, j);
      continue;
    }
    if (!IsSand(seg)) {
      result.unitEndBearing[j] = Uniform(9.0 * seg.undrainedShearStrength);
      continue;
    }
    switch (method) {
      case DesignMethod::kFhwa:
        result.unitEndBearing[j] = FhwaSandEndBearing(in, j);
        break;
      case DesignMethod::kUsace:
        result.unitEndBearing[j] = UsaceSandBearing(in, j, criticalDepths, frozen, classStresses);
        break;
      case DesignMethod::kRevisedLambda:
      case DesignMethod::kApi:
        result.unitEndBearing[j] = ApiSandBearing(in, j);
        break;
      default:
        // The methods with a rule of their own are handled above; the user-specified
        // method bears with its own unit values and reaches here only for its self weight.
        result.unitEndBearing[j] = {};
        break;
    }
  }
}

}  // namespace korva
