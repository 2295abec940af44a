// Results of one design method along the pile, and the rules all methods share.
#include "engine/methods/unit_transfer.h"

#include "engine/methods/method_table.h"

#include <algorithm>

namespace korva {

int FileCode(DesignMethod method) { return InfoOf(method).fileCode; }

double Perimeter(const AnalysisInput& input) { return kMethodPi * input.outerDiameterInLengthUnits(); }

namespace {

// The outer unit friction at `depth` within increment `k`, the one that contains it.
double UnitFrictionInIncrement(const MethodInputs& in, const UnitTransferResult& result, int k, double depth) {
  const Increment& seg = in.profile.increments[k];
  const double span = seg.bottomDepth - seg.topDepth;
  const StressPair& f = result.outer[k];
  if (span <= 0.0) return f.top;
  return f.top + (f.bottom - f.top) * (depth - seg.topDepth) / span;
}

}  // namespace

double UnitFrictionAtDepth(const MethodInputs& in, const UnitTransferResult& result, double depth) {
  if (depth < in.input.zeroFrictionLength - kDepthTolerance) return 0.0;
  return UnitFrictionInIncrement(in, result, IncrementContaining(in.profile, depth), depth);
}

void UnitFrictionAtNodes(const MethodInputs& in, const UnitTransferResult& result, double* friction) {
  IncrementWalker walker(in.profile);
  for (int j = 0; j < in.nodes.nodeCount; ++j) {
    // The node at the ground line takes the top value of the first increment.
    const double depth = in.nodes.nodeDepth[j];
    if (j == 0) {
      friction[j] = in.input.zeroFrictionLength > kDepthTolerance ? 0.0 : result.outer[0].top;
    } else if (depth < in.input.zeroFrictionLength - kDepthTolerance) {
      friction[j] = 0.0;
    } else {
      friction[j] = UnitFrictionInIncrement(in, result, walker.At(depth), depth);
    }
  }
}

void AccumulateSkinFriction(const MethodInputs& in, UnitTransferResult& result, const double* limits) {
  const AnalysisInput& input = in.input;
  const int nodeCount = in.nodes.nodeCount;
  const double p = Perimeter(input);
  const double dz = input.incrementLength;
  const double tension = input.tension() ? input.tensionReductionFactor : 1.0;

  UnitFrictionAtNodes(in, result, result.unitFriction.data());
  for (int j = 0; j < nodeCount; ++j) {
    result.unitFriction[j] = result.unitFriction[j] * tension;
    result.frictionLimit[j] = limits ? limits[j] : in.profile.increments[j].maxUnitFriction;
    result.limitedUnitFriction[j] = std::min(result.unitFriction[j], result.frictionLimit[j]);
  }

  result.stepIncrement[0] = 0.0;
  result.skinFriction[0] = 0.0;
  result.factoredSkinFriction[0] = 0.0;
  for (int j = 1; j < nodeCount; ++j) {
    double dq = 0.5 * (result.unitFriction[j - 1] + result.unitFriction[j]) * p * dz;
    const double cap = 0.5 * (result.frictionLimit[j - 1] + result.frictionLimit[j]) * p * dz;
    if (dq - cap > kDepthTolerance) dq = cap;
    result.stepIncrement[j] = dq;
    result.skinFriction[j] = result.skinFriction[j - 1] + dq;
    result.factoredSkinFriction[j] =
        result.factoredSkinFriction[j - 1] + dq * in.profile.increments[j].frictionReductionFactor;
  }
}

}  // namespace korva
