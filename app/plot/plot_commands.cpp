// Arithmetic of the graph window's commands: zoom, legend sizing, page areas, bitmap sizes.
#include "app/plot/plot_commands.h"

#include <algorithm>
#include <cmath>

namespace korva::app {

namespace {

// Returns the centre of a window of half-width `half` about `at`, moved inward so that the
// window stays within lo..hi.
double CentreInside(double at, double half, double lo, double hi) {
  if (at - half < lo) at = lo + half;
  if (at + half > hi) at = hi - half;
  return at;
}

}  // namespace

void EnforceMinimumSpan(double& lo, double& hi, double fullLo, double fullHi) {
  const double minimum = (fullHi - fullLo) / kMinimumZoomFraction;
  if (hi - lo >= minimum) return;
  const double mid = (lo + hi) / 2;
  lo = mid - minimum / 2;
  hi = mid + minimum / 2;
  if (lo < fullLo) {
    lo = fullLo;
    hi = fullLo + minimum;
  }
  if (hi > fullHi) {
    hi = fullHi;
    lo = fullHi - minimum;
  }
}

std::optional<TAxisRange> ZoomToSelection(const TAxisRange& range, const TAxisRange& full, const TPixelRect& plotRect,
                                          bool xOnTop, TPixelPoint start, TPixelPoint release) {
  if (release.x == start.x || release.y == start.y) return std::nullopt;
  release.x = std::clamp(release.x, plotRect.left, std::max(plotRect.left, plotRect.right));
  release.y = std::clamp(release.y, plotRect.top, std::max(plotRect.top, plotRect.bottom));
  const TFloatPoint a = PixelToData(range, plotRect, xOnTop, start);
  const TFloatPoint b = PixelToData(range, plotRect, xOnTop, release);
  TAxisRange zoomed{std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y)};
  EnforceMinimumSpan(zoomed.Xmin, zoomed.Xmax, full.Xmin, full.Xmax);
  EnforceMinimumSpan(zoomed.Ymin, zoomed.Ymax, full.Ymin, full.Ymax);
  return zoomed;
}

TAxisRange ZoomOut(const TAxisRange& range, const TAxisRange& full, TFloatPoint at) {
  auto axis = [](double lo, double hi, double fullLo, double fullHi, double value, double& outLo, double& outHi) {
    const double half = std::min(hi - lo, (fullHi - fullLo) / 2);
    const double centre = CentreInside(value, half, fullLo, fullHi);
    outLo = centre - half;
    outHi = centre + half;
    // The full range comes back exactly, not a value a rounding step away from it.
    if (half == (fullHi - fullLo) / 2) {
      outLo = fullLo;
      outHi = fullHi;
    }
  };
  TAxisRange out;
  axis(range.Xmin, range.Xmax, full.Xmin, full.Xmax, at.X, out.Xmin, out.Xmax);
  axis(range.Ymin, range.Ymax, full.Ymin, full.Ymax, at.Y, out.Ymin, out.Ymax);
  return out;
}

int LegendFontPoints(int sizeFont, int legendFont) { return sizeFont * legendFont / 10; }

int LegendItemHeight(int points) { return points * 3 / 2; }

int LegendHeight(int entries, int itemHeight) { return entries * itemHeight + 3; }

TPixelPoint BitmapPixelSize(double widthInches, double heightInches, int ppi) {
  return {static_cast<int>(std::lround(ppi * widthInches)), static_cast<int>(std::lround(ppi * heightInches))};
}

TPixelRect PrintOutputArea(const TPageMargins& margins, int ppiX, int ppiY, int paperWidth, int paperHeight,
                           const TPixelRect& printable) {
  auto px = [](int thousandths, int ppi) { return static_cast<int>(std::lround(thousandths * double(ppi) / 1000.0)); };
  // A margin narrower than the printer's unprintable border would cut the drawing off.
  const int left = std::max(px(margins.left, ppiX), printable.left);
  const int top = std::max(px(margins.top, ppiY), printable.top);
  const int right = std::max(px(margins.right, ppiX), paperWidth - printable.right);
  const int bottom = std::max(px(margins.bottom, ppiY), paperHeight - printable.bottom);
  return {left, top, paperWidth - right, paperHeight - bottom};
}

std::string ActiveCurveText(bool active, const std::string& name) {
  return std::string(active ? kActiveYes : kActiveNo) + "   " + name;
}

}  // namespace korva::app
