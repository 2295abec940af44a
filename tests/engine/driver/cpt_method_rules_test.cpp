// Whole runs of small projects through the CPT-based methods, checked against hand
// calculations: no method changes what the next one reads, a closed pile is closed in
// every CPT method, and undefined inputs give 0 with a report warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/engine/golden.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

using test::ProjectText;
using test::TextRun;

// Plot data capacity rows of the `block`-th selected method (from 0): penetration, skin
// friction, end bearing, total, unit skin friction.
std::vector<std::vector<double>> CapacityBlock(const TextRun& run, int block) {
  const std::vector<std::string> lines = run.PlotLines();
  std::istringstream header(lines.at(0));
  int methods = 0, rows = 0;
  header >> methods >> rows;
  std::vector<std::vector<double>> out;
  for (int r = 0; r < rows; ++r) {
    std::istringstream in(lines.at(1 + block * rows + r));
    std::vector<double> row(5);
    for (double& v : row) in >> v;
    out.push_back(row);
  }
  return out;
}

int CountLinesContaining(const TextRun& run, const std::string& text) {
  return static_cast<int>(std::count_if(run.report.begin(), run.report.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// An SI 762 mm pipe pile, 50 m embedded, in one sand layer 0 to 60 m with γ' = 10 kN/m³,
// φ = 35°, qc = 10 000 kPa throughout, no CPT file; `closedFlag` and the inside diameter
// as given; `methods` the nine selection flags.
ProjectText SiSandPile(int closedFlag, double innerDiameter, const std::string& methods) {
  ProjectText p;
  p.Set(4, "2 1 2 " + std::to_string(closedFlag) + " ");
  std::ostringstream pile;
  pile << "0 0 762 " << innerDiameter << " 210000000 50 0";
  p.Set(5, pile.str());
  p.Set(7, "0 1 1 0 4 0");
  p.Set(8, methods);
  p.Set(10, "0.0 1 0.8 10 35 20 ").Set(11, "0 0 0.0 20 0.0 0.0 10000 0 0 1 1 0 ");
  p.Set(12, "60 1 0.8 10 35 20 ").Set(13, "0 0 0.0 20 0.0 0.0 10000 0 0 1 1 0 ");
  return p;
}

TEST(CptMethodRules, NoMethodChangesTheStressesTheNextOneReads) {
  // NGI, ICP/MTD and Fugro selected, open pile (ID 737 mm), sand at the surface.
  TextRun run(SiSandPile(0, 737, "0 0 0 0 0 1 1 1 0 ").Text());
  ASSERT_EQ(run.result.status, 0) << run.result.message;

  // ICP/MTD at penetration 0 (node 1 takes the top of increment 1, σ'v,top = 0): the
  // radial stress σ'rc = 0.029·qc·(0/pa)^0.13·… is 0, so only dilation is left.
  //   σ'v,bot = 10 kPa;  η = 10000 / sqrt(100 × 10) = 316.228
  //   qc/G = 0.0203 + 0.00125 × 316.228 − 1.216E-6 × 316.228² = 0.293985
  //   G = 34 015.3 kPa;  Δσ'rd = 2 × 34 015.3 × 0.02 / 381 = 3.57116 kPa
  //   f = Δσ'rd · tan(35° − 5°) = 3.57116 × 0.577350 = 2.0618 kPa
  // With NGI's 1E-8 kPa left in the profile it would add 0.029 × 10000 × 1E-10^0.13 ×
  // (h/R*)^-0.38 × tan 30° ≈ 1.0 kPa.
  const auto icp = CapacityBlock(run, 1);
  EXPECT_EQ(icp[0][0], 0.0);
  EXPECT_NEAR(icp[0][4], 2.0618, 0.0015);

  // Fugro at penetration 0: 0.08·qc·(σ'v/pa)^0.05·… with σ'v = 0 is 0.
  const auto fugro = CapacityBlock(run, 2);
  EXPECT_EQ(fugro[0][4], 0.0);

  // NGI's end bearing at the top of increment 1 reads the stress as 1E-8 kPa, so the tip
  // at the ground line is not 0 (the 1.5-diameter window also takes in deeper soil).
  const auto ngi = CapacityBlock(run, 0);
  EXPECT_GT(ngi[0][2], 0.0);
  EXPECT_EQ(CountLinesContaining(run, "WARNING - NGI"), 0);
}

TEST(CptMethodRules, ClosedPileIsClosedInEveryCptMethod) {
  // Closed-end flag 1 with an inside diameter of 737 mm (the end section takes it by
  // default): the CPT methods take the inside diameter as 0.
  TextRun closed(SiSandPile(1, 737, "0 0 0 0 0 1 1 0 0 ").Text());
  ASSERT_EQ(closed.result.status, 0) << closed.result.message;
  const int at10m = 10;

  // ICP/MTD closed: q = qc·(1 − 0.5·log10(D/36)), D = 762 mm
  //   log10(762/36) = 1.325653;  q = 10000 × (1 − 0.662827) = 3371.73 kPa
  //   A = 0.7853975 × 0.762² = 0.456036 m²;  tip = 3371.73 × 0.456036 = 1537.6 kN
  // (the open-pile formula, 0.5 − 0.25·log10(D/36), gives half of it: 768.8 kN). q does
  // not depend on the stress, so the 1.5-diameter average is q itself.
  const auto icp = CapacityBlock(closed, 1);
  ASSERT_EQ(icp[at10m][0], 10.0);
  EXPECT_NEAR(icp[at10m][2], 1537.6, 0.1);

  // NGI closed: q = 0.8·qc/(1 + Dr²) with Dr = 0.4·ln(qc/(22·sqrt(σ'v·pa)))
  //   at 10 m: σ'v = 100 kPa, Dr = 0.4 × ln(10000/2200) = 0.605652, Dr² = 0.366814
  //   q = 8000 / 1.366814 = 5853.0 kPa;  tip ≈ 5853.0 × 0.456036 = 2669.2 kN
  // (the 1.5-diameter average of a slightly curved q differs by well under 0.1 %; the
  // open formula 0.7·qc/(1 + 3·Dr²) would give about 0.44 of it).
  const auto ngi = CapacityBlock(closed, 0);
  EXPECT_NEAR(ngi[at10m][2], 2669.2, 2.7);

  // Flag 0 with no inside diameter is closed as well, with the same numbers.
  TextRun noBore(SiSandPile(0, 0, "0 0 0 0 0 1 1 0 0 ").Text());
  ASSERT_EQ(noBore.result.status, 0) << noBore.result.message;
  EXPECT_EQ(CapacityBlock(noBore, 1)[at10m][2], icp[at10m][2]);
  EXPECT_EQ(CapacityBlock(noBore, 0)[at10m][2], ngi[at10m][2]);
}

// English closed 24 in pipe, 50 ft in clay 0 to 60 ft: γ' = 60 pcf, cu = 1000 psf,
// remolded strength `cr`, YSR 2, PI 30.
ProjectText EnglishClay(const std::string& cr, const std::string& methods) {
  ProjectText p;
  p.Set(8, methods);
  p.Set(10, "0.0 2 0.0 60 0.0 0.0 ").Set(11, "0 0 1000 " + cr + " 2 30 0 0 0 1 1 0 ");
  p.Set(12, "60 2 0.0 60 0.0 0.0 ").Set(13, "0 0 1000 " + cr + " 2 30 0 0 0 1 1 0 ");
  return p;
}

TEST(CptMethodRules, UndefinedInputsGiveZeroAndOneWarningPerLayer) {
  // ICP/MTD, Fugro and UWA in clay with cr = 0: the sensitivity cu/cr is undefined, so
  // the unit skin friction is 0 everywhere (taking the clay as insensitive gave about
  // 0.43 ksf at 21 ft) and each method says so once for the layer.
  const std::string warning = ": NO REMOLDED SHEAR STRENGTH IN THE LAYER FROM 0.00 TO 60.00 FT; "
                              "UNIT SKIN FRICTION TAKEN AS 0 THERE.";
  TextRun run(EnglishClay("0", "0 0 0 0 0 0 1 1 1 ").Text());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  for (int block = 0; block < 3; ++block) {
    for (const auto& row : CapacityBlock(run, block)) {
      EXPECT_EQ(row[1], 0.0) << block << " at " << row[0];
      EXPECT_EQ(row[4], 0.0) << block << " at " << row[0];
    }
  }
  for (const char* method : {"ICP/MTD", "Fugro", "UWA"}) {
    EXPECT_EQ(CountLinesContaining(run, std::string("WARNING - ") + method + warning), 1) << method;
  }

  // With a remolded strength the same clay carries friction and nobody warns.
  TextRun defined(EnglishClay("500", "0 0 0 0 0 0 1 1 1 ").Text());
  ASSERT_EQ(defined.result.status, 0);
  EXPECT_GT(CapacityBlock(defined, 0)[21][4], 0.0);
  EXPECT_EQ(CountLinesContaining(defined, "TAKEN AS 0"), 0);

  // A method the report does not show writes no warning about itself.
  TextRun apiOnly(EnglishClay("0", "0 0 0 1 0 0 0 0 0 ").Text());
  EXPECT_EQ(CountLinesContaining(apiOnly, "TAKEN AS 0"), 0);
}

TEST(CptMethodRules, NgiAndUwaWithoutConeResistance) {
  // SI sand with qc = 0, no CPT file and no blow count: qc is 0. NGI's relative density
  // and UWA's radial stress are undefined; their end bearing and friction are 0 with one
  // warning per method and layer.
  ProjectText p = SiSandPile(1, 0, "0 0 0 0 0 1 0 0 1 ");
  p.Set(11, "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ").Set(13, "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ");
  TextRun run(p.Text());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  for (const auto& row : CapacityBlock(run, 0)) EXPECT_EQ(row[2], 0.0) << "NGI at " << row[0];
  for (const auto& row : CapacityBlock(run, 1)) EXPECT_EQ(row[1], 0.0) << "UWA at " << row[0];
  EXPECT_EQ(CountLinesContaining(run, "WARNING - NGI: NO CONE RESISTANCE IN THE LAYER FROM 0.00 TO 60.00 M; "
                                      "UNIT END BEARING TAKEN AS 0 THERE."),
            1);
  EXPECT_EQ(CountLinesContaining(run, "WARNING - UWA: NO CONE RESISTANCE IN THE LAYER FROM 0.00 TO 60.00 M; "
                                      "UNIT SKIN FRICTION AND UNIT END BEARING TAKEN AS 0 THERE."),
            1);
}

}  // namespace
}  // namespace korva
