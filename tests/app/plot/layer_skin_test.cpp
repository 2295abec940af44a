// Tests of the skin friction of each soil layer at the pile tip: a two-layer case checked by
// hand and the cases a profile gives at the tip (a run of a bundled example is checked with
// the other loaded results).
#include "app/plot/layer_skin.h"

#include <gtest/gtest.h>

#include "app/controls/unit_templates.h"

namespace korva::app {
namespace {

void SetLayers(TProgramData& project, const std::vector<std::pair<double, int>>& layers) {
  TProjectTables& tables = project.Tables();
  tables.soilLayers.setRowCount(static_cast<int>(layers.size()));
  for (std::size_t row = 0; row < layers.size(); ++row) {
    tables.soilLayers.column(layer_column::kBottomDepth).setFloat(static_cast<int>(row), layers[row].first);
    tables.soilLayers.column(layer_column::kSoilType).setInteger(static_cast<int>(row), layers[row].second);
  }
}

// One method, depth points every 2 m to a tip at 10 m; the unit skin friction is 10 kPa to
// 4 m and 20 kPa from 6 m on, on a pile of 2 m perimeter. The skin curve is its trapezoid
// integral: 0, 20, 40, 100, 180, 260 kN.
void FillRun(TResultPlots& plots) {
  const double depth[] = {0, 2, 4, 6, 8, 10};
  const double unit[] = {10, 10, 10, 20, 20, 20};
  const double skin[] = {0, 20, 40, 100, 180, 260};
  for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin}) {
    plot->SetLineCount(1);
    plot->SetPointCount(6);
    plot->SetUnits(kSiUnits);
  }
  plots.pltSkin.line(0).Name = "FHWA";
  for (int j = 0; j < 6; ++j) {
    plots.pltSkin.point(0, j) = {skin[j], depth[j]};
    plots.pltUSkin.point(0, j) = {unit[j], depth[j]};
  }
  plots.ResultsLoaded = true;
}

TEST(LayerSkinFriction, TwoLayersSplitTheStepAcrossTheirBoundaryByTheUnitFriction) {
  TProjectTables tables;
  TProgramData project(tables);
  project.UnitSystem = kSiUnits;
  SetLayers(project, {{5.0, kSoilClay}, {12.0, kSoilSand}});
  TResultPlots plots;
  FillRun(plots);
  const TLayerSkinTable table = LayerSkinFriction(plots, project);
  ASSERT_EQ(table.methods.size(), 1u);
  const TMethodLayerSkin& fhwa = table.methods[0];
  EXPECT_EQ(fhwa.method, "FHWA");
  EXPECT_EQ(fhwa.tip, 10.0);
  EXPECT_EQ(fhwa.skinAtTip, 260.0);
  ASSERT_EQ(fhwa.layers.size(), 2u);
  // From 4 to 6 m the friction runs 10, 15, 20 kPa: 12.5 of the 30 kPa.m lie in the clay,
  // so the clay takes 40 + 60 x 12.5 / 30 = 65 kN and the sand the other 195 kN.
  EXPECT_NEAR(fhwa.layers[0].skin, 65.0, 1e-9);
  EXPECT_NEAR(fhwa.layers[1].skin, 195.0, 1e-9);
  EXPECT_NEAR(fhwa.layers[0].percent, 25.0, 1e-9);
  EXPECT_NEAR(fhwa.layers[1].percent, 75.0, 1e-9);
  EXPECT_EQ(fhwa.layers[1].bottom, 10.0);  // the sand below the tip carries nothing

  EXPECT_EQ(table.headers(), (std::vector<std::string>{"Method", "Layer", "Top (m)", "Bottom (m)",
                                                       "Skin Friction (kN)", "Share of Skin (%)"}));
  EXPECT_EQ(table.cells(), (std::vector<std::vector<std::string>>{
                               {"FHWA", "Layer 1 (clay)", "0.00", "5.00", "65.0", "25.0"},
                               {"", "Layer 2 (sand)", "5.00", "10.00", "195.0", "75.0"},
                               {"", "Total", "", "10.00", "260.0", "100.0"}}));
}

TEST(LayerSkinFriction, LayersBelowTheTipAreLeftOutAndAShortProfileTakesTheRestInItsLastLayer) {
  TResultPlots plots;
  FillRun(plots);
  struct Case {
    const char* name;
    std::vector<std::pair<double, int>> layers;
    std::vector<double> skins;
  };
  const Case cases[] = {
      {"third layer below the tip", {{4.0, kSoilClay}, {8.0, kSoilSand}, {20.0, kSoilClay}}, {40.0, 140.0, 80.0}},
      {"profile ends above the tip", {{4.0, kSoilClay}, {6.0, kSoilSand}}, {40.0, 220.0}},
      {"boundary on a depth point", {{6.0, kSoilSand}, {20.0, kSoilClay}}, {100.0, 160.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    TProgramData project(tables);
    SetLayers(project, c.layers);
    const TLayerSkinTable table = LayerSkinFriction(plots, project);
    ASSERT_EQ(table.methods.size(), 1u);
    const std::vector<TLayerSkin>& layers = table.methods[0].layers;
    ASSERT_EQ(layers.size(), c.skins.size());
    for (std::size_t k = 0; k < layers.size(); ++k) EXPECT_NEAR(layers[k].skin, c.skins[k], 1e-9) << k;
  }
  // Nothing loaded, nothing to split.
  TResultPlots none;
  TProjectTables tables;
  TProgramData project(tables);
  EXPECT_TRUE(LayerSkinFriction(none, project).methods.empty());
}

}  // namespace
}  // namespace korva::app
