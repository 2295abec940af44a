// NGI, ICP/MTD, Fugro and UWA unit skin friction, their end bearing and report lines.
#include "engine/methods/offshore_methods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/methods/method_fixture.h"

namespace korva {
namespace {

using test::Layer;
using test::MethodFixture;

constexpr double kPaFrictionEnglish = 2.0885546;  // ksf
const double kTan30 = std::tan(30.0 / 57.2958);    // tan(35° − 5°)

// Uniform 35° sand, 60 ft (English) or 60 m (SI) deep, below the fixture's pile (50 ft or
// 50 m embedded, 1 ft or 1 m increments). The SI variant takes the given diameters in mm.
Layer UniformSand() {
  return {.type = SoilType::kSand, .bottom = 60.0, .unitWeight = 60.0, .phiTop = 35.0, .phiBottom = 35.0};
}

MethodFixture SiPile(double od, double innerDiameter) {
  MethodFixture f({UniformSand()});
  f.input.unitSystem = 2;
  f.input.outerDiameter = od;
  f.input.innerDiameter = innerDiameter;
  f.input.isClosedEnd = innerDiameter > 0.0 ? 0 : 1;
  return f;
}

// Sets the cone resistance (psf or kPa, as entered) and the stresses of one increment.
void SetIncrement(MethodFixture& f, int k, double qc, StressPair sigma) {
  f.profile.increments[k].coneResistance = qc;
  f.profile.effectiveStress[k] = sigma;
}

using TransferFn = void (*)(const MethodInputs&, UnitTransferResult&, std::vector<std::string>*,
                            std::vector<MissingInput>*);

void Ngi(const MethodInputs& in, UnitTransferResult& r, std::vector<std::string>*, std::vector<MissingInput>* missing) {
  NgiUnitTransfer(in, r, missing);
}

struct NamedMethod {
  const char* name;
  DesignMethod method;
  TransferFn transfer;
};

constexpr NamedMethod kMethods[] = {{"NGI", DesignMethod::kNgi, Ngi},
                                    {"ICP/MTD", DesignMethod::kIcpMtd, IcpUnitTransfer},
                                    {"Fugro", DesignMethod::kFugro, FugroUnitTransfer},
                                    {"UWA", DesignMethod::kUwa, UwaUnitTransfer}};

// ---------------------------------------------------------------------------------------
// NGI

TEST(NgiUnitTransfer, SandByHandZeroAtTheHeadAndLinearInDepthRatio) {
  MethodFixture f({UniformSand()});
  MethodInputs in = f.Build();
  for (int k = 0; k < f.profile.segmentCount(); ++k) f.profile.increments[k].coneResistance = 200000.0;  // psf
  f.profile.effectiveStress[10] = {0.60, 0.66};
  UnitTransferResult r;
  NgiUnitTransfer(in, r);

  // Increment 11 (top 10 ft) of a closed steel pile in compression, bottom end:
  //   qc = 200 ksf, σ'v = 0.66 ksf, pa = 2.0885546 ksf
  //   Dr   = 0.4·ln(200 / (22·sqrt(0.66 × 2.0885546))) = 0.4·ln(7.743057) = 0.818719
  //   F_Dr = 2.1·(0.818719 − 0.1)^1.7 = 1.197759
  //   F_σ  = (0.66 / 2.0885546)^0.25 = 0.749764
  //   f    = (10/50)·pa·F_Dr·F_σ·F_tip 1.6·F_load 1.3 = 0.780249 ksf
  EXPECT_NEAR(r.outer[10].bottom, 0.780249, 2e-6);
  EXPECT_DOUBLE_EQ(r.inner[10].bottom, r.outer[10].bottom);

  // At the pile head z/L = 0.
  EXPECT_EQ(r.outer[0].top, 0.0);
  EXPECT_EQ(r.outer[0].bottom, 0.0);
  EXPECT_EQ(r.unitFriction[0], 0.0);
  EXPECT_EQ(r.skinFriction[1], 0.0);

  // Halving the embedded length doubles z/L, and with it the friction of every increment.
  MethodFixture shortPile({UniformSand()});
  shortPile.input.totalLength = 25.0;
  MethodInputs shortIn = shortPile.Build();
  for (int k = 0; k < shortPile.profile.segmentCount(); ++k) shortPile.profile.increments[k].coneResistance = 200000.0;
  shortPile.profile.effectiveStress[10] = {0.60, 0.66};
  UnitTransferResult s;
  NgiUnitTransfer(shortIn, s);
  for (int k : {5, 10, 20}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(s.outer[k].top, 2.0 * r.outer[k].top, 1e-12);
    EXPECT_NEAR(s.outer[k].bottom, 2.0 * r.outer[k].bottom, 1e-12);
  }
}

TEST(NgiUnitTransfer, SandPileFactors) {
  // Open tip (F_tip 1.0 instead of 1.6), tension (F_load 1.0 instead of 1.3) and
  // timber or concrete (F_mat 1.2) scale the friction; the factors are held in single
  // precision like every formula constant.
  MethodFixture base({UniformSand()});
  MethodInputs baseIn = base.Build();
  base.profile.increments[20].coneResistance = 150000.0;
  UnitTransferResult b;
  NgiUnitTransfer(baseIn, b);
  ASSERT_GT(b.outer[20].bottom, 0.0);

  struct Case {
    const char* name;
    double innerDiameter;
    int loading;
    int pileType;
    double ratio;
  };
  const Case cases[] = {{"open tip", 20.0, 0, 1, 1.0 / sp(1.6f)},
                        {"tension", 0.0, 1, 1, 1.0 / sp(1.3f)},
                        {"timber", 0.0, 0, 2, sp(1.2f)},
                        {"precast concrete", 0.0, 0, 3, sp(1.2f)},
                        {"H-pile", 0.0, 0, 6, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MethodFixture f({UniformSand()});
    f.input.innerDiameter = c.innerDiameter;
    f.input.isClosedEnd = c.innerDiameter > 0.0 ? 0 : 1;
    f.input.loadingType = c.loading;
    f.input.tensionReductionFactor = 0.5;  // never applied by the CPT-based methods
    f.input.pileType = static_cast<PileType>(c.pileType);  // the file's type code
    MethodInputs in = f.Build();
    f.profile.increments[20].coneResistance = 150000.0;
    UnitTransferResult r;
    NgiUnitTransfer(in, r);
    EXPECT_NEAR(r.outer[20].top, c.ratio * b.outer[20].top, 1e-12);
    EXPECT_NEAR(r.outer[20].bottom, c.ratio * b.outer[20].bottom, 1e-12);
  }
}

TEST(NgiUnitTransfer, ClayAdhesionByStrengthRatio) {
  // σ'v,bot = 1 ksf in every case, so ψ = cu; PI 30 unless stated.
  struct Case {
    const char* name;
    double cu, cr, pi, innerDiameter;
    double outer, innerTop;
  };
  const double fMin30 = 0.06 * std::pow(18.0, 0.33);  // ≈ 0.156 (× σ'v)
  const double alphaNc30 = 0.32 * std::pow(20.0, 0.3);  // ≈ 0.786
  const double alpha2 = 0.5 * std::pow(2.0, -0.3);
  const Case cases[] = {
      // At ψ = 0.25 α is the normally consolidated α_NC; the remolded value on the plug
      // wall is raised to f_min.
      {"psi 0.25", 0.25, 0.0, 30.0, 0.0, alphaNc30 * 0.25, fMin30},
      {"psi 0.25 with remolded", 0.25, 0.24, 30.0, 0.0, alphaNc30 * 0.25, alphaNc30 * 0.24},
      // Midway between 0.25 and 1 α moves towards 0.5·ψ^−0.3.
      {"psi 0.625", 0.625, 0.0, 30.0, 0.0,
       (alphaNc30 + 0.375 * (0.5 * std::pow(0.625, -0.3) - alphaNc30) / 0.75) * 0.625, fMin30},
      // Below 0.25 the friction is 0.08·(PI − 10)^0.3·σ'v, on both walls.
      {"psi 0.1", 0.1, 0.05, 30.0, 0.0, 0.08 * std::pow(20.0, 0.3), 0.08 * std::pow(20.0, 0.3)},
      {"psi 2", 2.0, 1.0, 30.0, 0.0, alpha2 * 2.0, alpha2 * 1.0},
      // An open tip adds F_tip = 0.8 + 0.2·sqrt(ψ).
      {"psi 2 open", 2.0, 1.0, 30.0, 20.0, alpha2 * 2.0 * (0.8 + 0.2 * std::sqrt(2.0)),
       alpha2 * 1.0 * (0.8 + 0.2 * std::sqrt(2.0))},
      // Without a plasticity index above 12 f_min is nearly zero.
      {"psi 0.25 PI 5", 0.25, 0.0, 5.0, 0.0, 0.32 * std::pow(2.0000010, 0.3) * 0.25,
       0.06 * std::pow(9.5367e-7, 0.33)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MethodFixture f({Layer{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 100.0}});
    f.input.innerDiameter = c.innerDiameter;
    f.input.isClosedEnd = c.innerDiameter > 0.0 ? 0 : 1;
    MethodInputs in = f.Build();
    Increment& seg = f.profile.increments[30];
    seg.undrainedShearStrength = c.cu;
    seg.remoldedShearStrength = c.cr;
    seg.plasticityIndex = c.pi;
    f.profile.effectiveStress[30] = {0.9, 1.0};
    UnitTransferResult r;
    NgiUnitTransfer(in, r);
    EXPECT_NEAR(r.outer[30].bottom, c.outer, 2e-6);
    EXPECT_EQ(r.outer[30].top, r.outer[30].bottom);
    EXPECT_NEAR(r.inner[30].top, c.innerTop, 2e-6);
    EXPECT_EQ(r.inner[30].bottom, r.outer[30].bottom);
  }
  EXPECT_NEAR(alphaNc30, 0.786, 5e-4);
  EXPECT_NEAR(fMin30, 0.156, 5e-4);
}

TEST(NgiUnitTransfer, LeavesTheSharedProfileAsItFoundIt) {
  MethodFixture sand({UniformSand()});
  const MethodInputs in = sand.Build();
  ASSERT_EQ(sand.profile.effectiveStress[0].top, 0.0);
  UnitTransferResult r;
  NgiUnitTransfer(in, r);
  EXPECT_EQ(sand.profile.effectiveStress[0].top, 0.0);
}

// ---------------------------------------------------------------------------------------
// ICP/MTD

TEST(IcpUnitTransfer, SandByHandNearTheTipAndInTension) {
  // SI, 914 mm pile with an 864 mm end section: R* = sqrt(914²/4 − 864²/4) = 149.08 mm.
  // Increment 50 (top 49 m) is h = 1000 mm above the tip: h/R* = 6.71, raised to 8.
  // qc = 10000 kPa, σ'v = 100 / 110 kPa, pa = 100 kPa, δ = 30°:
  //   σ'rc,top = 0.029·10000·1^0.13·8^−0.38 = 290 × 0.453760 = 131.590 kPa
  //   η = 10000 / sqrt(100 × 110) = 95.346
  //   G = 10000 / (0.0203 + 0.00125·η − 1.216E−6·η²) = 10000 / 0.128428 = 77864 kPa
  //   Δσ'rd = 2·G·0.02 / 457 = 6.8153 kPa
  //   compression: (131.590 + 6.815)·tan 30° = 79.908 kPa
  //   tension, open: 0.9·(0.8 × 131.590 + 6.815)·tan 30° = 58.242 kPa
  auto run = [](double innerDiameter, int loading) {
    MethodFixture f = SiPile(914.0, innerDiameter);
    f.input.loadingType = loading;
    MethodInputs in = f.Build();
    SetIncrement(f, 49, 10000.0, {100.0, 110.0});
    SetIncrement(f, 40, 10000.0, {100.0, 110.0});
    UnitTransferResult r;
    IcpUnitTransfer(in, r);
    return r;
  };
  const UnitTransferResult openCompression = run(864.0, 0);
  const UnitTransferResult openTension = run(864.0, 1);
  const UnitTransferResult closedTension = run(0.0, 1);
  EXPECT_NEAR(openCompression.outer[49].top, 79.908, 1e-3);
  EXPECT_NEAR(openTension.outer[49].top, 58.242, 1e-3);
  EXPECT_DOUBLE_EQ(openCompression.inner[49].bottom, openCompression.outer[49].bottom);

  // Within 8·R* of the tip both pile ends see h/R* = 8 and the same dilation term, so the
  // only difference in tension is the factor 0.9 of the open pile, at both ends.
  EXPECT_NEAR(openTension.outer[49].top, sp(0.9f) * closedTension.outer[49].top, 1e-9);
  EXPECT_NEAR(openTension.outer[49].bottom, sp(0.9f) * closedTension.outer[49].bottom, 1e-9);

  // Ten metres up the radial stress is lower: h/R* = 67.08, factor (67.08/8)^−0.38.
  const double dilation = openCompression.outer[49].top / kTan30 - 131.590;
  EXPECT_NEAR(openCompression.outer[40].top / kTan30 - dilation,
              131.590 * std::pow(10000.0 / std::sqrt(22225.0) / 8.0, -0.38), 2e-3);
}

TEST(IcpUnitTransfer, StiffnessStaysFiniteAtHighNormalisedConeResistance) {
  // Dense sand near the surface: η = qc/sqrt(pa·σ'v) beyond 1044 would make the stiffness
  // fit infinite, then negative. It is held at its peak (η ≈ 514) instead.
  MethodFixture f = SiPile(914.0, 0.0);
  MethodInputs in = f.Build();
  SetIncrement(f, 10, 30000.0, {3.0, 4.0});   // η = 1500
  SetIncrement(f, 11, 10280.0, {4.0, 4.0});   // η = 514
  SetIncrement(f, 12, 30000.0, {0.0, 0.0});   // no stress at all
  UnitTransferResult r;
  IcpUnitTransfer(in, r);
  for (int k : {10, 11, 12}) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(std::isfinite(r.outer[k].top));
    EXPECT_GT(r.outer[k].bottom, 0.0);
  }
  // G/qc at the peak: 1/(0.0203 + 0.00125·514 − 1.216E−6·514²) = 2.92793.
  const double radial = 0.029 * 30000.0 * std::pow(0.04, 0.13) * std::pow(2.0 * 40000.0 / 914.0, -0.38);
  const double dilation = 2.0 * 2.92793 * 30000.0 * 0.02 / 457.0;
  EXPECT_NEAR(r.outer[10].bottom, (radial + dilation) * kTan30, 5e-3);
}

TEST(IcpUnitTransfer, ConeResistanceFromSoundingOrBlowCount) {
  // English: an increment without qc reads the sounding at its top depth (psf / 1000);
  // without a sounding, qc = 2.8·N·pa.
  auto run = [](bool sounding, double blowCount, double ownQc) {
    MethodFixture f({UniformSand()});
    if (sounding) {
      f.cpt.push({0.0, 100000.0});
      f.cpt.push({100.0, 300000.0});
    }
    MethodInputs in = f.Build();
    f.profile.increments[20].coneResistance = ownQc;
    f.profile.increments[20].blowCountOrYsr = blowCount;
    UnitTransferResult r;
    IcpUnitTransfer(in, r);
    return r.outer[20];
  };
  // Top of increment 21 at 20 ft: 100000 + 0.2 × 200000 = 140000 psf.
  const StressPair fromSounding = run(true, 30.0, 0.0);
  const StressPair entered = run(false, 0.0, 140000.0);
  EXPECT_GT(fromSounding.bottom, 0.0);
  EXPECT_NEAR(fromSounding.top, entered.top, 1e-12);
  EXPECT_NEAR(fromSounding.bottom, entered.bottom, 1e-12);

  const StressPair fromBlowCount = run(false, 30.0, 0.0);
  const StressPair equivalent = run(false, 0.0, 2.8 * 30.0 * kPaFrictionEnglish * 1000.0);
  EXPECT_NEAR(fromBlowCount.bottom, equivalent.bottom, 1e-6);

  const StressPair nothing = run(false, 0.0, 0.0);
  EXPECT_EQ(nothing.top, 0.0);
  EXPECT_EQ(nothing.bottom, 0.0);
}

// ---------------------------------------------------------------------------------------
// Clay rule shared by ICP/MTD, Fugro and UWA

TEST(IcpUnitTransfer, ClayByHand) {
  MethodFixture f({Layer{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 100.0}});
  MethodInputs in = f.Build();
  Increment& seg = f.profile.increments[10];
  seg.undrainedShearStrength = 2.0;
  seg.remoldedShearStrength = 1.0;
  seg.blowCountOrYsr = 4.0;  // YSR
  seg.plasticityIndex = 20.0;
  f.profile.effectiveStress[10] = {1.0, 1.1};
  UnitTransferResult r;
  IcpUnitTransfer(in, r);
  // 24 in closed pile: R* = 12 in; h = (50 − 10) × 12 = 480 in, h/R* = 40.
  //   Kc = (2 − 0.625·log10(2))·4^0.42·40^−0.2 = 1.811856 × 1.790050 × 0.478176 = 1.550876
  //   δf(PI 20) = 24.5°, tan = 0.455726
  //   f,top = 0.8 × 1.550876 × 1.0 × 0.455726 = 0.565420 ksf; bottom × 1.1
  EXPECT_NEAR(r.outer[10].top, 0.565420, 2e-6);
  EXPECT_NEAR(r.outer[10].bottom, 1.1 * r.outer[10].top, 1e-12);
  EXPECT_EQ(r.inner[10].top, r.outer[10].top);
}

TEST(IcpUnitTransfer, ClayEdgeValuesStayFinite) {
  struct Case {
    const char* name;
    double cu, cr, ysr, pi;
    double expectedTop;  // with σ'v,top = 1 ksf, h/R* = 40
  };
  const double tan34 = std::tan(34.0 / 57.2958);
  const double depthTerm = std::pow(40.0, -0.2);
  const double ysrTerm = std::pow(4.0, 0.42);
  const Case cases[] = {
      // Without a remolded (or undrained) strength the sensitivity is undefined: no
      // friction rather than a made-up one.
      {"no remolded strength", 2.0, 0.0, 4.0, 0.0, 0.0},
      {"no undrained strength", 0.0, 1.0, 4.0, 0.0, 0.0},
      {"no strengths at all", 0.0, 0.0, 4.0, 0.0, 0.0},
      // Sensitivity 10^3.2: Kc would be negative; the friction stays at zero.
      {"extreme sensitivity", 1600.0, 0.5, 4.0, 0.0, 0.0},
      {"no yield stress ratio", 2.0, 1.0, 0.0, 0.0, 0.0},
      // A negative plasticity index takes δf = 34°.
      {"negative PI", 2.0, 2.0, 4.0, -5.0, 0.8 * 2.0 * ysrTerm * depthTerm * tan34},
      {"PI beyond the table", 2.0, 2.0, 4.0, 95.0, 0.8 * 2.0 * ysrTerm * depthTerm * std::tan(8.5 / 57.2958)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MethodFixture f({Layer{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 100.0}});
    MethodInputs in = f.Build();
    Increment& seg = f.profile.increments[10];
    seg.undrainedShearStrength = c.cu;
    seg.remoldedShearStrength = c.cr;
    seg.blowCountOrYsr = c.ysr;
    seg.plasticityIndex = c.pi;
    f.profile.effectiveStress[10] = {1.0, 1.1};
    UnitTransferResult r;
    std::vector<MissingInput> missing;
    IcpUnitTransfer(in, r, nullptr, &missing);
    EXPECT_NEAR(r.outer[10].top, c.expectedTop, 1e-6);
    const bool undefined = c.cu <= 0.0 || c.cr <= 0.0 || c.ysr <= 0.0;
    EXPECT_EQ(r.inner[10].top, r.outer[10].top);
    // Only the altered increment lacks a value; the others of the layer have none at all
    // (the fixture gives no strengths), so look at increment 10 alone.
    const bool listed = std::any_of(missing.begin(), missing.end(), [](const MissingInput& m) { return m.increment == 10; });
    EXPECT_EQ(listed, undefined);
  }
}

TEST(OffshoreClayMessages, OnePerIncrementInIncrementOrder) {
  // 24 in closed pile, R* = 12 in, 50 ft embedded in 60 ft of clay: h/R* falls below 8
  // for increment tops deeper than 42 ft (42 ft gives exactly 8, no warning) and for
  // every increment below the tip. Increment 46 (top 45 ft) has no plasticity index.
  std::vector<std::string> expected;
  for (int k = 43; k < 60; ++k) {
    if (k == 45) expected.emplace_back(kNoPlasticityIndexMessage);
    expected.emplace_back(kShortTipDistanceMessage);
  }
  for (const NamedMethod& m : kMethods) {
    if (m.method == DesignMethod::kNgi) continue;
    SCOPED_TRACE(m.name);
    MethodFixture f({Layer{.type = SoilType::kClay, .bottom = 60.0, .unitWeight = 100.0, .cuTop = 1000.0,
                           .cuBottom = 1000.0, .crTop = 500.0, .crBottom = 500.0}});
    MethodInputs in = f.Build();
    for (int k = 0; k < f.profile.segmentCount(); ++k) {
      f.profile.increments[k].plasticityIndex = 20.0;
      f.profile.increments[k].blowCountOrYsr = 2.0;
    }
    f.profile.increments[45].plasticityIndex = -1.0;
    std::vector<std::string> messages;
    UnitTransferResult r;
    m.transfer(in, r, &messages, nullptr);
    EXPECT_EQ(messages, expected);
    // Near the tip the friction is computed with h/R* = 8, the same as at 42 ft.
    EXPECT_NEAR(r.outer[48].top / f.profile.effectiveStress[48].top,
                r.outer[42].top / f.profile.effectiveStress[42].top, 1e-12);
    // No list given: the messages are dropped, the friction is the same.
    UnitTransferResult quiet;
    m.transfer(in, quiet, nullptr, nullptr);
    EXPECT_EQ(quiet.skinFriction[50], r.skinFriction[50]);
  }
}

// ---------------------------------------------------------------------------------------
// Fugro and UWA sand

TEST(FugroUnitTransfer, SandNearTheTipAndInTension) {
  // SI, closed 1000 mm pile: R* = 500 mm. Increment 50 (top 49 m) has h = 1000 mm,
  // h/R* = 2; increment 41 (top 40 m) h/R* = 20. qc = 10000 kPa, σ'v = 100 / 110 kPa.
  auto run = [](int loading) {
    MethodFixture f = SiPile(1000.0, 0.0);
    f.input.loadingType = loading;
    MethodInputs in = f.Build();
    SetIncrement(f, 49, 10000.0, {100.0, 110.0});
    SetIncrement(f, 40, 10000.0, {100.0, 110.0});
    UnitTransferResult r;
    FugroUnitTransfer(in, r);
    return r;
  };
  const UnitTransferResult c = run(0);
  // 0.08 × 10000 × 1^0.05 × 2^−0.9 × (2/4) = 800 × 0.535887 × 0.5 = 214.355 kPa
  EXPECT_NEAR(c.outer[49].top, 214.355, 1e-3);
  EXPECT_NEAR(c.outer[49].bottom, 214.355 * std::pow(1.1, 0.05), 1e-3);
  EXPECT_NEAR(c.outer[40].top, 800.0 * std::pow(20.0, -0.9), 1e-4);

  const UnitTransferResult t = run(1);
  // Tension raises h/R* to 4: 0.045 × 10000 × 1^0.15 × 4^−0.85.
  EXPECT_NEAR(t.outer[49].top, 450.0 * std::pow(4.0, -0.85), 1e-4);
  EXPECT_NEAR(t.outer[40].bottom, 450.0 * std::pow(1.1, 0.15) * std::pow(20.0, -0.85), 1e-4);
}

TEST(UwaUnitTransfer, SandByHandAndTensionFactor) {
  auto run = [](double innerDiameter, int loading) {
    MethodFixture f = SiPile(1000.0, innerDiameter);
    f.input.loadingType = loading;
    MethodInputs in = f.Build();
    SetIncrement(f, 40, 10000.0, {100.0, 400.0});
    SetIncrement(f, 49, 10000.0, {100.0, 400.0});
    UnitTransferResult r;
    UwaUnitTransfer(in, r);
    return r;
  };
  // Closed 1000 mm pile, A_r,eff = 1; increment 41 (top 40 m): h/OD = 10.
  //   σ'rc = 0.03 × 10000 × 1^0.3 × 10^−0.5 = 94.868 kPa
  //   top: qn = 100/sqrt(1) = 100, G = 185 × 10000 × 100^−0.75 = 58502 kPa,
  //        Δσ'rd = 4 × 58502 × 0.02/1000 = 4.6802 kPa; f = (94.868 + 4.680)·tan 30° = 57.474
  //   bottom: qn = 100/sqrt(4) = 50, G = 98389 kPa, Δσ'rd = 7.8711; f = 59.317
  const UnitTransferResult c = run(0.0, 0);
  EXPECT_NEAR(c.outer[40].top, 57.474, 1e-3);
  EXPECT_NEAR(c.outer[40].bottom, 59.317, 1e-3);
  // Within two diameters of the tip h/OD is raised to 2.
  EXPECT_NEAR(c.outer[49].top / kTan30 - 4.6802, 300.0 / std::sqrt(2.0), 1e-3);

  const UnitTransferResult t = run(0.0, 1);
  for (int k : {40, 49}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(t.outer[k].top, 0.75 * c.outer[k].top, 1e-9);
    EXPECT_NEAR(t.outer[k].bottom, 0.75 * c.outer[k].bottom, 1e-9);
  }

  // Open 1000 / 950 mm pile: IFR = min(1, (0.95/1.5)^0.2) = 0.912697,
  // A_r,eff = 1 − 0.912697 × 0.95² = 0.176291; σ'rc scales by A_r,eff^0.3 = 0.594113.
  const UnitTransferResult open = run(950.0, 0);
  EXPECT_NEAR(open.outer[40].top / kTan30 - 4.6802, 94.868 * 0.594113, 1e-3);
}

// ---------------------------------------------------------------------------------------
// Accumulation shared by the four methods

TEST(OffshoreAccumulation, NoLimitNoTensionFactorTrapezoidalSum) {
  for (const NamedMethod& m : kMethods) {
    SCOPED_TRACE(m.name);
    Layer sand = UniformSand();
    sand.maxFriction = 10.0;  // 0.01 ksf: far below the computed friction, never applied
    sand.frictionFactor = 0.5;
    MethodFixture f({sand});
    f.input.loadingType = 1;
    f.input.tensionReductionFactor = 0.3;
    MethodInputs in = f.Build();
    for (int k = 0; k < f.profile.segmentCount(); ++k) f.profile.increments[k].coneResistance = 150000.0;
    UnitTransferResult r;
    m.transfer(in, r, nullptr, nullptr);
    EXPECT_TRUE(r.innerFilled);
    const double p = 3.14159 * 2.0;
    double sum = 0.0;
    for (int j = 1; j < in.nodes.nodeCount; ++j) {
      // Node j lies at the bottom of increment j − 1: f(j) is that end's value, unscaled.
      EXPECT_NEAR(r.unitFriction[j], r.outer[j - 1].bottom, 1e-12);
      EXPECT_EQ(r.limitedUnitFriction[j], r.unitFriction[j]);
      EXPECT_EQ(r.frictionLimit[j], kNoLimit);
      sum += 0.5 * (r.unitFriction[j - 1] + r.unitFriction[j]) * p * 1.0;
    }
    EXPECT_GT(r.unitFriction[30], 0.01);
    EXPECT_NEAR(r.skinFriction[50], sum, 1e-6 * sum);
    EXPECT_NEAR(r.factoredSkinFriction[50], 0.5 * sum, 1e-6 * sum);
  }
}

TEST(OffshoreAccumulation, WeightlessProfileWithoutConeResistanceGivesZeroNotNaN) {
  // No stress anywhere, no qc, no blow count, no strengths: every guard is exercised.
  for (const NamedMethod& m : kMethods) {
    SCOPED_TRACE(m.name);
    for (SoilType type : {SoilType::kSand, SoilType::kClay}) {
      MethodFixture f({Layer{.type = type, .bottom = 60.0, .unitWeight = 0.0}});
      f.input.innerDiameter = 22.0;
      MethodInputs in = f.Build();
      UnitTransferResult r;
      std::vector<std::string> messages;
      m.transfer(in, r, &messages, nullptr);
      for (int k = 0; k < f.profile.segmentCount(); ++k) {
        ASSERT_TRUE(std::isfinite(r.outer[k].top) && std::isfinite(r.outer[k].bottom)) << k;
        ASSERT_TRUE(std::isfinite(r.inner[k].top) && std::isfinite(r.inner[k].bottom)) << k;
        const StressPair q = OffshoreUnitEndBearing(m.method, in, k);
        ASSERT_TRUE(std::isfinite(q.top) && std::isfinite(q.bottom)) << k;
      }
      EXPECT_TRUE(std::isfinite(r.skinFriction[50]));
    }
  }
}

// ---------------------------------------------------------------------------------------
// End bearing

TEST(OffshoreUnitEndBearing, ClayByPlugAndDrainage) {
  struct Case {
    const char* name;
    DesignMethod method;
    double endInnerDiameter;
    int plug;
    int drained;
    double expected;  // cu = 100 kPa, qc = 1000 kPa
  };
  const Case cases[] = {
      {"ICP open, plug computed", DesignMethod::kIcpMtd, 864.0, 0, 0, 900.0},
      {"ICP open, unplugged, undrained", DesignMethod::kIcpMtd, 864.0, 2, 0, 1000.0},
      {"ICP open, unplugged, drained", DesignMethod::kIcpMtd, 864.0, 2, 1, 1600.0},
      {"ICP open, plugged, undrained", DesignMethod::kIcpMtd, 864.0, 1, 0, 400.0},
      {"ICP open, plugged, drained", DesignMethod::kIcpMtd, 864.0, 1, 1, 650.0},
      {"ICP closed, undrained", DesignMethod::kIcpMtd, 0.0, 0, 0, 800.0},
      {"ICP closed, drained", DesignMethod::kIcpMtd, 0.0, 2, 1, 1300.0},
      // The plugged condition takes half the full-base value, closed tip or not.
      {"ICP closed, plugged", DesignMethod::kIcpMtd, 0.0, 1, 0, 400.0},
      {"Fugro open, unplugged", DesignMethod::kFugro, 864.0, 2, 0, 1000.0},
      {"UWA closed", DesignMethod::kUwa, 0.0, 0, 1, 1300.0},
      {"NGI always 9 cu", DesignMethod::kNgi, 0.0, 1, 1, 900.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MethodFixture f = SiPile(914.0, c.endInnerDiameter);
    f.input.plugCondition = static_cast<PlugCondition>(c.plug);  // the file's plug code
    f.input.clayCondition = c.drained;
    MethodInputs in = f.Build();
    Increment& seg = f.profile.increments[30];
    seg.soilType = SoilType::kClay;
    seg.undrainedShearStrength = 100.0;
    seg.coneResistance = 1000.0;
    seg.maxUnitBearing = 50.0;  // clay values are never cut
    const StressPair q = OffshoreUnitEndBearing(c.method, in, 30);
    EXPECT_NEAR(q.top, c.expected, 1e-4);
    EXPECT_EQ(q.bottom, q.top);
  }
}

TEST(OffshoreUnitEndBearing, SandByMethod) {
  struct Case {
    const char* name;
    DesignMethod method;
    double od, endInnerDiameter;
    int plug;
    double expected;  // qc = 10000 kPa, σ'v = 100 / 400 kPa, top end
  };
  // NGI: Dr = 0.4·ln(10000/(22·sqrt(100 × 100))) = 0.4·ln(4.545455) = 0.605659.
  const double dr = 0.4 * std::log(10000.0 / 2200.0);
  // UWA, 1000 / 950 mm: A_r,eff = 1 − (0.95/1.5)^0.2 × 0.95² = 0.176291.
  const double uwaArea = 1.0 - std::pow(0.95 / 1.5, 0.2) * 0.95 * 0.95;
  const Case cases[] = {
      // A 36 mm closed pile is the cone itself: 1 − 0.5·log10(1) = 1.
      {"ICP closed 36 mm", DesignMethod::kIcpMtd, 36.0, 0.0, 0, 10000.0},
      {"ICP closed 360 mm", DesignMethod::kIcpMtd, 360.0, 0.0, 0, 5000.0},
      {"ICP closed 1000 mm raised to 0.3 qc", DesignMethod::kIcpMtd, 1000.0, 0.0, 0, 3000.0},
      {"ICP open 360 mm", DesignMethod::kIcpMtd, 360.0, 300.0, 0, 2500.0},
      {"ICP open 1000 mm raised to 0.15 qc", DesignMethod::kIcpMtd, 1000.0, 950.0, 0, 1500.0},
      {"ICP open unplugged", DesignMethod::kIcpMtd, 1000.0, 950.0, 2, 10000.0},
      // Narrower than the cone: taken as the cone.
      {"ICP closed 20 mm", DesignMethod::kIcpMtd, 20.0, 0.0, 0, 10000.0},
      {"NGI closed", DesignMethod::kNgi, 1000.0, 0.0, 0, 0.8 * 10000.0 / (1.0 + dr * dr)},
      {"NGI open", DesignMethod::kNgi, 1000.0, 950.0, 0, 0.7 * 10000.0 / (1.0 + 3.0 * dr * dr)},
      // Fugro: 8.5·pa·sqrt(qc/pa)·A_r^0.25 = 8.5 × 100 × 10 = 8500 closed.
      {"Fugro closed", DesignMethod::kFugro, 1000.0, 0.0, 0, 8500.0},
      {"Fugro open", DesignMethod::kFugro, 1000.0, 800.0, 0, 8500.0 * std::pow(0.36, 0.25)},
      // UWA: (0.15 + 0.45·A_r,eff)·qc; closed A_r,eff = 1.
      {"UWA closed", DesignMethod::kUwa, 1000.0, 0.0, 0, 6000.0},
      {"UWA open", DesignMethod::kUwa, 1000.0, 950.0, 0, (0.15 + 0.45 * uwaArea) * 10000.0},
      {"UWA open plugged raised to 0.3 qc", DesignMethod::kUwa, 1000.0, 950.0, 1, 3000.0},
      {"not an offshore method", DesignMethod::kApi, 1000.0, 0.0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MethodFixture f = SiPile(c.od, c.endInnerDiameter);
    f.input.plugCondition = static_cast<PlugCondition>(c.plug);  // the file's plug code
    MethodInputs in = f.Build();
    SetIncrement(f, 30, 10000.0, {100.0, 400.0});
    const StressPair q = OffshoreUnitEndBearing(c.method, in, 30);
    EXPECT_NEAR(q.top, c.expected, 1e-6 * c.expected + 1e-9);
  }
}

TEST(OffshoreUnitEndBearing, SandCutToTheEnteredLimit) {
  MethodFixture f = SiPile(360.0, 0.0);
  MethodInputs in = f.Build();
  SetIncrement(f, 30, 10000.0, {100.0, 400.0});
  SetIncrement(f, 31, 10000.0, {100.0, 400.0});
  f.profile.increments[30].maxUnitBearing = 4000.0;
  f.profile.increments[31].maxUnitBearing = 0.001;  // too small to be a limit
  for (const NamedMethod& m : kMethods) {
    SCOPED_TRACE(m.name);
    const StressPair limited = OffshoreUnitEndBearing(m.method, in, 30);
    const StressPair free = OffshoreUnitEndBearing(m.method, in, 31);
    EXPECT_GT(free.top, 4000.0);
    EXPECT_EQ(limited.top, 4000.0);
    EXPECT_EQ(limited.bottom, std::min(free.bottom, 4000.0));
  }
}

TEST(OffshoreUnitEndBearing, NgiSandAtZeroStressOrWithoutConeResistance) {
  MethodFixture f = SiPile(1000.0, 0.0);
  MethodInputs in = f.Build();
  SetIncrement(f, 30, 10000.0, {0.0, 400.0});
  SetIncrement(f, 31, 0.0, {100.0, 400.0});
  f.profile.increments[31].blowCountOrYsr = 0.0;
  f.cpt.clear();
  // No stress at one end leaves relative density undefined: the whole increment bears
  // nothing (not only the end without stress).
  const StressPair noStress = OffshoreUnitEndBearing(DesignMethod::kNgi, in, 30);
  EXPECT_EQ(noStress.top, 0.0);
  EXPECT_EQ(noStress.bottom, 0.0);
  const StressPair none = OffshoreUnitEndBearing(DesignMethod::kNgi, in, 31);
  EXPECT_EQ(none.top, 0.0);
  EXPECT_EQ(none.bottom, 0.0);

  // At the ground line of a sand at the surface NGI reads the stress as 1.0E-8 kPa:
  // Dr = 0.4·ln(10000/(22·sqrt(1E-8 × 100))) = 0.4·ln(454545.5) = 5.21085;
  // q = 0.8 × 10000 / (1 + 27.1530) = 284.16 kPa. The bottom, σ'v = 400:
  // Dr = 0.4·ln(10000/(22 × 200)) = 0.328393; q = 0.8 × 10000 / (1 + Dr²) = 7221.3 kPa.
  SetIncrement(f, 0, 10000.0, {0.0, 400.0});
  const StressPair surface = OffshoreUnitEndBearing(DesignMethod::kNgi, in, 0);
  EXPECT_NEAR(surface.top, 284.16, 0.01);
  EXPECT_NEAR(surface.bottom, 7221.3, 0.1);
  EXPECT_EQ(f.profile.effectiveStress[0].top, 0.0);  // read, never stored
}

}  // namespace
}  // namespace korva
