// Tests of the plot model: curve and point counts, default curve names, units and the
// expansion of axis unit templates.
#include "app/plot/graph_plot.h"

#include <gtest/gtest.h>

namespace korva::app {
namespace {

TEST(GraphPlot, DefaultsOfANewPlot) {
  TGraphPlot plot;
  EXPECT_EQ(plot.CurveName, "Curve #");
  EXPECT_TRUE(plot.ShowLegend);
  EXPECT_FALSE(plot.ShowLayers);
  EXPECT_TRUE(plot.ShowFontWidth);
  EXPECT_EQ(plot.Markers, 1);
  EXPECT_EQ(plot.SizeFont, 10);
  EXPECT_EQ(plot.LegendFont, 11);
  EXPECT_EQ(plot.WidthLine, 1);
  EXPECT_EQ(plot.Units(), 1);
  EXPECT_TRUE(plot.XOnTop);
  EXPECT_TRUE(plot.LimitActiveCurves);
  EXPECT_EQ(plot.LayerTop, 0.0);
  EXPECT_EQ(plot.pointCount(), 0);
}

TEST(GraphPlot, NewCurvesTakeCurveZerosPointCountAndANumber) {
  TGraphPlot plot;
  plot.SetLineCount(2);
  plot.SetPointCount(4);
  plot.point(1, 3) = {2.5, 7.0};
  plot.SetLineCount(3);
  EXPECT_EQ(plot.line(2).pointCount(), 4);
  EXPECT_EQ(plot.line(2).point(3).X, 0.0);
  EXPECT_EQ(plot.line(2).DisplayName(), "Curve #3");
  plot.line(2).Name = "API";
  EXPECT_EQ(plot.line(2).DisplayName(), "API");
  EXPECT_TRUE(plot.line(2).Visible);
  EXPECT_TRUE(plot.line(2).Active);
  EXPECT_EQ(&plot.line(2).Owner(), &plot);

  plot.SetPointCount(2);  // points go from the end
  EXPECT_EQ(plot.line(1).pointCount(), 2);
  plot.SetPointCount(4);
  EXPECT_EQ(plot.point(1, 3).Y, 0.0);
  plot.SetLineCount(-1);
  EXPECT_EQ(plot.lineCount(), 0);
  EXPECT_EQ(plot.pointCount(), 0);

  plot.SetLayerCount(3);
  plot.SetLayerPointCount(1);
  EXPECT_EQ(plot.layerCount(), 3);
  EXPECT_EQ(plot.layerPoint(2, 0).X, 0.0);

  for (const auto& [set, expected] : {std::pair{5, 3}, std::pair{0, 1}, std::pair{2, 2}}) {
    plot.SetUnits(set);
    EXPECT_EQ(plot.Units(), expected);
  }
}

TEST(GraphPlot, UnitLabelsExpandOneForceAndOneLengthKind) {
  struct Case {
    const char* unitTemplate;
    int units;
    const char* expected;
  };
  const Case cases[] = {{"F1/L2^2", 1, "kips/ft^2"}, {"F1/L2^2", 2, "kN/m^2"}, {"F1/L2^2", 3, "F1/L2^2"},
                        {"F/L^2", 1, "lbs/in^2"},    {"L1", 2, "mm"},          {"F2-F", 1, "tons-F"},
                        {"L2", 1, "ft"},             {"SPT-N", 1, "SPT-N"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandUnitLabel(c.unitTemplate, c.units), c.expected) << c.unitTemplate << " " << c.units;
  }
  EXPECT_EQ(AxisTitleText("Depth", "L2", 2), "Depth (m)");
  EXPECT_EQ(AxisTitleText("Settlement, in.", "", 1), "Settlement, in.");
}

}  // namespace
}  // namespace korva::app
