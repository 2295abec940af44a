// Warnings about inputs a run cannot use as entered.
#include "engine/driver/input_warnings.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/io/fortran_format.h"
#include "engine/methods/cone_resistance.h"
#include "engine/methods/method_table.h"

namespace korva {
namespace {

// Names of the missing input and of the values taken as 0, as the report words them.
constexpr std::string_view kConeResistance = "CONE RESISTANCE";
constexpr std::string_view kUnitSkinFriction = "UNIT SKIN FRICTION";
constexpr std::string_view kUnitEndBearing = "UNIT END BEARING";
constexpr std::string_view kUndrainedStrength = "UNDRAINED SHEAR STRENGTH";
constexpr std::string_view kBearingFactor = "BEARING CAPACITY FACTOR NQ";

std::string Number(double value, int decimals) {
  const std::string field = io::FormatF(value, 16, decimals);
  return field.substr(field.find_first_not_of(' '));
}

std::string LengthUnit(const AnalysisInput& input) { return input.english() ? "FT" : "M"; }

std::string LayerText(const RunContext& ctx, int layer) {
  return "THE LAYER FROM " + Number(ctx.soil[2 * layer].topDepth, 2) + " TO " +
         Number(ctx.soil[2 * layer + 1].topDepth, 2) + " " + LengthUnit(ctx.input);
}

// A reading of the sounding as the methods use it: ksf (the file holds psf) or kPa.
std::string ReadingText(const AnalysisInput& input, double coneResistance) {
  return input.english() ? Number(coneResistance / 1000.0, 3) + " KSF" : Number(coneResistance, 2) + " KPA";
}

std::string MethodName(DesignMethod method) { return std::string(InfoOf(method).summaryName); }

// True when `method` reads the sounding at increment `seg`: the increment has no cone
// resistance of its own, and the method reads one there (every sand increment; a clay
// increment through the wall annulus of an open pile or the clay end bearing, or always
// for a method whose clay rules read the cone).
bool ReadsSounding(const RunContext& ctx, DesignMethod method, const Increment& seg) {
  if (ctx.cpt.empty() || seg.coneResistance >= sp(1.0e-5f)) return false;
  if (IsSand(seg) || IdentityOf(method).clayFromCone) return true;
  const bool openAnnulus = CptEndSectionInnerDiameter(ctx.input) > sp(1.0e-4f);
  return openAnnulus || ClayEndBearingReadsCone(method, ctx.input);
}

bool BothZero(const StressPair& p) { return p.top == 0.0 && p.bottom == 0.0; }

}  // namespace

bool MethodShown(const AnalysisInput& input, DesignMethod method) {
  return input.capacityMethods[FileCode(method) - 1] == 1 || FileCode(method) == input.loadTransferMethod;
}

int LayerOfIncrement(const SoilPointTable& soil, const Increment& seg) {
  const double mid = 0.5 * (seg.topDepth + seg.bottomDepth);
  const int layers = static_cast<int>(soil.size()) / 2;
  for (int i = 0; i < layers; ++i) {
    if (mid <= soil[2 * i + 1].topDepth + kDepthTolerance) return i;
  }
  return layers - 1;
}

void WarnAboutConeData(RunContext& ctx) {
  const AnalysisInput& input = ctx.input;
  std::vector<DesignMethod> coneMethods;
  for (const MethodInfo& info : kMethodTable) {
    if (IdentityOf(info.method).coneBased && MethodShown(input, info.method)) coneMethods.push_back(info.method);
  }

  if (ctx.cpt.empty()) {
    bool layerCone = false;
    for (const SoilPoint& point : ctx.soil) layerCone = layerCone || point.coneResistance >= sp(1.0e-5f);
    if (layerCone) return;
    for (DesignMethod method : coneMethods) {
      ctx.Warn("WARNING - " + MethodName(method) +
               ": NO LAYER HAS A CONE RESISTANCE AND THERE IS NO CPT DATA FILE; CONE RESISTANCE IS TAKEN AS "
               "2.8*N*PA FROM THE BLOW COUNTS, AND AS 0 WHERE THERE ARE NONE.");
    }
    return;
  }

  // The depths of the increments that read the sounding, per layer.
  struct LayerUse {
    bool used = false;
    double shallowest = 0.0;
    double deepest = 0.0;
  };
  const int layers = static_cast<int>(ctx.soil.size()) / 2;
  std::vector<LayerUse> uses(static_cast<std::size_t>(layers));
  auto profile = std::make_unique<SegmentProfile>();
  InterpolateIncrements(ctx.soil, input, ctx.segmentCount, *profile);
  bool anyUse = false;
  for (const Increment& seg : profile->increments) {
    bool reads = false;
    for (DesignMethod method : coneMethods) reads = reads || ReadsSounding(ctx, method, seg);
    if (!reads) continue;
    LayerUse& use = uses[static_cast<std::size_t>(LayerOfIncrement(ctx.soil, seg))];
    use.shallowest = use.used ? std::min(use.shallowest, seg.topDepth) : seg.topDepth;
    use.deepest = use.used ? std::max(use.deepest, seg.topDepth) : seg.topDepth;
    use.used = true;
    anyUse = true;
  }

  const CptPoint& first = ctx.cpt[0];
  const CptPoint& last = ctx.cpt.back();
  const std::string unit = LengthUnit(input);
  if (!anyUse) {
    const std::string sounding = "THE CPT DATA FILE (" + std::to_string(ctx.cpt.size()) + " READINGS FROM " +
                                 Number(first.depth, 2) + " TO " + Number(last.depth, 2) + " " + unit + ")";
    if (coneMethods.empty()) {
      ctx.Warn("WARNING - " + sounding + " IS NOT USED: NO SELECTED METHOD READS CONE RESISTANCE.");
      return;
    }
    std::string names;
    for (std::size_t i = 0; i < coneMethods.size(); ++i) {
      names += (i == 0 ? "" : (i + 1 == coneMethods.size() ? " AND " : ", ")) + MethodName(coneMethods[i]);
    }
    ctx.Warn("WARNING - " + sounding + " IS NOT USED: EVERY LAYER WHERE " + names +
             " READ CONE RESISTANCE HAS ITS OWN; A LAYER READS THE SOUNDING WHERE ITS CONE RESISTANCE IS 0.");
    return;
  }

  // The sounding is held at its first and last readings beyond its ends. Half an
  // increment of overhang is the sampling itself (increments are read at their tops).
  const double overhang = 0.5 * input.incrementLength + kDepthTolerance;
  for (int i = 0; i < layers; ++i) {
    const LayerUse& use = uses[static_cast<std::size_t>(i)];
    if (!use.used) continue;
    if (use.shallowest < first.depth - overhang) {
      ctx.Warn("WARNING - " + LayerText(ctx, i) + " READS ITS CONE RESISTANCE FROM THE CPT DATA FILE ABOVE ITS FIRST "
               "READING AT " + Number(first.depth, 2) + " " + unit + "; THE FIRST READING, " +
               ReadingText(input, first.coneResistance) + ", IS USED THERE.");
    }
    if (use.deepest > last.depth + overhang) {
      ctx.Warn("WARNING - " + LayerText(ctx, i) + " READS ITS CONE RESISTANCE FROM THE CPT DATA FILE BELOW ITS LAST "
               "READING AT " + Number(last.depth, 2) + " " + unit + "; THE LAST READING, " +
               ReadingText(input, last.coneResistance) + ", IS USED THERE.");
    }
  }
}

void AddMissingConeResistance(const RunContext& ctx, DesignMethod method, const UnitTransferResult& transfer,
                              std::vector<MissingInput>& missing) {
  if (!IdentityOf(method).coneBased) return;
  const MethodInputs in{ctx.input, ctx.soil, ctx.profile, ctx.nodes, ctx.cpt, ctx.cptAtIncrementTop.data()};
  const double pa = BearingAtmosphericPressure(ctx.input.english());
  for (int k = 0; k < ctx.profile.segmentCount(); ++k) {
    if (ConeResistanceAtDepth(in, k, pa) > 0.0) continue;
    const Increment& seg = ctx.profile.increments[k];
    const bool noBearing = BothZero(transfer.unitEndBearing[k]);
    if (IsSand(seg)) {
      // At the ground line friction can be 0 whatever the cone resistance (no stress, or
      // NGI's depth ratio 0).
      if (seg.topDepth > kDepthTolerance && BothZero(transfer.outer[k])) {
        missing.push_back({k, kConeResistance, kUnitSkinFriction});
      }
      if (noBearing) missing.push_back({k, kConeResistance, kUnitEndBearing});
    } else if (noBearing && (seg.undrainedShearStrength > 0.0 || IdentityOf(method).clayFromCone)) {
      // 9·cu would not be 0 (or the method's clay rule reads the cone alone): the clay
      // rule read the missing cone resistance.
      missing.push_back({k, kConeResistance, kUnitEndBearing});
    }
  }
}

void AddMissingStrengths(const RunContext& ctx, DesignMethod method, const UnitTransferResult& transfer,
                         std::vector<MissingInput>& missing) {
  if (method == DesignMethod::kUserSpecified) return;
  const bool clayFromCone = IdentityOf(method).clayFromCone;
  const bool coneBased = IdentityOf(method).coneBased;
  for (int k = 0; k < ctx.profile.segmentCount(); ++k) {
    const Increment& seg = ctx.profile.increments[k];
    if (!IsSand(seg)) {
      // Clay without undrained strength (none entered, none from a layer qc); a method
      // whose clay rules read the cone alone does not miss it.
      if (seg.undrainedShearStrength > 0.0 || clayFromCone) continue;
      if (seg.topDepth > kDepthTolerance && BothZero(transfer.outer[k])) {
        missing.push_back({k, kUndrainedStrength, kUnitSkinFriction});
      }
      if (BothZero(transfer.unitEndBearing[k])) missing.push_back({k, kUndrainedStrength, kUnitEndBearing});
    } else if (!coneBased && seg.nq <= 0.0 && seg.frictionAngle > 0.0 && BothZero(transfer.unitEndBearing[k])) {
      // With a friction angle, a rule that reads the angle bears on sand: a zero end
      // bearing there is the entered factor Nq of 0 at work.
      missing.push_back({k, kBearingFactor, kUnitEndBearing});
    }
  }
}

void WarnAboutSandWithoutFrictionAngle(RunContext& ctx, DesignMethod method) {
  if (!IdentityOf(method).readsSandFrictionAngle) return;
  const int layers = static_cast<int>(ctx.soil.size()) / 2;
  for (int i = 0; i < layers; ++i) {
    const SoilPoint& top = ctx.soil[2 * i];
    const SoilPoint& bottom = ctx.soil[2 * i + 1];
    if (!IsSand(top) || top.frictionAngle >= sp(1.0e-10f) || bottom.frictionAngle >= sp(1.0e-10f) ||
        top.blowCountOrYsr > 0.0 || bottom.blowCountOrYsr > 0.0) {
      continue;
    }
    // The angle the profile carries there: 0, or the one last derived above (from the
    // count in the blow-count place of an increment above, which in clay holds its YSR).
    const Increment* first = nullptr;
    for (const Increment& seg : ctx.profile.increments) {
      if (LayerOfIncrement(ctx.soil, seg) == i) {
        first = &seg;
        break;
      }
    }
    if (first == nullptr) continue;  // below the profile
    const std::string used = first->frictionAngle < sp(1.0e-10f)
                                 ? "FRICTION ANGLE TAKEN AS 0 THERE."
                                 : "THE FRICTION ANGLE LAST DERIVED ABOVE, " +
                                       Number(first->frictionAngle, 2) + " DEG, IS USED THERE.";
    ctx.Warn("WARNING - " + MethodName(method) + ": NO FRICTION ANGLE AND NO BLOW COUNT IN THE SAND " +
             LayerText(ctx, i).substr(4) + "; " + used);
  }
}

}  // namespace korva
