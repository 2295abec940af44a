// Tip resistance at every penetration: plugged base, coring tip with its soil plug, the
// plug check, and the pile's self weight in tension.
#include "engine/methods/tip_resistance.h"

#include <algorithm>
#include <cmath>

#include "engine/methods/api_tables.h"
#include "engine/methods/cone_resistance.h"
#include "engine/methods/method_table.h"
#include "engine/methods/offshore_methods.h"

namespace korva {
namespace {

constexpr double kQuarterPi = sp(0.7853975f);
constexpr int kMaxEnds = 2 * kMaxIncrements;
// A quantity at the top (2k) and bottom (2k+1) of every increment.
using EndValues = std::array<double, kMaxEnds>;

// End values of a profile of `segmentCount` increments, zero where the profile reaches
// (and at least at the ground line). Entries beyond are never read, so the store of the
// whole capacity is not cleared for every method.
EndValues UsedEndValues(int segmentCount) {
  EndValues values;
  std::fill_n(values.begin(), std::clamp(2 * segmentCount, 2, kMaxEnds), 0.0);
  return values;
}

// Value at depth `z` of a quantity given at the top (2k) and bottom (2k+1) of every
// increment, linear within the increment.
double AtDepth(const SegmentProfile& profile, const std::array<double, kMaxEnds>& ends, double z,
               IncrementWalker& walker) {
  const int k = walker.At(z);
  const Increment& seg = profile.increments[k];
  const double span = seg.bottomDepth - seg.topDepth;
  const double top = ends[2 * k];
  const double bottom = ends[2 * k + 1];
  if (span <= 0.0) return top;
  return top + (bottom - top) * (std::min(z, seg.bottomDepth) - seg.topDepth) / span;
}

// Integrals over every whole increment of a quantity linear within each increment
// (`ends`) and of a quantity constant within each increment (`perIncrement`): every
// window that holds an increment whole adds the same two terms for it.
struct WholeIncrementIntegrals {
  std::array<double, kMaxIncrements> linear;
  std::array<double, kMaxIncrements> constant;
  // Every increment has a length, and tops and bottoms never rise down the profile.
  bool ordered = true;
};

// Integral over [lo, hi] within increment `k` of the quantity linear within it.
double LinearIntegral(const Increment& seg, const std::array<double, kMaxEnds>& ends, int k, double lo, double hi) {
  const double span = seg.bottomDepth - seg.topDepth;
  const auto at = [&](double z) { return ends[2 * k] + (ends[2 * k + 1] - ends[2 * k]) * (z - seg.topDepth) / span; };
  return (hi - lo) * 0.5 * (at(lo) + at(hi));
}

void IntegrateWholeIncrements(const SegmentProfile& profile, const std::array<double, kMaxEnds>& ends,
                              const std::array<double, kMaxIncrements>& perIncrement,
                              WholeIncrementIntegrals& whole) {
  whole.ordered = true;
  for (int k = 0; k < profile.segmentCount(); ++k) {
    const Increment& seg = profile.increments[k];
    if (k > 0) {
      const Increment& above = profile.increments[k - 1];
      if (!(above.topDepth <= seg.topDepth && above.bottomDepth <= seg.bottomDepth)) whole.ordered = false;
    }
    // An increment without length adds nothing to any window.
    if (!(seg.bottomDepth > seg.topDepth)) {
      whole.ordered = false;
      continue;
    }
    whole.linear[k] = LinearIntegral(seg, ends, k, seg.topDepth, seg.bottomDepth);
    whole.constant[k] = (seg.bottomDepth - seg.topDepth) * perIncrement[k];
  }
}

// Integral over [from, to] of a quantity linear within each increment (`ends`) and of a
// quantity constant within each increment (`perIncrement`), with `whole` the integrals
// over each whole increment. Below the last increment the last values continue.
std::pair<double, double> IntegrateWindow(const SegmentProfile& profile, const std::array<double, kMaxEnds>& ends,
                                          const std::array<double, kMaxIncrements>& perIncrement,
                                          const WholeIncrementIntegrals& whole, double from, double to) {
  double linear = 0.0;
  double constant = 0.0;
  const int n = profile.segmentCount();
  // Increments are equally long from the ground line: start just above the window.
  const double length = n > 0 ? profile.increments[0].bottomDepth - profile.increments[0].topDepth : 0.0;
  const int first = length > 0.0 ? std::clamp(static_cast<int>(from / length) - 1, 0, n) : 0;
  for (int k = first; k < n; ++k) {
    const Increment& seg = profile.increments[k];
    if (seg.topDepth >= to) break;
    if (from <= seg.topDepth && seg.bottomDepth <= to) {
      // The whole increment lies in the window.
      if (seg.bottomDepth > seg.topDepth) {
        linear += whole.linear[k];
        constant += whole.constant[k];
      }
      // In an ordered profile the increments that follow lie in the window whole down to
      // the first that reaches below it.
      if (whole.ordered) {
        while (k + 1 < n && profile.increments[k + 1].bottomDepth <= to) {
          ++k;
          linear += whole.linear[k];
          constant += whole.constant[k];
        }
      }
      continue;
    }
    const double lo = std::max(from, seg.topDepth);
    const double hi = std::min(to, seg.bottomDepth);
    if (hi <= lo) continue;
    linear += LinearIntegral(seg, ends, k, lo, hi);
    constant += (hi - lo) * perIncrement[k];
  }
  const double bottom = n > 0 ? profile.increments[n - 1].bottomDepth : 0.0;
  if (n > 0 && to > bottom) {
    const double beyond = to - std::max(from, bottom);
    linear += beyond * ends[2 * n - 1];
    constant += beyond * perIncrement[n - 1];
  }
  return {linear, constant};
}

// The CPT-based methods bear on the wall annulus with the cone resistance itself; so does
// the user-specified method, whose tip comes from the annulus only in tension.
bool UsesConeResistanceAtAnnulus(DesignMethod method) {
  return IdentityOf(method).coneBased || method == DesignMethod::kUserSpecified;
}

}  // namespace

double SelfWeight(const AnalysisInput& input, double z, double& waterTableDepth) {
  const bool english = input.english();
  double unitWeight = english ? sp(0.49f) : sp(76.97263336f);  // steel
  if (input.pileType == PileType::kTimber) unitWeight = english ? sp(0.05f) : sp(7.854350567f);
  if (input.pileType == PileType::kPrecastConcrete) unitWeight = english ? sp(0.15f) : sp(23.56305122f);
  const double water = english ? sp(0.0624f) : sp(9.8f);
  const double buoyant = unitWeight - water;

  const double od = input.outerDiameter;
  const double id = input.innerDiameter;
  double area = input.diameterAreaInLengthUnits(kQuarterPi * (od * od - id * id));
  if (input.constantSectionArea > sp(1.0e-6f)) {
    area = english ? input.constantSectionArea / 144.0 : input.constantSectionArea;
  }
  const double fullArea = input.diameterAreaInLengthUnits(kQuarterPi * od * od);

  if (waterTableDepth < 1.0) waterTableDepth = sp(0.1f);
  if (z <= waterTableDepth) return area * unitWeight * z;

  const bool closedTip = id < sp(1.0e-10f) || input.isClosedEnd == 1;
  const PileType type = input.pileType;
  const bool displacesWater = (type == PileType::kSteelPipe && input.isClosedEnd == 1) ||
                              type == PileType::kRaymondStepTaper || type == PileType::kRaymondUniformTaper ||
                              type == PileType::kTaperedMonotube;
  if (closedTip && input.constantSectionArea > sp(1.0e-5f) && displacesWater) {
    // A closed, hollow pile displaces water over its whole outline.
    return area * unitWeight * z - fullArea * water * (z - waterTableDepth);
  }
  return area * unitWeight * waterTableDepth + area * buoyant * (z - waterTableDepth);
}

namespace {

// The pile values every phase of the tip resistance reads.
struct TipSection {
  double odLength = 0.0;        // outside diameter, ft or m
  double ide = 0.0;             // inside diameter of the end section, in. or mm
  double ideLength = 0.0;       // the same in ft or m
  double endSectionLength = 0.0;
  bool tipAreaGiven = false;    // a noncircular tip area replaces the circular sections
};

TipSection SectionOf(DesignMethod method, const AnalysisInput& input) {
  TipSection s;
  s.odLength = input.outerDiameterInLengthUnits();
  // A closed pile is closed in the CPT-based methods whatever end-section diameter the
  // pile data carry.
  const bool cptMethod = UsesConeResistanceAtAnnulus(method) && method != DesignMethod::kUserSpecified;
  s.ide = cptMethod ? CptEndSectionInnerDiameter(input) : input.endSectionInnerDiameter;
  s.ideLength = input.diameterInLengthUnits(s.ide);
  s.endSectionLength = input.endSectionLength;
  s.tipAreaGiven = input.noncircularTipArea > sp(1.0e-4f);
  return s;
}

// 1. Bearing on the wall annulus at every increment end.
EndValues AnnulusBearing(DesignMethod method, const MethodInputs& in, const UnitTransferResult& transfer,
                         const TipSection& section) {
  const AnalysisInput& input = in.input;
  const int n = in.profile.segmentCount();
  const double od = input.outerDiameter;
  const double annulusArea = input.diameterAreaInLengthUnits(kQuarterPi * (od * od - section.ide * section.ide));
  // The CPT-based methods bear on the wall annulus of an open pile with the cone
  // resistance itself: the top of an increment takes its own qc, the bottom that of the
  // increment below (the one starting at the next node).
  const bool coneAtAnnulus = UsesConeResistanceAtAnnulus(method) && section.ide > sp(1.0e-4f);
  const double pa = BearingAtmosphericPressure(input.english());
  EndValues annulus = UsedEndValues(n);
  for (int k = 0; k < n; ++k) {
    StressPair q = transfer.unitEndBearing[k];
    if (coneAtAnnulus) q = {ConeResistanceAtDepth(in, k, pa), ConeResistanceAtDepth(in, std::min(k + 1, n - 1), pa)};
    const double area = section.tipAreaGiven ? input.noncircularTipArea : annulusArea;
    annulus[2 * k] = q.top * area;
    annulus[2 * k + 1] = q.bottom * area;
  }
  return annulus;
}

// 2. Friction of the soil plug on the inner wall, accumulated from the ground line. An
// unplugged pile cores freely: the soil inside carries no friction to the tip.
EndValues PlugFriction(const MethodInputs& in, const UnitTransferResult& transfer, const TipSection& section) {
  const SegmentProfile& profile = in.profile;
  const int n = profile.segmentCount();
  EndValues plug = UsedEndValues(n);
  if (in.input.plugCondition == PlugCondition::kUnplugged) return plug;
  double running = 0.0;
  for (int k = 0; k < n; ++k) {
    const Increment& seg = profile.increments[k];
    const StressPair& sigma = profile.effectiveStress[k];
    StressPair f{};
    if (!IsSand(seg)) {
      const double inner = transfer.innerFilled
                               ? transfer.inner[k].top
                               : ApiAlpha(seg.undrainedShearStrength, sigma.bottom) * seg.remoldedShearStrength;
      f = {inner, inner};
    } else if (transfer.innerFilled) {
      f = transfer.inner[k];
    } else {
      const double tanDelta = std::tan((seg.frictionAngle - 5.0) / kDegreesPerRadian);
      f = {std::min(seg.ko * sigma.top * tanDelta, seg.maxUnitFriction),
           std::min(seg.ko * sigma.bottom * tanDelta, seg.maxUnitFriction)};
    }
    plug[2 * k] = running;
    running += (seg.bottomDepth - seg.topDepth) * 0.5 * (f.top + f.bottom) * kMethodPi * section.ideLength;
    plug[2 * k + 1] = running;
  }
  return plug;
}

// 3. Coring resistance: annulus bearing plus plug friction at every increment end.
EndValues CoringResistance(int segmentCount, const EndValues& annulus, const EndValues& plug) {
  EndValues coring = UsedEndValues(segmentCount);
  for (int e = 0; e < 2 * segmentCount; ++e) coring[e] = annulus[e] + plug[e];
  return coring;
}

// 4. Plugged base: bearing of the (tapered) tip area at every increment end, and the
// limiting force of each increment.
struct PluggedBase {
  explicit PluggedBase(int segmentCount) : bearing(UsedEndValues(segmentCount)) {
    std::fill_n(limitForce.begin(), std::clamp(segmentCount, 1, kMaxIncrements), 0.0);
  }
  EndValues bearing;
  std::array<double, kMaxIncrements> limitForce;
  // Integrals of the bearing and the limiting force over each whole increment.
  WholeIncrementIntegrals whole;
};

void ComputePluggedBase(DesignMethod method, const MethodInputs& in, const UnitTransferResult& transfer,
                        const TipSection& section, const EndValues& annulus, PluggedBase& base) {
  const AnalysisInput& input = in.input;
  const int n = in.profile.segmentCount();
  double tipDiameter = section.odLength;
  if (input.taperAngle > 0.0) tipDiameter -= 2.0 * std::tan(sp(0.01745f) * input.taperAngle) * input.totalLength;
  const double tipArea = section.tipAreaGiven ? input.noncircularTipArea : kQuarterPi * tipDiameter * tipDiameter;
  for (int k = 0; k < n; ++k) {
    base.bearing[2 * k] = tipArea * transfer.unitEndBearing[k].top;
    base.bearing[2 * k + 1] = tipArea * transfer.unitEndBearing[k].bottom;
    // ICP/MTD lets a plugged base bear at least what the annulus bears.
    if (method == DesignMethod::kIcpMtd) {
      base.bearing[2 * k] = std::max(base.bearing[2 * k], annulus[2 * k]);
      base.bearing[2 * k + 1] = std::max(base.bearing[2 * k + 1], annulus[2 * k + 1]);
    }
    base.limitForce[k] = tipArea * in.profile.increments[k].maxUnitBearing;
  }
  IntegrateWholeIncrements(in.profile, base.bearing, base.limitForce, base.whole);
}

// The increments of the node depths and of the depths one end section above them, each
// found from the one before down the pile.
struct NodeIncrements {
  explicit NodeIncrements(const SegmentProfile& profile) : atNode(profile), aboveEndSection(profile) {}
  IncrementWalker atNode;
  IncrementWalker aboveEndSection;
};

// 5. Coring resistance at node `j` (depth `z`): only the plug friction along the end
// section counts, so the plug friction above it is taken off.
double CoringAtNode(const SegmentProfile& profile, const EndValues& plug, const EndValues& coring,
                    const TipSection& section, int j, double z, NodeIncrements& increments) {
  if (j == 0) return coring[0];
  const double endSection = section.endSectionLength;
  const double above = z - endSection > kDepthTolerance
                           ? AtDepth(profile, plug, z - endSection, increments.aboveEndSection)
                           : 0.0;
  return AtDepth(profile, coring, z, increments.atNode) - above;
}

// 6. Plugged resistance at depth `z`, averaged over 1.5 diameters above and below the
// tip and held to the averaged limit; the window is cut at the ground line but its
// divisor stays three diameters.
double PluggedAtNode(const SegmentProfile& profile, const PluggedBase& base, const TipSection& section, double z) {
  const double window = 1.5 * section.odLength;
  const double from = z - window < sp(1.0e-4f) ? 0.0 : z - window;
  const auto [bearing, limit] = IntegrateWindow(profile, base.bearing, base.limitForce, base.whole, from, z + window);
  const double meanBearing = bearing / (3.0 * section.odLength);
  const double meanLimit = limit / (3.0 * section.odLength);
  return meanBearing - meanLimit > kDepthTolerance ? meanLimit : meanBearing;
}

// 7. Tip value and plug flag at a node: the plugged base unless the pile is open and
// cores (unplugged, or computed with the coring resistance the lower).
struct TipAtNode {
  double tip = 0.0;
  int plugFlag = 1;
};

TipAtNode ChooseTip(DesignMethod method, const AnalysisInput& input, const TipSection& section, double plugged,
                    double coring) {
  const bool closedTip = input.innerDiameter < sp(1.0e-10f) || input.isClosedEnd == 1;
  TipAtNode result{plugged, 1};
  // A method whose unit end bearing holds the plug itself bears on the gross base.
  if (closedTip || IdentityOf(method).grossBaseOnly) return result;
  switch (input.plugCondition) {
    case PlugCondition::kUnplugged:
      result = {coring, 2};
      break;
    case PlugCondition::kComputed:
      if (coring - plugged <= kDepthTolerance) {
        // An end section without an inside diameter holds no plug: its coring value is
        // the bearing of a closed section, so the plug is not marked as controlling.
        const bool noPlugInside = section.ide < sp(1.0e-4f) && section.endSectionLength > sp(1.0e-4f);
        result = {coring, noPlugInside ? 1 : 2};
      }
      break;
    case PlugCondition::kPlugged:
      break;
  }
  return result;
}

}  // namespace

void ComputeTipResistance(DesignMethod method, const MethodInputs& in, const UnitTransferResult& transfer,
                          double& waterTableDepth, TipResistance& out) {
  const AnalysisInput& input = in.input;
  const SegmentProfile& profile = in.profile;
  const TipSection section = SectionOf(method, input);

  // Resistances at every increment end, phases 1 to 4.
  const EndValues annulus = AnnulusBearing(method, in, transfer, section);
  const EndValues plug = PlugFriction(in, transfer, section);
  const EndValues coring = CoringResistance(profile.segmentCount(), annulus, plug);
  PluggedBase base(profile.segmentCount());
  ComputePluggedBase(method, in, transfer, section, annulus, base);

  // At every node, phases 5 to 7; in tension the tip value is the pile's self weight.
  NodeIncrements increments(profile);
  for (int j = 0; j < in.nodes.nodeCount; ++j) {
    const double z = in.nodes.nodeDepth[j];
    const double coringAtNode = CoringAtNode(profile, plug, coring, section, j, z, increments);
    const double pluggedAtNode = PluggedAtNode(profile, base, section, z);
    TipAtNode tip = ChooseTip(method, input, section, pluggedAtNode, coringAtNode);
    if (input.tension()) tip = {SelfWeight(input, z, waterTableDepth), 1};
    out.tip[j] = tip.tip;
    out.plugFlag[j] = tip.plugFlag;
  }
}

}  // namespace korva
