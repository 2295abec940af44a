// Tip resistance: plugged base averaged over the tip window, coring tip with its plug,
// the plug flags, and the self weight in tension.
#include "engine/methods/tip_resistance.h"

#include <gtest/gtest.h>

#include "tests/engine/methods/method_fixture.h"

namespace korva {
namespace {

using test::Layer;
using test::MethodFixture;

// A method result with uniform unit end bearing `q` (ksf) and inner friction `fin`.
UnitTransferResult Uniform(const MethodInputs& in, double q, double fin) {
  UnitTransferResult r;
  for (int k = 0; k < in.profile.segmentCount(); ++k) {
    r.unitEndBearing[k] = {q, q};
    r.inner[k] = {fin, fin};
  }
  r.innerFilled = true;
  return r;
}

MethodFixture SandFixture() {
  return MethodFixture(
      {Layer{.type = SoilType::kSand, .bottom = 60.0, .unitWeight = 60.0, .phiTop = 35.0, .phiBottom = 35.0}});
}

TEST(TipResistance, ClosedPileAveragesFullBaseOverTheWindow) {
  MethodFixture f = SandFixture();
  const MethodInputs in = f.Build();
  TipResistance tip;
  double waterTable = f.waterTable;
  ComputeTipResistance(DesignMethod::kApi, in, Uniform(in, 50.0, 0.0), waterTable, tip);
  const double area = sp(0.7853975f) * 2.0 * 2.0;  // ft²
  EXPECT_NEAR(tip.tip[30], area * 50.0, 1e-9);
  EXPECT_EQ(tip.plugFlag[30], 1);
  // At the ground line half of the window lies above the soil: half the resistance.
  EXPECT_NEAR(tip.tip[0], area * 50.0 / 2.0, 1e-9);
}

TEST(TipResistance, PlugConditionsOfAnOpenPipe) {
  // Open 24 in pipe with 23 in inside diameter: annulus 0.26 ft², plug friction on the
  // inner wall 0.05 ksf. At 10 ft the coring tip (annulus + plug) is far below the
  // plugged base; at 50 ft the plug friction exceeds it.
  using enum PlugCondition;
  struct Case {
    PlugCondition plugCondition;
    int node;
    int flag;
    bool coring;
  } const kCases[] = {
      {kComputed, 10, 2, true}, {kComputed, 50, 1, false}, {kPlugged, 10, 1, false},
      {kUnplugged, 10, 2, true}, {kUnplugged, 50, 2, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "plug condition " << static_cast<int>(c.plugCondition) << " node " << c.node);
    MethodFixture f = SandFixture();
    f.input.isClosedEnd = 0;
    f.input.innerDiameter = 23.0;
    f.input.plugCondition = c.plugCondition;
    const MethodInputs in = f.Build();
    double waterTable = f.waterTable;
    TipResistance tip;
    const double fin = 0.6;
    ComputeTipResistance(DesignMethod::kApi, in, Uniform(in, 50.0, fin), waterTable, tip);
    const double annulus = sp(0.7853975f) * (24.0 * 24.0 - 23.0 * 23.0) / 144.0 * 50.0;
    const double plug = c.plugCondition == kUnplugged ? 0.0 : fin * kMethodPi * 23.0 / 12.0 * c.node;
    const double plugged = sp(0.7853975f) * 4.0 * 50.0;
    EXPECT_EQ(tip.plugFlag[c.node], c.flag);
    EXPECT_NEAR(tip.tip[c.node], c.coring ? annulus + plug : plugged, 1e-6);
  }
}

TEST(TipResistance, EndSectionLimitsThePlugFrictionCounted) {
  MethodFixture f = SandFixture();
  f.input.isClosedEnd = 0;
  f.input.innerDiameter = 23.0;
  f.input.plugCondition = PlugCondition::kUnplugged;  // show the coring value at every node
  f.input.endSectionLength = 5.0;
  f.input.endSectionInnerDiameter = 22.0;
  const MethodInputs in = f.Build();
  double waterTable = f.waterTable;
  TipResistance tip;
  ComputeTipResistance(DesignMethod::kApi, in, Uniform(in, 50.0, 0.6), waterTable, tip);
  const double annulus = sp(0.7853975f) * (24.0 * 24.0 - 22.0 * 22.0) / 144.0 * 50.0;
  EXPECT_NEAR(tip.tip[30], annulus, 1e-9);  // unplugged: no plug friction at all

  f.input.plugCondition = PlugCondition::kComputed;
  MethodFixture g = f;
  const MethodInputs gin = g.Build();
  ComputeTipResistance(DesignMethod::kApi, gin, Uniform(gin, 50.0, 0.05), waterTable, tip);
  // Only the lowest 5 ft of plug count: 0.05 ksf × π × 22/12 ft × 5 ft.
  EXPECT_NEAR(tip.tip[30], annulus + 0.05 * kMethodPi * 22.0 / 12.0 * 5.0, 1e-9);
  EXPECT_EQ(tip.plugFlag[30], 2);
}

TEST(SelfWeight, AboveAndBelowTheWaterTable) {
  AnalysisInput pile;
  pile.unitSystem = 1;
  pile.pileType = PileType::kSteelPipe;
  pile.outerDiameter = 24.0;
  pile.innerDiameter = 23.0;
  const double area = sp(0.7853975f) * (24.0 * 24.0 - 23.0 * 23.0) / 144.0;
  double waterTable = 99999.0;
  EXPECT_NEAR(SelfWeight(pile, 30.0, waterTable), sp(0.49f) * area * 30.0, 1e-12);
  waterTable = 10.0;
  EXPECT_NEAR(SelfWeight(pile, 30.0, waterTable) - SelfWeight(pile, 29.0, waterTable), 0.4276 * area, 1e-7);
  waterTable = 0.0;  // at the ground surface: taken at 0.1
  SelfWeight(pile, 5.0, waterTable);
  EXPECT_NEAR(waterTable, 0.1, 1e-7);
}

TEST(TipResistance, TensionGivesSelfWeight) {
  MethodFixture f = SandFixture();
  f.input.loadingType = 1;
  f.input.isClosedEnd = 0;
  f.input.innerDiameter = 23.0;
  const MethodInputs in = f.Build();
  double waterTable = 99999.0;
  TipResistance tip;
  ComputeTipResistance(DesignMethod::kApi, in, Uniform(in, 50.0, 0.6), waterTable, tip);
  const double area = sp(0.7853975f) * (24.0 * 24.0 - 23.0 * 23.0) / 144.0;
  EXPECT_NEAR(tip.tip[20], sp(0.49f) * area * 20.0, 1e-9);
  EXPECT_EQ(tip.plugFlag[20], 1);
}

}  // namespace
}  // namespace korva
