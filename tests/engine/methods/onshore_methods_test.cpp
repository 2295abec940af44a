// API RP 2A, USACE and Revised Lambda unit transfer, their end bearing and the shared
// accumulation rules.
#include "engine/methods/onshore_methods.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/methods/api_tables.h"
#include "engine/methods/end_bearing.h"
#include "tests/engine/methods/method_fixture.h"

namespace korva {
namespace {

using test::Layer;
using test::MethodFixture;

TEST(ApiRules, AlphaAndLimitsByFrictionAngle) {
  EXPECT_DOUBLE_EQ(ApiAlpha(1.0, 1.0), 0.5);
  EXPECT_NEAR(ApiAlpha(4.0, 1.0), 0.5 * std::pow(4.0, -0.25), 1e-12);  // 0.354
  EXPECT_NEAR(ApiAlpha(4.0, 1.0), 0.354, 5e-4);
  EXPECT_EQ(ApiAlpha(0.1, 10.0), 1.0);    // capped
  EXPECT_EQ(ApiAlpha(1.0, 0.0), 0.5 * std::pow(1.0 / sp(1.0e-10f), -0.25));  // guarded stress

  EXPECT_NEAR(ApiFrictionLimit(32.5, true), 1.85, 1e-6);
  EXPECT_NEAR(ApiFrictionLimit(20.0, true), 1.0, 1e-6);
  EXPECT_NEAR(ApiFrictionLimit(45.0, true), 2.4, 1e-6);
  EXPECT_NEAR(ApiFrictionLimit(35.0, false), 95.5, 1e-4);  // band includes its upper bound
  EXPECT_NEAR(ApiBearingLimit(37.5, false), 10800.0, 1e-9);
  EXPECT_NEAR(ApiBearingLimit(32.5, true), 150.0, 1e-9);
  EXPECT_TRUE(IsApiFrictionMarker(9999.0 / 1000.0, true));
  EXPECT_TRUE(IsApiFrictionMarker(9999.0, false));
  EXPECT_FALSE(IsApiFrictionMarker(kNoLimit, true));
}

TEST(UsaceRules, AlphaDeltaAndNq) {
  EXPECT_DOUBLE_EQ(UsaceAlpha(1.0, true), 0.75);
  EXPECT_DOUBLE_EQ(UsaceAlpha(0.4, true), 1.0);
  EXPECT_DOUBLE_EQ(UsaceAlpha(2.0, true), 0.5);
  EXPECT_DOUBLE_EQ(UsaceAlpha(48.0, false), 0.75);
  EXPECT_NEAR(UsaceDelta(32.0, PileType::kHPile), 0.875 * 32.0, 1e-6);  // H-pile
  EXPECT_NEAR(UsaceDelta(32.0, PileType::kSteelPipe), 0.75 * 32.0, 1e-6);
  EXPECT_DOUBLE_EQ(UsaceNq(30.0), 23.0);
  EXPECT_DOUBLE_EQ(UsaceNq(31.0), 26.5);
}

TEST(RevisedLambda, CoefficientSwitchesAtStrengthRatioOfPointFour) {
  const double pi2 = 5.0;
  EXPECT_NEAR(LambdaCoefficient(pi2, 0.41), sp(0.232f) - sp(0.032f) * std::log(pi2), 1e-12);
  EXPECT_NEAR(LambdaCoefficient(pi2, 0.3999), sp(0.178f) - sp(0.016f) * std::log(pi2), 1e-12);
  EXPECT_NEAR(LambdaCoefficient(1.0e6, 1.0), 0.14, 1e-6);  // floor
  EXPECT_EQ(LambdaCoefficient(0.0, 1.0), 0.0);
}

// Uniform sand, 60 pcf, 35 degrees, Ko 0.8, Nq 20, below a closed 24 in pipe pile.
MethodFixture Sand(double maxFriction = 0.0) {
  Layer sand{.type = SoilType::kSand, .bottom = 60.0, .unitWeight = 60.0, .phiTop = 35.0, .phiBottom = 35.0, .ko = 0.8,
             .nq = 20.0, .maxFriction = maxFriction};
  return MethodFixture({sand});
}

TEST(ApiUnitTransfer, SandSkinFrictionByHand) {
  MethodFixture f = Sand();
  const MethodInputs in = f.Build();
  UnitTransferResult r;
  ApiUnitTransfer(in, r);
  // f(z) = Ko·γ'·z·tan(φ − 5°) = 0.8 × 0.060 ksf/ft × z × tan 30° = 0.027713·z ksf.
  // p = π·D = 3.14159 × 2 ft = 6.28318 ft. Linear f integrates exactly by trapezoids:
  // Qs(10 ft) = p × 0.027713 × 10² / 2 = 8.7063 kips.
  const double slope = 0.8 * 0.060 * std::tan(30.0 / 57.2958);
  EXPECT_NEAR(r.unitFriction[10], slope * 10.0, 1e-7);
  EXPECT_NEAR(r.skinFriction[10], 6.28318 * slope * 100.0 / 2.0, 1e-4);
  EXPECT_NEAR(r.skinFriction[10], 8.7063, 5e-4);
  EXPECT_EQ(r.skinFriction[0], 0.0);
  EXPECT_DOUBLE_EQ(r.factoredSkinFriction[50], r.skinFriction[50]);
}

TEST(UsaceUnitTransfer, SandAndClaySkinFrictionByHand) {
  // Sand of 35 degrees around a steel pipe: δ = 0.75 × 35 = 26.25°, K = Ko = 0.8
  // (API RP 2A not selected). f(z) = 0.8 × 0.060 × z × tan 26.25° = 0.023671·z ksf;
  // Qs(10 ft) = p × 0.023671 × 10² / 2 = 6.28318 × 1.18355 = 7.4364 kips.
  MethodFixture sand = Sand();
  UnitTransferResult r;
  UsaceUnitTransfer(sand.Build(), r);
  EXPECT_NEAR(r.skinFriction[10], 7.4364, 5e-4);

  // With API RP 2A among the selected methods the default K = 1.25 applies instead.
  MethodFixture withApi = Sand();
  withApi.input.capacityMethods[3] = 1;
  UnitTransferResult k;
  UsaceUnitTransfer(withApi.Build(), k);
  EXPECT_NEAR(k.skinFriction[10], 7.4364 * 1.25 / 0.8, 1e-3);

  // Clay of cu = 1.0 ksf: α = 0.75, f = 0.75 ksf, Qs(10 ft) = 0.75 × p × 10 = 47.124 kips.
  Layer clay{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 120.0, .cuTop = 1000.0, .cuBottom = 1000.0};
  MethodFixture c({clay});
  UnitTransferResult rc;
  UsaceUnitTransfer(c.Build(), rc);
  EXPECT_NEAR(rc.skinFriction[10], 47.1239, 5e-4);
}

TEST(ApiUnitTransfer, NineThousandNineHundredNinetyNineAsksForTheApiLimit) {
  // At 32.5 degrees the API limit is 1.85 ksf; the unit friction of the sand reaches it
  // at depth 1.85 / (0.8 × 0.060 × tan 27.5°) = 74 ft, so use a heavier sand.
  Layer sand{.type = SoilType::kSand, .bottom = 60.0, .unitWeight = 125.0, .phiTop = 32.5, .phiBottom = 32.5, .ko = 1.0,
             .nq = 20.0, .maxFriction = 9999.0};
  MethodFixture limited({sand});
  UnitTransferResult r;
  ApiUnitTransfer(limited.Build(), r);
  EXPECT_NEAR(r.frictionLimit[40], 1.85, 1e-6);
  EXPECT_NEAR(r.limitedUnitFriction[40], 1.85, 1e-6);
  // Deep steps are capped at the limit: 1.85 ksf × p × 1 ft.
  EXPECT_NEAR(r.stepIncrement[45], 1.85 * 6.28318, 1e-4);

  sand.maxFriction = 0.0;  // no limit (9999999)
  MethodFixture unlimited({sand});
  UnitTransferResult u;
  ApiUnitTransfer(unlimited.Build(), u);
  EXPECT_EQ(u.frictionLimit[40], kNoLimit);
  EXPECT_GT(u.limitedUnitFriction[40], 1.85);
}

TEST(ApiUnitTransfer, ClayAlphaAndZeroFrictionLength) {
  Layer clay{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 120.0, .cuTop = 1000.0, .cuBottom = 1000.0,
             .crTop = 400.0, .crBottom = 400.0};
  MethodFixture f({clay});
  f.input.zeroFrictionLength = 5.0;
  UnitTransferResult r;
  ApiUnitTransfer(f.Build(), r);
  // At 20.5 ft mid-increment σ'v,bot = 21 × 0.12 = 2.52 ksf: ψ = 1/2.52, α = 0.5·ψ^-0.5.
  const double alpha = 0.5 / std::sqrt(1.0 / 2.52);
  EXPECT_NEAR(r.outer[20].top, std::min(alpha, 1.0) * 1.0, 1e-9);
  EXPECT_NEAR(r.inner[20].top, std::min(alpha, 1.0) * 0.4, 1e-9);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(r.unitFriction[j], 0.0) << j;  // within 5 ft
  EXPECT_GT(r.unitFriction[5], 0.0);
}

TEST(ApiUnitTransfer, TensionReducesFriction) {
  MethodFixture c = Sand();
  UnitTransferResult compression;
  ApiUnitTransfer(c.Build(), compression);
  MethodFixture t = Sand();
  t.input.loadingType = 1;
  t.input.tensionReductionFactor = 0.8;
  UnitTransferResult tension;
  ApiUnitTransfer(t.Build(), tension);
  EXPECT_NEAR(tension.skinFriction[50], 0.8 * compression.skinFriction[50], 1e-9);
}

TEST(UnitEndBearing, ApiSandAndClay) {
  Layer clay{.type = SoilType::kClay, .bottom = 20.0, .unitWeight = 110.0, .cuTop = 1500.0, .cuBottom = 1500.0};
  Layer sand{
      .type = SoilType::kSand, .bottom = 70.0, .unitWeight = 100.0, .phiTop = 37.5, .phiBottom = 37.5, .nq = 40.0};
  MethodFixture f({clay, sand});
  const MethodInputs in = f.Build();
  UnitTransferResult r;
  UsaceClassStresses classes;
  ComputeUnitEndBearing(DesignMethod::kApi, in, 0.0, classes, r);
  EXPECT_DOUBLE_EQ(r.unitEndBearing[5].top, 13.5);  // 9 × 1.5 ksf
  // Sand at 30 ft: σ'v = 20 × 0.11 + 10 × 0.10 = 3.2 ksf; q = 40 × 3.2 = 128 ksf < 225.
  EXPECT_NEAR(r.unitEndBearing[30].top, 128.0, 1e-9);
  // Deep sand reaches the API limit at 37.5 degrees: 225 ksf.
  EXPECT_NEAR(r.unitEndBearing[69].bottom, 225.0, 1e-9);
}

TEST(UnitEndBearing, UsaceFreezesAtTheCriticalDepthOfTheDensityClass) {
  // Sand of 35 degrees below a 24 in pile: the 15-diameter class depth is 31 ft.
  Layer sand{.type = SoilType::kSand, .bottom = 80.0, .unitWeight = 100.0, .phiTop = 35.0, .phiBottom = 35.0};
  MethodFixture f({sand});
  f.input.totalLength = 60.0;
  const MethodInputs in = f.Build();
  UnitTransferResult r;
  UsaceClassStresses classes;
  ComputeUnitEndBearing(DesignMethod::kUsace, in, 0.0, classes, r);
  const double nq = UsaceNq(35.0);  // 30 + 26·3/4 = 49.5
  EXPECT_NEAR(nq, 49.5, 1e-12);
  EXPECT_NEAR(r.unitEndBearing[10].bottom, nq * 1.1, 1e-9);  // above: Nq·σ'v
  // From the increment at 31 ft on: Nq × the limited stress at its bottom, frozen once
  // for the run. The limited stress is that of the 30 ft critical depth, 3.0 ksf.
  EXPECT_NEAR(classes.sigma15, 3.0, 1e-9);
  EXPECT_NEAR(r.unitEndBearing[31].top, nq * 3.0, 1e-9);
  EXPECT_NEAR(r.unitEndBearing[70].bottom, nq * 3.0, 1e-9);
}

TEST(RevisedLambdaUnitTransfer, ClayCapacityFollowsTheLambdaFormula) {
  Layer clay{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 120.0, .cuTop = 1000.0, .cuBottom = 1000.0};
  MethodFixture f({clay});
  UnitTransferResult r;
  const MethodInputs in = f.Build();
  RevisedLambdaUnitTransfer(in, r);
  // At L = 40 ft: σ̄'m = 0.12 × 40 / 2 = 2.4 ksf, c̄ = 1 ksf (ratio 0.417 ≥ 0.4).
  // A = π/4 × 24² in²; π₂ = π·24·40²·1·1000 / (29e6 · A · 0.1).
  const double area = kMethodPi / 4.0 * 24.0 * 24.0;
  const double pi2 = kMethodPi * 24.0 * 1600.0 * 1.0 * 1000.0 / (29.0e6 * area * sp(0.1f));
  const double lambda = std::max(sp(0.232f) - sp(0.032f) * std::log(pi2), sp(0.14f));
  const double expected = lambda * (2.4 + 2.0) * 6.28318 * 40.0;
  EXPECT_NEAR(r.skinFriction[40], expected, 1e-3);
  EXPECT_FALSE(r.innerFilled);
}

}  // namespace
}  // namespace korva
