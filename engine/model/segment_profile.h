// The increment profile down to the bottom of the soil, its stresses and the pile nodes.
#pragma once

#include <array>
#include <limits>

#include "engine/model/analysis_input.h"
#include "engine/model/limits.h"

namespace korva {

/// Soil values of one depth increment, interpolated at its mid-depth from the two soil
/// points that bracket it (the soil type is that of the upper point).
struct Increment : SoilProperties {
  double topDepth = 0.0;
  double bottomDepth = 0.0;
  /// A sand increment whose blow count, interpolated or extrapolated at its mid-depth,
  /// fell below 0 (an increment that straddles a layer bottom) and was taken as 0.
  bool blowCountBelowZero = false;
};

/// Vertical stress at the top and at the bottom of one increment (ksf or kPa).
struct StressPair {
  double top = 0.0;
  double bottom = 0.0;
};

/// The increments from the ground line to the bottom of the soil profile, with the
/// effective vertical stress and the stress limited at the critical depth.
struct SegmentProfile {
  Bounded<Increment, kMaxIncrements> increments;
  std::array<StressPair, kMaxIncrements> effectiveStress{};
  std::array<StressPair, kMaxIncrements> limitedEffectiveStress{};

  int segmentCount() const { return static_cast<int>(increments.size()); }
};

/// Returns the index of the increment that contains depth `z`: the first whose bottom lies
/// no more than kDepthTolerance above `z`, or the last increment for a depth below the
/// profile (0 for an empty profile). The increments' bottom depths grow down the profile;
/// the search starts at the increment the depth falls in when all are equally long and
/// walks from there, so it costs a few comparisons.
int IncrementContaining(const SegmentProfile& profile, double z);

/// IncrementContaining for a run of depths read one after another: while the depths do
/// not decrease, the search for one goes on down from where it stopped for the one before
/// (the increments above it lie above the deeper depth too); any other depth is searched
/// afresh. Gives the same increments as IncrementContaining.
class IncrementWalker {
 public:
  explicit IncrementWalker(const SegmentProfile& profile) : profile_(profile) {}

  int At(double z);

 private:
  const SegmentProfile& profile_;
  int increment_ = 0;
  double lastDepth_ = -std::numeric_limits<double>::infinity();
};

/// Pile nodes: the penetrations of the tip at which the capacity is evaluated.
struct PileNodes {
  int nodeCount = 0;
  std::array<double, kMaxPileNodes> nodeDepth{};
  std::array<SoilType, kMaxPileNodes> nodeSoilType{};
};

/// A critical depth below any soil profile: the stresses are never limited.
inline constexpr double kBeyondProfile = 1.0e30;

/// Stress state carried through a run: the critical depth found while computing the
/// limited stresses, the user's critical depth setting, and the friction angle most
/// recently derived from a blow count (it persists from one pass into the next).
struct StressState {
  double criticalDepth = 0.0;
  /// The critical depth entered (mode 2) or found at 3.5 ksf (mode 1; kBeyondProfile
  /// when the profile never reaches that stress).
  double criticalDepthSetting = 0.0;
  double lastConvertedFrictionAngle = 0.0;
};

/// Returns the number of increments of `incrementLength` in `profileBottomDepth`
/// (integer part, with a 1.0E-6 tolerance so that 59.9999995 / 1 counts 60). Values too
/// large for an int are capped; the caller compares the result with the 500 limit.
long long CountIncrements(double profileBottomDepth, double incrementLength);

/// Returns the number of pile nodes over `embeddedLength`: one at the ground line plus
/// one per whole increment (same tolerance as CountIncrements).
long long CountPileNodes(double embeddedLength, double incrementLength);

/// Adjusts soil point depths to the increment once per run: a layer thinner than half
/// an increment collapses onto its top, one thinner than an increment is stretched to
/// one increment. Later points are not shifted.
void AdjustSoilPoints(SoilPointTable& soil, double incrementLength);

/// Fills `segmentCount` increments from the soil points (interpolating at mid-depth).
/// A sand blow count below 0 is taken as 0 (and flagged) before anything derives from
/// it. English user-specified unit values are scaled by `tensionReductionFactor` and go
/// from psf to ksf. `segmentCount` must be within the capacity and the table must hold
/// at least two points.
void InterpolateIncrements(const SoilPointTable& soil, const AnalysisInput& input,
                           int segmentCount, SegmentProfile& profile);

/// Fills the node depths and node soil types for `nodeCount` nodes. Each node takes
/// the soil type of the increment just above it (increment 1 for the first two nodes).
/// `nodeCount` must not exceed the profile's segment count.
void BuildPileNodes(const SegmentProfile& profile, double incrementLength, int nodeCount,
                    PileNodes& nodes);

/// Computes the effective vertical stress along the profile and the stress limited at
/// the critical depth, and fills missing friction angles (from blow counts) and
/// undrained strengths (from cone resistance) of the increments on the way.
void ComputeEffectiveStress(const AnalysisInput& input, SegmentProfile& profile,
                            StressState& state);

}  // namespace korva
