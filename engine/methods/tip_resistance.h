// Tip resistance at every penetration: plugged base, coring tip with its soil plug, the
// plug check, and the pile's self weight in tension.
#pragma once

#include <array>

#include "engine/methods/unit_transfer.h"

namespace korva {

/// Tip value and plug flag of one method at every pile node.
struct TipResistance {
  /// End bearing in compression, self weight in tension (kips or kN).
  std::array<double, kMaxPileNodes> tip{};
  /// 1 when the plugged or closed base governs, 2 when the coring tip (annulus bearing
  /// plus plug friction) governs.
  std::array<int, kMaxPileNodes> plugFlag{};
};

/// Returns the self weight of the pile (kips or kN) from the ground line to depth `z`,
/// buoyant below the water table. A water table shallower than 1 ft (1 m) is taken at
/// 0.1 and `waterTableDepth` is changed accordingly.
double SelfWeight(const AnalysisInput& input, double z, double& waterTableDepth);

/// Computes the tip value and plug flag of `method` at every node from the method's unit
/// end bearing and inner-wall friction in `transfer`: first, at every increment end, the
/// bearing on the wall annulus, the friction of the soil plug, the coring resistance
/// (their sum) and the bearing of the plugged base; then, at every node, the coring
/// resistance along the end section, the plugged base averaged over three diameters
/// around the tip, and the one that governs. In tension the tip value is the self
/// weight. May change `waterTableDepth` (see SelfWeight).
void ComputeTipResistance(DesignMethod method, const MethodInputs& in, const UnitTransferResult& transfer,
                          double& waterTableDepth, TipResistance& out);

}  // namespace korva
