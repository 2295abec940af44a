// The Unified CPT-based method: unit skin friction and unit end bearing in sand and clay.
#include "engine/methods/unified_method.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/methods/cone_resistance.h"
#include "engine/methods/offshore_methods.h"

namespace korva {
namespace {

constexpr std::string_view kMissingConeResistance = "CONE RESISTANCE";
constexpr std::string_view kMissingFriction = "UNIT SKIN FRICTION";

// Unit weight of water for the hydrostatic pressure behind the total stress of Robertson's
// normalisation: 0.0624 kcf or 9.81 kN/m³.
double WaterUnitWeight(bool english) { return english ? 0.0624 : 9.81; }

double MillimetresOf(double diameter, bool english) { return english ? diameter * 25.4 : diameter; }

// A sounding value other than qc at `depth`, linear between the readings that bracket it
// and held beyond the first and last; NaN where a bracketing reading lacks it.
double SoundingValueAt(const CptProfile& cpt, double depth, double CptPoint::*member) {
  if (cpt.empty()) return std::nan("");
  if (depth <= cpt[0].depth) return cpt[0].*member;
  // The first reading below the depth (the readings are in depth order).
  const auto below = std::upper_bound(cpt.begin(), cpt.end(), depth,
                                      [](double d, const CptPoint& p) { return d < p.depth; });
  if (below == cpt.end()) return cpt.back().*member;
  const CptPoint& a = *(below - 1);
  const CptPoint& b = *below;
  const double span = b.depth - a.depth;
  if (span <= 0.0) return b.*member;
  return a.*member + (b.*member - a.*member) * (depth - a.depth) / span;
}

// True when increment k reads the sounding (it has no cone resistance of its own).
bool ReadsSounding(const MethodInputs& in, int k) {
  return !in.cpt.empty() && in.profile.increments[k].coneResistance < sp(1.0e-5f);
}

// A sounding value at the top of increment k in ksf or kPa (the file holds psf or kPa);
// NaN when the increment does not read the sounding or the sounding lacks the value.
double SoundingExtraAt(const MethodInputs& in, int k, double CptPoint::*member) {
  if (!ReadsSounding(in, k)) return std::nan("");
  const double value = SoundingValueAt(in.cpt, in.profile.increments[k].topDepth, member);
  return in.input.english() ? value / 1000.0 : value;
}

// The pile as the rule sees it: diameters in inches or mm.
struct UnifiedPile {
  bool english = true;
  bool tension = false;
  double od = 0.0;
  double ide = 0.0;         // end-section inside diameter, 0 when closed
  double ideMm = 0.0;
  double coneDiameter = 0.0;  // d_CPT in the diameter unit
  double embedded = 0.0;    // ft or m
  double lengthToDiameter = 0.0;

  explicit UnifiedPile(const AnalysisInput& input)
      : english(input.english()),
        tension(input.tension()),
        od(std::max(input.outerDiameter, 1.0e-5)),
        ide(CptEndSectionInnerDiameter(input)),
        ideMm(MillimetresOf(CptEndSectionInnerDiameter(input), input.english())),
        coneDiameter(input.english() ? kUnifiedConeDiameterMm / 25.4 : kUnifiedConeDiameterMm),
        embedded(input.embeddedLength()),
        lengthToDiameter(input.english() ? 12.0 : 1000.0) {}

  // Distance above the tip of `depth` (ft or m), in the diameter unit; 0 below the tip.
  double aboveTip(double depth) const { return std::max((embedded - depth) * lengthToDiameter, 0.0); }
};

}  // namespace

double UnifiedPlugLengthRatio(double innerMm) {
  if (innerMm <= 0.0) return 0.0;
  return std::tanh(0.3 * std::sqrt(innerMm / kUnifiedConeDiameterMm));
}

double UnifiedEffectiveAreaRatio(double outer, double inner, double innerMm) {
  if (inner <= 0.0 || outer <= 0.0) return 1.0;
  const double ratio = inner / outer;
  return std::clamp(1.0 - UnifiedPlugLengthRatio(innerMm) * ratio * ratio, 0.0, 1.0);
}

UnifiedSandTerms UnifiedSandFriction(double qc, double sigmaV, double outer, double inner, double innerMm,
                                     double coneDiameter, double aboveTip, bool tension) {
  UnifiedSandTerms t;
  t.areaRatio = UnifiedEffectiveAreaRatio(outer, inner, innerMm);
  if (qc <= 0.0 || sigmaV <= 0.0 || outer <= 0.0) return t;
  t.radialStationary = (qc / 44.0) * std::pow(t.areaRatio, 0.3) * std::pow(std::max(1.0, aboveTip / outer), -0.4);
  t.radialDilation = (qc / 10.0) * std::pow(qc / sigmaV, -0.33) * (coneDiameter / outer);
  const double loading = tension ? 0.75 : 1.0;
  t.friction = loading * (t.radialStationary + t.radialDilation) *
               std::tan(kUnifiedInterfaceFrictionDeg * std::acos(-1.0) / 180.0);
  return t;
}

double UnifiedClayFriction(double qt, double sensitivityFactor, double outer, double inner, double aboveTip) {
  if (qt <= 0.0 || outer <= 0.0) return 0.0;
  const double equivalent = inner > 0.0 ? std::sqrt(std::max(outer * outer - inner * inner, 0.0)) : outer;
  if (equivalent <= 0.0) return 0.0;
  return 0.07 * sensitivityFactor * qt * std::pow(std::max(1.0, aboveTip / equivalent), -0.25);
}

double UnifiedSensitivityFactor(double qt, double fs, double sigmaTotal, double sigmaEffective, double pa) {
  const double net = qt - sigmaTotal;
  if (!std::isfinite(fs) || !std::isfinite(qt) || net <= 0.0 || sigmaEffective <= 0.0 || fs < 0.0) return 1.0;
  const double fr = 100.0 * fs / net;  // friction ratio, %
  // Robertson (2009): Qtn = (net/pa)(pa/σ'v0)^n, n = 0.381 Ic + 0.05 σ'v0/pa − 0.15 ≤ 1,
  // iterated from n = 1.
  double n = 1.0;
  double qtn = 0.0;
  for (int i = 0; i < 50; ++i) {
    qtn = (net / pa) * std::pow(pa / sigmaEffective, n);
    const double logQ = std::log10(std::max(qtn, 1.0e-6));
    const double logF = std::log10(std::max(fr, 1.0e-6));
    const double ic = std::sqrt((3.47 - logQ) * (3.47 - logQ) + (logF + 1.22) * (logF + 1.22));
    const double next = std::min(0.381 * ic + 0.05 * sigmaEffective / pa - 0.15, 1.0);
    if (std::fabs(next - n) < 1.0e-6) break;
    n = next;
  }
  qtn = (net / pa) * std::pow(pa / sigmaEffective, n);
  const double iz1 = qtn - 12.0 * std::exp(-1.4 * fr);
  return iz1 < 0.0 ? 0.5 : 1.0;
}

double UnifiedBaseFactor(bool sand, double areaRatio) {
  return sand ? 0.12 + 0.38 * areaRatio : 0.2 + 0.6 * areaRatio;
}

double UnifiedCorrectedConeResistance(const MethodInputs& in, int increment) {
  const double qc = ConeResistanceAtDepth(in, increment, FrictionAtmosphericPressure(in.input.english()));
  const double u2 = SoundingExtraAt(in, increment, &CptPoint::porePressure);
  if (!std::isfinite(u2)) return qc;
  return qc + u2 * (1.0 - in.input.coneNetAreaRatio);
}

void UnifiedUnitTransfer(const MethodInputs& in, UnitTransferResult& result, std::vector<std::string>*,
                         std::vector<MissingInput>* missing) {
  const UnifiedPile pile(in.input);
  const double pa = FrictionAtmosphericPressure(pile.english);
  const int n = in.profile.segmentCount();
  for (int k = 0; k < n; ++k) {
    const Increment& seg = in.profile.increments[k];
    const StressPair& sigma = in.profile.effectiveStress[k];
    const double qc = ConeResistanceAtDepth(in, k, pa);
    if (qc <= 0.0) {
      if (missing != nullptr && seg.topDepth > kDepthTolerance) {
        missing->push_back({k, kMissingConeResistance, kMissingFriction});
      }
      result.outer[k] = {};
      continue;
    }
    const double hTop = pile.aboveTip(seg.topDepth);
    const double hBottom = pile.aboveTip(seg.bottomDepth);
    if (IsSand(seg)) {
      const auto at = [&](double s, double h) {
        return UnifiedSandFriction(qc, s, pile.od, pile.ide, pile.ideMm, pile.coneDiameter, h, pile.tension).friction;
      };
      result.outer[k] = {at(sigma.top, hTop), at(sigma.bottom, hBottom)};
    } else {
      const double qt = UnifiedCorrectedConeResistance(in, k);
      const double fs = SoundingExtraAt(in, k, &CptPoint::sleeveFriction);
      const double water = WaterUnitWeight(pile.english) * std::max(seg.topDepth - in.waterTableDepth, 0.0);
      const double fst = UnifiedSensitivityFactor(qt, fs, sigma.top + water, sigma.top, pa);
      result.outer[k] = {UnifiedClayFriction(qt, fst, pile.od, pile.ide, hTop),
                         UnifiedClayFriction(qt, fst, pile.od, pile.ide, hBottom)};
    }
  }
  // The plug enters through the effective area ratio alone: no inner-wall friction.
  result.innerFilled = false;
  AccumulateWithoutLimits(in, result);
}

StressPair UnifiedUnitEndBearing(const MethodInputs& in, int increment) {
  const UnifiedPile pile(in.input);
  const double pa = BearingAtmosphericPressure(pile.english);
  const double areaRatio = UnifiedEffectiveAreaRatio(pile.od, pile.ide, pile.ideMm);
  const int n = in.profile.segmentCount();
  const auto at = [&](int k) {
    const bool sand = IsSand(in.profile.increments[k]);
    const double q = sand ? ConeResistanceAtDepth(in, k, pa) : UnifiedCorrectedConeResistance(in, k);
    return UnifiedBaseFactor(sand, areaRatio) * std::max(q, 0.0);
  };
  // The bottom of an increment is the top of the next: its cone resistance.
  return {at(increment), at(std::min(increment + 1, n - 1))};
}

}  // namespace korva
