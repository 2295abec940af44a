// FHWA method: Tomlinson's curves, Nordlund's charts, unit skin friction and end bearing.
#include "engine/methods/fhwa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/methods/nordlund_tables.h"
#include "common/tomlinson_graphs.h"

namespace korva {
namespace {

// The chart window evaluates the curves at compile time as well.
static_assert(TomlinsonGraphs::Alpha(TomlinsonGraph::kA, 1.0, 5.0) == 1.0);

// ---------------------------------------------------------------------------------------
// A small pile-and-soil model: runs of equal increments, effective stress growing by
// `stressPerLength` (ksf/ft or kPa/m) from the ground line, no limits.

struct SoilRun {
  SoilType soilType = SoilType::kSand;
  int increments = 1;
  double cu = 0.0;
  double adhesionMethod = 0.0;
  double frictionAngle = 30.0;
  double cr = 0.0;
};

struct PileSetup {
  int unitSystem = 1;
  PileType pileType = PileType::kSteelPipe;
  int closedEnd = 1;
  double outerDiameter = 36.0;  // in or mm
  double embeddedLength = 20.0;
  double increment = 1.0;
  double taperAngle = 0.0;
  double stickup = 0.0;
  double stressPerLength = 0.06;
};

struct Model {
  AnalysisInput input;
  SoilPointTable soil;
  SegmentProfile profile;
  PileNodes nodes;
  CptProfile cpt;
  UnitTransferResult result;

  MethodInputs In() const { return {input, soil, profile, nodes, cpt}; }
};

std::unique_ptr<Model> MakeModel(const std::vector<SoilRun>& runs, const PileSetup& setup = {}) {
  auto m = std::make_unique<Model>();
  AnalysisInput& in = m->input;
  in.unitSystem = setup.unitSystem;
  in.pileType = setup.pileType;
  in.isClosedEnd = setup.closedEnd;
  in.outerDiameter = setup.outerDiameter;
  in.stickupLength = setup.stickup;
  in.totalLength = setup.stickup + setup.embeddedLength;
  in.incrementLength = setup.increment;
  in.taperAngle = setup.taperAngle;
  double depth = 0.0;
  for (const SoilRun& run : runs) {
    // Each run is one layer: a soil point at its top and one at its bottom.
    SoilPoint top;
    top.topDepth = depth;
    top.soilType = run.soilType;
    SoilPoint bottom = top;
    bottom.topDepth = depth + run.increments * setup.increment;
    m->soil.push(top);
    m->soil.push(bottom);
    for (int i = 0; i < run.increments; ++i) {
      Increment seg;
      seg.topDepth = depth;
      seg.bottomDepth = depth + setup.increment;
      seg.soilType = run.soilType;
      seg.frictionAngle = run.frictionAngle;
      seg.undrainedShearStrength = run.cu;
      seg.remoldedShearStrength = run.cr;
      seg.adhesionMethod = run.adhesionMethod;
      seg.maxUnitFriction = kNoLimit;
      seg.maxUnitBearing = kNoLimit;
      seg.frictionReductionFactor = 1.0;
      const int j = m->profile.segmentCount();
      m->profile.effectiveStress[j] = {setup.stressPerLength * seg.topDepth,
                                       setup.stressPerLength * seg.bottomDepth};
      m->profile.increments.push(seg);
      depth = seg.bottomDepth;
    }
  }
  m->nodes.nodeCount = static_cast<int>(std::lround(setup.embeddedLength / setup.increment)) + 1;
  for (int j = 0; j < m->nodes.nodeCount; ++j) m->nodes.nodeDepth[j] = j * setup.increment;
  return m;
}

// ---------------------------------------------------------------------------------------
// Tomlinson's curves

TEST(TomlinsonGraphs, CurvesAreLinearInStrengthAndClampedAtTheEnds) {
  struct Case {
    const char* name;
    const TomlinsonGraphs::Curve& curve;
    double cuKsf;
    double expected;
  } const kCases[] = {
      {"A1 at a point", TomlinsonGraphs::kA1, 2.0, 0.95},
      {"A3 between points", TomlinsonGraphs::kA3, 1.25, 0.5 * (0.9 + 0.815)},
      {"B1 at zero strength", TomlinsonGraphs::kB1, 0.0, 0.7},
      {"B2 at the last point", TomlinsonGraphs::kB2, 4.5, 0.54},
      {"C1 beyond the chart keeps the last value", TomlinsonGraphs::kC1, 6.0, 0.238},
      {"C2 below the chart keeps the first value", TomlinsonGraphs::kC2, -1.0, 1.0},
      {"C2 between points", TomlinsonGraphs::kC2, 3.75, 0.5 * (0.388 + 0.315)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(TomlinsonGraphs::CurveAlpha(c.curve, c.cuKsf), c.expected, 1e-6);
  }
}

TEST(TomlinsonGraphs, PenetrationRatioBlendsTheCurvesOfAChart) {
  // At 2.5 ksf: A1 0.875, A2 1.0, A3 0.5, B1 0.272, B2 0.656, C1 0.443, C2 0.701.
  struct Case {
    const char* name;
    TomlinsonGraph graph;
    double ratio;
    double expected;
  } const kCases[] = {
      {"A short: A2", TomlinsonGraph::kA, 9.99, 1.0},
      {"A at 10: still A2", TomlinsonGraph::kA, 10.0, 1.0},
      {"A at 15: halfway A1 to A2", TomlinsonGraph::kA, 15.0, 0.9375},
      {"A at 20: A1", TomlinsonGraph::kA, 20.0, 0.875},
      {"A at 30: halfway A3 to A1", TomlinsonGraph::kA, 30.0, 0.6875},
      {"A long: A3", TomlinsonGraph::kA, 40.0, 0.5},
      {"B short: B1", TomlinsonGraph::kB, 5.0, 0.272},
      {"B at 15: halfway B1 to B2", TomlinsonGraph::kB, 15.0, 0.464},
      {"B long: B2", TomlinsonGraph::kB, 20.0, 0.656},
      {"C short: C1", TomlinsonGraph::kC, 0.0, 0.443},
      {"C at 25: halfway C1 to C2", TomlinsonGraph::kC, 25.0, 0.572},
      {"C long: C2", TomlinsonGraph::kC, 100.0, 0.701},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(TomlinsonGraphs::Alpha(c.graph, 2.5, c.ratio), c.expected, 1e-6);
  }
}

// ---------------------------------------------------------------------------------------
// Nordlund's charts, at and between their points and beyond their edges

TEST(NordlundTables, LookupsInterpolateAndClamp) {
  using T = NordlundTables;
  struct Case {
    const char* name;
    double actual;
    double expected;
  } const kCases[] = {
      {"δ/φ pipe at a point", T::FrictionAngleRatio(PileType::kSteelPipe, 0.4), 0.41},
      {"δ/φ pipe between points", T::FrictionAngleRatio(PileType::kSteelPipe, 0.46), 0.5 * (0.41 + 0.476)},
      {"δ/φ H-pile below the chart", T::FrictionAngleRatio(PileType::kHPile, 0.01), 0.727},
      {"δ/φ uniform taper above the chart", T::FrictionAngleRatio(PileType::kRaymondUniformTaper, 3.0), 1.27},
      {"δ/φ tapered monotube", T::FrictionAngleRatio(PileType::kTaperedMonotube, 1.0), 0.916},
      {"δ/φ unknown pile type reads the pipe", T::FrictionAngleRatio(static_cast<PileType>(9), 1.0), 0.652},

      {"K_δ on a chart point", T::EarthPressureCoefficient(30, 1.0, 0.0), 1.15},
      {"K_δ linear in V", T::EarthPressureCoefficient(30, 0.55, 0.0), 1.0},
      {"K_δ linear in V above 1", T::EarthPressureCoefficient(25, 5.5, 0.1), 0.5 * (0.902 + 1.05)},
      {"K_δ linear in φ", T::EarthPressureCoefficient(27.5, 1.0, 0.0), 1.0},
      {"K_δ linear in ω", T::EarthPressureCoefficient(35, 10.0, 0.15), 0.5 * (2.76 + 3.37)},
      {"K_δ 40° chart between ω points", T::EarthPressureCoefficient(40, 1.0, 0.05), 4.676},
      {"K_δ all three clamped low", T::EarthPressureCoefficient(20, 0.05, -1.0), 0.7},
      {"K_δ all three clamped high", T::EarthPressureCoefficient(45, 20.0, 5.0), 17.54},
      {"K_δ φ 37.5, V 1, ω 0.3", T::EarthPressureCoefficient(37.5, 1.0, 0.3),
       0.5 * (3.56 + 13.6)},

      {"C_F at δ = φ", T::CorrectionFactor(1.0, 30), 1.0},
      {"C_F on a point", T::CorrectionFactor(0.2, 14), 0.83},
      {"C_F between curves", T::CorrectionFactor(0.5, 30), 0.5 * (0.69 + 0.82)},
      {"C_F between φ points", T::CorrectionFactor(0.6, 32), 0.5 * (0.82 + 0.77)},
      {"C_F clamped low", T::CorrectionFactor(0.1, 10), 0.83},
      {"C_F clamped high", T::CorrectionFactor(1.5, 50), 1.16},

      {"α_t on a point", T::TipCoefficient(30, 20), 0.58},
      {"α_t between L/D curves", T::TipCoefficient(30, 25), 0.55},
      {"α_t between φ points", T::TipCoefficient(31.25, 30), 0.5 * (0.52 + 0.605)},
      {"α_t short pile uses the 20 curve", T::TipCoefficient(30, 8), 0.58},
      {"α_t long pile uses the 45 curve", T::TipCoefficient(20, 80), 0.177},
      {"α_t above the chart", T::TipCoefficient(50, 30), 0.8},

      {"N'q on a point", T::BearingCapacityFactor(30), 30.0},
      {"N'q between points", T::BearingCapacityFactor(31.25), 36.5},
      {"N'q clamped low", T::BearingCapacityFactor(10), 4.8},
      {"N'q clamped high", T::BearingCapacityFactor(50), 475.0},

      {"q_L on a point", T::LimitingEndBearingTsf(35), 53.8},
      {"q_L between points", T::LimitingEndBearingTsf(30.625), 0.5 * (6.66 + 11.25)},
      {"q_L loose sand takes the first value", T::LimitingEndBearingTsf(25), 6.66},
      {"q_L clamped high", T::LimitingEndBearingTsf(45), 368.8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.actual, c.expected, 1e-5 * std::max(1.0, std::abs(c.expected)));
  }
}

// K_δ read from the four charts kept at one volume and taper is the coefficient read
// afresh, to the bit, on and between the charts' angles and beyond them.
TEST(NordlundTables, EarthPressureChartsKeptAtOneVolumeReadAsAfresh) {
  for (double volume : {0.05, 0.1, 0.55, 1.0, 4.0, 10.0, 20.0}) {
    for (double taper : {-1.0, 0.0, 0.15, 0.43, 1.3, 5.0}) {
      const NordlundTables::EarthPressureCharts charts(volume, taper);
      for (double phi : {20.0, 25.0, 27.3, 30.0, 33.9, 35.0, 38.2, 40.0, 45.0}) {
        EXPECT_EQ(charts.At(phi), NordlundTables::EarthPressureCoefficient(phi, volume, taper))
            << "φ " << phi << ", V " << volume << ", ω " << taper;
      }
    }
  }
}

TEST(NordlundDisplacedVolume, BySectionAndUnits) {
  const double pi4 = 3.14159 / 4.0;
  struct Case {
    const char* name;
    PileSetup setup;
    double tipArea;
    double depth;
    double expected;  // ft³/ft
  } const kCases[] = {
      {"open pipe displaces its steel", {.closedEnd = 0, .outerDiameter = 24.0}, 0.0, 0.0,
       pi4 * (2.0 * 2.0 - 1.75 * 1.75)},
      {"closed pipe displaces its full circle", {.outerDiameter = 24.0}, 0.0, 0.0, pi4 * 4.0},
      {"H-pile displaces its tip area", {.pileType = PileType::kHPile, .closedEnd = 0}, 0.1, 0.0, 0.1},
      {"H-pile never falls back to a circle", {.pileType = PileType::kHPile, .closedEnd = 0}, 0.0, 0.0, 0.0},
      {"noncircular concrete displaces its tip area", {.pileType = PileType::kPrecastConcrete}, 1.0, 0.0, 1.0},
      {"SI volume is read in ft³/ft", {.unitSystem = 2, .outerDiameter = 610.0}, 0.0, 0.0,
       pi4 * 0.61 * 0.61 / 0.0929},
      {"tapered pile at its diameter at depth",
       {.pileType = PileType::kTaperedMonotube, .outerDiameter = 18.0, .taperAngle = 1.0, .stickup = 1.0}, 0.0, 9.0,
       pi4 * std::pow(1.5 - std::tan(1.0 / 57.2958) * 2.0 * 10.0, 2)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto m = MakeModel({{.increments = 1}}, c.setup);
    m->input.innerDiameter = c.setup.closedEnd ? 0.0 : 21.0;
    m->input.noncircularTipArea = c.tipArea;
    EXPECT_NEAR(NordlundDisplacedVolume(m->input, c.depth), c.expected, 1e-6);
  }
}

// ---------------------------------------------------------------------------------------
// Unit skin friction in sand (Nordlund)

TEST(FhwaUnitTransfer, SandFrictionMatchesHandCalculation) {
  // Closed-end steel pipe, OD 12 in = 1 ft, no taper; sand φ = 30°, γ' = 60 pcf.
  // Increment 11 (10 to 11 ft): σ'v = 0.6 ksf at the top and 0.66 ksf at the bottom.
  //   V     = π/4·1²                                      = 0.7853975 ft³/ft
  //   δ/φ   = 0.516 + (0.593 − 0.516)·(0.7853975 − 0.6)/0.2 = 0.5873780  (pipe, V 0.6..0.8)
  //   δ     = 0.5873780·30                                  = 17.621341°
  //   C_F   = 0.69 + (0.82 − 0.69)·(0.5873780 − 0.4)/0.2    = 0.8117957  (δ/φ 0.4..0.6 at 30°)
  //   K_δ   = 0.85 + (1.15 − 0.85)·(0.7853975 − 0.1)/0.9    = 1.0784658  (30° chart, ω = 0)
  //   sin δ = 0.3027248
  //   f_top = 1.0784658·0.8117957·0.3027248·0.6            = 0.1590202 ksf
  //   f_bot = the same with 0.66                            = 0.1749223 ksf
  auto m = MakeModel({{.soilType = SoilType::kSand, .increments = 30, .frictionAngle = 30.0}},
                     {.outerDiameter = 12.0});
  FhwaUnitTransfer(m->In(), m->result);
  EXPECT_NEAR(m->result.outer[10].top, 0.1590202, 1e-6);
  EXPECT_NEAR(m->result.outer[10].bottom, 0.1749223, 1e-6);
  EXPECT_TRUE(m->result.innerFilled);
  EXPECT_EQ(m->result.inner[10].top, m->result.outer[10].top);
  EXPECT_EQ(m->result.inner[10].bottom, m->result.outer[10].bottom);
  // The shared accumulation ran: a node inside the sand carries the increment's friction.
  EXPECT_NEAR(m->result.unitFriction[10], 0.1590202, 1e-6);
  EXPECT_GT(m->result.skinFriction[20], m->result.skinFriction[10]);
}

TEST(FhwaUnitTransfer, TaperedSandFrictionMatchesHandCalculation) {
  // Raymond uniform taper, OD 16 in at the head (no stick-up), ω = 0.5°; sand φ = 35°.
  // Increment 11 (10 to 11 ft), volume taken at its top:
  //   d     = 16/12 − tan(0.5°)·2·10                           = 1.1587960 ft
  //   V     = π/4·d²                                           = 1.0546383 ft³/ft
  //   δ/φ   = 1.053 + (1.11 − 1.053)·(1.0546383 − 1)/0.2       = 1.0685719 (V 1.0..1.2)
  //   δ     = 1.0685719·35                                      = 37.400017°
  //   C_F   : the 1.2 curve at 35° is 1.05 + 0.02·(1/4) = 1.055;
  //           1.0 + (1.055 − 1.0)·(1.0685719 − 1)/0.2          = 1.0188573
  //   K_δ   = 5.65 + (6.08 − 5.65)·(1.0546383 − 1)/9           = 5.6526105 (35° chart, ω 0.5)
  //   sin(δ + ω)/cos ω = sin 37.900017°/cos 0.5°               = 0.6143086
  //   f_top = 5.6526105·1.0188573·0.6143086·0.6                = 2.1227570 ksf
  //   f_bot = the same with 0.66                                = 2.3350327 ksf
  auto m = MakeModel({{.soilType = SoilType::kSand, .increments = 30, .frictionAngle = 35.0}},
                     {.pileType = PileType::kRaymondUniformTaper, .outerDiameter = 16.0, .taperAngle = 0.5});
  FhwaUnitTransfer(m->In(), m->result);
  EXPECT_NEAR(m->result.outer[10].top, 2.1227570, 2e-6);
  EXPECT_NEAR(m->result.outer[10].bottom, 2.3350327, 2e-6);
}

// ---------------------------------------------------------------------------------------
// Unit skin friction in clay and silt (Tomlinson)

TEST(FhwaUnitTransfer, ClayBelowSandAtRatioFifteenIsHalfwayBetweenA1AndA2) {
  // Sand to 5 ft, clay below; OD 12 in and a 20 ft pile: 15 ft of the pile lie in the
  // clay, so R = 15 ft / 1 ft = 15 on chart A, halfway between A1 (0.875) and A2 (1.0)
  // at cu = 2.5 ksf: α = 0.9375.
  auto m = MakeModel({{.soilType = SoilType::kSand, .increments = 5},
                      {.soilType = SoilType::kClay, .increments = 25, .cu = 2.5, .cr = 1.0}},
                     {.outerDiameter = 12.0});
  FhwaUnitTransfer(m->In(), m->result);
  EXPECT_NEAR(TomlinsonPenetrationRatio(m->In(), 5), 15.0, 1e-12);
  for (int j : {5, 12, 29}) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(m->result.outer[j].top, 0.9375 * 2.5, 1e-6);
    EXPECT_NEAR(m->result.outer[j].bottom, 0.9375 * 2.5, 1e-6);
    EXPECT_NEAR(m->result.inner[j].top, 0.9375 * 1.0, 1e-6);  // remolded strength
    EXPECT_NEAR(m->result.inner[j].bottom, 0.9375 * 2.5, 1e-6);
  }
}

TEST(FhwaUnitTransfer, ChoosesTheTomlinsonChart) {
  // A 36 in (3 m) pile 20 ft (20 m) long keeps every penetration ratio below 10, so each chart reads
  // its first curve: at 2.5 ksf A 1.0, B 0.272, C 0.443; at 0.5 ksf B 0.519, C 0.984.
  struct Case {
    const char* name;
    std::vector<SoilRun> runs;
    int increment;
    TomlinsonGraph expected;
    int unitSystem = 1;
  };
  const double kSoftSi = 0.79 * 47.88;
  const double kStiffSi = 0.81 * 47.88;
  const Case kCases[] = {
      {"clay from the ground line: C", {{.soilType = SoilType::kClay, .increments = 30, .cu = 2.5}}, 5,
       TomlinsonGraph::kC},
      {"soft clay from the ground line is still C",
       {{.soilType = SoilType::kClay, .increments = 30, .cu = 0.5}}, 5, TomlinsonGraph::kC},
      {"clay below sand: A",
       {{.soilType = SoilType::kSand, .increments = 5}, {.soilType = SoilType::kClay, .increments = 25, .cu = 2.5}},
       5, TomlinsonGraph::kA},
      {"the choice holds down the clay",
       {{.soilType = SoilType::kSand, .increments = 5}, {.soilType = SoilType::kClay, .increments = 25, .cu = 2.5}},
       15, TomlinsonGraph::kA},
      {"silt below sand: A",
       {{.soilType = SoilType::kSand, .increments = 5}, {.soilType = SoilType::kSilt, .increments = 25, .cu = 2.5}},
       9, TomlinsonGraph::kA},
      {"clay in the second increment waits for the choice: C",
       {{.soilType = SoilType::kSand, .increments = 1}, {.soilType = SoilType::kClay, .increments = 29, .cu = 0.5}},
       1, TomlinsonGraph::kC},
      {"then soft clay above at the third increment: B",
       {{.soilType = SoilType::kSand, .increments = 1}, {.soilType = SoilType::kClay, .increments = 29, .cu = 0.5}},
       2, TomlinsonGraph::kB},
      {"and B holds",
       {{.soilType = SoilType::kSand, .increments = 1}, {.soilType = SoilType::kClay, .increments = 29, .cu = 0.5}},
       20, TomlinsonGraph::kB},
      {"stiff clay above at the third increment: C",
       {{.soilType = SoilType::kSand, .increments = 1}, {.soilType = SoilType::kClay, .increments = 29, .cu = 2.5}},
       2, TomlinsonGraph::kC},
      {"SI soft clay above (0.79 ksf): B",
       {{.soilType = SoilType::kSand, .increments = 1},
        {.soilType = SoilType::kClay, .increments = 29, .cu = kSoftSi}},
       2, TomlinsonGraph::kB, 2},
      {"SI stiff clay above (0.81 ksf): C",
       {{.soilType = SoilType::kSand, .increments = 1},
        {.soilType = SoilType::kClay, .increments = 29, .cu = kStiffSi}},
       2, TomlinsonGraph::kC, 2},
      {"sand between clays: chosen anew below it",
       {{.soilType = SoilType::kClay, .increments = 5, .cu = 0.5},
        {.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 20, .cu = 2.5}},
       10, TomlinsonGraph::kA},
      {"entered chart B overrides the choice",
       {{.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 25, .cu = 2.5, .adhesionMethod = 2.0}},
       5, TomlinsonGraph::kB},
      {"entered chart within 1e-6 of A",
       {{.soilType = SoilType::kClay, .increments = 30, .cu = 2.5, .adhesionMethod = 1.0000005}}, 5,
       TomlinsonGraph::kA},
      {"an interpolated adhesion method selects no chart",
       {{.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 25, .cu = 2.5, .adhesionMethod = 1.5}},
       5, TomlinsonGraph::kA},
      // An entered chart never fixes the program's choice: below sand / clay on entered
      // chart C, the clay without a chart chooses at its own first increment (10) from
      // the increment above it, the entered clay of 2.5 ksf (not below 0.8): chart C,
      // α = 0.443 at cu = 2.5 ksf, not A (1.0, friction × 2.26).
      {"clay below clay on an entered chart: chosen from that clay (stiff: C)",
       {{.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 5, .cu = 2.5, .adhesionMethod = 3.0},
        {.soilType = SoilType::kClay, .increments = 20, .cu = 2.5}},
       10, TomlinsonGraph::kC},
      // The same with soft entered clay (0.5 ksf) above: chart B, α = 0.272 at 2.5 ksf.
      {"clay below clay on an entered chart: chosen from that clay (soft: B)",
       {{.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 5, .cu = 0.5, .adhesionMethod = 3.0},
        {.soilType = SoilType::kClay, .increments = 20, .cu = 2.5}},
       15, TomlinsonGraph::kB},
      {"the entered chart holds in its own clay",
       {{.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 5, .cu = 2.5, .adhesionMethod = 3.0},
        {.soilType = SoilType::kClay, .increments = 20, .cu = 2.5}},
       7, TomlinsonGraph::kC},
      {"entered 3.00001 is not chart C",
       {{.soilType = SoilType::kSand, .increments = 5},
        {.soilType = SoilType::kClay, .increments = 25, .cu = 2.5, .adhesionMethod = 3.00001}},
       5, TomlinsonGraph::kA},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const double od = c.unitSystem == 1 ? 36.0 : 3000.0;  // 3 ft or 3 m
    auto m = MakeModel(c.runs, {.unitSystem = c.unitSystem, .outerDiameter = od});
    FhwaUnitTransfer(m->In(), m->result);
    ASSERT_LT(TomlinsonPenetrationRatio(m->In(), c.increment), 10.0);
    const double cu = m->profile.increments[c.increment].undrainedShearStrength;
    const double cuKsf = c.unitSystem == 1 ? cu : cu / 47.88;
    const double alpha = TomlinsonGraphs::Alpha(c.expected, cuKsf, 0.0);
    EXPECT_NEAR(m->result.outer[c.increment].top, alpha * cu, 1e-6 * std::max(1.0, cu));
  }
}

TEST(TomlinsonPenetrationRatio, LayerLengthOverMeanDiameter) {
  const double tanHalfDegree = std::tan(0.5 / 57.2958);
  const auto diameter = [&](double z) { return 1.0 - tanHalfDegree * 2.0 * (2.0 + z); };
  struct Case {
    const char* name;
    std::vector<SoilRun> runs;
    PileSetup setup;
    int increment;
    double expected;
  };
  const Case kCases[] = {
      {"layer cut at the pile tip",
       {{.soilType = SoilType::kSand, .increments = 5}, {.soilType = SoilType::kClay, .increments = 25}},
       {.outerDiameter = 12.0}, 20, 15.0},
      {"layer ending above the tip",
       {{.soilType = SoilType::kClay, .increments = 8}, {.soilType = SoilType::kSand, .increments = 22}},
       {.outerDiameter = 24.0}, 3, 4.0},
      {"layer wholly below the tip",
       {{.soilType = SoilType::kSand, .increments = 25}, {.soilType = SoilType::kClay, .increments = 5}},
       {.outerDiameter = 12.0}, 26, 0.0},
      {"clay and silt are separate layers",
       {{.soilType = SoilType::kClay, .increments = 10}, {.soilType = SoilType::kSilt, .increments = 20}},
       {.outerDiameter = 12.0}, 12, 10.0},
      {"SI lengths in metres",
       {{.soilType = SoilType::kClay, .increments = 30}},
       {.unitSystem = 2, .outerDiameter = 500.0}, 0, 40.0},
      {"tapered pile: mean of the diameters at the layer top and the tip",
       {{.soilType = SoilType::kClay, .increments = 30}},
       {.pileType = PileType::kTimber, .outerDiameter = 12.0, .taperAngle = 0.5, .stickup = 2.0}, 4,
       20.0 / (0.5 * (diameter(0.0) + diameter(20.0)))},
      // With half-foot increments a half-foot clay run is thinner than 0.95 ft: its layer
      // reaches through the silt below, to 10 ft; the silt is a layer of its own.
      {"thin clay run continues through the next change",
       {{.soilType = SoilType::kSand, .increments = 10},
        {.soilType = SoilType::kClay, .increments = 1},
        {.soilType = SoilType::kSilt, .increments = 9},
        {.soilType = SoilType::kSand, .increments = 40}},
       {.outerDiameter = 12.0, .increment = 0.5}, 10, 5.0},
      {"the silt below it",
       {{.soilType = SoilType::kSand, .increments = 10},
        {.soilType = SoilType::kClay, .increments = 1},
        {.soilType = SoilType::kSilt, .increments = 9},
        {.soilType = SoilType::kSand, .increments = 40}},
       {.outerDiameter = 12.0, .increment = 0.5}, 11, 4.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto m = MakeModel(c.runs, c.setup);
    EXPECT_NEAR(TomlinsonPenetrationRatio(m->In(), c.increment), c.expected, 1e-6);
  }
}

TEST(EnteredTomlinsonGraph, OnlyWholeValuesSelectAChart) {
  EXPECT_EQ(EnteredTomlinsonGraph(1.0), TomlinsonGraph::kA);
  EXPECT_EQ(EnteredTomlinsonGraph(2.0000009), TomlinsonGraph::kB);
  EXPECT_EQ(EnteredTomlinsonGraph(2.9999991), TomlinsonGraph::kC);
  EXPECT_EQ(EnteredTomlinsonGraph(0.0), std::nullopt);
  EXPECT_EQ(EnteredTomlinsonGraph(2.5), std::nullopt);
  EXPECT_EQ(EnteredTomlinsonGraph(4.0), std::nullopt);
}

// ---------------------------------------------------------------------------------------
// Unit end bearing in sand

TEST(FhwaSandEndBearing, NordlundBearingCutAtTheLimits) {
  // φ = 30°, a 40 ft pile of OD 12 in (SI 40 m, 1000 mm): L/D = 40, so
  // α_t = 0.52 + (0.49 − 0.52)·10/15 = 0.50
  // and N'q = 0.50·30 = 15. q_L = 6.66 tsf·2 = 13.32 ksf (SI: ·47.88 = 637.7616 kPa).
  struct Case {
    const char* name;
    int unitSystem;
    double outerDiameter;
    StressPair stress;
    double maxUnitBearing;
    StressPair expected;
  } const kCases[] = {
      {"below the limit", 1, 12.0, {0.6, 0.66}, kNoLimit, {9.0, 9.9}},
      {"bottom reaches q_L", 1, 12.0, {0.8, 1.0}, kNoLimit, {12.0, 13.32}},
      {"entered limit below q_L", 1, 12.0, {0.6, 0.8}, 10.0, {9.0, 10.0}},
      {"SI q_L in kPa", 2, 1000.0, {30.0, 50.0}, kNoLimit, {450.0, 637.7616}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto m = MakeModel({{.soilType = SoilType::kSand, .increments = 50, .frictionAngle = 30.0}},
                       {.unitSystem = c.unitSystem,
                        .outerDiameter = c.outerDiameter,
                        .embeddedLength = 40.0});
    m->profile.effectiveStress[10] = c.stress;
    m->profile.increments[10].maxUnitBearing = c.maxUnitBearing;
    const StressPair q = FhwaSandEndBearing(m->In(), 10);
    EXPECT_NEAR(q.top, c.expected.top, 1e-5 * c.expected.top);
    EXPECT_NEAR(q.bottom, c.expected.bottom, 1e-5 * c.expected.bottom);
  }
}

}  // namespace
}  // namespace korva
