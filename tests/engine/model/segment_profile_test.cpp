// Soil points, section rules, increments, stresses and pile nodes.
#include "engine/model/segment_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/model/pile_section.h"
#include "engine/model/single_precision.h"

namespace korva {
namespace {

constexpr SoilType kSand = SoilType::kSand;
constexpr SoilType kClay = SoilType::kClay;

TEST(IncrementCount, WholeIncrementsWithTolerance) {
  struct Case {
    const char* name;
    double depth;
    double increment;
    long long expected;
  } const kCases[] = {
      {"60 ft by 1 ft", 60.0, 1.0, 60},
      {"just short of 60 ft counts 60", 59.9999995, 1.0, 60},
      {"60.9 ft still 60", 60.9, 1.0, 60},
      {"61 ft", 61.0, 1.0, 61},
      {"60 ft by 0.1 ft is 600", 60.0, 0.1, 600},
      {"50 ft by 0.1 ft is exactly 500", 50.0, 0.1, 500},
      {"tiny increment is capped, not overflowed", 60.0, 1e-300, 1000000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountIncrements(c.depth, c.increment), c.expected);
  }
  EXPECT_EQ(CountPileNodes(48.0, 1.0), 49);
  EXPECT_EQ(CountPileNodes(0.0, 1.0), 1);
}

SoilPointTable Points(std::initializer_list<std::pair<double, SoilType>> depthsAndTypes) {
  SoilPointTable soil;
  for (auto [depth, type] : depthsAndTypes) {
    SoilPoint p;
    p.topDepth = depth;
    p.soilType = type;
    p.unitWeight = 100.0;
    soil.push(p);
  }
  return soil;
}

TEST(SoilPointAdjustment, ThinLayersCollapseOrStretch) {
  // A 0.4 ft layer collapses onto its top, and the next layer starts there too.
  SoilPointTable thin = Points({{0, kSand}, {10, kSand}, {10, kClay}, {10.4, kClay}, {10.4, kSand}, {30, kSand}});
  AdjustSoilPoints(thin, 1.0);
  EXPECT_DOUBLE_EQ(thin[3].topDepth, 10.0);
  EXPECT_DOUBLE_EQ(thin[4].topDepth, 10.0);
  EXPECT_DOUBLE_EQ(thin[5].topDepth, 30.0);  // deeper points are not shifted

  // A 0.7 ft layer is stretched to one increment.
  SoilPointTable stretched = Points({{0, kSand}, {10, kSand}, {10, kClay}, {10.7, kClay}, {10.7, kSand}, {30, kSand}});
  AdjustSoilPoints(stretched, 1.0);
  EXPECT_DOUBLE_EQ(stretched[3].topDepth, 11.0);
  EXPECT_DOUBLE_EQ(stretched[4].topDepth, 11.0);
  EXPECT_DOUBLE_EQ(stretched[5].topDepth, 30.0);

  // Layers of one increment or more stay as entered.
  SoilPointTable thick = Points({{0, kSand}, {1, kSand}, {1, kClay}, {2.5, kClay}});
  AdjustSoilPoints(thick, 1.0);
  EXPECT_DOUBLE_EQ(thick[1].topDepth, 1.0);
  EXPECT_DOUBLE_EQ(thick[3].topDepth, 2.5);
}

TEST(SectionRules, NoncircularPileTakesEquivalentDiameter) {
  AnalysisInput input;
  input.unitSystem = 1;
  input.noncircularPerimeter = 48.0;
  input.noncircularTipArea = 144.0;
  input.innerDiameter = 10.0;
  ApplySectionRules(input);
  EXPECT_TRUE(input.noncircular);
  EXPECT_NEAR(input.outerDiameter, 15.279, 5e-4);
  EXPECT_EQ(input.innerDiameter, 0.0);
  EXPECT_DOUBLE_EQ(input.noncircularTipArea, 1.0);  // square feet
  EXPECT_DOUBLE_EQ(input.noncircularTipAreaEntered, 144.0);
}

TEST(SectionRules, MissingEndSectionCoversTheWholePile) {
  AnalysisInput input;
  input.totalLength = 70.0;
  input.innerDiameter = 17.0;
  ApplyEndSectionDefault(input);
  EXPECT_NEAR(input.endSectionLength, 70.0 - 1e-7, 1e-12);
  EXPECT_EQ(input.endSectionInnerDiameter, 17.0);
}

TEST(SoilPointConversion, EnglishUnitsLimitsAndBlowCount) {
  double waterTable = 99999.0;
  SoilPoint sand{{.soilType = SoilType::kSand, .unitWeight = 120.0, .maxUnitFriction = 0.0,
                  .maxUnitBearing = 100000.0, .remoldedShearStrength = 20.0},
                 /*topDepth=*/0.0};
  ConvertSoilPoint(sand, /*english=*/true, waterTable);
  EXPECT_EQ(sand.blowCountOrYsr, 20.0);
  EXPECT_EQ(sand.remoldedShearStrength, 0.0);
  EXPECT_EQ(sand.maxUnitFriction, 9999999.0);
  EXPECT_TRUE(sand.frictionUnlimited);
  EXPECT_DOUBLE_EQ(sand.maxUnitBearing, 100.0);  // ksf
  EXPECT_FALSE(sand.bearingUnlimited);
  EXPECT_EQ(waterTable, 99999.0);

  SoilPoint clay{{.soilType = SoilType::kClay, .unitWeight = 55.0, .maxUnitFriction = 2000.0,
                  .undrainedShearStrength = 1500.0, .remoldedShearStrength = 600.0, .blowCountOrYsr = 1.5},
                 /*topDepth=*/12.0};
  ConvertSoilPoint(clay, true, waterTable);
  EXPECT_DOUBLE_EQ(clay.undrainedShearStrength, 1.5);
  EXPECT_DOUBLE_EQ(clay.remoldedShearStrength, 0.6);
  EXPECT_EQ(clay.blowCountOrYsr, 1.5);  // clay keeps its yield stress ratio
  EXPECT_EQ(waterTable, 12.0);          // first submerged point

  SoilPoint silt{{.soilType = SoilType::kSilt, .unitWeight = 50.0, .remoldedShearStrength = 8.0}, /*topDepth=*/20.0};
  ConvertSoilPoint(silt, true, waterTable);
  EXPECT_EQ(silt.blowCountOrYsr, 0.0);  // silt keeps its blow count where the file puts it
  EXPECT_EQ(waterTable, 12.0);          // the first submerged point wins
}

// A one-layer profile from two soil points, English units, 1 ft increments.
struct UniformProfile {
  AnalysisInput input;
  SoilPointTable soil;
  SegmentProfile profile;
  StressState state;

  UniformProfile(SoilType type, double depth, double unitWeight, double phi, double outerDiameter) {
    input.unitSystem = 1;
    input.incrementLength = 1.0;
    input.outerDiameter = outerDiameter;
    input.tensionReductionFactor = 1.0;
    for (double d : {0.0, depth}) {
      SoilPoint p;
      p.topDepth = d;
      p.soilType = type;
      p.unitWeight = unitWeight;
      p.frictionAngle = phi;
      p.frictionReductionFactor = p.bearingReductionFactor = 1.0;
      soil.push(p);
    }
  }
  void Build() {
    InterpolateIncrements(soil, input, static_cast<int>(CountIncrements(soil.back().topDepth, input.incrementLength)),
                          profile);
    ComputeEffectiveStress(input, profile, state);
  }
};

TEST(EffectiveStress, CriticalDepthFromFrictionAngleAndDiameter) {
  // 35 degrees lies in the 15-diameter band: 15 x 2 ft = 30 ft.
  UniformProfile sand(SoilType::kSand, 60.0, 100.0, 35.0, 24.0);
  sand.Build();
  EXPECT_DOUBLE_EQ(sand.state.criticalDepth, 30.0);
  const auto& eff = sand.profile.effectiveStress;
  const auto& lim = sand.profile.limitedEffectiveStress;
  EXPECT_DOUBLE_EQ(eff[0].bottom, 0.1);  // 1 ft x 100 pcf = 0.1 ksf
  EXPECT_NEAR(eff[59].bottom, 6.0, 1e-12);
  for (int j = 0; j < 30; ++j) {
    EXPECT_DOUBLE_EQ(lim[j].top, eff[j].top) << j;
    EXPECT_DOUBLE_EQ(lim[j].bottom, eff[j].bottom) << j;
  }
  // Below the critical depth every increment holds the stress at 30 ft, top and bottom.
  for (int j = 30; j < 60; ++j) {
    EXPECT_NEAR(lim[j].top, 3.0, 1e-12) << j;
    EXPECT_NEAR(lim[j].bottom, 3.0, 1e-12) << j;
  }
}

TEST(EffectiveStress, CriticalDepthBelowProfileLeavesStressUnlimited) {
  // 20 diameters of a 48 in pile is 80 ft, deeper than the 60 ft profile.
  UniformProfile sand(SoilType::kSand, 60.0, 60.0, 38.0, 48.0);
  for (int pass = 0; pass < 2; ++pass) {
    sand.Build();
    for (int j = 0; j < 60; ++j) {
      EXPECT_DOUBLE_EQ(sand.profile.limitedEffectiveStress[j].top, sand.profile.effectiveStress[j].top);
      EXPECT_DOUBLE_EQ(sand.profile.limitedEffectiveStress[j].bottom, sand.profile.effectiveStress[j].bottom);
    }
  }
}

TEST(EffectiveStress, CriticalDepthAtStressOf3500Psf) {
  UniformProfile sand(SoilType::kSand, 60.0, 110.0, 30.0, 24.0);
  sand.input.criticalDepthMode = 1;
  sand.Build();
  // 3.5 ksf is first exceeded at the bottom of the increment ending at 32 ft (3.52 ksf).
  EXPECT_DOUBLE_EQ(sand.state.criticalDepthSetting, 32.0);
  EXPECT_NEAR(sand.profile.limitedEffectiveStress[59].bottom, 3.52, 1e-12);
  EXPECT_NEAR(sand.profile.limitedEffectiveStress[20].bottom, 2.31, 1e-12);

  // A profile that never reaches 3.5 ksf is not limited at all.
  UniformProfile light(SoilType::kSand, 30.0, 60.0, 30.0, 24.0);
  light.input.criticalDepthMode = 1;
  light.Build();
  EXPECT_DOUBLE_EQ(light.profile.limitedEffectiveStress[29].bottom, light.profile.effectiveStress[29].bottom);
}

TEST(EffectiveStress, UserCriticalDepth) {
  UniformProfile sand(SoilType::kSand, 60.0, 100.0, 30.0, 24.0);
  sand.input.criticalDepthMode = 2;
  sand.state.criticalDepthSetting = 25.0;
  sand.Build();
  EXPECT_NEAR(sand.profile.limitedEffectiveStress[24].bottom, 2.5, 1e-12);
  EXPECT_NEAR(sand.profile.limitedEffectiveStress[40].top, 2.5, 1e-12);
}

TEST(EffectiveStress, MissingValuesFromBlowCountAndConeResistance) {
  UniformProfile sand(SoilType::kSand, 40.0, 62.4, 0.0, 24.0);
  for (SoilPoint& p : sand.soil) {
    p.blowCountOrYsr = 20.0;
    p.coneResistance = 30000.0;  // psf
  }
  sand.soil[1].undrainedShearStrength = 2.5;
  sand.soil[0].undrainedShearStrength = 2.5;
  sand.Build();
  // Bottom of increment 1: 62.4 psf = 0.4333 psi, the 0 psi curve at N = 20 read toward
  // the 20 psi curve: 45 - 0.4333/20 x (45 - 36).
  const double psi = 62.4 / 144.0;
  EXPECT_NEAR(sand.profile.increments[0].frictionAngle, 45.0 - psi / 20.0 * 9.0, 1e-9);
  EXPECT_DOUBLE_EQ(sand.profile.increments[0].undrainedShearStrength, 2.5);  // entered, kept

  UniformProfile clay(SoilType::kClay, 40.0, 100.0, 0.0, 24.0);
  for (SoilPoint& p : clay.soil) p.coneResistance = 30000.0;
  clay.Build();
  EXPECT_DOUBLE_EQ(clay.profile.increments[5].undrainedShearStrength, 2.0);  // 30 ksf / 15

  UniformProfile si(SoilType::kClay, 40.0, 8.0, 0.0, 914.0);
  si.input.unitSystem = 2;
  for (SoilPoint& p : si.soil) p.coneResistance = 1500.0;
  si.Build();
  EXPECT_DOUBLE_EQ(si.profile.increments[5].undrainedShearStrength, 100.0);
}

TEST(EffectiveStress, ClayWithYieldStressRatioReceivesConvertedAngle) {
  UniformProfile clay(SoilType::kClay, 20.0, 120.0, 0.0, 24.0);
  for (SoilPoint& p : clay.soil) p.blowCountOrYsr = 2.0;
  clay.Build();
  EXPECT_GT(clay.profile.increments[3].frictionAngle, 0.0);
  EXPECT_EQ(clay.state.lastConvertedFrictionAngle, clay.profile.increments[19].frictionAngle);
}

TEST(Increments, InterpolatedAtMidDepthWithinTheirLayer) {
  SoilPointTable soil = Points({{0, kClay}, {10, kClay}, {10, kSand}, {20, kSand}});
  soil[0].undrainedShearStrength = 1.0;
  soil[1].undrainedShearStrength = 2.0;
  soil[2].frictionAngle = 30.0;
  soil[3].frictionAngle = 40.0;
  soil[2].userUnitSkinFriction = soil[3].userUnitSkinFriction = 1000.0;  // psf
  AnalysisInput input;
  input.unitSystem = 1;
  input.incrementLength = 1.0;
  input.tensionReductionFactor = 0.8;
  SegmentProfile profile;
  InterpolateIncrements(soil, input, 20, profile);
  EXPECT_EQ(profile.increments[9].soilType, SoilType::kClay);
  EXPECT_DOUBLE_EQ(profile.increments[9].undrainedShearStrength, 1.95);
  EXPECT_EQ(profile.increments[10].soilType, SoilType::kSand);  // the boundary points are passed over
  EXPECT_DOUBLE_EQ(profile.increments[10].frictionAngle, 30.5);
  EXPECT_DOUBLE_EQ(profile.increments[15].userUnitSkinFriction, 0.8);  // 1000 psf x 0.8 in ksf
  EXPECT_DOUBLE_EQ(profile.increments[19].topDepth, 19.0);
  EXPECT_DOUBLE_EQ(profile.increments[19].bottomDepth, 20.0);

  PileNodes nodes;
  BuildPileNodes(profile, 1.0, 15, nodes);
  EXPECT_EQ(nodes.nodeSoilType[0], SoilType::kClay);
  EXPECT_EQ(nodes.nodeSoilType[1], SoilType::kClay);
  EXPECT_EQ(nodes.nodeSoilType[10], SoilType::kClay);  // node at 10 ft takes the increment above it
  EXPECT_EQ(nodes.nodeSoilType[11], SoilType::kSand);
  EXPECT_DOUBLE_EQ(nodes.nodeDepth[14], 14.0);
}

}  // namespace
}  // namespace korva

namespace korva {
namespace {

// The search must find the increment a scan from the ground line finds: the first whose
// bottom lies no more than the tolerance above the depth, the last one below the profile.
// It starts from the depth over the first increment's length, so profiles whose first
// increment is longer or shorter than the rest, or that hold increments without length,
// make it walk far from where it starts. The walker reading the depths in order, with a
// jump back up, must find the same increments.
TEST(IncrementContaining, AgreesWithAScanFromTheGroundLine) {
  struct Shape {
    const char* name;
    int count;
    double firstLength;
    double length;
  } const kShapes[] = {
      {"empty", 0, 0.3, 0.3},          {"one increment", 1, 0.3, 0.3},
      {"two increments", 2, 0.3, 0.3}, {"seven increments", 7, 0.3, 0.3},
      {"the capacity", 500, 0.3, 0.3}, {"long first increment", 40, 2.0, 0.3},
      {"short first increment", 40, 0.05, 0.5}, {"increments without length", 12, 0.0, 0.0},
  };
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    SegmentProfile profile;
    double top = 0.0;
    for (int k = 0; k < shape.count; ++k) {
      Increment seg;
      seg.topDepth = top;
      seg.bottomDepth = top + (k == 0 ? shape.firstLength : shape.length);
      // Every third increment of the last shape collapses onto the one above.
      if (shape.length == 0.0 && k % 3 != 0) seg.bottomDepth = top + 0.4;
      profile.increments.push(seg);
      top = seg.bottomDepth;
    }
    const auto scan = [&](double z) {
      int expected = 0;
      while (expected < shape.count - 1 && z - profile.increments[expected].bottomDepth > kDepthTolerance) {
        ++expected;
      }
      return expected;
    };
    std::vector<double> depths;
    for (double z = -1.0; z < top + 1.0; z += 0.05) {
      for (double shift : {0.0, kDepthTolerance / 2.0, -kDepthTolerance / 2.0, 2.0 * kDepthTolerance}) {
        depths.push_back(z + shift);
      }
    }
    for (int k = 0; k < shape.count; ++k) depths.push_back(profile.increments[k].bottomDepth);
    depths.push_back(1.0e300);
    for (double z : depths) EXPECT_EQ(IncrementContaining(profile, z), scan(z)) << "depth " << z;
    EXPECT_EQ(IncrementContaining(profile, std::nan("")), 0);

    std::sort(depths.begin(), depths.end());
    IncrementWalker walker(profile);
    for (double z : depths) EXPECT_EQ(walker.At(z), scan(z)) << "walking down to " << z;
    for (double z : {top / 2.0, top / 2.0 + 0.3, 0.0, top + 5.0}) {
      EXPECT_EQ(walker.At(z), scan(z)) << "back up or on to " << z;
    }
  }
}

}  // namespace
}  // namespace korva
