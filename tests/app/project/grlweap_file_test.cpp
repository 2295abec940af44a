// Tests of the wave-equation export: pile line, thinning of long profiles, soil quake and
// damping by layer, and the file written beside the project.
#include "app/project/grlweap_file.h"

#include <gtest/gtest.h>

#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::Lines;

// A steel pipe 24 in by 23 in in sand to 10 ft over clay, with n result points 1 ft apart.
void PipeProject(TProgramData& p, int n) {
  p.OuterDiameter = 24.0;
  p.InnerDiameter = 23.0;
  p.ElasticModulus = 29000000.0;
  TProjectTables& tables = p.Tables();
  tables.soilLayers.setRowCount(2);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(0, 10.0);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(1, 400.0);
  tables.soilLayers.column(layer_column::kSoilType).setInteger(1, kSoilClay);
  p.PlotDepthCount = n;
  for (int i = 0; i < n; ++i) {
    p.ResultDepths[static_cast<std::size_t>(i)] = i + 1.0;
    p.ResultSkinFriction[static_cast<std::size_t>(i)] = 0.5;
    p.ResultTipResistance[static_cast<std::size_t>(i)] = 20.0;
  }
}

TEST(GrlweapFile, PileLinesAndDampingOfANewPile) {
  TProjectTables tables;
  TProgramData project(tables);
  PipeProject(project, 12);
  const std::vector<std::string> lines = Lines(GrlweapFileText(project));
  ASSERT_EQ(lines.size(), 10u + 12u + 7u);
  EXPECT_EQ(lines[0], "New Pile" + std::string(32, ' ') + "  VER. 2000 1 0");
  EXPECT_EQ(lines[2], "   32.1700   32.1700");
  EXPECT_EQ(lines[5], "  1.20E+01  3.69E+01  2.90E+04  4.92E+02  6.28E+00     4.000     1.000     0.010");
  EXPECT_NEAR(project.NoncircularPerimeter, 24 * 3.1416, 1e-12);
  // 10 ft is still sand; 11 ft lies in the clay.
  EXPECT_EQ(lines[19], " 1.00E+1 5.00E-1 2.00E+1   0.100   0.100   5.00E-2   0.150   1.20E+0    6.56    1.00");
  EXPECT_EQ(lines[20], " 1.10E+1 5.00E-1 2.00E+1   0.100   0.100   2.00E-1   0.150   2.00E+0    6.56    1.00");
  EXPECT_EQ(lines[24], "  3.00E+00      0.00      0.00     0.000      0.00    0.0000    0.0000    0.0000");
  EXPECT_EQ(lines[27], "  1.20E+01      0.00      0.00     0.000      0.00    0.0000    0.0000    0.0000");
}

TEST(GrlweapFile, LongProfilesAreThinnedToAboutAHundredPoints) {
  struct Case {
    int points;
    std::vector<double> expectedDepths;  // first, second and last written depth
    std::size_t written;
  };
  const Case cases[] = {{99, {1, 2, 99}, 99}, {350, {1, 5, 350}, 88}, {100, {1, 3, 100}, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    TProjectTables tables;
    TProgramData project(tables);
    PipeProject(project, c.points);
    const std::vector<std::string> lines = Lines(GrlweapFileText(project));
    ASSERT_EQ(lines.size(), 10u + c.written + 7u);
    auto depthOf = [&](std::size_t i) { return std::stod(lines[10 + i].substr(1, 7)); };
    EXPECT_EQ(depthOf(0), c.expectedDepths[0]);
    EXPECT_EQ(depthOf(1), c.expectedDepths[1]);
    EXPECT_EQ(depthOf(c.written - 1), c.expectedDepths[2]);
  }
}

TEST(GrlweapFile, LayerWalkPassesSeveralThinLayersAndStaysOnTheLastBelowTheProfile) {
  TProjectTables tables;
  TProgramData project(tables);
  project.UnitSystem = kSiUnits;
  tables.soilLayers.setRowCount(3);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(0, 1.0);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(1, 1.5);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(2, 4.0);
  tables.soilLayers.column(layer_column::kSoilType).setInteger(1, kSoilClay);  // 1 to 1.5 m
  project.PlotDepthCount = 2;
  project.ResultDepths[0] = 3.0;  // two layers below the top: sand again
  project.ResultDepths[1] = 9.0;  // below the profile
  const std::vector<std::string> lines = Lines(GrlweapFileText(project));
  EXPECT_EQ(lines[0].substr(40), "  VER. 2000 0 0");
  EXPECT_NE(lines[10].find("   2.540   2.500   1.60E-1   0.150   1.20E+0    1.50    1.00"), std::string::npos);
  EXPECT_NE(lines[11].find("1.60E-1   0.150   1.20E+0"), std::string::npos);
}

TEST(GrlweapFile, NothingIsWrittenWithoutResults) {
  test::ScratchFolder folder;
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = (folder / "pile.kv7d").string();
  EXPECT_FALSE(WriteGrlweapFile(project));
  EXPECT_FALSE(std::filesystem::exists(folder / "pile.gwi"));
  PipeProject(project, 3);
  EXPECT_TRUE(WriteGrlweapFile(project));
  EXPECT_EQ(project.GrlweapFileName, (folder / "pile.gwi").string());
  EXPECT_EQ(test::ReadBytes(folder / "pile.gwi").substr(0, 57), "New Pile" + std::string(32, ' ') + "  VER. 2000 1 0\r\n");
}

}  // namespace
}  // namespace korva::app
