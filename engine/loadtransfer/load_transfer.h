// Load-transfer curves of the method chosen for load settlement: t-z curves along the
// shaft and the Q-w curve at the tip.
#pragma once

#include <array>

#include "engine/model/analysis_input.h"
#include "engine/model/limits.h"

namespace korva {

/// Points of every load-transfer curve, the first being (0, 0).
inline constexpr int kCurvePoints = 10;

/// Curve locations: three in the stick-up and three for each soil layer, of which 80
/// soil points can bound at most 79.
inline constexpr int kMaxCurveLocations = 3 + 3 * (kMaxSoilPoints - 1);

/// Family of curve shapes: Reese/Skempton/Mosher for USACE, the Unified CPT-based curves
/// (Lehane, Li and Bittar 2020) for the Unified method, API RP 2A for all others.
enum class CurveFamily { kApi, kReese, kUnified };

/// Returns the curve family of load-transfer method code `loadTransferMethod`.
CurveFamily FamilyOf(int loadTransferMethod);

/// Capacity results of the method chosen for load settlement, at the printed rows:
/// penetration (ft or m), cumulative skin friction and tip resistance (kips or kN).
struct CapacityHandOff {
  int rows = 0;
  std::array<double, kMaxPileNodes> penetration{};
  std::array<double, kMaxPileNodes> skinFriction{};
  std::array<double, kMaxPileNodes> tip{};
  /// Cone resistance and vertical effective stress at each printed row (ksf or kPa), which
  /// the Unified shaft curves read.
  std::array<double, kMaxPileNodes> coneResistance{};
  std::array<double, kMaxPileNodes> verticalStress{};
};

/// A shaft load-transfer curve at one location. Working units: English inches and psi,
/// SI metres and kPa. `depth` is measured from the pile head (stick-up included).
struct TzCurve {
  double depth = 0.0;
  int soilClass = 2;  // 1 sand, 2 clay
  double frictionAngle = 0.0;
  double peakTransfer = 0.0;  // t_max
  double coneResistance = 0.0;  // qc (ksf or kPa), for the Unified sand curve
  double verticalStress = 0.0;  // σ'v0 (ksf or kPa), for the Unified sand curve
  std::array<double, kCurvePoints> t{};
  std::array<double, kCurvePoints> z{};
};

/// The tip curve: load (pounds or kN) against movement (inches or metres).
struct QwCurve {
  std::array<double, kCurvePoints> q{};
  std::array<double, kCurvePoints> w{};
};

/// The solver's curve locations in order of depth, and the tip curve.
struct LoadTransferCurves {
  Bounded<TzCurve, kMaxCurveLocations> locations;
  /// 3 when the pile stands above the ground (the first three locations are in the
  /// stick-up), else 0.
  int stickupLocations = 0;
  QwCurve tip;
};

/// Returns t_max (psi or kPa) at `depthBelowGround` (ft or m) from the slope of the
/// cumulative skin friction over the printed penetrations, divided by the perimeter.
/// Depths beyond the last penetration take the last; fewer than two rows give 0.
double PeakUnitTransferAtDepth(const CapacityHandOff& handOff, double depthBelowGround,
                               const AnalysisInput& input);

/// Returns the Reese sand modulus for friction angle `phi` (degrees).
double ReeseSandModulus(double phi);

/// Fills the points of a sand curve from the curve's `peakTransfer` and
/// `frictionAngle`, by family.
void SandTzCurve(TzCurve& curve, CurveFamily family, const AnalysisInput& input);

/// Fills the points of a clay curve from the curve's `peakTransfer`, by family.
void ClayTzCurve(TzCurve& curve, CurveFamily family, const AnalysisInput& input);

/// Returns the tip curve for ultimate tip load `qp` (pounds or kN), tip soil class
/// (1 sand or silt, 2 clay) and friction angle `phi` at the deepest curve location.
QwCurve TipQwCurve(double qp, CurveFamily family, const AnalysisInput& input, int tipSoilClass, double phi);

/// Builds the curve locations (stick-up, then three per soil layer at least 0.11 thick,
/// top, middle and bottom) with their curves, and the tip curve from the hand-off's tip
/// at the full penetration.
void BuildLoadTransferCurves(const AnalysisInput& input, const SoilPointTable& soil,
                             const CapacityHandOff& handOff, SoilType tipSoilType, LoadTransferCurves& curves);

/// A verification curve at a depth the engineer asked for.
struct ExtraTzCurve {
  double requestedDepth = 0.0;  // ft or m below the ground surface
  bool insideSoil = false;
  TzCurve curve;
};

/// Builds the verification curve at `depth` (ft or m below the ground surface): in the
/// layer holding it, with t_max from the hand-off and the layer's friction angle there.
/// Depths above the ground or below the deepest soil point are outside the soil.
ExtraTzCurve BuildExtraTzCurve(const AnalysisInput& input, const SoilPointTable& soil,
                               const CapacityHandOff& handOff, double depth);

}  // namespace korva
