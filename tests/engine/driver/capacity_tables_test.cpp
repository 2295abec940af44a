// Capacity tables and plot rows of whole runs: printed rows, reduction factors, tension
// headings, the plug asterisk and the plot data header.
#include <gtest/gtest.h>

#include "tests/engine/golden.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

using test::ProjectText;
using test::TextRun;

// Row lines of the capacity tables in a report (they start with 11 blanks and a number).
std::vector<std::string> TableRows(const std::vector<std::string>& report) {
  std::vector<std::string> rows;
  bool inResults = false;
  for (const std::string& line : report) {
    if (line == "          * COMPUTATION RESULT *") inResults = true;
    if (inResults && line.size() == 59 && line.compare(0, 11, std::string(11, ' ')) == 0 && line[15] == '.') {
      rows.push_back(line);
    }
  }
  return rows;
}

// FHWA, USACE, Revised Lambda and API selected on the small test project.
ProjectText FourMethods() {
  ProjectText p;
  p.Set(8, "1 1 1 1 0 0 0 0 0 ");
  return p;
}

TEST(CapacityTables, EveryFifthNodeAndTheFullLength) {
  // 22 ft embedded: 23 nodes, printed 0, 5, 10, 15, 20 and 22 ft.
  ProjectText p = FourMethods();
  p.Set(4, "1 5 2 1 ").Set(5, "0 0 24 0 29000000 22 0");
  TextRun run(p.Text());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  const std::vector<std::string> rows = TableRows(run.report);
  ASSERT_EQ(rows.size(), 4u * 6u);
  const char* depths[] = {"   0.00", "   5.00", "  10.00", "  15.00", "  20.00", "  22.00"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].substr(11, 7), depths[i % 6]) << i;
  const std::vector<std::string> plot = run.PlotLines();
  EXPECT_EQ(plot[0], "           4           6           1           4");
  ASSERT_GT(plot.size(), 1u + 4u * 6u);
  EXPECT_EQ(plot[6].substr(0, 9), "    22.00");

  // 20 ft embedded: 21 nodes, the last printed node is the full length already.
  p.Set(5, "0 0 24 0 29000000 20 0");
  TextRun exact(p.Text());
  EXPECT_EQ(TableRows(exact.report).size(), 4u * 5u);
}

TEST(CapacityTables, BearingFactorHalvesEndBearing) {
  ProjectText full = FourMethods();
  ProjectText half = FourMethods();
  half.Set(11, "0 0 0.0 20 0.0 0.0 0 0 0 1 0.5 0 ").Set(13, "0 0 0.0 20 0.0 0.0 0 0 0 1 0.5 0 ");
  TextRun a(full.Text());
  TextRun b(half.Text());
  const auto ra = TableRows(a.report);
  const auto rb = TableRows(b.report);
  ASSERT_EQ(ra.size(), rb.size());
  for (std::size_t i = 0; i < ra.size(); ++i) {
    const double skinA = std::stod(ra[i].substr(24, 8));
    const double tipA = std::stod(ra[i].substr(38, 8));
    const double skinB = std::stod(rb[i].substr(24, 8));
    const double tipB = std::stod(rb[i].substr(38, 8));
    const double totalB = std::stod(rb[i].substr(50));
    EXPECT_EQ(skinA, skinB) << ra[i];
    EXPECT_NEAR(tipB, tipA / 2.0, 0.051) << ra[i] << " / " << rb[i];
    EXPECT_NEAR(totalB, skinB + tipB, 0.11) << rb[i];
  }
}

TEST(CapacityTables, FrictionFactorScalesPrintedSkinFriction) {
  ProjectText factored = FourMethods();
  factored.Set(11, "0 0 0.0 20 0.0 0.0 0 0 0 0.8 1 0 ").Set(13, "0 0 0.0 20 0.0 0.0 0 0 0 0.8 1 0 ");
  TextRun a(FourMethods().Text());
  TextRun b(factored.Text());
  const auto ra = TableRows(a.report);
  const auto rb = TableRows(b.report);
  ASSERT_EQ(ra.size(), rb.size());
  const double skinA = std::stod(ra[50].substr(24, 8));
  const double skinB = std::stod(rb[50].substr(24, 8));
  EXPECT_NEAR(skinB, 0.8 * skinA, 0.1);
}

TEST(CapacityTables, TensionHeadingsAndNotes) {
  ProjectText p = FourMethods();
  p.Set(15, "1 0.8");
  TextRun run(p.Text());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  int headings = 0;
  for (const std::string& line : run.report) {
    if (line == "             PILE       TOTAL SKIN       SELF      ULTIMATE") ++headings;
  }
  EXPECT_EQ(headings, 4);
  EXPECT_TRUE(run.ReportHas("            - A NEGATIVE SELF-WEIGHT VALUE IS DUE TO THE"));
  // The self weight of a closed 24 in pipe with no inner diameter, A = π/4 × 4 ft². The
  // sand is entered with its buoyant weight, so the water table is at the ground line,
  // taken at 0.1 ft: W = A × (0.49 × 0.1 + (0.49 − 0.0624) × 49.9) = 67.19 kips.
  const auto rows = TableRows(run.report);
  EXPECT_EQ(rows[50].substr(38, 8), "    67.2");

  TextRun compression(FourMethods().Text());
  EXPECT_FALSE(compression.ReportHas("            - A NEGATIVE SELF-WEIGHT VALUE IS DUE TO THE"));
  EXPECT_TRUE(compression.ReportHas("            - AN ASTERISK IS PLACED IN THE END-BEARING COLUMN"));
}

TEST(CapacityTables, PlugControlledRowsCarryAnAsterisk) {
  // An open 24 in pipe with a 23.5 in bore: a thin annulus and little plug friction near
  // the surface, so the coring tip governs the shallow rows.
  ProjectText p = FourMethods();
  p.Set(4, "1 1 2 0 ").Set(5, "0 0 24 23.5 29000000 50 0");
  TextRun run(p.Text());
  const auto rows = TableRows(run.report);
  int marked = 0;
  for (const std::string& row : rows) marked += row[46] == '*' ? 1 : 0;
  EXPECT_GT(marked, 0);
  EXPECT_EQ(rows[5][46], '*') << rows[5];

  p.Set(16, "0 1");  // plugged: no asterisk anywhere
  TextRun plugged(p.Text());
  for (const std::string& row : TableRows(plugged.report)) EXPECT_EQ(row[46], ' ') << row;
}

TEST(CapacityTables, OnlyApiSelectedStillRunsPassOneMethods) {
  TextRun run(ProjectText().Text());
  ASSERT_EQ(run.result.methods.size(), 1u);
  EXPECT_EQ(run.result.methods[0].methodName, "API RP 2A");
  EXPECT_EQ(TableRows(run.report).size(), 51u);
  EXPECT_FALSE(run.ReportHas("                            *  FED. HWY. METHOD  *"));
}

}  // namespace
}  // namespace korva
