// Unit skin friction by the API RP 2A, USACE and Revised Lambda methods.
#include "engine/methods/onshore_methods.h"

#include <algorithm>
#include <cmath>

#include "engine/methods/api_tables.h"

namespace korva {
namespace {

double TanDegrees(double degrees) { return std::tan(degrees / kDegreesPerRadian); }

}  // namespace

void ApiUnitTransfer(const MethodInputs& in, UnitTransferResult& result) {
  const bool english = in.input.english();
  const int n = in.profile.segmentCount();
  std::array<double, kMaxPileNodes> limits{};
  for (int j = 0; j < n; ++j) {
    const Increment& seg = in.profile.increments[j];
    const StressPair& sigma = in.profile.effectiveStress[j];
    if (IsSand(seg)) {
      const double tanDelta = TanDegrees(seg.frictionAngle - 5.0);
      result.outer[j] = {seg.ko * sigma.top * tanDelta, seg.ko * sigma.bottom * tanDelta};
      result.inner[j] = result.outer[j];
    } else {
      const double alpha = ApiAlpha(seg.undrainedShearStrength, sigma.bottom);
      result.outer[j] = {alpha * seg.undrainedShearStrength, alpha * seg.undrainedShearStrength};
      result.inner[j] = {alpha * seg.remoldedShearStrength, alpha * seg.undrainedShearStrength};
    }
  }
  result.innerFilled = true;
  for (int j = 0; j < in.nodes.nodeCount; ++j) {
    const Increment& seg = in.profile.increments[j];
    const bool apiLimit = IsSand(seg) && IsApiFrictionMarker(seg.maxUnitFriction, english);
    limits[j] = apiLimit ? ApiFrictionLimit(seg.frictionAngle, english) : seg.maxUnitFriction;
  }
  AccumulateSkinFriction(in, result, limits.data());
}

double UsaceAlpha(double cu, bool english) {
  if (english) {
    if (cu <= 0.5) return 1.0;
    if (cu <= 1.5) return 1.0 - 0.5 * (cu - 0.5);
    return 0.5;
  }
  if (cu <= 24.0) return 1.0;
  if (cu <= 72.0) return 1.0 - 0.5 * (cu - 24.0) / 48.0;
  return 0.5;
}

double UsaceDelta(double phi, PileType pileType) {
  switch (pileType) {
    case PileType::kTimber: return sp(0.9f) * phi;
    case PileType::kPrecastConcrete: return sp(0.95f) * phi;
    case PileType::kHPile: return 0.5 * (phi + sp(0.75f) * phi);  // between soil and steel
    case PileType::kSteelPipe:
    case PileType::kRaymondStepTaper:
    case PileType::kRaymondUniformTaper:
    case PileType::kTaperedMonotube:
      break;
  }
  return sp(0.75f) * phi;  // steel pipe, Raymond and monotube piles
}

void UsaceUnitTransfer(const MethodInputs& in, UnitTransferResult& result) {
  const AnalysisInput& input = in.input;
  const bool english = input.english();
  const bool apiSelected = input.capacityMethods[FileCode(DesignMethod::kApi) - 1] == 1;
  const double defaultK = input.tension() ? sp(0.6f) : sp(1.25f);
  const int n = in.profile.segmentCount();
  for (int j = 0; j < n; ++j) {
    const Increment& seg = in.profile.increments[j];
    const StressPair& sigma = in.profile.effectiveStress[j];
    const bool frictional = seg.soilType != SoilType::kClay;  // sand or silt
    const bool cohesive = !IsSand(seg);                       // clay or silt
    StressPair f{};
    if (frictional) {
      const double k = (seg.ko == 0.0 || apiSelected) ? defaultK : seg.ko;
      const double tanDelta = TanDegrees(UsaceDelta(seg.frictionAngle, input.pileType));
      f = {k * sigma.top * tanDelta, k * sigma.bottom * tanDelta};
    }
    if (cohesive) {
      const double alpha = UsaceAlpha(seg.undrainedShearStrength, english);
      const double adhesion = alpha * seg.undrainedShearStrength;
      f = {f.top + adhesion, f.bottom + adhesion};
      result.outer[j] = f;
      result.inner[j] = {alpha * seg.remoldedShearStrength, f.top};
    } else {
      result.outer[j] = f;
      result.inner[j] = f;
    }
  }
  result.innerFilled = true;
  AccumulateSkinFriction(in, result);
}

namespace {

// Length-weighted means of effective stress and of strength over the pile from the
// ground line to `length`.
struct LambdaMeans {
  double stress = 0.0;
  double strength = 0.0;
};

// Adds increment k's part down to `length` to the stress and strength sums.
void AddIncrementPart(const SegmentProfile& profile, const std::array<double, kMaxIncrements>& strength, int k,
                      double length, double& stressSum, double& strengthSum) {
  const Increment& seg = profile.increments[k];
  const StressPair& s = profile.effectiveStress[k];
  const double span = seg.bottomDepth - seg.topDepth;
  const double bottom = std::min(seg.bottomDepth, length);
  const double part = bottom - seg.topDepth;
  const double atBottom = s.top + (s.bottom - s.top) * part / span;
  stressSum += 0.5 * (s.top + atBottom) * part;
  strengthSum += strength[k] * part;
}

// The length-weighted means for pile lengths taken in increasing order. The sums over the
// whole increments above a length are kept as running sums, added in the same order as a
// sum from the ground line, so each length costs only the increments it cuts.
class LambdaMeansDown {
 public:
  LambdaMeansDown(const MethodInputs& in, const std::array<double, kMaxIncrements>& strength)
      : profile_(in.profile), strength_(strength), n_(in.profile.segmentCount()) {}

  LambdaMeans At(double length) {
    const Increment& first = profile_.increments[0];
    if (length <= first.bottomDepth + kDepthTolerance && length - first.bottomDepth < -kDepthTolerance) {
      // Within the first increment: the mean of the surface stress and the stress at the
      // tip, and the first increment's strength.
      const StressPair& s = profile_.effectiveStress[0];
      const double span = first.bottomDepth - first.topDepth;
      const double atTip = s.top + (s.bottom - s.top) * (length - first.topDepth) / span;
      return {0.5 * (s.top + atTip), strength_[0]};
    }
    if (!(length >= previousLength_)) Restart();
    previousLength_ = length;
    // Increments that start above the length (less the tolerance) count; those that also
    // end above it count whole and join the running sums.
    while (counted_ < n_ && !(profile_.increments[counted_].topDepth >= length - kDepthTolerance)) ++counted_;
    while (whole_ < counted_ && !(length < profile_.increments[whole_].bottomDepth)) {
      AddIncrementPart(profile_, strength_, whole_, profile_.increments[whole_].bottomDepth, wholeStress_,
                       wholeStrength_);
      ++whole_;
    }
    double stressSum = wholeStress_;
    double strengthSum = wholeStrength_;
    for (int k = whole_; k < counted_; ++k) AddIncrementPart(profile_, strength_, k, length, stressSum, strengthSum);
    return {stressSum / length, strengthSum / length};
  }

 private:
  void Restart() {
    counted_ = 0;
    whole_ = 0;
    wholeStress_ = 0.0;
    wholeStrength_ = 0.0;
  }

  const SegmentProfile& profile_;
  const std::array<double, kMaxIncrements>& strength_;
  const int n_;
  double previousLength_ = 0.0;
  int counted_ = 0;
  int whole_ = 0;
  double wholeStress_ = 0.0;
  double wholeStrength_ = 0.0;
};

}  // namespace

double LambdaCoefficient(double pi2, double strengthToStress) {
  if (!(pi2 > 0.0)) return 0.0;
  const double lambda = strengthToStress >= sp(0.4f) ? sp(0.232f) - sp(0.032f) * std::log(pi2)
                                                     : sp(0.178f) - sp(0.016f) * std::log(pi2);
  return std::max(lambda, sp(0.14f));
}

void RevisedLambdaUnitTransfer(const MethodInputs& in, UnitTransferResult& result) {
  const AnalysisInput& input = in.input;
  const bool english = input.english();
  const SegmentProfile& profile = in.profile;
  const int n = profile.segmentCount();

  std::array<double, kMaxIncrements> strength{};
  for (int k = 0; k < n; ++k) {
    const Increment& seg = profile.increments[k];
    if (IsSand(seg)) {
      const double k0 = seg.ko == 0.0 ? 1.0 : seg.ko;
      const double meanStress = 0.5 * (profile.effectiveStress[k].top + profile.effectiveStress[k].bottom);
      strength[k] = k0 * meanStress * std::tan(seg.frictionAngle / kDegreesPerRadian);
    } else {
      strength[k] = seg.undrainedShearStrength;
    }
  }

  // Pile stiffness term of the dimensionless π₂ in the entered units (inches and in², or
  // millimetres and mm²).
  const double enteredTipArea = input.noncircularTipArea * (english ? 144.0 : 1.0e6);
  const double od = input.outerDiameter;
  const double area = enteredTipArea > sp(1.0e-4f)
                          ? enteredTipArea
                          : kMethodPi / 4.0 * (od * od - input.innerDiameter * input.innerDiameter);
  const double k1 = english ? 1000.0 : 1.0e6;
  const double k2 = english ? sp(0.1f) : sp(2.54f);

  const double p = Perimeter(input);
  const double dz = input.incrementLength;
  const double tension = input.tension() ? input.tensionReductionFactor : 1.0;
  double previousF = 0.0;
  LambdaMeansDown meansDown(in, strength);
  for (int j = 0; j < in.nodes.nodeCount; ++j) {
    const double length = in.nodes.nodeDepth[j];
    const LambdaMeans means = meansDown.At(length);
    const double pi2 = kMethodPi * od * length * length * means.strength * k1 / (input.elasticModulus * area * k2);
    const double lambda = LambdaCoefficient(pi2, means.strength / std::max(means.stress, sp(1.0e-10f)));
    const double qLambda = lambda * (means.stress + 2.0 * means.strength) * p * length;
    const double qsAbove = j == 0 ? 0.0 : result.skinFriction[j - 1];
    double f = (qLambda - qsAbove) / (p * dz);
    if (f < sp(1.0e-7f)) f = previousF;
    const double limit = profile.increments[j].maxUnitFriction;
    f = std::min(f, limit);
    double step = p * f * dz;
    if (j > 0) {
      const double cap = 0.5 * (result.frictionLimit[j - 1] + limit) * p * dz;
      step = std::min(step, cap);
    }
    double qs = qsAbove + step;
    if (tension != 1.0) {
      qs *= tension;
      f = (qs - qsAbove) / (p * dz);
    }
    previousF = f;
    result.unitFriction[j] = f;
    result.frictionLimit[j] = limit;
    result.limitedUnitFriction[j] = std::min(f, limit);
    result.skinFriction[j] = qs;
    result.stepIncrement[j] = qs - qsAbove;
    result.factoredSkinFriction[j] =
        (j == 0 ? 0.0 : result.factoredSkinFriction[j - 1]) + result.stepIncrement[j] * profile.increments[j].frictionReductionFactor;
  }
  result.innerFilled = false;
}

}  // namespace korva
