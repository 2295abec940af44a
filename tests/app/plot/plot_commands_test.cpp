// Tests of the graph window's command arithmetic: zooming, page margins and page setup values,
// bitmap sizes and legend sizing.
#include "app/plot/plot_commands.h"

#include <gtest/gtest.h>

#include "app/plot/page_setup.h"

namespace korva::app {
namespace {

// A 500 x 400 pixel curve area showing 0..1000 across and 0..400 down: two data units per
// pixel across, one per pixel down.
const TPixelRect kRect{100, 50, 600, 450};
const TAxisRange kFull{0, 1000, 0, 400};

void ExpectRange(const TAxisRange& actual, const TAxisRange& expected) {
  EXPECT_NEAR(actual.Xmin, expected.Xmin, 1e-9);
  EXPECT_NEAR(actual.Xmax, expected.Xmax, 1e-9);
  EXPECT_NEAR(actual.Ymin, expected.Ymin, 1e-9);
  EXPECT_NEAR(actual.Ymax, expected.Ymax, 1e-9);
}

TEST(PlotZoom, RubberBandSelectsTheSpanBetweenItsCorners) {
  struct Case {
    const char* name;
    bool xOnTop;
    TPixelPoint start, release;
    TAxisRange expected;
  };
  const Case cases[] = {
      {"dragged down and right", true, {350, 150}, {450, 350}, {500, 700, 100, 300}},
      {"dragged up and left gives the same range", true, {450, 350}, {350, 150}, {500, 700, 100, 300}},
      {"release outside the curve area is clamped", true, {350, 150}, {700, 500}, {500, 1000, 100, 400}},
      {"Y growing upward puts the lower value first", false, {350, 150}, {450, 350}, {500, 700, 100, 300}},
      {"tiny area widens to a twentieth about its middle", true, {350, 150}, {352, 152}, {477, 527, 91, 111}},
      {"tiny area at the start of the range is shifted inside", true, {101, 51}, {103, 53}, {0, 50, 0, 20}},
      {"tiny area at the end of the range is shifted inside", true, {597, 447}, {599, 449}, {950, 1000, 380, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TAxisRange> zoomed = ZoomToSelection(kFull, kFull, kRect, c.xOnTop, c.start, c.release);
    ASSERT_TRUE(zoomed.has_value());
    ExpectRange(*zoomed, c.expected);
  }

  // A release on the start's column or row selects no area: nothing changes.
  EXPECT_FALSE(ZoomToSelection(kFull, kFull, kRect, true, {200, 100}, {200, 300}).has_value());
  EXPECT_FALSE(ZoomToSelection(kFull, kFull, kRect, true, {200, 100}, {400, 100}).has_value());

  // Zooming again works on the shown range, still limited by the full range.
  const TAxisRange shown{500, 700, 100, 300};
  const std::optional<TAxisRange> again = ZoomToSelection(shown, kFull, kRect, true, {100, 50}, {350, 250});
  ASSERT_TRUE(again.has_value());
  ExpectRange(*again, {500, 600, 100, 200});
}

TEST(PlotZoom, RightClickDoublesTheSpanWithinTheFullRange) {
  struct Case {
    const char* name;
    TAxisRange range;
    TFloatPoint at;
    TAxisRange expected;
  };
  const Case cases[] = {
      {"the full range stays", kFull, {300, 100}, kFull},
      {"span doubles about the click", {400, 500, 100, 150}, {450, 125}, {350, 550, 75, 175}},
      {"moved inward at the start of the range", {0, 100, 0, 20}, {10, 5}, {0, 200, 0, 40}},
      {"moved inward at the end of the range", {900, 1000, 380, 400}, {990, 395}, {800, 1000, 360, 400}},
      {"never wider than the full range", {0, 600, 0, 300}, {100, 100}, kFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRange(ZoomOut(c.range, kFull, c.at), c.expected);
  }
}

TEST(PageSetupValues, MarginsKeepToTheirMinimumsAndOptionsStayExclusive) {
  TPageSetupValues v;
  using O = TPageSetupOption;
  EXPECT_EQ(v.Options(), (TPageSetupOptions{O::poDefaultMinMargins, O::poHundredthsOfMillimeters}));
  EXPECT_FALSE(v.ThousandthsOfInches());

  // The unit newly added replaces the other one, and so do the two minimum-margin options.
  v.SetOptions({O::poDefaultMinMargins, O::poHundredthsOfMillimeters, O::poThousandthsOfInches});
  EXPECT_EQ(v.Options(), (TPageSetupOptions{O::poDefaultMinMargins, O::poThousandthsOfInches}));
  v.SetOptions({O::poDefaultMinMargins, O::poMinMargins, O::poThousandthsOfInches, O::poDisablePaper});
  EXPECT_EQ(v.Options(), (TPageSetupOptions{O::poMinMargins, O::poThousandthsOfInches, O::poDisablePaper}));
  EXPECT_EQ(v.Options().bits(), (1u << 3) | (1u << 8) | (1u << 5));

  // A minimum can never exceed its margin, and a margin never goes below its minimum.
  v.SetMinMarginLeft(500);
  EXPECT_EQ(v.MinMarginLeft(), 0);
  v.SetMarginLeft(1000);
  v.SetMinMarginLeft(500);
  EXPECT_EQ(v.MinMarginLeft(), 500);
  v.SetMarginLeft(200);
  EXPECT_EQ(v.MarginLeft(), 500);
  v.SetMinMarginLeft(2000);
  EXPECT_EQ(v.MinMarginLeft(), 500);
  v.SetMarginTop(750);
  EXPECT_EQ(v.MarginTop(), 750);
  EXPECT_EQ(v.MarginRight(), 0);

  EXPECT_EQ(v.ToThousandthsOfInch(1000), 1000);
  v.SetOptions({O::poHundredthsOfMillimeters});
  EXPECT_EQ(v.ToThousandthsOfInch(2540), 1000);
  EXPECT_EQ(v.FromThousandthsOfInch(1000), 2540);
}

TEST(PrintOutputArea, MarginsInPixelsButNeverInsideThePrinterBorder) {
  // Letter paper at 600 dots per inch.
  const TPixelRect whole{0, 0, 5100, 6600};
  EXPECT_EQ(PrintOutputArea({}, 600, 600, 5100, 6600, whole), (TPixelRect{600, 600, 4500, 6000}));
  EXPECT_EQ(PrintOutputArea({333, 500, 250, 2000}, 600, 300, 5100, 3300, {0, 0, 5100, 3300}),
            (TPixelRect{200, 150, 4950, 2700}));
  // A quarter-inch unprintable border beats a tenth-inch margin.
  EXPECT_EQ(PrintOutputArea({100, 100, 100, 1000}, 600, 600, 5100, 6600, {150, 150, 4950, 6450}),
            (TPixelRect{150, 150, 4950, 6000}));
}

TEST(PlotCommandSizes, BitmapAndLegendSizes) {
  EXPECT_EQ(BitmapPixelSize(6, 4, 72), (TPixelPoint{432, 288}));
  EXPECT_EQ(BitmapPixelSize(2.5, 2.01, 100), (TPixelPoint{250, 201}));
  EXPECT_EQ(BitmapPixelSize(3.333, 2, 96), (TPixelPoint{320, 192}));

  // The window's legend font of 11 points gives entries 16 pixels high, as built.
  EXPECT_EQ(LegendItemHeight(LegendFontPoints(10, 11)), 16);
  EXPECT_EQ(LegendFontPoints(40, 11), 44);
  EXPECT_EQ(LegendItemHeight(44), 66);
  EXPECT_EQ(LegendFontPoints(15, 11), 16);
  EXPECT_EQ(LegendHeight(20, 16), 323);
  EXPECT_EQ(LegendHeight(0, 16), 3);

  EXPECT_EQ(ActiveCurveText(true, "API"), " yes :    API");
  EXPECT_EQ(ActiveCurveText(false, "API"), " no  :    API");
}

}  // namespace
}  // namespace korva::app
