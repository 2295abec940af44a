// Unit skin friction and unit end bearing by the CPT-based offshore methods NGI, ICP/MTD,
// Fugro and UWA.
#include "engine/methods/offshore_methods.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/methods/cone_resistance.h"
#include "engine/model/interpolate_table.h"

namespace korva {
namespace {

// Smallest distance to the tip and smallest radius or diameter used as a divisor, in
// inches or millimetres. Below the tip h collapses to this value, so h/R* is tiny there.
constexpr double kMinimumLength = sp(1.0e-5f);

// End-section inside diameters below these values count as a closed pile: the friction
// rules use the first, the clay end bearing the second, the sand end bearing the third.
constexpr double kClosedForFriction = sp(1.0e-5f);
constexpr double kClosedForClayBearing = sp(1.0e-6f);
constexpr double kClosedForSandBearing = sp(1.0e-4f);

// Radial displacement of the pile wall during loading (dilation at the interface):
// 0.02 mm, held as 0.000787402 in for English runs.
double WallDilation(bool english) { return english ? sp(0.000787402f) : sp(0.02f); }

// Interface friction angle of clay against steel (degrees) by plasticity index (%).
constexpr std::array<TablePoint, 17> kClayInterfaceFriction{{{0, 34},
                                                             {5, 32},
                                                             {10, 29},
                                                             {15, 27},
                                                             {20, sp(24.5f)},
                                                             {25, sp(22.5f)},
                                                             {30, 20},
                                                             {35, sp(18.5f)},
                                                             {40, 17},
                                                             {45, sp(15.2f)},
                                                             {50, sp(14.7f)},
                                                             {55, 13},
                                                             {60, sp(12.3f)},
                                                             {65, sp(11.5f)},
                                                             {70, 10},
                                                             {75, sp(9.2f)},
                                                             {80, sp(8.5f)}}};

// The ICP-05 shear stiffness fit qc/G = 0.0203 + 0.00125·η − 1.216E-6·η² peaks at this
// normalised cone resistance and falls to zero near η = 1044, where G would become
// infinite and then negative. Beyond the peak G/qc is held at its smallest value.
// Names of inputs a rule may lack, and of the values then taken as 0, as the report
// words them.
constexpr std::string_view kMissingUndrainedStrength = "UNDRAINED SHEAR STRENGTH";
constexpr std::string_view kMissingRemoldedStrength = "REMOLDED SHEAR STRENGTH";
constexpr std::string_view kMissingYieldStressRatio = "YIELD STRESS RATIO";
constexpr std::string_view kMissingConeResistance = "CONE RESISTANCE";
constexpr std::string_view kMissingEffectiveStress = "EFFECTIVE STRESS";
constexpr std::string_view kMissingFriction = "UNIT SKIN FRICTION";
constexpr std::string_view kMissingEndBearing = "UNIT END BEARING";

// NGI's stand-in for the zero stress at the ground line of a sand at the surface.
constexpr double kNgiSurfaceStress = sp(1.0e-8f);

constexpr double kIcpStiffnessPeak = sp(0.00125f) / (2.0 * sp(1.216e-6f));

double TanDegrees(double degrees) { return std::tan(degrees / kDegreesPerRadian); }

// Pile and run values every offshore rule needs, in the units of the diameters (inches
// or millimetres) unless stated.
struct PileGeometry {
  bool english = true;
  bool tension = false;
  double pa = 0.0;              // ksf or kPa
  double od = 0.0;              // outside diameter, at least kMinimumLength
  double ide = 0.0;             // inside diameter of the end section
  double embedded = 0.0;        // L in feet or metres
  double lengthToDiameter = 0.0;  // 12 or 1000
  double equivalentRadius = 0.0;  // R* = sqrt(OD²/4 − IDe²/4)

  explicit PileGeometry(const AnalysisInput& input, double atmospheric)
      : english(input.english()),
        tension(input.tension()),
        pa(atmospheric),
        od(std::max(input.outerDiameter, kMinimumLength)),
        ide(CptEndSectionInnerDiameter(input)),
        embedded(input.embeddedLength()),
        lengthToDiameter(input.english() ? 12.0 : 1000.0) {
    const double annulus = std::max(od * od / 4.0 - ide * ide / 4.0, 0.0);
    equivalentRadius = std::max(std::sqrt(annulus), kMinimumLength);
  }

  bool closed() const { return ide <= kClosedForFriction; }

  // Distance from the increment's top depth down to the pile tip, in diameter units.
  double tipDistance(const Increment& seg) const {
    return std::max((embedded - seg.topDepth) * lengthToDiameter, kMinimumLength);
  }
};

StressPair Both(double value) { return {value, value}; }

void NoteMissing(std::vector<MissingInput>* missing, int k, std::string_view value, std::string_view quantity) {
  if (missing) missing->push_back({k, value, quantity});
}

// Skin friction in clay shared by ICP/MTD, Fugro and UWA: 0.8·Kc·σ'v·tan δf at each end.
// The rule needs the sensitivity cu/cr and the yield stress ratio; without any of the
// three values it is undefined and the increment carries no friction.
StressPair ClayFriction(const Increment& seg, int k, const StressPair& sigma, double tipOverRadius,
                        std::vector<std::string>* messages, std::vector<MissingInput>* missing) {
  const double pi = seg.plasticityIndex;
  if (pi < 0.0 && messages) messages->emplace_back(kNoPlasticityIndexMessage);
  const double deltaF = InterpolateTable(kClayInterfaceFriction, pi);  // a negative PI takes 34°
  if (tipOverRadius < 8.0) {
    if (messages) messages->emplace_back(kShortTipDistanceMessage);
    tipOverRadius = 8.0;
  }
  const double cu = seg.undrainedShearStrength;
  const double cr = seg.remoldedShearStrength;
  const double ysr = seg.blowCountOrYsr;
  if (cu <= 0.0 || cr <= 0.0 || ysr <= 0.0) {
    if (cu <= 0.0) NoteMissing(missing, k, kMissingUndrainedStrength, kMissingFriction);
    if (cr <= 0.0) NoteMissing(missing, k, kMissingRemoldedStrength, kMissingFriction);
    if (ysr <= 0.0) NoteMissing(missing, k, kMissingYieldStressRatio, kMissingFriction);
    return {};
  }
  const double sensitivity = cu / cr;
  // A very sensitive clay would drive Kc below zero; the wall cannot pull on the soil.
  const double kc = std::max(
      (2.0 - sp(0.625f) * std::log10(sensitivity)) * std::pow(ysr, sp(0.42f)) * std::pow(tipOverRadius, sp(-0.2f)),
      0.0);
  const double tanDelta = TanDegrees(deltaF);
  return {sp(0.8f) * kc * sigma.top * tanDelta, sp(0.8f) * kc * sigma.bottom * tanDelta};
}

// Runs `sandRule(k)` on sand increments and the shared clay rule on the others, with the
// inner wall taking the outer values, then accumulates.
template <typename SandRule>
void CptMethodTransfer(const MethodInputs& in, const PileGeometry& pile, UnitTransferResult& result,
                       std::vector<std::string>* messages, std::vector<MissingInput>* missing, SandRule sandRule) {
  const int n = in.profile.segmentCount();
  for (int k = 0; k < n; ++k) {
    const Increment& seg = in.profile.increments[k];
    result.outer[k] = IsSand(seg) ? sandRule(k)
                                  : ClayFriction(seg, k, in.profile.effectiveStress[k],
                                                 pile.tipDistance(seg) / pile.equivalentRadius, messages, missing);
    result.inner[k] = result.outer[k];
  }
  result.innerFilled = true;
  AccumulateWithoutLimits(in, result);
}

// Effective stress NGI reads at the top of increment k: at the ground line of a sand at
// the surface the stress is 0 and is read as 1.0E-8, inside NGI only.
double NgiTopStress(const MethodInputs& in, int k) {
  const double top = in.profile.effectiveStress[k].top;
  return k == 0 ? std::max(top, kNgiSurfaceStress) : top;
}

// The input that NGI's sand end bearing lacks at increment k (empty when it has all).
std::string_view NgiBearingMissing(const MethodInputs& in, int k, double qc) {
  if (qc <= 0.0) return kMissingConeResistance;
  if (NgiTopStress(in, k) <= 0.0 || in.profile.effectiveStress[k].bottom <= 0.0) return kMissingEffectiveStress;
  return {};
}

// NGI relative-density factor F_Dr = 2.1·(Dr − 0.1)^1.7 with Dr = 0.4·ln(qc/(22·sqrt(σ'v·pa)))
// at least 0.200001. Without cone resistance Dr takes its floor. At zero stress Dr
// grows without bound, but the stress factor then makes the friction zero, so the floor
// serves there as well.
double NgiDensityFactor(double qc, double sigma, double pa) {
  double dr = sp(0.200001f);
  if (qc > 0.0 && sigma > 0.0) dr = std::max(sp(0.4f) * std::log(qc / (22.0 * std::sqrt(sigma * pa))), dr);
  return sp(2.1f) * std::pow(dr - sp(0.1f), sp(1.7f));
}

StressPair NgiSandFriction(const MethodInputs& in, const PileGeometry& pile, int k) {
  const Increment& seg = in.profile.increments[k];
  const StressPair& sigma = in.profile.effectiveStress[k];
  const double qc = ConeResistanceAtDepth(in, k, pile.pa);
  const double depthRatio = pile.embedded > kDepthTolerance ? seg.topDepth / pile.embedded : 0.0;
  const double fTip = pile.closed() ? sp(1.6f) : 1.0;
  const double fLoad = pile.tension ? 1.0 : sp(1.3f);
  const PileType pileType = in.input.pileType;
  const bool timberOrConcrete = pileType == PileType::kTimber || pileType == PileType::kPrecastConcrete;
  const double fMaterial = timberOrConcrete ? sp(1.2f) : 1.0;
  const double common = depthRatio * pile.pa * fTip * fLoad * fMaterial;

  const double fDrBottom = NgiDensityFactor(qc, sigma.bottom, pile.pa);
  // The ground line carries no stress, so the first increment borrows the bottom's F_Dr.
  const double fDrTop = k == 0 ? fDrBottom : NgiDensityFactor(qc, sigma.top, pile.pa);
  const auto stressFactor = [&](double s) { return std::pow(std::max(s, 0.0) / pile.pa, 0.25); };
  return {common * fDrTop * stressFactor(sigma.top), common * fDrBottom * stressFactor(sigma.bottom)};
}

// NGI clay: returns the outer value and fills the inner pair.
double NgiClayFriction(const Increment& seg, double sigmaBottom, const PileGeometry& pile, StressPair& inner) {
  const double sigma = std::max(sigmaBottom, sp(1.0e-10f));
  const double cu = seg.undrainedShearStrength;
  const double cr = seg.remoldedShearStrength;
  const double psi = std::max(cu / sigma, sp(1.0e-10f));
  const double fTip = pile.ide < kClosedForFriction ? 1.0 : sp(0.8f) + sp(0.2f) * std::sqrt(psi);
  const double pi = seg.plasticityIndex;

  if (psi < 0.25) {
    // Normally consolidated clay: friction from stress and plasticity alone. Remolding
    // does not enter this rule, so the plug wall takes the same value.
    const double index = pi <= 10.0 ? sp(10.000001f) : pi;
    const double f = sp(0.08f) * std::pow(index - 10.0, sp(0.3f)) * sigma;
    inner = Both(f);
    return f;
  }
  if (psi > 1.0) {
    const double alpha = 0.5 * std::pow(psi, sp(-0.3f));
    const double f = alpha * cu * fTip;
    inner = {alpha * cr * fTip, f};
    return f;
  }
  const double index = pi <= 12.0 ? sp(12.000001f) : pi;
  const double fMin = sp(0.06f) * std::pow(index - 12.0, sp(0.33f)) * sigma;
  const double alphaNc = sp(0.32f) * std::pow(index - 10.0, sp(0.3f));
  const double alpha = alphaNc + (psi - 0.25) * (0.5 * std::pow(psi, sp(-0.3f)) - alphaNc) / 0.75;
  const double f = std::max(alpha * cu * fTip, fMin);
  inner = {std::max(alpha * cr * fTip, fMin), f};
  return f;
}

StressPair IcpSandFriction(const MethodInputs& in, const PileGeometry& pile, int k) {
  const Increment& seg = in.profile.increments[k];
  const StressPair& sigma = in.profile.effectiveStress[k];
  const double qc = ConeResistanceAtDepth(in, k, pile.pa);
  const double tipOverRadius = std::max(pile.tipDistance(seg) / pile.equivalentRadius, 8.0);
  const auto radialStress = [&](double s) {
    return sp(0.029f) * qc * std::pow(std::max(s, 0.0) / pile.pa, sp(0.13f)) *
           std::pow(tipOverRadius, sp(-0.38f));
  };
  // Dilation term from the stiffness at the bottom stress, used at both ends.
  const double eta = std::min(qc / std::sqrt(pile.pa * std::max(sigma.bottom, sp(1.0e-10f))), kIcpStiffnessPeak);
  const double shearModulus = qc / (sp(0.0203f) + sp(0.00125f) * eta - sp(1.216e-6f) * eta * eta);
  const double dilation = 2.0 * shearModulus * WallDilation(pile.english) / (pile.od / 2.0);
  const double tanDelta = TanDegrees(seg.frictionAngle - 5.0);
  if (!pile.tension) {
    return {(radialStress(sigma.top) + dilation) * tanDelta, (radialStress(sigma.bottom) + dilation) * tanDelta};
  }
  // Tension: lower radial stress, and a further reduction on an open pile.
  const double open = pile.ide > kClosedForFriction ? sp(0.9f) : 1.0;
  return {(sp(0.8f) * radialStress(sigma.top) + dilation) * tanDelta * open,
          (sp(0.8f) * radialStress(sigma.bottom) + dilation) * tanDelta * open};
}

// Fugro's equivalent radius (OD/2)·sqrt(1 − (IDe/OD)²).
double FugroRadius(const PileGeometry& pile) {
  const double areaRatio = std::max(1.0 - (pile.ide / pile.od) * (pile.ide / pile.od), 0.0);
  return std::max(pile.od / 2.0 * std::sqrt(areaRatio), kMinimumLength);
}

StressPair FugroSandFriction(const MethodInputs& in, const PileGeometry& pile, int k) {
  const Increment& seg = in.profile.increments[k];
  const StressPair& sigma = in.profile.effectiveStress[k];
  const double qc = ConeResistanceAtDepth(in, k, pile.pa);
  const double tipOverRadius = pile.tipDistance(seg) / FugroRadius(pile);
  if (pile.tension) {
    const double ratio = std::max(tipOverRadius, 4.0);
    const auto at = [&](double s) {
      return sp(0.045f) * qc * std::pow(std::max(s, 0.0) / pile.pa, sp(0.15f)) * std::pow(ratio, sp(-0.85f));
    };
    return {at(sigma.top), at(sigma.bottom)};
  }
  // Within four equivalent radii of the tip the friction is further scaled by (h/R*)/4,
  // taking it to zero at the tip; the power term keeps its own h/R*.
  const double nearTip = tipOverRadius <= 4.0 ? tipOverRadius / 4.0 : 1.0;
  const auto at = [&](double s) {
    return sp(0.08f) * qc * std::pow(std::max(s, 0.0) / pile.pa, sp(0.05f)) * std::pow(tipOverRadius, sp(-0.9f)) *
           nearTip;
  };
  return {at(sigma.top), at(sigma.bottom)};
}

// UWA effective area ratio 1 − IFR·(IDe/OD)², with the incremental filling ratio from the
// inside diameter in metres.
double UwaEffectiveAreaRatio(const PileGeometry& pile) {
  const double insideMetres = pile.english ? pile.ide * sp(0.0254f) : pile.ide / 1000.0;
  const double fillingRatio = std::min(1.0, std::pow(std::max(insideMetres, 0.0) / 1.5, sp(0.2f)));
  return std::max(1.0 - fillingRatio * (pile.ide / pile.od) * (pile.ide / pile.od), 0.0);
}

StressPair UwaSandFriction(const MethodInputs& in, const PileGeometry& pile, int k,
                           std::vector<MissingInput>* missing) {
  const Increment& seg = in.profile.increments[k];
  const StressPair& sigma = in.profile.effectiveStress[k];
  const double qc = ConeResistanceAtDepth(in, k, pile.pa);
  // Radial stress and stiffness both scale with qc: without it the rule gives nothing.
  if (qc <= 0.0) {
    NoteMissing(missing, k, kMissingConeResistance, kMissingFriction);
    return {};
  }
  const double tipOverDiameter = std::max(pile.tipDistance(seg) / pile.od, 2.0);
  const double radial =
      sp(0.03f) * qc * std::pow(UwaEffectiveAreaRatio(pile), sp(0.3f)) * std::pow(tipOverDiameter, -0.5);
  const double tanDelta = TanDegrees(seg.frictionAngle - 5.0);
  const double loading = pile.tension ? sp(0.75f) : 1.0;
  const auto at = [&](double s) {
    const double normalised = (qc / pile.pa) / std::sqrt(std::max(s / pile.pa, sp(1.0e-7f)));
    // G = 185·qc·qn^−0.75 tends to zero with qc, so no cone resistance means no dilation.
    const double shearModulus = normalised > 0.0 ? 185.0 * qc * std::pow(normalised, -0.75) : 0.0;
    const double dilation = 4.0 * shearModulus * WallDilation(pile.english) / pile.od;
    return (radial + dilation) * loading * tanDelta;
  };
  return {at(sigma.top), at(sigma.bottom)};
}

// Clay end bearing: 9·cu, replaced by a fraction of qc by ICP/MTD, Fugro and UWA where the
// plug is known to act (closed pile or plugged) or known to core (unplugged).
StressPair ClayEndBearing(DesignMethod method, const MethodInputs& in, const Increment& seg, double qc) {
  const double nineCu = 9.0 * seg.undrainedShearStrength;
  if (method == DesignMethod::kNgi) return Both(nineCu);
  const AnalysisInput& input = in.input;
  const bool drained = input.clayCondition == 1;
  const bool closed = CptEndSectionInnerDiameter(input) < kClosedForClayBearing;
  // A closed or plugged tip bears on the full base; the plugged condition of an open
  // pile takes half of that.
  if (input.plugCondition == PlugCondition::kPlugged) return Both(drained ? sp(0.65f) * qc : sp(0.4f) * qc);
  if (closed) return Both(drained ? sp(1.3f) * qc : sp(0.8f) * qc);
  if (input.plugCondition == PlugCondition::kUnplugged) return Both(drained ? sp(1.6f) * qc : qc);
  return Both(nineCu);  // plug computed later from the tip check
}

StressPair SandEndBearing(DesignMethod method, const MethodInputs& in, const PileGeometry& pile, int k, double qc) {
  const StressPair& sigma = in.profile.effectiveStress[k];
  const PlugCondition plug = in.input.plugCondition;
  switch (method) {
    case DesignMethod::kNgi: {
      // Relative density needs cone resistance and stress at both ends; without them the
      // increment bears nothing by this rule.
      if (!NgiBearingMissing(in, k, qc).empty()) return {};
      const bool open = pile.ide > kClosedForSandBearing;
      const auto at = [&](double s) {
        const double dr = sp(0.4f) * std::log(qc / (22.0 * std::sqrt(s * pile.pa)));
        return open ? sp(0.7f) * qc / (1.0 + 3.0 * dr * dr) : sp(0.8f) * qc / (1.0 + dr * dr);
      };
      return {at(NgiTopStress(in, k)), at(sigma.bottom)};
    }
    case DesignMethod::kIcpMtd: {
      // The scale effect is measured from the 36 mm cone; a narrower pile is taken as
      // the cone itself (otherwise q would exceed qc and grow without bound).
      const double d = std::max(pile.english ? pile.od * sp(25.4f) : pile.od, 36.0);
      const double scale = std::log10(d / 36.0);
      double q = 0.0;
      if (pile.ide >= kClosedForSandBearing) {
        if (plug == PlugCondition::kUnplugged) return Both(qc);
        q = qc * (0.5 - 0.25 * scale);
        if (d > 900.0) q = std::max(q, sp(0.15f) * qc);
      } else {
        q = qc * (1.0 - 0.5 * scale);
        if (d > 900.0) q = std::max(q, sp(0.3f) * qc);
      }
      return Both(q);
    }
    case DesignMethod::kFugro: {
      const double areaRatio = std::max(1.0 - (pile.ide / pile.od) * (pile.ide / pile.od), 0.0);
      return Both(sp(8.5f) * pile.pa * std::sqrt(std::max(qc, 0.0) / pile.pa) * std::pow(areaRatio, 0.25));
    }
    case DesignMethod::kUwa: {
      const double q = (sp(0.15f) + sp(0.45f) * UwaEffectiveAreaRatio(pile)) * qc;
      const bool plugged = pile.ide < kClosedForSandBearing || plug == PlugCondition::kPlugged;
      return Both(std::max(q, (plugged ? sp(0.3f) : sp(0.15f)) * qc));
    }
    default:
      return {};
  }
}

bool IsOffshore(DesignMethod method) { return IdentityOf(method).offshore2005; }

}  // namespace

void AccumulateWithoutLimits(const MethodInputs& in, UnitTransferResult& result) {
  const AnalysisInput& input = in.input;
  const int nodeCount = in.nodes.nodeCount;
  const double p = Perimeter(input);
  const double dz = input.incrementLength;

  UnitFrictionAtNodes(in, result, result.unitFriction.data());
  for (int j = 0; j < nodeCount; ++j) {
    result.frictionLimit[j] = kNoLimit;
    result.limitedUnitFriction[j] = result.unitFriction[j];
  }

  result.stepIncrement[0] = 0.0;
  result.skinFriction[0] = 0.0;
  result.factoredSkinFriction[0] = 0.0;
  for (int j = 1; j < nodeCount; ++j) {
    const double dq = 0.5 * (result.unitFriction[j - 1] + result.unitFriction[j]) * p * dz;
    result.stepIncrement[j] = dq;
    result.skinFriction[j] = result.skinFriction[j - 1] + dq;
    result.factoredSkinFriction[j] =
        result.factoredSkinFriction[j - 1] + dq * in.profile.increments[j].frictionReductionFactor;
  }
}

double CptEndSectionInnerDiameter(const AnalysisInput& input) {
  const bool closed = input.isClosedEnd == 1 || input.innerDiameter < sp(1.0e-10f);
  return closed ? 0.0 : input.endSectionInnerDiameter;
}

void NgiUnitTransfer(const MethodInputs& in, UnitTransferResult& result, std::vector<MissingInput>* missing) {
  const PileGeometry pile(in.input, FrictionAtmosphericPressure(in.input.english()));
  const int n = in.profile.segmentCount();
  for (int k = 0; k < n; ++k) {
    const Increment& seg = in.profile.increments[k];
    if (IsSand(seg)) {
      result.outer[k] = NgiSandFriction(in, pile, k);
      result.inner[k] = result.outer[k];
      const std::string_view lacking = NgiBearingMissing(in, k, ConeResistanceAtDepth(in, k, pile.pa));
      if (!lacking.empty()) NoteMissing(missing, k, lacking, kMissingEndBearing);
    } else {
      result.outer[k] = Both(NgiClayFriction(seg, in.profile.effectiveStress[k].bottom, pile, result.inner[k]));
    }
  }
  result.innerFilled = true;
  AccumulateWithoutLimits(in, result);
}

void IcpUnitTransfer(const MethodInputs& in, UnitTransferResult& result, std::vector<std::string>* messages,
                     std::vector<MissingInput>* missing) {
  const PileGeometry pile(in.input, FrictionAtmosphericPressure(in.input.english()));
  CptMethodTransfer(in, pile, result, messages, missing, [&](int k) { return IcpSandFriction(in, pile, k); });
}

void FugroUnitTransfer(const MethodInputs& in, UnitTransferResult& result, std::vector<std::string>* messages,
                       std::vector<MissingInput>* missing) {
  const PileGeometry pile(in.input, FrictionAtmosphericPressure(in.input.english()));
  CptMethodTransfer(in, pile, result, messages, missing, [&](int k) { return FugroSandFriction(in, pile, k); });
}

void UwaUnitTransfer(const MethodInputs& in, UnitTransferResult& result, std::vector<std::string>* messages,
                     std::vector<MissingInput>* missing) {
  const PileGeometry pile(in.input, FrictionAtmosphericPressure(in.input.english()));
  CptMethodTransfer(in, pile, result, messages, missing,
                    [&](int k) { return UwaSandFriction(in, pile, k, missing); });
}

bool ClayEndBearingReadsCone(DesignMethod method, const AnalysisInput& input) {
  if (method == DesignMethod::kNgi) return false;
  return input.plugCondition != PlugCondition::kComputed ||
         CptEndSectionInnerDiameter(input) < kClosedForClayBearing;
}

StressPair OffshoreUnitEndBearing(DesignMethod method, const MethodInputs& in, int increment) {
  if (!IsOffshore(method)) return {};
  const Increment& seg = in.profile.increments[increment];
  const PileGeometry pile(in.input, BearingAtmosphericPressure(in.input.english()));
  const double qc = ConeResistanceAtDepth(in, increment, pile.pa);
  if (!IsSand(seg)) return ClayEndBearing(method, in, seg, qc);

  StressPair q = SandEndBearing(method, in, pile, increment, qc);
  if (seg.maxUnitBearing != kNoLimit && seg.maxUnitBearing > sp(0.001f)) {
    q = {std::min(q.top, seg.maxUnitBearing), std::min(q.bottom, seg.maxUnitBearing)};
  }
  return q;
}

}  // namespace korva
