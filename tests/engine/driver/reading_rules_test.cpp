// Whole runs of small projects for the settled readings of the method rules, each checked
// against the hand calculation written beside it: the USACE class stresses, blow counts
// below zero, and the blow count of a silt layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/golden.h"

namespace korva {
namespace {

using test::TextRun;

// Joins the lines of a project file (records in the order of the input data file).
std::string ProjectOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Printed rows of the `index`-th selected method (from 0) in the run's details.
const std::vector<CapacityRowDetail>& Rows(const TextRun& run, std::size_t index) {
  return run.result.details.methods.at(index).rows;
}

// The row printed at `penetration`.
const CapacityRowDetail& RowAt(const TextRun& run, std::size_t index, double penetration) {
  const auto& rows = Rows(run, index);
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const CapacityRowDetail& r) { return std::abs(r.penetration - penetration) < 1e-6; });
  EXPECT_NE(it, rows.end()) << "no row at " << penetration;
  return it == rows.end() ? rows.front() : *it;
}

int ReportLinesWith(const TextRun& run, const std::string& text) {
  return static_cast<int>(std::count_if(run.report.begin(), run.report.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// USACE class stresses. English closed pipe, OD 12 in (D = 1 ft), 30 ft embedded, 1 ft
// increments, USACE only; sand γ' = 100 pcf (0.1 ksf/ft, no water table): φ = 37° from 0
// to 20 ft, φ = 34° from 20 to 40 ft.
//
// USACE critical depths: 10D + 1 = 11 ft, 15D + 1 = 16 ft, 20D + 1 = 21 ft.
// Limited stress (critical depth 20D = 20 ft for φ 37°, 15D = 15 ft for φ 34°): the
// first φ-34° increment (20-21 ft) ends at σ'(15 ft) = 1.5 ksf, and sets σ_15 = 1.5 ksf
// in the walk over the whole profile that starts each capacity pass.
// The φ-37° increments from 16 to 20 ft lie below 15D + 1 but not below 20D + 1: they
// take σ_f = σ_15 = 1.5 ksf (below their σ'v), so q = Nq(37°)·1.5 = 62 × 1.5 = 93 ksf,
// Nq(37°) = 56 + (68 - 56)/2 = 62. (Walking from the top alone, σ_15 is still 0 there
// and q = 62·σ'v, 20 % more at 18 ft.)
// Tip at 18 ft: the window 16.5-19.5 ft lies in those increments, so the mean unit end
// bearing is 93 ksf: tip = (π/4)·1² × 93 = 0.7853975 × 93 = 73.042 kips.
// Tip at 10 ft (no class applies above 11 ft, φ ≥ 33°): q = 62·σ'v, mean over 8.5-11.5 ft
// is 62 × 1.0 = 62 ksf: tip = 0.7853975 × 62 = 48.695 kips.
TEST(ReadingRules, UsaceEndBearingUsesTheClassStressesOfTheWholeProfile) {
  const std::vector<std::string> lines = {
      "USACE class stresses", "Tester", "R-1", "1 1 4 1 ", "0 0 12 0 29000000 30 0", "0 0",
      "0 1 1 0 2 0", "0 1 0 0 0 0 0 0 0 ", "40 0",
      "0.0 1 0.8 100 37 20 ", "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ",
      "20 1 0.8 100 37 20 ", "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ",
      "20 1 0.8 100 34 20 ", "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ",
      "40 1 0.8 100 34 20 ", "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ",
      "0", "0 1", "0 0", "2 0", "0 0", "30 0", "0 0"};
  TextRun run(ProjectOf(lines));
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_NEAR(RowAt(run, 0, 18.0).endBearing, 0.7853975 * 93.0, 1e-3);
  EXPECT_NEAR(RowAt(run, 0, 10.0).endBearing, 0.7853975 * 62.0, 1e-3);
  // The printed report row at 18 ft carries the same end bearing (F7.2 after 11 blanks,
  // then skin friction, end bearing F8.1 after 6 blanks).
  const auto row = std::find_if(run.report.begin(), run.report.end(),
                                [](const std::string& l) { return l.rfind(std::string(13, ' ') + "18.00", 0) == 0; });
  ASSERT_NE(row, run.report.end());
  EXPECT_EQ(row->substr(38, 8), "    73.0") << *row;
}

// Blow counts below zero. English closed pipe 24 in, 50 ft embedded, 1 ft increments,
// Fugro selected, no cone resistance and no sounding, so qc = 2.8·N·pa. Sand φ = 35°,
// γ' = 120 pcf: layer 1 from 0 to 10.4 ft with N from 30 to 0, layer 2 from 10.4 to 60 ft
// with N = 20.
// The increment 10-11 ft takes layer 1's values at its mid-depth 10.5 ft, beyond the
// layer's bottom: N = 30 - 30 × 10.5/10.4 = -0.29. It is taken as 0, so qc = 0 and the
// Fugro unit friction there is 0.08·qc·(...) = 0 (with the negative count it was below
// 0). The unit friction at node 11 ft is that increment's bottom value: 0; at 12 ft the
// increment 11-12 ft (layer 2, N = 20) gives friction above 0. The report says once that
// the layer's blow count gave the cone resistance 0 there.
TEST(ReadingRules, ABlowCountBelowZeroIsZeroWithAWarning) {
  const std::vector<std::string> lines = {
      "Blow count below zero", "Tester", "R-2", "1 1 4 1 ", "0 0 24 0 29000000 50 0", "0 0",
      "0 1 1 0 8 0", "0 0 0 0 0 0 0 1 0 ", "60 0",
      "0.0 1 0.8 120 35 20 ", "0 0 0.0 30 0.0 0.0 0 0 0 1 1 0 ",
      "10.4 1 0.8 120 35 20 ", "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ",
      "10.4 1 0.8 120 35 20 ", "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 ",
      "60 1 0.8 120 35 20 ", "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 ",
      "0", "0 1", "0 0", "2 0", "0 0", "50 0", "0 0"};
  TextRun run(ProjectOf(lines));
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_EQ(RowAt(run, 0, 11.0).unitSkinFriction, 0.0);
  EXPECT_GT(RowAt(run, 0, 12.0).unitSkinFriction, 0.0);
  for (const CapacityRowDetail& row : Rows(run, 0)) EXPECT_GE(row.unitSkinFriction, 0.0) << row.penetration;
  EXPECT_GE(RowAt(run, 0, 11.0).skinFriction, RowAt(run, 0, 10.0).skinFriction);
  EXPECT_EQ(ReportLinesWith(run, "WARNING - Fugro: NO BLOW COUNT IN THE LAYER FROM 0.00 TO 10.40 FT; "
                                 "CONE RESISTANCE TAKEN AS 0 THERE."),
            1);
  EXPECT_EQ(ReportLinesWith(run, "NO BLOW COUNT"), 1);
}

// Silt blow counts. An open pipe pile in one silt layer (cu constant, blow count 12 in the
// remolded-strength position), USACE only, plug computed, in both unit systems. The
// count is never a strength: the silt has no remolded strength, so the USACE inner
// (plug) friction α·cr is 0 and the coring tip is the annulus bearing alone, 9·cu on the
// wall annulus, below the plugged base (9·cu on the full section), so it controls:
//   English: OD 24 in, ID 22 in, cu = 1000 psf = 1 ksf, 30 ft pile:
//     annulus = 0.7853975 × (24² - 22²)/144 = 0.501781 ft², tip = 9 × 1 × 0.501781 = 4.5160 kips
//   SI: OD 600 mm, ID 550 mm, cu = 50 kPa, 10 m pile:
//     annulus = 0.7853975 × (0.6² - 0.55²) = 0.0451604 m², tip = 9 × 50 × 0.0451604 = 20.322 kN
// (Read as a strength, the count gave cr = 0.012 ksf in English and 12 kPa in SI, a plug
// friction 4.6 times larger in SI for the same soil.) The echo shows the count as read,
// 12.00 under BLOW COUNT, and 0.00 under REMOLDED SHEAR STRENGTH, in both systems.
TEST(ReadingRules, ASiltBlowCountIsACountNeverAStrength) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    double tip;
  };
  const Case cases[] = {
      {"English",
       {"Silt", "Tester", "R-3", "1 1 2 0 ", "0 0 24 22 29000000 30 0", "0 0", "0 1 1 0 2 0",
        "0 1 0 0 0 0 0 0 0 ", "40 0", "0.0 3 0.8 110 28 0.0 ", "0 0 1000 12 0.0 0.0 0.0 0.0 0.0 1 1 0 ",
        "40 3 0.8 110 28 0.0 ", "0 0 1000 12 0.0 0.0 0.0 0.0 0.0 1 1 0 ", "0", "0 1", "0 0", "2 0", "0 0",
        "30 0", "0 0"},
       9.0 * 1.0 * 0.7853975 * (24.0 * 24.0 - 22.0 * 22.0) / 144.0},
      {"SI",
       {"Silt", "Tester", "R-3", "2 1 2 0 ", "0 0 600 550 200000000 10 0", "0 0", "0 0.5 1 0 2 0",
        "0 1 0 0 0 0 0 0 0 ", "15 0", "0.0 3 0.8 17 28 0.0 ", "0 0 50 12 0.0 0.0 0.0 0.0 0.0 1 1 0 ",
        "15 3 0.8 17 28 0.0 ", "0 0 50 12 0.0 0.0 0.0 0.0 0.0 1 1 0 ", "0", "0 1", "0 0", "2 0", "0 0",
        "10 0", "0 0"},
       9.0 * 50.0 * 0.7853975 * (0.6 * 0.6 - 0.55 * 0.55)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextRun run(ProjectOf(c.lines));
    ASSERT_EQ(run.result.status, 0) << run.result.message;
    const CapacityRowDetail& tip = Rows(run, 0).back();
    EXPECT_NEAR(tip.endBearing, c.tip, 1e-3 * c.tip);
    EXPECT_EQ(tip.plugFlag, 2);
    EXPECT_EQ(ReportLinesWith(run, "      0.00  12.00"), 2);  // top and bottom point
  }
}

}  // namespace
}  // namespace korva
