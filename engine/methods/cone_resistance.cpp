// Cone resistance of an increment from the soil data, the CPT sounding or the blow count.
#include "engine/methods/cone_resistance.h"

namespace korva {

namespace {

// Cone resistance at `depth` below the first reading, given `i`: the first reading from
// the second on whose depth is not above `depth`, or the number of readings when there is
// none.
double ResistanceFrom(const CptProfile& cpt, std::size_t i, double depth) {
  if (i >= cpt.size()) return cpt.back().coneResistance;
  const CptPoint& lo = cpt[i - 1];
  const CptPoint& hi = cpt[i];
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

// Cone resistance at and above the first reading's depth: that of the last row tied with
// the first, as at every other repeated depth (the sounding holds its first value upward).
double FirstDepthResistance(const CptProfile& cpt) {
  std::size_t last = 0;
  while (last + 1 < cpt.size() && cpt[last + 1].depth == cpt[0].depth) ++last;
  return cpt[last].coneResistance;
}

}  // namespace

double CptResistanceAt(const CptProfile& cpt, double depth) {
  if (depth <= cpt[0].depth) return FirstDepthResistance(cpt);
  std::size_t i = 1;
  while (i < cpt.size() && !(depth <= cpt[i].depth)) ++i;
  return ResistanceFrom(cpt, i, depth);
}

void SampleCptAtIncrements(const CptProfile& cpt, const SegmentProfile& profile, double* atTop) {
  if (cpt.empty()) return;
  // The first reading at or below a depth never lies above the one for a shallower
  // depth, whatever the order of the readings: the search goes on from where it stopped.
  std::size_t i = 1;
  double previous = 0.0;
  for (int k = 0; k < profile.segmentCount(); ++k) {
    const double depth = profile.increments[k].topDepth;
    if (!(depth >= previous)) i = 1;
    previous = depth;
    if (depth <= cpt[0].depth) {
      atTop[k] = FirstDepthResistance(cpt);
      continue;
    }
    while (i < cpt.size() && !(depth <= cpt[i].depth)) ++i;
    atTop[k] = ResistanceFrom(cpt, i, depth);
  }
}

double ConeResistanceAtDepth(const MethodInputs& in, int increment, double atmospheric) {
  const Increment& seg = in.profile.increments[increment];
  const double scale = in.input.english() ? 1000.0 : 1.0;
  if (seg.coneResistance >= sp(1.0e-5f)) return seg.coneResistance / scale;
  if (!in.cpt.empty()) {
    return (in.cptAtIncrementTop ? in.cptAtIncrementTop[increment] : CptResistanceAt(in.cpt, seg.topDepth)) / scale;
  }
  return sp(2.8f) * seg.blowCountOrYsr * atmospheric;
}

double FrictionAtmosphericPressure(bool english) { return english ? sp(2.0885546f) : 100.0; }

double BearingAtmosphericPressure(bool english) { return english ? sp(2.1168f) : 100.0; }

}  // namespace korva
