// The increment profile down to the bottom of the soil, its stresses and the pile nodes.
#include "engine/model/segment_profile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/model/spt_friction_angle.h"
#include "engine/model/single_precision.h"

namespace korva {
namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

long long WholeIncrements(double length, double incrementLength) {
  const double ratio = length / incrementLength + kDepthTolerance;
  // Cap absurd ratios (a tiny increment) so that the conversion stays defined; the
  // caller only compares the count with the 500 limit and prints it.
  if (!(ratio < 1.0e9)) return 1000000000LL;
  if (ratio < 0.0) return 0;
  return static_cast<long long>(ratio);
}

double Interpolate(double upper, double lower, double upperDepth, double lowerDepth,
                   double depth) {
  const double span = lowerDepth - upperDepth;
  // A collapsed layer has no thickness: take the upper value rather than divide by 0.
  if (span == 0.0) return upper;
  return upper + (lower - upper) / span * (depth - upperDepth);
}

}  // namespace

long long CountIncrements(double profileBottomDepth, double incrementLength) {
  return WholeIncrements(profileBottomDepth, incrementLength);
}

long long CountPileNodes(double embeddedLength, double incrementLength) {
  return WholeIncrements(embeddedLength, incrementLength) + 1;
}

void AdjustSoilPoints(SoilPointTable& soil, double incrementLength) {
  for (std::size_t k = 0; k + 1 < soil.size(); ++k) {
    const double thickness = soil[k + 1].topDepth - soil[k].topDepth;
    if (thickness < incrementLength / 2.0) {
      soil[k + 1].topDepth = soil[k].topDepth;
    } else if (thickness < incrementLength) {
      soil[k + 1].topDepth = soil[k].topDepth + incrementLength;
    }
  }
}

void InterpolateIncrements(const SoilPointTable& soil, const AnalysisInput& input,
                           int segmentCount, SegmentProfile& profile) {
  profile.increments.clear();
  const double inc = input.incrementLength;
  const std::size_t lastUpper = soil.size() - 2;
  std::size_t k = 0;
  for (int j = 0; j < segmentCount; ++j) {
    Increment seg;
    // Depths by multiplication, so no rounding drift accumulates down the profile.
    seg.topDepth = j * inc;
    seg.bottomDepth = seg.topDepth + inc;
    // Move down to the layer the increment lies in; coincident points at a layer
    // boundary are passed over, so the increment takes the values of its own layer.
    while (k < lastUpper && soil[k + 1].topDepth - seg.topDepth <= kDepthTolerance) ++k;
    const SoilPoint& a = soil[k];
    const SoilPoint& b = soil[k + 1];
    const double mid = seg.topDepth + inc / 2.0;
    auto at = [&](double SoilProperties::*field) {
      return Interpolate(a.*field, b.*field, a.topDepth, b.topDepth, mid);
    };
    seg.soilType = a.soilType;
    seg.ko = at(&SoilProperties::ko);
    seg.unitWeight = at(&SoilProperties::unitWeight);
    seg.frictionAngle = at(&SoilProperties::frictionAngle);
    seg.nq = at(&SoilProperties::nq);
    seg.maxUnitFriction = at(&SoilProperties::maxUnitFriction);
    seg.maxUnitBearing = at(&SoilProperties::maxUnitBearing);
    seg.undrainedShearStrength = at(&SoilProperties::undrainedShearStrength);
    seg.remoldedShearStrength = at(&SoilProperties::remoldedShearStrength);
    seg.blowCountOrYsr = at(&SoilProperties::blowCountOrYsr);
    seg.plasticityIndex = at(&SoilProperties::plasticityIndex);
    seg.coneResistance = at(&SoilProperties::coneResistance);
    seg.userUnitSkinFriction = at(&SoilProperties::userUnitSkinFriction);
    seg.userUnitEndBearing = at(&SoilProperties::userUnitEndBearing);
    seg.frictionReductionFactor = at(&SoilProperties::frictionReductionFactor);
    seg.bearingReductionFactor = at(&SoilProperties::bearingReductionFactor);
    seg.adhesionMethod = at(&SoilProperties::adhesionMethod);
    // An increment that straddles the bottom of a layer whose blow count falls towards 0
    // extrapolates below 0; no count is negative, so it is 0 there before the cone
    // resistance (2.8·N·pa) or a friction angle is derived from it.
    if (IsSand(seg) && seg.blowCountOrYsr < 0.0) {
      seg.blowCountOrYsr = 0.0;
      seg.blowCountBelowZero = true;
    }
    if (input.english()) {
      seg.userUnitSkinFriction = seg.userUnitSkinFriction * input.tensionReductionFactor / 1000.0;
      seg.userUnitEndBearing = seg.userUnitEndBearing * input.tensionReductionFactor / 1000.0;
    }
    profile.increments.push(seg);
  }
}

int IncrementContaining(const SegmentProfile& profile, double z) {
  // The increments above the one sought are those whose bottom lies more than the
  // tolerance above z; they form the top of the profile, as the bottoms grow down it.
  const int n = profile.segmentCount();
  if (n == 0) return 0;
  const auto above = [&](int k) { return z - profile.increments[k].bottomDepth > kDepthTolerance; };
  // The increments are equally long from the ground line, so the depth over that length
  // lands on the sought increment or next to it (half an increment up, as a depth on a
  // bottom belongs to the increment above); the walks below settle the boundary exactly
  // as a search over the whole profile would.
  const double length = profile.increments[0].bottomDepth - profile.increments[0].topDepth;
  int k = 0;
  if (length > 0.0) {
    const double guess = z / length - 0.5;
    if (guess >= n - 1) {
      k = n - 1;
    } else if (guess > 0.0) {
      k = static_cast<int>(guess);
    }
  }
  while (k < n - 1 && above(k)) ++k;
  while (k > 0 && !above(k - 1)) --k;
  return k;
}

int IncrementWalker::At(double z) {
  const int n = profile_.segmentCount();
  if (!(z >= lastDepth_)) {
    increment_ = IncrementContaining(profile_, z);
  } else {
    while (increment_ < n - 1 && z - profile_.increments[increment_].bottomDepth > kDepthTolerance) ++increment_;
  }
  lastDepth_ = z;
  return increment_;
}

void BuildPileNodes(const SegmentProfile& profile, double incrementLength, int nodeCount,
                    PileNodes& nodes) {
  nodes.nodeCount = nodeCount;
  const int segments = profile.segmentCount();
  // The node depths grow, so the search for the increment above a node goes on from
  // where it stopped for the node before.
  int above = 0;
  for (int n = 0; n < nodeCount; ++n) {
    const double depth = n * incrementLength;
    nodes.nodeDepth[n] = depth;
    if (depth - incrementLength > kDepthTolerance) {
      while (above < segments - 1 &&
             profile.increments[above].bottomDepth < depth - kDepthTolerance) {
        ++above;
      }
    }
    nodes.nodeSoilType[n] = segments > 0 ? profile.increments[above].soilType : SoilType::kSand;
  }
}

void ComputeEffectiveStress(const AnalysisInput& input, SegmentProfile& profile,
                            StressState& state) {
  const bool english = input.english();
  const double weightScale = english ? 1000.0 : 1.0;  // pcf * ft gives psf; ksf wanted
  const int n = profile.segmentCount();
  if (n == 0) return;

  if (input.criticalDepthMode == 1) state.criticalDepthSetting = 0.0;

  double top = 0.0;
  for (int j = 0; j < n; ++j) {
    Increment& seg = profile.increments[j];
    const double bottom = top + (seg.bottomDepth - seg.topDepth) * seg.unitWeight / weightScale;
    profile.effectiveStress[j] = {top, bottom};
    top = bottom;

    // A missing friction angle comes from the blow count at the stress of the
    // increment's bottom, in psi as the SPT correlation is drawn.
    if (seg.frictionAngle < sp(1.0e-10f) && seg.blowCountOrYsr > 0.0) {
      const double psi = english ? bottom * 1000.0 / 144.0 : bottom / sp(6.8948f);
      if (std::optional<double> phi = FrictionAngleFromBlowCount(seg.blowCountOrYsr, psi)) {
        seg.frictionAngle = *phi;
        state.lastConvertedFrictionAngle = *phi;
      }
    }
    if (seg.frictionAngle < sp(1.0e-10f)) seg.frictionAngle = state.lastConvertedFrictionAngle;
    if (seg.undrainedShearStrength < sp(1.0e-10f)) {
      const double qc = english ? seg.coneResistance / 1000.0 : seg.coneResistance;
      seg.undrainedShearStrength = qc / 15.0;
    }
  }

  // Critical depth at the effective stress of 3.5 ksf, searched over the whole profile
  // before any stress is limited.
  if (input.criticalDepthMode == 1) {
    const double threshold = english ? 3.5 : sp(167.58f);
    for (int j = 1; j < n; ++j) {
      if (profile.effectiveStress[j].bottom > threshold && state.criticalDepthSetting < sp(1.0e-5f)) {
        state.criticalDepthSetting = profile.increments[j].bottomDepth;
      }
    }
    // A profile that never reaches the stress has no critical depth inside it: the
    // stresses stay unlimited rather than being limited to the stress at the surface.
    if (state.criticalDepthSetting < sp(1.0e-5f)) state.criticalDepthSetting = kBeyondProfile;
  }

  const double diameter = input.outerDiameterInLengthUnits();
  state.criticalDepth = 0.0;
  profile.limitedEffectiveStress[0] = profile.effectiveStress[0];
  profile.limitedEffectiveStress[0].top = 0.0;
  // The stress at the critical depth depends on that depth alone, which changes only
  // where the sand's friction angle changes class: found again only then.
  std::optional<double> stressAtCriticalDepth;
  double stressAtCriticalDepthOf = 0.0;
  for (int j = 1; j < n; ++j) {
    const Increment& seg = profile.increments[j];
    if (IsSand(seg)) {
      const double phi = seg.frictionAngle;
      state.criticalDepth = phi < 33.0 ? 10.0 * diameter : (phi < 36.0 ? 15.0 * diameter : 20.0 * diameter);
    }
    if (input.criticalDepthMode == 1 || input.criticalDepthMode == 2) {
      state.criticalDepth = state.criticalDepthSetting;
    }

    double limited = profile.effectiveStress[j].bottom;
    if (state.criticalDepth <= seg.bottomDepth && stressAtCriticalDepth.has_value() &&
        SameBits(stressAtCriticalDepthOf, state.criticalDepth)) {
      limited = *stressAtCriticalDepth;
    } else if (state.criticalDepth <= seg.bottomDepth) {
      // k is the increment above the one that contains the critical depth; the stress
      // there is carried down with k's unit weight.
      // The first increment from the second on whose bottom reaches the critical depth
      // (the last one at most); the bottoms grow down the profile, so halve the range.
      int i = 1;
      int last = n - 1;
      while (i < last) {
        const int mid = i + (last - i) / 2;
        if (profile.increments[mid].bottomDepth < state.criticalDepth - kDepthTolerance) {
          i = mid + 1;
        } else {
          last = mid;
        }
      }
      const int k = i - 1;
      const Increment& upper = profile.increments[k];
      limited = (state.criticalDepth - upper.topDepth) * upper.unitWeight / weightScale +
                profile.effectiveStress[k].top;
      stressAtCriticalDepth = limited;
      stressAtCriticalDepthOf = state.criticalDepth;
    }
    profile.limitedEffectiveStress[j] = {profile.limitedEffectiveStress[j - 1].bottom, limited};
  }
}

}  // namespace korva
