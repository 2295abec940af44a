// The Unified CPT-based method: hand calculations of its sand and clay rules, its end
// bearing, and the method along a pile.
#include "engine/methods/unified_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/methods/end_bearing.h"
#include "engine/methods/method_table.h"
#include "engine/methods/tip_resistance.h"
#include "tests/engine/methods/method_fixture.h"

namespace korva {
namespace {

using test::Layer;
using test::MethodFixture;

// Published worked example (sand, open steel pipe): qc = 39 928 kPa, σ'v0 = 203.8 kPa,
// D = 2.44 m, t = 44.5 mm (Di = 2.351 m), h = 40 m above the tip.
//   PLR   = tanh[0.3 (2351/35.7)^0.5] = tanh(2.434 55) = 0.984 76
//   Are   = 1 − 0.984 76 (2.351/2.44)² = 1 − 0.984 76 × 0.928 37 = 0.085 77
//   σ'rc  = (39 928/44) 0.085 78^0.3 (40/2.44)^−0.4 = 907.45 × 0.478 7 × 0.326 7 = 141.9 kPa
//   Δσ'rd = (39 928/10) (39 928/203.8)^−0.33 (0.0357/2.44) = 3 992.8 × 0.175 24 × 0.014 631
//         = 10.24 kPa
//   τf    = (141.9 + 10.24) tan 29° = 84.3 kPa; in tension 0.75 × 84.3 = 63.2 kPa
TEST(UnifiedSand, PublishedWorkedExample) {
  const UnifiedSandTerms c = UnifiedSandFriction(39928.0, 203.8, 2440.0, 2351.0, 2351.0, 35.7, 40000.0, false);
  EXPECT_NEAR(UnifiedPlugLengthRatio(2351.0), 0.98476, 5e-5);
  EXPECT_NEAR(c.areaRatio, 0.08577, 5e-5);
  EXPECT_NEAR(c.radialStationary, 141.9, 0.05);
  EXPECT_NEAR(c.radialDilation, 10.24, 0.005);
  EXPECT_NEAR(c.friction, 84.3, 0.05);
  const UnifiedSandTerms t = UnifiedSandFriction(39928.0, 203.8, 2440.0, 2351.0, 2351.0, 35.7, 40000.0, true);
  EXPECT_NEAR(t.friction, 63.2, 0.05);
  EXPECT_DOUBLE_EQ(t.friction, 0.75 * c.friction);
}

// Closed-ended: Are = 1, and within one diameter of the tip h/D is held at 1.
//   D = 0.6 m, qc = 20 000 kPa, σ'v0 = 100 kPa, h = 0.3 m:
//   σ'rc  = 20 000/44 = 454.55 kPa
//   Δσ'rd = 2 000 × 200^−0.33 × (35.7/600) = 2 000 × 0.174 04 × 0.0595 = 20.71 kPa
//   τf    = 475.26 × tan 29° = 263.44 kPa
TEST(UnifiedSand, ClosedEndedPileNearTheTip) {
  const UnifiedSandTerms c = UnifiedSandFriction(20000.0, 100.0, 600.0, 0.0, 0.0, 35.7, 300.0, false);
  EXPECT_DOUBLE_EQ(c.areaRatio, 1.0);
  EXPECT_NEAR(c.radialStationary, 454.545, 1e-3);
  EXPECT_NEAR(c.radialDilation, 20.711, 5e-3);
  EXPECT_NEAR(c.friction, 263.44, 0.01);
  // No cone resistance or no stress: no friction.
  EXPECT_EQ(UnifiedSandFriction(0.0, 100.0, 600.0, 0.0, 0.0, 35.7, 300.0, false).friction, 0.0);
  EXPECT_EQ(UnifiedSandFriction(20000.0, 0.0, 600.0, 0.0, 0.0, 35.7, 300.0, false).friction, 0.0);
}

// qb0.1 factors: sand (0.12 + 0.38 Are), clay (0.2 + 0.6 Are). The worked example's pile
// (Are = 0.085 77) under qp = 50 000 kPa bears 0.152 59 × 50 000 = 7 629.7 kPa on the gross
// area π 2.44²/4 = 4.676 m², 35.68 MN; closed, 0.5 qp in sand and 0.8 qp in clay.
TEST(UnifiedBase, FactorsOnTheGrossArea) {
  const double are = UnifiedEffectiveAreaRatio(2440.0, 2351.0, 2351.0);
  EXPECT_NEAR(UnifiedBaseFactor(true, are) * 50000.0, 7630.0, 3.0);
  EXPECT_DOUBLE_EQ(UnifiedBaseFactor(true, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(UnifiedBaseFactor(false, 1.0), 0.8);
  EXPECT_NEAR(UnifiedBaseFactor(false, are), 0.2 + 0.6 * are, 1e-12);
}

// Clay increment: qt = 1 500 kPa, D = 914 mm, Di = 864 mm, h = 10 m above the tip.
//   D* = (914² − 864²)^0.5 = 298.16 mm, h/D* = 33.539, (33.539)^−0.25 = 0.415 54
//   τf = 0.07 × 1 × 1 500 × 0.415 54 = 43.63 kPa; Fst = 0.5 halves it.
// Closed, D* = D: (10 000/914)^−0.25 = 0.549 84, τf = 57.73 kPa.
TEST(UnifiedClay, FrictionWithEquivalentDiameter) {
  EXPECT_NEAR(UnifiedClayFriction(1500.0, 1.0, 914.0, 864.0, 10000.0), 43.632, 0.001);
  EXPECT_NEAR(UnifiedClayFriction(1500.0, 0.5, 914.0, 864.0, 10000.0), 21.816, 0.001);
  EXPECT_NEAR(UnifiedClayFriction(1500.0, 1.0, 914.0, 0.0, 10000.0), 57.733, 0.001);
  // At the tip h/D* is held at 1.
  EXPECT_NEAR(UnifiedClayFriction(1500.0, 1.0, 914.0, 0.0, 0.0), 105.0, 1e-9);
}

// Sensitivity: Iz1 = Qtn − 12 exp(−1.4 Fr) < 0 marks a sensitive clay.
//   qt = 600, σv0 = 200, σ'v0 = 100, fs = 2 kPa: Fr = 0.5 %, 12 e^−0.7 = 5.959;
//   Qtn ≈ 4 (n = 1) → Iz1 < 0, Fst = 0.5.
//   fs = 20 kPa: Fr = 5 %, 12 e^−7 = 0.011; Iz1 > 0, Fst = 1.
TEST(UnifiedClay, SensitivityFactorFromSleeveFriction) {
  EXPECT_EQ(UnifiedSensitivityFactor(600.0, 2.0, 200.0, 100.0, 100.0), 0.5);
  EXPECT_EQ(UnifiedSensitivityFactor(600.0, 20.0, 200.0, 100.0, 100.0), 1.0);
  // Without sleeve friction or with no net resistance the clay is not taken as sensitive.
  EXPECT_EQ(UnifiedSensitivityFactor(600.0, std::nan(""), 200.0, 100.0, 100.0), 1.0);
  EXPECT_EQ(UnifiedSensitivityFactor(150.0, 2.0, 200.0, 100.0, 100.0), 1.0);
}

// Along an SI closed pile in uniform sand reading a sounding of constant qc, the method's
// unit friction at a node equals the hand rule with that node's stress and height above
// the tip, and the tension run is 0.75 of the compression run at every node.
TEST(UnifiedUnitTransfer, AlongThePileSandFollowsTheRule) {
  MethodFixture f({{.type = SoilType::kSand, .bottom = 60.0, .unitWeight = 10.0, .phiTop = 35.0, .phiBottom = 35.0}});
  f.input.unitSystem = 2;
  f.input.outerDiameter = 600.0;
  f.input.totalLength = 20.0;
  f.cpt.push({0.0, 15000.0, std::nan(""), std::nan("")});
  f.cpt.push({60.0, 15000.0, std::nan(""), std::nan("")});
  const MethodInputs in = f.Build();
  UnitTransferResult compression;
  std::vector<MissingInput> missing;
  UnifiedUnitTransfer(in, compression, nullptr, &missing);
  EXPECT_TRUE(missing.empty());
  const int k = 9;  // increment from 9 to 10 m
  const Increment& seg = f.profile.increments[k];
  const double sigma = f.profile.effectiveStress[k].bottom;
  const double expected =
      UnifiedSandFriction(15000.0, sigma, 600.0, 0.0, 0.0, 35.7, (20.0 - seg.bottomDepth) * 1000.0, false).friction;
  EXPECT_NEAR(compression.outer[k].bottom, expected, 1e-9);
  EXPECT_FALSE(compression.innerFilled);

  f.input.loadingType = 1;
  const MethodInputs tension = f.Build();
  ASSERT_TRUE(f.input.tension());
  UnitTransferResult pulled;
  UnifiedUnitTransfer(tension, pulled, nullptr, nullptr);
  for (int j = 1; j < f.nodes.nodeCount; ++j) {
    EXPECT_NEAR(pulled.skinFriction[j], 0.75 * compression.skinFriction[j], 1e-9 * compression.skinFriction[j]);
  }
}

// The tip is the gross base with the averaged qb0.1: no plug check, plug flag 1. A closed
// pile in qc = 15 000 kPa sand bears 0.5 × 15 000 × π 0.6²/4 = 2 120.6 kN at 20 m.
TEST(UnifiedTip, GrossBaseWithoutPlugCheck) {
  MethodFixture f({{.type = SoilType::kSand, .bottom = 60.0, .unitWeight = 10.0, .phiTop = 35.0, .phiBottom = 35.0}});
  f.input.unitSystem = 2;
  f.input.outerDiameter = 600.0;
  f.input.totalLength = 20.0;
  f.cpt.push({0.0, 15000.0, std::nan(""), std::nan("")});
  f.cpt.push({60.0, 15000.0, std::nan(""), std::nan("")});
  const MethodInputs in = f.Build();
  UnitTransferResult r;
  UnifiedUnitTransfer(in, r, nullptr, nullptr);
  UsaceClassStresses classes;
  ComputeUnitEndBearing(DesignMethod::kUnified, in, 0.0, classes, r);
  TipResistance tip;
  double water = 99999.0;
  ComputeTipResistance(DesignMethod::kUnified, in, r, water, tip);
  const int last = f.nodes.nodeCount - 1;
  EXPECT_NEAR(tip.tip[last], 0.5 * 15000.0 * 3.14159 / 4.0 * 0.36, 0.5);
  EXPECT_EQ(tip.plugFlag[last], 1);
}

// Every method but the user-specified one, whose unit values are the soil data's, has its
// unit transfer (checked here: a function's address is no constant under the sanitizers).
TEST(MethodTable, EveryComputedMethodHasItsUnitTransfer) {
  for (const MethodInfo& info : kMethodTable) {
    EXPECT_EQ(info.unitTransfer == nullptr, info.method == DesignMethod::kUserSpecified) << info.summaryName;
  }
}

TEST(UnifiedTable, RowAndTraits) {
  const MethodInfo& info = InfoOf(DesignMethod::kUnified);
  EXPECT_EQ(info.fileCode, 10);
  EXPECT_EQ(info.summaryName, "Unified");
  const MethodIdentity& traits = IdentityOf(DesignMethod::kUnified);
  EXPECT_TRUE(traits.coneBased);
  EXPECT_TRUE(traits.grossBaseOnly);
  EXPECT_FALSE(traits.offshore2005);
  EXPECT_EQ(info.unitEndBearing, &UnifiedUnitEndBearing);
  EXPECT_EQ(&InfoOfFileCode(10), &info);
}

}  // namespace
}  // namespace korva
