// Cone resistance from the CPT sounding: interpolation, repeated and reversed depths.
#include "engine/methods/cone_resistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <utility>

#include "tests/engine/golden.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

CptProfile Sounding(std::initializer_list<CptPoint> points) {
  CptProfile cpt;
  for (const CptPoint& p : points) cpt.push(p);
  return cpt;
}

TEST(CptResistanceAt, LinearBetweenReadingsAndHeldBeyond) {
  const CptProfile cpt = Sounding({{1.0, 100.0}, {2.0, 300.0}, {4.0, 500.0}});
  EXPECT_EQ(CptResistanceAt(cpt, 0.0), 100.0);
  EXPECT_EQ(CptResistanceAt(cpt, 1.5), 200.0);
  EXPECT_EQ(CptResistanceAt(cpt, 3.0), 400.0);
  EXPECT_EQ(CptResistanceAt(cpt, 9.0), 500.0);
}

// Files written with three significant digits repeat depths. At a repeated depth the last
// of the tied rows holds, at the sounding's first depth as inside it; between depths the
// bracketing rows interpolate. Hand values, first-depth tie 13.0 (100, 140), inner tie
// 14.0 (200, 260), 15.0 (300):
//   above 13.0 and at 13.0: 140 (last row at 13.0)
//   13.5: 140 + (200 - 140)·0.5 = 170 (from the last row at 13.0 to the first at 14.0)
//   14.0: 260; 14.5: 260 + (300 - 260)·0.5 = 280
TEST(CptResistanceAt, TheLastOfTiedRowsHoldsAtTheFirstDepthAndInside) {
  const CptProfile cpt = Sounding({{13.0, 100.0}, {13.0, 140.0}, {14.0, 200.0}, {14.0, 260.0}, {15.0, 300.0}});
  const std::pair<double, double> expected[] = {{12.0, 140.0}, {13.0, 140.0}, {13.5, 170.0},
                                                {14.0, 260.0}, {14.5, 280.0}, {16.0, 300.0}};
  for (const auto& [depth, qc] : expected) EXPECT_DOUBLE_EQ(CptResistanceAt(cpt, depth), qc) << depth;

  // The per-increment walk gives the same values, at the first depth too.
  SegmentProfile profile;
  for (double top : {12.0, 13.0, 13.5, 14.0, 14.5, 16.0}) {
    Increment seg;
    seg.topDepth = top;
    seg.bottomDepth = top + 0.5;
    profile.increments.push(seg);
  }
  double atTop[kMaxIncrements] = {};
  SampleCptAtIncrements(cpt, profile, atTop);
  for (int k = 0; k < profile.segmentCount(); ++k) EXPECT_DOUBLE_EQ(atTop[k], expected[k].second) << k;
}

TEST(CptResistanceAt, RepeatedOrReversedDepthsNeverDivideByZero) {
  const CptProfile equal = Sounding({{0.0, 100.0}, {1.0, 200.0}, {1.0, 260.0}, {2.0, 300.0}});
  EXPECT_EQ(CptResistanceAt(equal, 1.0), 260.0);  // the deeper row of the pair
  EXPECT_NEAR(CptResistanceAt(equal, 1.5), 280.0, 1e-12);
  const CptProfile reversed = Sounding({{0.0, 100.0}, {2.0, 200.0}, {1.0, 400.0}, {3.0, 500.0}});
  for (double d = -1.0; d <= 4.0; d += 0.25) EXPECT_TRUE(std::isfinite(CptResistanceAt(reversed, d))) << d;
}

// The values sampled once per pass walking down the sounding must be those of a search
// from the top at every increment, also where depths repeat or go back up.
TEST(SampleCptAtIncrements, AgreesWithASearchAtEveryIncrement) {
  const CptProfile soundings[] = {
      Sounding({{1.0, 100.0}, {2.0, 300.0}, {4.0, 500.0}}),
      Sounding({{0.0, 100.0}, {1.0, 200.0}, {1.0, 260.0}, {1.0, 270.0}, {2.0, 300.0}}),
      Sounding({{0.0, 100.0}, {2.0, 200.0}, {1.0, 400.0}, {3.0, 500.0}, {0.5, 50.0}, {6.0, 900.0}}),
      Sounding({{2.5, 700.0}}),
      Sounding({{1.0, 100.0}, {1.0, 150.0}, {1.0, 170.0}, {2.0, 300.0}}),
  };
  SegmentProfile profile;
  for (int k = 0; k < 40; ++k) {
    Increment seg;
    seg.topDepth = k * 0.25;
    seg.bottomDepth = (k + 1) * 0.25;
    profile.increments.push(seg);
  }
  for (const CptProfile& cpt : soundings) {
    double atTop[kMaxIncrements] = {};
    SampleCptAtIncrements(cpt, profile, atTop);
    for (int k = 0; k < profile.segmentCount(); ++k) {
      EXPECT_EQ(atTop[k], CptResistanceAt(cpt, profile.increments[k].topDepth)) << "increment " << k;
    }
  }
}

TEST(CptDataFile, RepeatedDepthsGiveOneWarningAndACompleteRun) {
  test::ProjectText p;
  p.Set(8, "0 0 0 1 0 1 1 1 1 ");  // API and the cone-based methods
  test::TempDir dir;
  p.Write(dir.path() / "pile.kv7d");
  std::ofstream(dir.path() / "pile.cpt", std::ios::binary)
      << " 1 4\r\n  0.00E+00  1.00E+05\r\n  1.00E+01  2.00E+05\r\n  1.00E+01  2.10E+05\r\n  6.00E+01  4.00E+05\r\n";
  const RunResult r = test::RunProject(dir.path() / "pile.kv7d", dir.path());
  EXPECT_EQ(r.status, 0) << r.message;
  int warnings = 0;
  for (const std::string& line : test::ReadLines(dir.path() / "pile.kv7o")) {
    warnings += line.find("WARNING - THE DEPTHS OF THE CPT DATA FILE") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(r.methods.size(), 5u);
}

}  // namespace
}  // namespace korva
