// The Unified CPT-based method for driven piles in sand (Lehane et al. 2020, ISFOG) and in
// clay (Lehane et al. 2022, JGGE 148(9) 04022069), with the load-transfer curves of Lehane,
// Li and Bittar (2020, Géotechnique Letters 10(4)).
#pragma once

#include <string>
#include <vector>

#include "engine/methods/unit_transfer.h"

namespace korva {

/// Diameter of the standard cone, 35.7 mm (1.4055 in.).
inline constexpr double kUnifiedConeDiameterMm = 35.7;
/// Interface friction angle of sand at failure, degrees.
inline constexpr double kUnifiedInterfaceFrictionDeg = 29.0;

/// Plug length ratio PLR = tanh[0.3 (Di/d_CPT)^0.5] of an open pile of inside diameter
/// `innerMm` (mm); 0 for a closed pile.
double UnifiedPlugLengthRatio(double innerMm);

/// Effective area ratio Are = 1 − PLR (Di/D)² (1 for a closed pile); diameters in any one unit.
double UnifiedEffectiveAreaRatio(double outer, double inner, double innerMm);

/// The sand terms at one depth. Stresses in any one unit (ksf or kPa); diameters and the
/// distance above the tip in any one length unit with `coneDiameter` in that unit.
struct UnifiedSandTerms {
  double areaRatio = 1.0;        ///< Are
  double radialStationary = 0.0; ///< σ'rc = (qc/44) Are^0.3 [max(1, h/D)]^−0.4
  double radialDilation = 0.0;   ///< Δσ'rd = (qc/10) (qc/σ'v0)^−0.33 (d_CPT/D)
  double friction = 0.0;         ///< τf = fL (σ'rc + Δσ'rd) tan δf
};

/// Sand: τf with fL = 1 in compression and 0.75 in tension, δf = 29°. Zero without cone
/// resistance or effective stress.
UnifiedSandTerms UnifiedSandFriction(double qc, double sigmaV, double outer, double inner, double innerMm,
                                     double coneDiameter, double aboveTip, bool tension);

/// Clay: τf = 0.07 Fst qt [max(1, h/D*)]^−0.25 with D* = (D² − Di²)^0.5 (D when closed);
/// the same in tension.
double UnifiedClayFriction(double qt, double sensitivityFactor, double outer, double inner, double aboveTip);

/// Fst: 0.5 for a sensitive clay (Iz1 = Qtn − 12 exp(−1.4 Fr) < 0, Robertson's normalised
/// cone resistance and friction ratio with the stress exponent n iterated), else 1. Any
/// input missing (NaN sleeve friction) or a net resistance or stress not above 0 gives 1.
/// Stresses in one unit with `pa` the atmospheric pressure in it.
double UnifiedSensitivityFactor(double qt, double fs, double sigmaTotal, double sigmaEffective, double pa);

/// Unit base resistance factor on qp: 0.12 + 0.38 Are in sand, 0.2 + 0.6 Are in clay.
double UnifiedBaseFactor(bool sand, double areaRatio);

/// Unified unit skin friction along the pile (outer wall only; no friction limit and no
/// tension reduction factor, the rule has its own). Sand increments take the sand rule,
/// clay and silt increments the clay rule. Increments whose cone resistance is 0 have no
/// friction and are listed in `missing`.
void UnifiedUnitTransfer(const MethodInputs& in, UnitTransferResult& result, std::vector<std::string>* messages,
                         std::vector<MissingInput>* missing);

/// Unified unit end bearing qb0.1 (ksf or kPa) at the top and bottom of an increment: the
/// base factor times qc (sand) or qt (clay and silt) at the two ends. The tip routine
/// averages it over 1.5 diameters above and below the tip on the gross base area.
StressPair UnifiedUnitEndBearing(const MethodInputs& in, int increment);

/// Corrected cone resistance qt = qc + u2 (1 − a) at the top of increment `increment`
/// (ksf or kPa): u2 from the sounding where the increment reads it, else qt = qc.
double UnifiedCorrectedConeResistance(const MethodInputs& in, int increment);

}  // namespace korva
