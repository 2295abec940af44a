// Load-transfer curves, the load-settlement solver and the plot data file they feed.
#include "engine/loadtransfer/load_transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/loadtransfer/solver.h"
#include "engine/model/single_precision.h"
#include "tests/engine/plot_reader.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

using test::ProjectText;
using test::TextRun;

AnalysisInput EnglishPile(double od = 20.0) {
  AnalysisInput input;
  input.unitSystem = 1;
  input.outerDiameter = od;
  input.innerDiameter = 0.0;
  input.elasticModulus = 29.0e6;
  input.totalLength = 50.0;
  return input;
}

TEST(ReeseSandModulus, BandsAndTheStepAt34Degrees) {
  EXPECT_NEAR(ReeseSandModulus(33.0), 10000.0 + 1333.3, 1e-3);
  EXPECT_DOUBLE_EQ(ReeseSandModulus(34.5), 14000.0);
  EXPECT_DOUBLE_EQ(ReeseSandModulus(25.0), 6000.0);
  EXPECT_DOUBLE_EQ(ReeseSandModulus(31.5), 10000.0);
  EXPECT_DOUBLE_EQ(ReeseSandModulus(40.0), 18000.0);
}

TEST(TipQwCurve, ApiReachesQpAtATenthOfTheDiameterAndHolds) {
  const AnalysisInput input = EnglishPile(20.0);
  const QwCurve q = TipQwCurve(1000.0, CurveFamily::kApi, input, 1, 35.0);
  EXPECT_NEAR(q.w[7], 2.0, 1e-6);  // 0.1 D
  EXPECT_EQ(q.q[7], 1000.0);
  EXPECT_NEAR(q.w[9], 4.0, 1e-6);  // 0.2 D
  EXPECT_EQ(q.q[9], 1000.0);
  EXPECT_LT(q.q[6], 1000.0);
}

// Unified base curve in sand: w/D = 0.01 r/(1 − 0.9 r), r = qb/qb0.1: half of qb0.1 at
// 0.01 × 0.5/0.55 D = 0.0090909 D, all of it at 0.1 D, held to 0.2 D. In clay the API shape.
TEST(TipQwCurve, UnifiedSandReachesQb01AtATenthOfTheDiameter) {
  AnalysisInput input = EnglishPile(20.0);
  input.unitSystem = 2;
  input.outerDiameter = 1000.0;  // 1 m
  const QwCurve q = TipQwCurve(1000.0, CurveFamily::kUnified, input, 1, 35.0);
  EXPECT_EQ(q.w[0], 0.0);
  EXPECT_NEAR(q.w[5], 0.01 * 0.45 / (1.0 - 0.9 * 0.45), 1e-12);
  EXPECT_NEAR(q.q[5], 450.0, 1e-9);
  EXPECT_NEAR(q.w[8], 0.1, 1e-12);
  EXPECT_EQ(q.q[8], 1000.0);
  EXPECT_NEAR(q.w[9], 0.2, 1e-12);
  EXPECT_EQ(q.q[9], 1000.0);
  const QwCurve clay = TipQwCurve(1000.0, CurveFamily::kUnified, input, 2, 0.0);
  const QwCurve api = TipQwCurve(1000.0, CurveFamily::kApi, input, 2, 0.0);
  EXPECT_EQ(clay.w, api.w);
  EXPECT_EQ(clay.q, api.q);
}

// Unified shaft curve in sand: zf/D = qc^0.5 σ'v0^0.25 / (A pa^0.75), A = 1250 (625 in
// tension). qc = 20 000 kPa, σ'v0 = 100 kPa, D = 1 m: zf = 141.42 × 3.1623 / (1250 × 31.623)
// = 0.011 314 m; τ/τf = (z/zf)(2 − z/zf), 0.75 at z = zf/2, τf from zf on.
TEST(SandTzCurve, UnifiedParabolaToPeakAtZf) {
  AnalysisInput input = EnglishPile(20.0);
  input.unitSystem = 2;
  input.outerDiameter = 1000.0;
  TzCurve curve;
  curve.peakTransfer = 80.0;
  curve.coneResistance = 20000.0;
  curve.verticalStress = 100.0;
  SandTzCurve(curve, CurveFamily::kUnified, input);
  const double zf = std::sqrt(20000.0) * std::pow(100.0, 0.25) / (1250.0 * std::pow(100.0, 0.75));
  EXPECT_NEAR(zf, 0.011314, 1e-6);
  EXPECT_NEAR(curve.z[7], zf, 1e-12);
  EXPECT_EQ(curve.t[7], 80.0);
  EXPECT_NEAR(curve.t[4], 80.0 * 0.45 * 1.55, 1e-12);
  EXPECT_NEAR(curve.z[4], 0.45 * zf, 1e-12);
  input.loadingType = 1;  // tension: A = 625, twice the movement
  TzCurve pulled = curve;
  SandTzCurve(pulled, CurveFamily::kUnified, input);
  EXPECT_NEAR(pulled.z[7], 2.0 * zf, 1e-12);
}

TEST(TipQwCurve, ReeseSandExceedsQpBeyondFivePercentOfTheDiameter) {
  const AnalysisInput input = EnglishPile(20.0);  // 0.05 D = 1 in, one of the movements
  const QwCurve q = TipQwCurve(1000.0, CurveFamily::kReese, input, 1, 40.0);
  EXPECT_NEAR(q.w[8], 1.0, 1e-9);
  EXPECT_NEAR(q.q[8], 1000.0, 1e-5);
  EXPECT_NEAR(q.q[9], 1000.0 * std::pow(2.0, 0.25), 1e-4);
  const QwCurve clay = TipQwCurve(1000.0, CurveFamily::kReese, input, 2, 0.0);
  EXPECT_EQ(clay.q[9], 1000.0);  // clay is capped at Qp
}

TEST(PeakUnitTransfer, SlopeOfTheSkinFrictionOverThePerimeter) {
  const AnalysisInput input = EnglishPile(12.0);
  CapacityHandOff h;
  h.rows = 4;
  const double pen[] = {0, 10, 20, 30};
  const double skin[] = {0, 10, 30, 30};  // kips
  for (int i = 0; i < 4; ++i) {
    h.penetration[i] = pen[i];
    h.skinFriction[i] = skin[i];
  }
  const double perInch = 1000.0 / 12.0 / (kPi * 12.0);  // psi per kip/ft
  EXPECT_NEAR(PeakUnitTransferAtDepth(h, 0.0, input), 1.0 * perInch, 1e-9);   // forward
  EXPECT_NEAR(PeakUnitTransferAtDepth(h, 10.0, input), 1.5 * perInch, 1e-9);  // central
  EXPECT_NEAR(PeakUnitTransferAtDepth(h, 15.0, input), 1.0 * perInch, 1e-9);  // central at 20
  EXPECT_NEAR(PeakUnitTransferAtDepth(h, 30.0, input), 0.0, 1e-12);           // backward, flat
  EXPECT_NEAR(PeakUnitTransferAtDepth(h, 99.0, input), 0.0, 1e-12);           // cut to the last
  h.rows = 1;
  EXPECT_EQ(PeakUnitTransferAtDepth(h, 5.0, input), 0.0);
}

TEST(SolveLoadSettlement, PileWithoutSkinFrictionShortensElastically) {
  AnalysisInput input = EnglishPile(12.0);
  input.stickupLength = 0.0;
  LoadTransferCurves curves;
  TzCurve none;
  for (int i = 0; i < kCurvePoints; ++i) none.z[i] = i * 0.1;
  none.depth = 0.0;
  curves.locations.push(none);
  none.depth = 600.0;
  curves.locations.push(none);
  for (int i = 0; i < kCurvePoints; ++i) {
    curves.tip.w[i] = i * 0.5;
    curves.tip.q[i] = i * 10000.0;  // 20 000 lb per inch
  }
  LoadSettlementResult result;
  SolveLoadSettlement(input, curves, 25, result);
  const double area = kPi / 4.0 * 144.0;
  const double length = 50.0 * 12.0;
  for (const LoadSettlementPoint& p : result.points) {
    EXPECT_NEAR(p.topLoad, p.tipLoad, 1e-9);
    EXPECT_NEAR(p.topMovement, p.tipMovement + p.tipLoad * length / (area * 29.0e6), 1e-9);
  }
  EXPECT_NEAR(result.points[8].tipLoad, 40000.0, 1e-6);  // 2 in
  EXPECT_EQ(result.unconvergedSegments, 0);
}

// t at a depth is read on the curves of the two locations that bracket it, each by a
// scan from its first point, and interpolated in depth. Locations whose curves share
// their movements are read at one position; a curve whose movements are out of order is
// read as the scan reads it.
TEST(UnitTransferAt, ReadsEachCurveAsAScanFromItsFirstPoint) {
  const auto scan = [](const TzCurve& c, double w) {
    if (w <= c.z[0]) return c.t[0];
    for (int i = 1; i < kCurvePoints; ++i) {
      if (w <= c.z[i]) {
        const double span = c.z[i] - c.z[i - 1];
        if (span <= 0.0) return c.t[i];
        return c.t[i - 1] + (c.t[i] - c.t[i - 1]) * (w - c.z[i - 1]) / span;
      }
    }
    return c.t[kCurvePoints - 1];
  };
  LoadTransferCurves curves;
  TzCurve c;
  for (int i = 0; i < kCurvePoints; ++i) {
    c.z[i] = i < 3 ? 0.0 : (i - 2) * 0.05;  // a step at the start, then even movements
    c.t[i] = i * 1.5;
  }
  c.depth = 0.0;
  curves.locations.push(c);
  for (int i = 0; i < kCurvePoints; ++i) c.t[i] = i * 2.0 + 0.25;  // same movements, other t
  c.depth = 120.0;
  curves.locations.push(c);
  for (int i = 0; i < kCurvePoints; ++i) c.z[i] = 0.02 * i * i;  // other movements
  c.depth = 240.0;
  curves.locations.push(c);
  std::swap(c.z[4], c.z[6]);  // movements out of order
  c.depth = 300.0;
  curves.locations.push(c);
  c.depth = 300.0;  // a second location at the same depth
  curves.locations.push(c);

  for (double depth : {-10.0, 0.0, 60.0, 119.0, 120.0, 200.0, 240.0, 270.0, 300.0, 400.0}) {
    int lower = 0;
    while (lower < static_cast<int>(curves.locations.size()) - 1 && curves.locations[lower].depth < depth) ++lower;
    for (double w : {-1.0, 0.0, 0.01, 0.05, 0.07, 0.18, 0.32, 0.35, 1.0, 1.62, 5.0}) {
      const TzCurve& low = curves.locations[lower];
      double expected = scan(low, w);
      if (lower > 0 && !(low.depth < depth)) {
        const TzCurve& up = curves.locations[lower - 1];
        const double span = low.depth - up.depth;
        if (span > 0.0) expected = scan(up, w) + (expected - scan(up, w)) * (depth - up.depth) / span;
      }
      EXPECT_EQ(UnitTransferAt(curves, depth, w), expected) << "depth " << depth << ", movement " << w;
    }
  }
}

// The small test project with API chosen for load settlement.
ProjectText Pile() { return ProjectText(); }

TEST(PlotData, ReaderConsumesEveryBlockExactly) {
  struct Case {
    const char* name;
    ProjectText project;
    bool extra;
  };
  ProjectText stickup = Pile();
  stickup.Set(5, "0 0 24 0 29000000 55 5");
  ProjectText extra = Pile();
  extra.Set(14, "1");
  extra.lines().insert(extra.lines().begin() + 14, {"3", "10", "25.5", "80"});
  ProjectText everyFifth = Pile();
  everyFifth.Set(4, "1 5 2 1 ").Set(7, "0 1 1 0 2 0");
  const Case kCases[] = {
      {"plain", Pile(), false}, {"stick-up", stickup, false}, {"extra depths", extra, true},
      {"every fifth row, Reese curves", everyFifth, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TextRun run(c.project.Text());
    ASSERT_EQ(run.result.status, 0) << run.result.message;
    const test::PlotData d = test::ReadPlotData(run.dir.path() / "pile.kv7p", c.extra);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.methods, 1);
    EXPECT_EQ(d.unitSystem, 1);
  }
}

TEST(PlotData, StickupRemovesThreeCurvesAndKeepsLoadsInKips) {
  TextRun plain(Pile().Text());
  ProjectText stickup = Pile();
  stickup.Set(5, "0 0 24 0 29000000 55 5");
  TextRun raised(stickup.Text());
  const test::PlotData a = test::ReadPlotData(plain.dir.path() / "pile.kv7p", false);
  const test::PlotData b = test::ReadPlotData(raised.dir.path() / "pile.kv7p", false);
  EXPECT_EQ(a.tzCurves, 3);  // one layer: top, middle, bottom
  EXPECT_EQ(b.tzCurves, 3);  // the three stick-up locations are not written
  EXPECT_NEAR(b.tzDepths[0], 0.0, 1e-9);  // depths below the ground, in feet
  EXPECT_NEAR(b.tzDepths[2], (12.0 * 60.0 - 0.5) / 12.0, 5e-3);  // E16.4
  // The report prints the stick-up curves' locations only when they are below ground.
  EXPECT_TRUE(raised.ReportHas("            1         10      0.0000E+00"));
  // Load distribution in feet and kips: the deepest segment of the first pass lies half
  // a segment above the tip, (55 − 55/51/2) ft from the head.
  EXPECT_NEAR(b.distribution[0][0], 55.0 - 55.0 / 51.0 / 2.0, 0.05);  // E10.3
  // The largest top load, in kips, is near the ultimate capacity of the table.
  EXPECT_NEAR(b.settlement[8][0], b.capacityRows.back()[3], 0.25 * b.capacityRows.back()[3]);
}

TEST(PlotData, ExtraDepthsOutsideTheSoilGiveAnEmptyBlock) {
  ProjectText p = Pile();
  p.Set(14, "1");
  p.lines().insert(p.lines().begin() + 14, {"2", "-1", "75"});
  TextRun run(p.Text());
  const test::PlotData d = test::ReadPlotData(run.dir.path() / "pile.kv7p", true);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(d.extraCurves, 0);
  int notPrinted = 0;
  for (const std::string& line : run.report) {
    notPrinted += line == "               CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE" ? 1 : 0;
  }
  EXPECT_EQ(notPrinted, 2);
  EXPECT_TRUE(run.ReportHas("            2         10      0.7500E+02"));
}

}  // namespace
}  // namespace korva
