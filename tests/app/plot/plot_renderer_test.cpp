// Tests of the graph renderer, recorded on a text canvas, and of the layer fill patterns.
#include "app/plot/plot_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace korva::app {
namespace {

// A small depth plot: three curves of four points, the second inactive, two soil layers.
class PlotRenderer : public testing::Test {
protected:
  void SetUp() override {
    plot.Caption = "Total Capacity vs Depth";
    plot.XCaption = "Total Capacity ";
    plot.XUnits = "F1";
    plot.YCaption = "Depth ";
    plot.YUnits = "L2";
    plot.SetLineCount(3);
    plot.SetPointCount(4);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j) plot.point(i, j) = {(i + 1) * 10.0 * j, 10.0 * j};
    }
    plot.line(0).Name = "FHWA";
    plot.line(1).Name = "USACE";
    plot.line(2).Name = "API";
    plot.SetLayerCount(2);
    plot.SetLayerPointCount(1);
    plot.layerPoint(0, 0) = {1, 12};
    plot.layer(0).Name = " CLAY ";
    plot.layerPoint(1, 0) = {7, 30};
    plot.layer(1).Name = " SAND ";
  }

  TRenderState Prepare(TOutputMode mode, int width = 576, int height = 384) {
    TRenderState state;
    state.mode = mode;
    state.legend = ActivateCurves(plot);
    plot.line(1).Active = false;
    state.legend = LegendEntries(plot);
    state.range = *FullRange(plot);
    state.layout = BitmapLayout(plot, width, height, 96, 96, FontPx(plot.SizeFont, 14));
    return state;
  }

  std::vector<std::string> Render(const TRenderState& state) {
    TRecordingCanvas canvas;
    RenderPlot(canvas, plot, state);
    return canvas.calls;
  }

  static std::ptrdiff_t Find(const std::vector<std::string>& calls, const std::string& prefix) {
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return it == calls.end() ? -1 : it - calls.begin();
  }

  static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }

  TGraphPlot plot;
};

TEST_F(PlotRenderer, PaintsInOrderOnABitmap) {
  plot.ShowLayers = true;
  const TRenderState state = Prepare(TOutputMode::Bitmap);
  const std::vector<std::string> calls = Render(state);
  const TPixelRect& r = state.layout.PlotRect;
  const std::string area = std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right + 1) +
                           "," + std::to_string(r.bottom + 1);

  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "fill 0,0 576,384 #ffffff");
  EXPECT_EQ(calls.back(), "frame " + area);  // the frame is drawn last, right and bottom inclusive

  const auto xTitle = Find(calls, "text 211,0 #000000 \"Total Capacity  (kips)\"");
  const auto yTitle = Find(calls, "text 0,");
  const auto firstGrid = Find(calls, "pen #000000 1 dot");
  const auto curveClip = Find(calls, "clip " + area);
  const auto legendBox = Find(calls, "fill " + std::to_string(r.right));
  const auto layerClip = Find(calls, "clip " + std::to_string(state.layout.LayerRect.left));
  ASSERT_GE(xTitle, 0);
  ASSERT_GE(curveClip, 0);
  ASSERT_GE(layerClip, 0);
  EXPECT_LT(xTitle, yTitle);
  EXPECT_LT(yTitle, firstGrid);
  EXPECT_LT(firstGrid, curveClip);
  EXPECT_EQ(calls[static_cast<std::size_t>(curveClip) + 1], "pen #000000 1 solid");  // first active curve
  EXPECT_LT(curveClip, layerClip);
  EXPECT_EQ(legendBox, -1) << "the legend box sits inside the curve area";

  // Curves: the inactive second curve is skipped, the third takes the second colour.
  EXPECT_GE(Find(calls, "pen #0000ff 1 solid"), curveClip);
  EXPECT_EQ(Find(calls, "pen #ff0000"), -1);
  // Two curves of four points with markers at every point.
  EXPECT_EQ(Count(calls, "polyline"), 2 + 8 + 2);  // curves, their markers, the legend markers

  // The legend box: a white box, then the entries in the colours of their curves.
  const auto fhwa = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.find("\"FHWA\"") != std::string::npos; });
  const auto api = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.find("\"API\"") != std::string::npos; });
  ASSERT_NE(fhwa, calls.end());
  ASSERT_NE(api, calls.end());
  EXPECT_NE(fhwa->find("#000000"), std::string::npos);
  EXPECT_NE(api->find("#0000ff"), std::string::npos);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.find("\"USACE\"") != std::string::npos; }), 0);

  // Layer column: the clay and sand fills in screen size, then the names over them.
  EXPECT_GT(Find(calls, "pattern "), layerClip);
  EXPECT_GE(Find(calls, "pattern " + std::to_string(state.layout.LayerRect.left)), 0);
  EXPECT_EQ(Count(calls, "pattern "), 2);
  EXPECT_NE(calls[static_cast<std::size_t>(Find(calls, "pattern "))].find("code 1 tile 16"), std::string::npos);
  EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.find("opaque \" SAND \"") != std::string::npos; }),
            calls.end());
}

TEST_F(PlotRenderer, LegendBoxWithoutAWindowGoesWhereItHidesNoCurve) {
  const TRenderState state = Prepare(TOutputMode::Bitmap);
  const std::vector<std::string> calls = Render(state);
  // The legend's white box is the first white fill after the curves were drawn.
  const auto curveClip = Find(calls, "clip ");
  ASSERT_GE(curveClip, 0);
  TPixelRect box;
  bool found = false;
  for (auto i = static_cast<std::size_t>(curveClip); i < calls.size() && !found; ++i) {
    if (calls[i].rfind("fill ", 0) != 0 || calls[i].find("#ffffff") == std::string::npos) continue;
    found = std::sscanf(calls[i].c_str(), "fill %d,%d %d,%d", &box.left, &box.top, &box.right, &box.bottom) == 4;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(CurveSamplesInside(plot, state.range, state.layout.PlotRect, box), 0);
  const TPixelRect& r = state.layout.PlotRect;
  EXPECT_TRUE(box.left >= r.left && box.right <= r.right && box.top >= r.top && box.bottom <= r.bottom);
}

TEST_F(PlotRenderer, TicksAndLabelsSitOutsideTheCurveArea) {
  const TRenderState state = Prepare(TOutputMode::Screen);
  const std::vector<std::string> calls = Render(state);
  const TPixelRect& r = state.layout.PlotRect;
  // X ticks hang down from the top edge a sixteenth of an inch; labels end 3 pixels above it.
  EXPECT_GE(Find(calls, "line " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.left) + "," +
                            std::to_string(r.top + 6)),
            0);
  EXPECT_GE(Find(calls, "text " + std::to_string(r.left - 3) + "," + std::to_string(r.top - 3 - 16) + " #000000 \"0\""), 0);
  // The depth label 0 runs upward, its line ending 3 pixels left of the left edge.
  EXPECT_GE(Find(calls, "text " + std::to_string(r.left - 3 - 16) + "," + std::to_string(r.top + 3) + " #000000 \"0\""), 0);
  // No legend box on the screen (the window has its legend list).
  EXPECT_EQ(Count(calls, "polyline"), 2 + 8);
}

TEST_F(PlotRenderer, NothingButWhiteOrNoCurvesAtTheEdges) {
  // Smaller than an inch: a white area only.
  EXPECT_EQ(Render(Prepare(TOutputMode::Screen, 95, 300)), (std::vector<std::string>{"fill 0,0 95,300 #ffffff"}));

  // Curve 0 with a single point: no curve of the plot is drawn, titles and frame still are.
  plot.line(0).SetPointCount(1);
  const std::vector<std::string> calls = Render(Prepare(TOutputMode::Screen));
  EXPECT_EQ(Count(calls, "polyline"), 0);
  EXPECT_GE(Find(calls, "frame "), 0);
  EXPECT_GE(Find(calls, "font 14 bold"), 0);
}

TEST_F(PlotRenderer, HiddenCurvesKeepTheirColourPlaceAndLeaveTheLegendBox) {
  plot.Markers = 0;
  TRenderState state = Prepare(TOutputMode::Printer);
  state.layout = PrinterLayout(plot, {600, 600, 4500, 6000}, 600, 600, FontPx(10, 87));
  plot.line(0).Visible = false;
  const std::vector<std::string> calls = Render(state);
  // The third curve; its legend sample is a stroke of its pen, with no marker since the curve
  // carries none.
  EXPECT_EQ(Count(calls, "polyline"), 1);
  EXPECT_GE(Find(calls, "pen #0000ff 3 solid"), 0);  // 600 dpi: 2 + 1 pixels
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.find("\"FHWA\"") != std::string::npos; }), 0);
}

TEST_F(PlotRenderer, WarningsShowInDarkRedOnWhiteInsideTheCurveArea) {
  plot.Warnings = {"Soil profile ends at 30.00 m, above the pile tip at 35.00 m."};
  const TRenderState state = Prepare(TOutputMode::Bitmap);
  const std::vector<std::string> calls = Render(state);
  const auto text = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.find("\"Soil profile ends at 30.00 m, above the pile tip at 35.00 m.\"") != std::string::npos;
  });
  ASSERT_NE(text, calls.end());
  EXPECT_EQ(text->rfind("text ", 0), 0u);
  EXPECT_NE(text->find("#c00000"), std::string::npos);
  int x = 0;
  int y = 0;
  ASSERT_EQ(std::sscanf(text->c_str(), "text %d,%d", &x, &y), 2);
  const TPixelRect& r = state.layout.PlotRect;
  EXPECT_GT(x, r.left);
  EXPECT_GT(y, (r.top + r.bottom) / 2);  // at the bottom of a depth graph
  EXPECT_LT(y, r.bottom);
  // Drawn after the curves, so that none covers it.
  EXPECT_GT(text - calls.begin(), Find(calls, "polyline"));
}

TEST(LayerPatterns, TwelveDistinctFillsInTwoSizes) {
  std::set<std::vector<std::string>> tiles;
  for (int code = 1; code <= 12; ++code) {
    const TFillPattern screen = LayerFillPattern(code, 1);
    ASSERT_EQ(screen.width, kPatternTile) << code;
    tiles.insert(screen.rows);
    const TFillPattern print = LayerFillPattern(code, 4);
    ASSERT_EQ(print.height, 4 * kPatternTile);
    for (int y = 0; y < print.height; ++y) {
      for (int x = 0; x < print.width; ++x) ASSERT_EQ(print.black(x, y), screen.black(x / 4, y / 4)) << code;
    }
  }
  EXPECT_EQ(tiles.size(), 12u);
  EXPECT_TRUE(LayerFillPattern(0, 1).empty());
  EXPECT_TRUE(LayerFillPattern(13, 1).empty());
  EXPECT_EQ(PrintPatternScale(600), 6);
  EXPECT_EQ(PrintPatternScale(96), 2);
}

}  // namespace
}  // namespace korva::app
