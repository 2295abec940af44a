// A layered soil profile and pile built through the engine's own model steps, for tests
// of the design methods.
#pragma once

#include "engine/methods/unit_transfer.h"
#include "engine/model/pile_section.h"
#include "engine/model/segment_profile.h"

namespace korva::test {

/// One layer: soil type, bottom depth and values at its top and bottom (English: psf,
/// pcf; SI: kPa, kN/m3, as in the input data file).
struct Layer {
  SoilType type = SoilType::kSand;
  double bottom = 0.0;
  double unitWeight = 60.0;
  double phiTop = 30.0, phiBottom = 30.0;
  double cuTop = 0.0, cuBottom = 0.0;
  double crTop = 0.0, crBottom = 0.0;
  double ko = 0.8;
  double nq = 20.0;
  double maxFriction = 0.0;
  double maxBearing = 0.0;
  double frictionFactor = 1.0;
  double bearingFactor = 1.0;
};

/// An English 24 in closed-end steel pipe pile, 50 ft embedded, 1 ft increments, over
/// the layers given; call Build() after changing the input.
struct MethodFixture {
  AnalysisInput input;
  SoilPointTable soil;
  SegmentProfile profile;
  PileNodes nodes;
  CptProfile cpt;
  StressState stress;
  double waterTable = 99999.0;

  explicit MethodFixture(std::initializer_list<Layer> layers) {
    input.unitSystem = 1;
    input.outerDiameter = 24.0;
    input.innerDiameter = 0.0;
    input.isClosedEnd = 1;
    input.elasticModulus = 29.0e6;
    input.totalLength = 50.0;
    input.incrementLength = 1.0;
    input.pileType = PileType::kSteelPipe;
    input.printEvery = 1;
    input.tensionReductionFactor = 1.0;
    double top = 0.0;
    for (const Layer& layer : layers) {
      for (int end = 0; end < 2; ++end) {
        SoilPoint p;
        p.topDepth = end == 0 ? top : layer.bottom;
        p.soilType = layer.type;
        p.unitWeight = layer.unitWeight;
        p.frictionAngle = layer.type == SoilType::kClay ? 0.0 : (end == 0 ? layer.phiTop : layer.phiBottom);
        p.undrainedShearStrength = end == 0 ? layer.cuTop : layer.cuBottom;
        p.remoldedShearStrength = end == 0 ? layer.crTop : layer.crBottom;
        p.ko = layer.ko;
        p.nq = layer.nq;
        p.maxUnitFriction = layer.maxFriction;
        p.maxUnitBearing = layer.maxBearing;
        p.frictionReductionFactor = layer.frictionFactor;
        p.bearingReductionFactor = layer.bearingFactor;
        soil.push(p);
      }
      top = layer.bottom;
    }
    input.soilPointCount = static_cast<int>(soil.size());
    input.profileBottomDepth = top;
    for (SoilPoint& p : soil) ConvertSoilPoint(p, true, waterTable);
  }

  /// Applies the section rules and builds increments, stresses and nodes.
  MethodInputs Build() {
    AnalysisInput& in = input;
    ApplyEndSectionDefault(in);
    const int segments = static_cast<int>(CountIncrements(in.profileBottomDepth, in.incrementLength));
    InterpolateIncrements(soil, in, segments, profile);
    ComputeEffectiveStress(in, profile, stress);
    BuildPileNodes(profile, in.incrementLength,
                   static_cast<int>(CountPileNodes(in.embeddedLength(), in.incrementLength)), nodes);
    return {input, soil, profile, nodes, cpt};
  }
};

}  // namespace korva::test
