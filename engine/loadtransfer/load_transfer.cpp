// Load-transfer curves of the method chosen for load settlement: t-z curves along the
// shaft and the Q-w curve at the tip.
#include "engine/loadtransfer/load_transfer.h"

#include <algorithm>
#include <cmath>

#include "engine/methods/method_table.h"
#include "engine/model/single_precision.h"

namespace korva {
namespace {

using CurveTable = std::array<double, kCurvePoints>;

// API RP 2A clay: movement as a fraction of the diameter, transfer as a fraction of t_max.
constexpr CurveTable kApiClayMovementPerDiameter{0.0,         sp(0.0016f), sp(0.0031f), sp(0.0057f), sp(0.0080f),
                                                 sp(0.0100f), sp(0.0200f), sp(0.0300f), sp(0.0500f), sp(0.2000f)};
constexpr CurveTable kApiClayTransfer{0.0,        sp(0.30f), 0.5,       0.75,      sp(0.90f),
                                      1.0,        sp(0.90f), sp(0.90f), sp(0.90f), sp(0.90f)};
// API RP 2A sand: movement in inches.
constexpr CurveTable kApiSandMovementInches{0.0,       sp(0.01f), sp(0.02f), sp(0.04f), sp(0.06f),
                                            sp(0.08f), sp(0.09f), sp(0.1f),  0.5,       2.0};
constexpr CurveTable kApiSandTransfer{0.0,       sp(0.1f), sp(0.2f), sp(0.4f), sp(0.6f),
                                      sp(0.8f),  sp(0.9f), 1.0,      1.0,      1.0};
// API RP 2A tip: movement as a fraction of the diameter, load as a fraction of Qp.
constexpr CurveTable kApiTipMovementPerDiameter{0.0,        sp(0.0005f), sp(0.001f), sp(0.002f), sp(0.013f),
                                                sp(0.042f), sp(0.073f),  sp(0.1f),   sp(0.15f),  sp(0.2f)};
constexpr CurveTable kApiTipLoad{0.0, 0.0625, 0.125, 0.25, 0.5, 0.75, sp(0.9f), 1.0, 1.0, 1.0};
// Reese/Skempton/Mosher shaft curves: movement in inches.
constexpr CurveTable kReeseMovementInches{0.0,       sp(0.01f), sp(0.02f), sp(0.04f), sp(0.06f),
                                          sp(0.08f), sp(0.12f), sp(0.16f), 0.5,       10.0};
constexpr CurveTable kReeseClayTransfer{0.0,        sp(0.18f), sp(0.38f), sp(0.79f), sp(0.97f),
                                        1.0,        sp(0.97f), sp(0.93f), sp(0.93f), sp(0.93f)};
// Reese/Skempton/Mosher tip: movement in inches.
constexpr CurveTable kReeseTipMovementInches{0.0, sp(0.0001f), sp(0.005f), sp(0.01f), sp(0.05f),
                                             sp(0.1f), sp(0.2f), 0.5, 1.0, 2.0};

constexpr double kInchesPerMetre = sp(39.37f);

// Unified shaft curve in sand: τ/τf = (z/zf)(2 − z/zf) up to zf, τf beyond; these are the
// movements as fractions of zf.
constexpr CurveTable kUnifiedShaftMovementPerZf{0.0, 0.05, 0.15, 0.3, 0.45, 0.6, 0.8, 1.0, 1.5, 5.0};
// Unified base curve: w/D = 0.01 r/(1 − 0.9 r) with r = qb/qb0.1, full at 0.1 D and held.
constexpr CurveTable kUnifiedBaseLoad{0.0, 0.05, 0.1, 0.2, 0.3, 0.45, 0.6, 0.8, 1.0, 1.0};

// zf/D = qc^0.5 σ'v0^0.25 / (A pa^0.75), A = 1250 in compression and 625 in tension.
double UnifiedPeakMovementRatio(double qc, double sigma, const AnalysisInput& input) {
  const double pa = input.english() ? 2.0885546 : 100.0;
  const double a = input.tension() ? 625.0 : 1250.0;
  return std::sqrt(std::max(qc, 0.0)) * std::pow(std::max(sigma, 0.0), 0.25) / (a * std::pow(pa, 0.75));
}

// Movements given in inches, in the working unit.
double FromInches(double inches, const AnalysisInput& input) {
  return input.english() ? inches : inches / kInchesPerMetre;
}

}  // namespace

CurveFamily FamilyOf(int loadTransferMethod) {
  // USACE takes the Reese/Skempton/Mosher curves, the Unified method its own; every other
  // method those of API RP 2A.
  const DesignMethod method = InfoOfFileCode(loadTransferMethod).method;
  if (method == DesignMethod::kUsace) return CurveFamily::kReese;
  return method == DesignMethod::kUnified ? CurveFamily::kUnified : CurveFamily::kApi;
}

double PeakUnitTransferAtDepth(const CapacityHandOff& h, double depthBelowGround, const AnalysisInput& input) {
  if (h.rows < 2) return 0.0;
  const int last = h.rows - 1;
  const double d = std::min(depthBelowGround, h.penetration[last]);
  int i = 0;
  while (i < last && h.penetration[i] < d - kDepthTolerance) ++i;
  // Forward at the first row, central where the friction goes on growing below, else
  // backward.
  int a = i - 1;
  int b = i;
  if (i == 0) {
    a = 0;
    b = 1;
  } else if (i < last && h.skinFriction[i + 1] > sp(1.0e-5f)) {
    b = i + 1;
  }
  if (h.penetration[b] - h.penetration[a] < kDepthTolerance) {
    a = std::max(i - 1, 0);
    b = a + 1;
  }
  const double span = h.penetration[b] - h.penetration[a];
  if (span < kDepthTolerance) return 0.0;
  double slope = (h.skinFriction[b] - h.skinFriction[a]) / span;  // kips/ft or kN/m
  if (input.english()) slope = slope * 1000.0 / 12.0;  // lb/in
  return slope / (kPi * input.outerDiameterInMovementUnits());
}

double ReeseSandModulus(double phi) {
  const double rise = sp(1333.3f);
  if (phi <= 28.0) return 6000.0;
  if (phi <= 31.0) return 6000.0 + rise * (phi - 28.0);
  if (phi <= 32.0) return 10000.0;
  if (phi <= 34.0) return 10000.0 + rise * (phi - 32.0);
  if (phi <= 35.0) return 14000.0;
  if (phi <= 38.0) return 14000.0 + rise * (phi - 35.0);
  return 18000.0;
}

void SandTzCurve(TzCurve& curve, CurveFamily family, const AnalysisInput& input) {
  const double tmax = curve.peakTransfer;
  if (family == CurveFamily::kUnified) {
    // A movement to peak of at least a thousandth of a millimetre keeps the points apart
    // where the sand has no cone resistance or stress.
    const double d = input.outerDiameterInMovementUnits();
    const double zf = std::max(d * UnifiedPeakMovementRatio(curve.coneResistance, curve.verticalStress, input),
                               FromInches(sp(0.00004f), input));
    for (int i = 0; i < kCurvePoints; ++i) {
      const double r = kUnifiedShaftMovementPerZf[i];
      curve.z[i] = r * zf;
      curve.t[i] = (r < 1.0 ? r * (2.0 - r) : 1.0) * tmax;
    }
    return;
  }
  for (int i = 0; i < kCurvePoints; ++i) {
    if (family == CurveFamily::kApi) {
      curve.z[i] = FromInches(kApiSandMovementInches[i], input);
      curve.t[i] = kApiSandTransfer[i] * tmax;
      continue;
    }
    // Hyperbola of initial stiffness E (per inch) rising to t_max.
    const double z = kReeseMovementInches[i];
    const double e = ReeseSandModulus(curve.frictionAngle);
    const double k = input.english() ? 144.0 : sp(20.89f);
    curve.t[i] = tmax > 0.0 ? z / (1.0 / e + z / (k * tmax)) / k : 0.0;
    curve.z[i] = FromInches(z, input);
  }
}

void ClayTzCurve(TzCurve& curve, CurveFamily family, const AnalysisInput& input) {
  const double tmax = curve.peakTransfer;
  const double d = input.outerDiameterInMovementUnits();
  for (int i = 0; i < kCurvePoints; ++i) {
    // The Unified method's clay takes the API RP 2A shape with its own t_max.
    if (family != CurveFamily::kReese) {
      curve.z[i] = kApiClayMovementPerDiameter[i] * d;
      curve.t[i] = kApiClayTransfer[i] * tmax;
    } else {
      curve.z[i] = FromInches(kReeseMovementInches[i], input);
      curve.t[i] = kReeseClayTransfer[i] * tmax;
    }
  }
}

QwCurve TipQwCurve(double qp, CurveFamily family, const AnalysisInput& input, int tipSoilClass, double phi) {
  QwCurve curve;
  const double d = input.outerDiameterInMovementUnits();
  for (int i = 0; i < kCurvePoints; ++i) {
    if (family == CurveFamily::kUnified && tipSoilClass == 1) {
      const double r = kUnifiedBaseLoad[i];
      curve.w[i] = i + 1 == kCurvePoints ? 0.2 * d : 0.01 * r / (1.0 - 0.9 * r) * d;
      curve.q[i] = r * qp;
      continue;
    }
    // The Unified method's tip in clay takes the API RP 2A shape.
    if (family != CurveFamily::kReese) {
      curve.w[i] = kApiTipMovementPerDiameter[i] * d;
      curve.q[i] = kApiTipLoad[i] * qp;
      continue;
    }
    const double w = FromInches(kReeseTipMovementInches[i], input);
    curve.w[i] = w;
    if (tipSoilClass == 1) {
      // Sand: a power law through Qp at 5 % of the diameter, not capped beyond it.
      const double ratio = w / (sp(0.05f) * d);
      const double exponent = phi <= 31.0 ? 0.5 : (phi <= 38.0 ? sp(0.333f) : 0.25);
      curve.q[i] = qp * std::pow(ratio, exponent);
    } else {
      const double w50 = 2.0 * sp(0.005f) * d;
      curve.q[i] = std::min(qp, 0.5 * qp * std::sqrt(w / w50));
    }
  }
  return curve;
}

namespace {

void FillCurve(TzCurve& curve, CurveFamily family, const AnalysisInput& input) {
  if (curve.soilClass == 1) {
    SandTzCurve(curve, family, input);
  } else {
    ClayTzCurve(curve, family, input);
  }
}

bool BothSand(const SoilPoint& a, const SoilPoint& b) { return IsSand(a) && IsSand(b); }

// A value of the printed rows at `depth` (ft or m below the ground), linear between rows
// and held beyond the first and last.
double RowValueAt(const CapacityHandOff& h, const std::array<double, kMaxPileNodes>& values, double depth) {
  if (h.rows <= 0) return 0.0;
  if (depth <= h.penetration[0]) return values[0];
  for (int i = 1; i < h.rows; ++i) {
    if (depth <= h.penetration[i]) {
      const double span = h.penetration[i] - h.penetration[i - 1];
      if (span <= 0.0) return values[i];
      return values[i - 1] + (values[i] - values[i - 1]) * (depth - h.penetration[i - 1]) / span;
    }
  }
  return values[h.rows - 1];
}

void SetConeValues(TzCurve& curve, const CapacityHandOff& h, double depthBelowGround) {
  curve.coneResistance = RowValueAt(h, h.coneResistance, depthBelowGround);
  curve.verticalStress = RowValueAt(h, h.verticalStress, depthBelowGround);
}

constexpr double kThinnestCurveLayer = sp(0.11f);

}  // namespace

void BuildLoadTransferCurves(const AnalysisInput& input, const SoilPointTable& soil, const CapacityHandOff& handOff,
                             SoilType tipSoilType, LoadTransferCurves& curves) {
  const CurveFamily family = FamilyOf(input.loadTransferMethod);
  const bool english = input.english();
  const double scale = english ? 12.0 : 1.0;  // ft to inches
  const double stickup = input.stickupLength;
  curves.locations.clear();
  curves.stickupLocations = 0;

  if (stickup > kDepthTolerance) {
    // No soil around the stick-up: flat curves.
    for (double depth : {0.0, 0.5 * stickup * scale, stickup * scale - sp(0.1f)}) {
      TzCurve curve;
      curve.depth = depth;
      curve.soilClass = 2;
      FillCurve(curve, family, input);
      curves.locations.push(curve);
    }
    curves.stickupLocations = 3;
  }

  for (std::size_t k = 0; k + 1 < soil.size(); ++k) {
    const SoilPoint& upper = soil[k];
    const SoilPoint& lower = soil[k + 1];
    if (lower.topDepth - upper.topDepth < kThinnestCurveLayer) continue;
    double top = upper.topDepth;
    double bottom = lower.topDepth - sp(0.1f);
    double middle = 0.5 * (top + bottom + sp(0.1f));
    if (english) {
      top = 12.0 * upper.topDepth;
      bottom = 12.0 * lower.topDepth - 0.5;
      middle = 0.5 * (top + bottom + sp(1.1f));
    }
    const int soilClass = BothSand(upper, lower) ? 1 : 2;
    const double angles[3] = {upper.frictionAngle, 0.5 * (upper.frictionAngle + lower.frictionAngle),
                              lower.frictionAngle};
    const double depths[3] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
      TzCurve curve;
      curve.depth = depths[i] + stickup * scale;
      curve.soilClass = soilClass;
      curve.frictionAngle = angles[i];
      // The skin friction is a function of penetration below the ground line.
      curve.peakTransfer = PeakUnitTransferAtDepth(handOff, depths[i] / scale, input);
      SetConeValues(curve, handOff, depths[i] / scale);
      FillCurve(curve, family, input);
      curves.locations.push(curve);
    }
  }

  const double qp = handOff.rows > 0 ? handOff.tip[handOff.rows - 1] * (english ? 1000.0 : 1.0) : 0.0;
  const int tipClass = tipSoilType == SoilType::kClay ? 2 : 1;
  const double phi = curves.locations.empty() ? 0.0 : curves.locations.back().frictionAngle;
  curves.tip = TipQwCurve(qp, family, input, tipClass, phi);
}

ExtraTzCurve BuildExtraTzCurve(const AnalysisInput& input, const SoilPointTable& soil,
                               const CapacityHandOff& handOff, double depth) {
  ExtraTzCurve extra;
  extra.requestedDepth = depth;
  if (depth < 0.0 || soil.empty() || depth > soil.back().topDepth) return extra;
  for (std::size_t k = 0; k + 1 < soil.size(); ++k) {
    const SoilPoint& upper = soil[k];
    const SoilPoint& lower = soil[k + 1];
    const double thickness = lower.topDepth - upper.topDepth;
    if (thickness < kThinnestCurveLayer || depth > lower.topDepth) continue;
    TzCurve& curve = extra.curve;
    curve.depth = depth * (input.english() ? 12.0 : 1.0);
    curve.soilClass = BothSand(upper, lower) ? 1 : 2;
    curve.frictionAngle =
        upper.frictionAngle + (lower.frictionAngle - upper.frictionAngle) * (depth - upper.topDepth) / thickness;
    curve.peakTransfer = PeakUnitTransferAtDepth(handOff, depth, input);
    SetConeValues(curve, handOff, depth);
    FillCurve(curve, FamilyOf(input.loadTransferMethod), input);
    extra.insideSoil = true;
    return extra;
  }
  return extra;
}

}  // namespace korva
