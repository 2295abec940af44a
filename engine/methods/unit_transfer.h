// Results of one design method along the pile, and the rules all methods share.
#pragma once

#include <array>
#include <string_view>

#include "common/design_method_identity.h"
#include "engine/model/analysis_input.h"
#include "engine/model/limits.h"
#include "engine/model/segment_profile.h"
#include "engine/model/single_precision.h"

namespace korva {

/// Returns the file code (`CapacityMethods` position from 1, `LoadTransferMethod`) of a
/// method.
int FileCode(DesignMethod method);

/// An input a method's rule needs but that is zero (or missing) at an increment. The rule
/// is undefined there (a sensitivity cu/cr with cr = 0, a relative density without cone
/// resistance or stress), so the method takes that increment's value as 0 instead of
/// making one up, and the run reports it.
struct MissingInput {
  int increment = 0;          ///< from 0
  std::string_view value;     ///< the missing input, as the report names it
  std::string_view quantity;  ///< what is taken as 0
};

/// Pi as the method routines use it.
inline constexpr double kMethodPi = sp(3.14159f);

/// What a method routine reads: the pile and run values, the soil points (layers), the
/// increment profile with its stresses, the pile nodes and the CPT sounding. Nothing
/// here changes during a method.
struct MethodInputs {
  const AnalysisInput& input;
  const SoilPointTable& soil;
  const SegmentProfile& profile;
  const PileNodes& nodes;
  const CptProfile& cpt;
  /// The sounding's cone resistance at the top of each increment, sampled once per pass
  /// (SampleCptAtIncrements); without it each look-up searches the sounding.
  const double* cptAtIncrementTop = nullptr;
  /// Depth of the water table (ft or m; 99999 for none), for total stresses.
  double waterTableDepth = 99999.0;
};

/// Unit skin friction, cumulative skin friction and unit end bearing of one method.
/// Increments and nodes are indexed from 0 (increment j + 1 and node j + 1 of the
/// engineer's numbering). Unit values in ksf or kPa, forces in kips or kN.
struct UnitTransferResult {
  /// Outer-wall unit skin friction at the top and bottom of each increment.
  std::array<StressPair, kMaxIncrements> outer{};
  /// Inner-wall unit friction against the soil plug, top and bottom of each increment;
  /// left at zero by methods that do not compute it (`innerFilled` false).
  std::array<StressPair, kMaxIncrements> inner{};
  bool innerFilled = false;

  /// Unit skin friction at each node depth, after the tension factor.
  std::array<double, kMaxPileNodes> unitFriction{};
  /// The limit on unit skin friction at each node.
  std::array<double, kMaxPileNodes> frictionLimit{};
  /// min(unitFriction, frictionLimit): the unit friction carried to the plot data file.
  std::array<double, kMaxPileNodes> limitedUnitFriction{};
  /// Skin friction added over the increment above each node (0 at the first node).
  std::array<double, kMaxPileNodes> stepIncrement{};
  /// Cumulative skin friction from the ground line to each node.
  std::array<double, kMaxPileNodes> skinFriction{};
  /// Cumulative skin friction with each step scaled by the layer's friction factor.
  std::array<double, kMaxPileNodes> factoredSkinFriction{};

  /// Unit end bearing at the top and bottom of each increment (ComputeUnitEndBearing).
  std::array<StressPair, kMaxIncrements> unitEndBearing{};
};

/// Returns the pile perimeter in feet or metres (pi times the outside diameter).
double Perimeter(const AnalysisInput& input);

/// Returns the outer unit friction at depth `depth` interpolated within the increment
/// that contains it, or 0 above the bottom of the zero-friction length.
double UnitFrictionAtDepth(const MethodInputs& in, const UnitTransferResult& result, double depth);

/// Fills `friction` with the outer unit friction at every node: UnitFrictionAtDepth at
/// the node's depth, and at the ground line the top value of the first increment (0
/// within a zero-friction length).
void UnitFrictionAtNodes(const MethodInputs& in, const UnitTransferResult& result, double* friction);

/// Applies the rules all methods share once their per-increment outer unit friction is
/// known: unit friction and its limit at every node (the limit is the `maxUnitFriction`
/// of the increment starting at the node unless `limits` gives one per increment), the
/// tension factor, and the accumulation of skin friction with each step capped by the
/// mean of the limits at its two ends.
void AccumulateSkinFriction(const MethodInputs& in, UnitTransferResult& result,
                            const double* limits = nullptr);

}  // namespace korva
