// Cone resistance of an increment from the soil data, the CPT sounding or the blow count.
#include "engine/methods/cone_resistance.h"

namespace korva {

double CptResistanceAt(const CptProfile& cpt, double depth) {
  if (depth <= cpt[0].depth) return cpt[0].coneResistance;
  for (std::size_t i = 1; i < cpt.size(); ++i) {
    const CptPoint& lo = cpt[i - 1];
    const CptPoint& hi = cpt[i];
    if (depth <= hi.depth) {
      // Readings at one depth (three significant digits in the file) give a step to the
      // deeper row; a row above its predecessor is taken as it stands.
      if (hi.depth <= lo.depth) return hi.coneResistance;
      if (depth == hi.depth) {
        std::size_t last = i;
        while (last + 1 < cpt.size() && cpt[last + 1].depth == hi.depth) ++last;
        return cpt[last].coneResistance;
      }
      return lo.coneResistance + (hi.coneResistance - lo.coneResistance) * (depth - lo.depth) / (hi.depth - lo.depth);
    }
  }
  return cpt.back().coneResistance;
}

double ConeResistanceAtDepth(const MethodInputs& in, int increment, double atmospheric) {
  const Increment& seg = in.profile.increments[increment];
  const double scale = in.input.english() ? 1000.0 : 1.0;
  if (seg.coneResistance >= sp(1.0e-5f)) return seg.coneResistance / scale;
  if (!in.cpt.empty()) return CptResistanceAt(in.cpt, seg.topDepth) / scale;
  return sp(2.8f) * seg.blowCountOrYsr * atmospheric;
}

double FrictionAtmosphericPressure(bool english) { return english ? sp(2.0885546f) : 100.0; }

double BearingAtmosphericPressure(bool english) { return english ? sp(2.1168f) : 100.0; }

}  // namespace korva
