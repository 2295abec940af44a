// Tests of the graph layout mathematics: ranges, pixel mapping, layouts, ticks, markers,
// curve colours and activation, legend box and the soil layer column.
#include "app/plot/plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace korva::app {
namespace {

void FillCurve(TGraphPlot& plot, int i, std::initializer_list<TFloatPoint> points) {
  plot.line(i).Points.assign(points.begin(), points.end());
}

TEST(PlotLayout, AxisExtentsRoundOutwardOnTheirStep) {
  struct Case {
    const char* name;
    double lo, hi;
    double step, roundedLo, roundedHi;
  };
  const Case cases[] = {
      {"mantissa below 3 rounds on a tenth", 0, 2.5, 0.1, 0, 2.5},
      {"a value on the step stays", 0, 4, 1, 0, 4},
      {"a value past the step goes to the next", 0, 2.53, 0.1, 0, 2.6},
      {"binary rounding does not push 1.1 to 1.2", 0, 1.1, 0.1, 0, 1.1},
      {"empty extent widens by 0.01", 0, 0, 0.001, -0.01, 0.01},
      {"negative ends round down", -3.7, 0, 1, -4, 0},
      {"both signs", -12, 47, 10, -20, 50},
      {"large capacities", 0, 21234, 1000, 0, 22000},
      {"mantissa 3 and above rounds on the power of ten", 0, 31234, 10000, 0, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double lo = c.lo, hi = c.hi;
    EXPECT_NEAR(RoundAxisExtent(lo, hi), c.step, c.step * 1e-12);
    EXPECT_NEAR(lo, c.roundedLo, 1e-9);
    EXPECT_NEAR(hi, c.roundedHi, 1e-9);
  }
  EXPECT_EQ(RangeRoundingStep(0.0), 0.0);
  EXPECT_EQ(RangeRoundingStep(INFINITY), 0.0);
}

TEST(PlotLayout, FullRangeAlwaysContainsZeroAndCountsEveryCurve) {
  TGraphPlot plot;
  plot.SetLineCount(3);
  plot.SetPointCount(2);
  FillCurve(plot, 0, {{5, 10}, {20, 80}});
  FillCurve(plot, 1, {{3, 12}, {25.3, 90}});
  FillCurve(plot, 2, {{-7, 95}, {1, 96}});
  plot.line(1).Visible = false;
  plot.line(2).Active = false;
  const auto range = FullRange(plot);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->Xmin, -10);  // from the inactive curve
  EXPECT_EQ(range->Xmax, 30);   // from the hidden curve
  EXPECT_EQ(range->Ymin, 0);    // all depths positive, the axis still starts at 0
  EXPECT_EQ(range->Ymax, 100);
}

TEST(PlotLayout, ZeroOnlyCurvesOpenAndNonFiniteValuesDoNot) {
  TGraphPlot plot;
  plot.SetLineCount(2);
  plot.SetPointCount(10);
  const auto zero = FullRange(plot);
  ASSERT_TRUE(zero);
  EXPECT_NEAR(zero->Xmin, -0.01, 1e-15);
  EXPECT_NEAR(zero->Xmax, 0.01, 1e-15);
  EXPECT_NEAR(zero->Ymin, -0.01, 1e-15);
  EXPECT_NEAR(zero->Ymax, 0.01, 1e-15);

  plot.point(1, 4).Y = INFINITY;
  EXPECT_FALSE(FullRange(plot));
  plot.point(1, 4) = {INFINITY, 1};
  EXPECT_FALSE(FullRange(plot));
}

TEST(PlotLayout, DataAndPixelsConvertBothWays) {
  const TAxisRange range{0, 4, 0, 100};
  const TPixelRect rect{40, 40, 50, 240};
  // Depth 0 on the top edge and the deepest value on the bottom edge with the X axis on top.
  EXPECT_EQ(DataToPixel(range, rect, true, 0, 0), (TPixelPoint{40, 40}));
  EXPECT_EQ(DataToPixel(range, rect, true, 4, 100), (TPixelPoint{50, 240}));
  EXPECT_EQ(DataToPixel(range, rect, false, 0, 0), (TPixelPoint{40, 240}));
  EXPECT_EQ(DataToPixel(range, rect, false, 0, 100), (TPixelPoint{40, 40}));
  // Halves go to the even pixel: 2.5 -> 2, 7.5 -> 8.
  EXPECT_EQ(DataToPixel(range, rect, true, 1, 0).x, 42);
  EXPECT_EQ(DataToPixel(range, rect, true, 3, 0).x, 48);
  // Far-off values stay representable (they are clipped when drawn).
  EXPECT_GT(DataToPixel(range, rect, true, 1e300, 0).x, 50);

  const TFloatPoint top = PixelToData(range, rect, true, {45, 90});
  EXPECT_DOUBLE_EQ(top.X, 2.0);
  EXPECT_DOUBLE_EQ(top.Y, 25.0);
  EXPECT_DOUBLE_EQ(PixelToData(range, rect, false, {45, 90}).Y, 75.0);
  const TFloatPoint outside = PixelToData(range, rect, true, {51, 90});
  EXPECT_EQ(outside.X, 0.0);
  EXPECT_EQ(outside.Y, 0.0);
}

TEST(PlotLayout, ScreenBitmapAndPrinterLayouts) {
  TGraphPlot plot;
  // 96 dpi, text 14 pixels: left margin 2f + ppi/8 + f/8 = 28 + 12 + 1.
  TPlotLayout screen = ScreenLayout(plot, 800, 600, 96, 96, 14);
  EXPECT_EQ(screen.Output, (TPixelRect{0, 0, 800, 600}));
  EXPECT_EQ(screen.PlotRect, (TPixelRect{41, 41, 800 - 24 - 7, 600 - 24 - 7}));
  EXPECT_FALSE(screen.HasLayerColumn);

  plot.XOnTop = false;
  EXPECT_EQ(ScreenLayout(plot, 800, 600, 96, 96, 14).PlotRect, (TPixelRect{41, 7 + 24, 769, 600 - 28 - 12 - 1}));
  plot.GraphTitle = "Pile A";
  plot.GraphTitleOnTop = false;
  EXPECT_EQ(ScreenLayout(plot, 800, 600, 96, 96, 14).PlotRect.bottom, 559 - 14);

  plot.XOnTop = true;
  plot.GraphTitleOnTop = true;
  plot.ShowLayers = true;
  screen = ScreenLayout(plot, 800, 600, 96, 96, 14);
  EXPECT_EQ(screen.PlotRect, (TPixelRect{41, 41 + 1 + 14, 769 - 96, 569}));
  EXPECT_TRUE(screen.HasLayerColumn);
  EXPECT_EQ(screen.LayerRect, (TPixelRect{673 + 19, 56, 769, 569}));

  // A bitmap is laid out as the window, graph title and layer column included.
  const TPlotLayout bitmap = BitmapLayout(plot, 576, 384, 96, 96, 14);
  EXPECT_EQ(bitmap.PlotRect, (TPixelRect{41, 56, 545 - 96, 353}));
  EXPECT_EQ(bitmap.LayerRect, (TPixelRect{449 + 19, 56, 545, 353}));

  // Paper: the curve area reaches the output's right and bottom edges; the layer column is an inch.
  plot.GraphTitle.clear();
  const TPixelRect page{600, 600, 4500, 6000};
  const TPlotLayout paper = PrinterLayout(plot, page, 600, 600, 87);
  EXPECT_EQ(paper.PlotRect, (TPixelRect{600 + 174 + 75 + 10, 600 + 174 + 75 + 10, 4500 - 600, 6000}));
  EXPECT_EQ(paper.LayerRect.left, 3900 + 120);
  plot.GraphTitle = "Pile A";
  EXPECT_EQ(PrinterLayout(plot, page, 600, 600, 87).PlotRect.top, 859 + 150);
  plot.GraphTitleOnTop = false;
  plot.XOnTop = false;
  EXPECT_EQ(PrinterLayout(plot, page, 600, 600, 87).PlotRect, (TPixelRect{859, 600, 3900, 6000 - 259 - 300}));
}

TEST(PlotLayout, TickStepsAndTicks) {
  struct StepCase {
    double min, max;
    int n;
    double major;
  };
  const StepCase steps[] = {{0, 100, 10, 10}, {0, 100, 5, 20},     {0, 2.5, 4, 0.5}, {0, 1, 3, 0.2},
                            {0, 90, 10, 10},  {-40, 50, 10, 10},   {0, 100, 0, 0},   {3, 3, 4, 0}};
  for (const StepCase& c : steps) {
    EXPECT_NEAR(MajorTickStep(c.min, c.max, c.n), c.major, 1e-12) << c.min << ".." << c.max << " n " << c.n;
  }

  const std::vector<TTick> ticks = AxisTicks(0, 10, 5);
  ASSERT_EQ(ticks.size(), 26u);  // minor step 0.4
  EXPECT_NEAR(ticks.back().value, 10.0, 1e-12);
  std::vector<double> labelled;
  for (const TTick& t : ticks) {
    if (t.major) labelled.push_back(t.value);
  }
  EXPECT_EQ(labelled.size(), 6u);
  EXPECT_NEAR(labelled[1], 2.0, 1e-12);

  // A zoomed axis away from zero: ticks are still multiples of the minor step.
  const std::vector<TTick> zoomed = AxisTicks(3.3, 3.9, 3);
  ASSERT_FALSE(zoomed.empty());
  EXPECT_EQ(zoomed.front().k, 83);
  EXPECT_EQ(zoomed.back().k, 97);
  EXPECT_TRUE(AxisTicks(0, 10, 0).empty());
  EXPECT_EQ(TickIntervals(600, 14), 7);
  EXPECT_EQ(TickIntervals(-600, 14), 7);
  EXPECT_EQ(TickIntervals(600, 0), 0);

  EXPECT_EQ(TickLabel(0.1 * 3), "0.3");
  EXPECT_EQ(TickLabel(-2.0), "-2");
  EXPECT_EQ(TickLabel(1234.0), "1234");
  EXPECT_EQ(TickLabel(12000.0), "12000");
  EXPECT_EQ(TickLabel(-2500000.0), "-2500000");
  EXPECT_EQ(TickLabel(2.5e7), "2.5E7");
  EXPECT_EQ(TickLabel(0.00012346), "0.0001235");
}

TEST(PlotLayout, MarkersAndTheirPoints) {
  EXPECT_EQ(MarkerPoints(10, 3), (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(MarkerPoints(10, 0), std::vector<int>{});
  EXPECT_EQ(MarkerPoints(4, 1), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(MarkerKindForCurve(0), 1);
  EXPECT_EQ(MarkerKindForCurve(9), 10);
  EXPECT_EQ(MarkerKindForCurve(10), 1);
  EXPECT_EQ(MarkerKindForCurve(19), 10);

  // Radius 3 at 96 dpi; cos 300 x 3 = 1.5 rounds to the even 2.
  EXPECT_EQ(MarkerVertices(1, 100, 50, 96, 96),
            (std::vector<TPixelPoint>{{100, 53}, {97, 48}, {103, 48}, {100, 53}}));
  EXPECT_EQ(MarkerVertices(2, 100, 50, 96, 96),
            (std::vector<TPixelPoint>{{102, 48}, {102, 52}, {98, 52}, {98, 48}, {102, 48}}));
  EXPECT_EQ(MarkerVertices(4, 100, 50, 96, 96),
            (std::vector<TPixelPoint>{{100, 47}, {103, 50}, {100, 53}, {97, 50}, {100, 47}}));
  const auto decagon = MarkerVertices(10, 0, 0, 96, 96);
  EXPECT_EQ(decagon.size(), 11u);
  EXPECT_EQ(decagon.front(), decagon.back());

  // The renderer works a curve's marker out at the origin and moves it to each point: the
  // same pixels as working it out at the point, for every kind and resolution.
  for (int kind = 1; kind <= 10; ++kind) {
    for (const auto& [ppiX, ppiY] : {std::pair{96, 96}, std::pair{300, 600}, std::pair{75, 113}}) {
      std::vector<TPixelPoint> moved = MarkerVertices(kind, 0, 0, ppiX, ppiY);
      for (TPixelPoint& v : moved) v = {v.x - 37, v.y + 1201};
      EXPECT_EQ(MarkerVertices(kind, -37, 1201, ppiX, ppiY), moved) << kind << " " << ppiX;
    }
  }
}

TEST(PlotLayout, ActiveCurvesTakeThePaletteInOrder) {
  EXPECT_EQ(CurvePalette(0), kBlack);
  EXPECT_EQ(CurvePalette(1), (TRgb{0, 0, 255}));
  EXPECT_EQ(CurvePalette(16), (TRgb{0, 255, 255}));
  EXPECT_EQ(CurvePalette(17), kBlack);

  TGraphPlot plot;
  plot.SetLineCount(25);
  plot.line(3).Active = false;  // a new window makes every curve active again
  const std::vector<TLegendEntry> legend = ActivateCurves(plot);
  ASSERT_EQ(legend.size(), 20u);
  EXPECT_EQ(legend.back().curveIndex, 19);
  EXPECT_EQ(legend.back().text, "Curve #20");
  for (int i = 0; i < 25; ++i) EXPECT_EQ(plot.line(i).Active, i < 20) << i;
  const std::vector<int> ordinals = ActiveOrdinals(plot);
  EXPECT_EQ(ordinals[17], 17);  // the 18th active curve takes the 1st colour
  EXPECT_EQ(CurvePalette(ordinals[17]), CurvePalette(ordinals[0]));
  EXPECT_EQ(ordinals[22], -1);

  // Inactive curves do not advance the colour sequence.
  plot.line(1).Active = false;
  EXPECT_EQ(ActiveOrdinals(plot)[2], 1);

  plot.LimitActiveCurves = false;
  plot.onGetCaption = [](int index, std::string& text) { text += index == 0 ? " (controlling)" : ""; };
  const std::vector<TLegendEntry> all = ActivateCurves(plot);
  EXPECT_EQ(all.size(), 25u);
  EXPECT_EQ(all.front().text, "Curve #1 (controlling)");
}

TEST(PlotLayout, LegendBoxAndKeepingInside) {
  const TPixelRect plotRect{100, 100, 500, 400};
  // 96 dpi: width w + 18, height 3 + (3 + h) per entry; text a 1/8 inch in, marker a 1/16 inch in.
  const TLegendBox corner = LegendBoxGeometry(plotRect, std::nullopt, 60, 16, 2, 96, 96);
  EXPECT_EQ(corner.frame, (TPixelRect{500 - 78, 400 - 41, 500, 400}));
  EXPECT_EQ(corner.textOrigins[1], (TPixelPoint{422 + 12, 359 + 3 + 19}));
  EXPECT_EQ(corner.markerCentres[0], (TPixelPoint{422 + 6, 359 + 3 + 8}));

  // The window's legend at (200, 150) of 800 x 600 maps proportionally onto the curve area.
  const TLegendBox mapped = LegendBoxGeometry(plotRect, TLegendAnchor{200, 150, 800, 600}, 60, 16, 2, 96, 96);
  EXPECT_EQ(mapped.frame.left, 100 + 200 * 400 / 800);
  EXPECT_EQ(mapped.frame.top, 100 + 300 * 150 / 600);
  // A legend near the window's right edge would leave the curve area: it is pulled back.
  const TLegendBox pulled = LegendBoxGeometry(plotRect, TLegendAnchor{780, 590, 800, 600}, 60, 16, 2, 96, 96);
  EXPECT_EQ(pulled.frame, corner.frame);

  struct Case {
    TPixelPoint at;
    TPixelPoint expected;
  };
  const Case cases[] = {{{10, 10}, {10, 10}}, {{750, 10}, {700, 10}}, {{-5, 580}, {0, 560}}, {{10, -3}, {10, 0}}};
  for (const Case& c : cases) EXPECT_EQ(KeepInside(c.at, 100, 40, 800, 600), c.expected);
  // Wider than the client area: the left edge wins.
  EXPECT_EQ(KeepInside({50, 50}, 900, 40, 800, 600), (TPixelPoint{0, 50}));
}

TEST(PlotLayout, LegendGoesToTheCornerThatHidesTheFewestCurvePixels) {
  // A 400 x 300 curve area showing 0..100 across and 0..100 down (depth plot: Y grows downward).
  const TPixelRect plotRect{100, 100, 500, 400};
  const TAxisRange range{0.0, 100.0, 0.0, 100.0};
  const auto curve = [](const std::vector<TFloatPoint>& points) {
    auto plot = std::make_unique<TGraphPlot>();
    plot->SetLineCount(1);
    plot->line(0).Points = points;
    return plot;
  };
  struct Case {
    const char* name;
    std::vector<TFloatPoint> points;
    TLegendCorner expected;
  };
  const Case cases[] = {
      // Capacity growing with depth runs from the top-left to the bottom-right corner, where
      // the deepest and largest values are: the legend must not go there.
      {"capacity versus depth", {{0, 0}, {50, 50}, {100, 100}}, TLegendCorner::TopRight},
      // A curve along the right and bottom edges leaves only the top-left corner free.
      {"hugging right and bottom", {{95, 0}, {95, 95}, {0, 95}}, TLegendCorner::TopLeft},
      // Nothing in any corner: the usual bottom-right place.
      {"short curve in the middle", {{40, 40}, {60, 60}}, TLegendCorner::BottomRight},
      // A settlement curve (load across, settlement down) bending to the bottom-right.
      {"load settlement", {{0, 0}, {80, 10}, {95, 40}, {100, 100}}, TLegendCorner::BottomLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plot = curve(c.points);
    EXPECT_EQ(EmptiestLegendCorner(*plot, range, plotRect, 100, 60, 3), c.expected);
  }

  // Hidden and inactive curves hide nothing.
  const auto plot = curve({{0, 0}, {100, 100}});
  const TPixelRect bottomRight{400, 340, 500, 400};
  EXPECT_GT(CurveSamplesInside(*plot, range, plotRect, bottomRight), 0);
  plot->line(0).Visible = false;
  EXPECT_EQ(CurveSamplesInside(*plot, range, plotRect, bottomRight), 0);
  plot->line(0).Visible = true;
  plot->line(0).Active = false;
  EXPECT_EQ(CurveSamplesInside(*plot, range, plotRect, bottomRight), 0);

  // Corner positions keep the inset and stay inside an area smaller than the legend.
  EXPECT_EQ(LegendCornerPosition(plotRect, TLegendCorner::BottomRight, 100, 60, 3), (TPixelPoint{397, 337}));
  EXPECT_EQ(LegendCornerPosition(plotRect, TLegendCorner::TopLeft, 100, 60, 3), (TPixelPoint{103, 103}));
  EXPECT_EQ(LegendCornerPosition(plotRect, TLegendCorner::TopRight, 500, 60, 3), (TPixelPoint{100, 103}));
}

TEST(PlotLayout, LayerColumnBands) {
  TGraphPlot plot;
  plot.ShowLayers = true;
  plot.SetLayerCount(4);
  plot.SetLayerPointCount(1);
  const std::pair<double, double> layers[] = {{1, 10}, {7, 25}, {0, 30}, {7, 60}};
  for (int i = 0; i < 4; ++i) plot.layerPoint(i, 0) = {layers[i].first, layers[i].second};
  plot.layer(0).Name = " CLAY ";

  TPlotLayout layout = ScreenLayout(plot, 800, 341, 96, 96, 14);  // curve area rows 41..310
  layout.PlotRect.bottom = 341;
  layout.LayerRect.bottom = 341;
  const TAxisRange range{0, 10, 0, 30};
  const std::vector<TLayerBand> bands = LayerBands(plot, range, layout);
  ASSERT_EQ(bands.size(), 3u);  // the fourth layer starts below the shown depths
  EXPECT_EQ(bands[0].rect, (TPixelRect{layout.LayerRect.left, 41, layout.LayerRect.right, 141 + 1}));
  EXPECT_EQ(bands[0].pattern, 1);
  EXPECT_EQ(bands[0].name, " CLAY ");
  EXPECT_EQ(bands[1].rect.top, 141);  // shares its outline with the band above
  EXPECT_EQ(bands[1].pattern, 7);
  EXPECT_EQ(bands[2].rect.bottom, 342);  // never below the curve area
  EXPECT_EQ(bands[2].pattern, 0);

  // Zoomed below the first layer: its band is left out, the next one starts at the top edge.
  const std::vector<TLayerBand> zoomed = LayerBands(plot, TAxisRange{0, 10, 15, 30}, layout);
  ASSERT_EQ(zoomed.size(), 2u);
  EXPECT_EQ(zoomed[0].rect.top, 41);
  EXPECT_EQ(zoomed[0].pattern, 7);

  plot.layer(0).SetPointCount(0);
  EXPECT_TRUE(LayerBands(plot, range, layout).empty());
}

TEST(PlotLayout, FontHeightFollowsTheSizeScale) {
  EXPECT_EQ(FontPx(10, 14), 14);
  EXPECT_EQ(FontPx(15, 14), 21);
  EXPECT_EQ(FontPx(25, 15), 37);
  EXPECT_EQ(FontPx(10, -14), 14);
}

}  // namespace
}  // namespace korva::app
