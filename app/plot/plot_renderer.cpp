// The one drawing routine of a graph, for the window, the printed page and saved bitmaps.
#include "app/plot/plot_renderer.h"

#include <algorithm>

#include "app/controls/number_text.h"

namespace korva::app {

namespace {

// PlotRect is read inclusively: its frame and last pixels lie on right and bottom.
TPixelRect Inclusive(const TPixelRect& r) { return {r.left, r.top, r.right + 1, r.bottom + 1}; }

void DrawTitles(TCanvas& canvas, const TGraphPlot& plot, const TPlotLayout& layout) {
  const TPixelRect& out = layout.Output;
  const int f = layout.fontPx;
  const bool hasGraphTitle = !plot.GraphTitle.empty();
  canvas.setFont(f, /*bold=*/true, /*upward=*/false);
  const int h = canvas.textHeight();

  const std::string xTitle = AxisTitleText(plot.XCaption, plot.XUnits, plot.Units());
  const int xLeft = out.left + (out.width() - canvas.textWidth(xTitle)) / 2;
  if (plot.XOnTop) {
    const int shift = hasGraphTitle && plot.GraphTitleOnTop ? f / 8 + f : 0;
    canvas.drawText({xLeft, out.top + shift}, xTitle, kBlack, false);
  } else {
    const int shift = hasGraphTitle && !plot.GraphTitleOnTop ? f / 8 + f : 0;
    canvas.drawText({xLeft, out.bottom - h - shift}, xTitle, kBlack, false);
  }

  if (hasGraphTitle) {
    const int left = out.left + (out.width() - canvas.textWidth(plot.GraphTitle)) / 2;
    canvas.drawText({left, plot.GraphTitleOnTop ? out.top : out.bottom - h}, plot.GraphTitle, kBlack, false);
  }

  canvas.setFont(f, /*bold=*/true, /*upward=*/true);
  const std::string yTitle = AxisTitleText(plot.YCaption, plot.YUnits, plot.Units());
  canvas.drawText({out.left, out.top + (out.height() + canvas.textWidth(yTitle)) / 2}, yTitle, kBlack, false);
}

void DrawTicks(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  const TPlotLayout& layout = state.layout;
  const TPixelRect& r = layout.PlotRect;
  const int nx = TickIntervals(r.right - r.left, layout.fontPx);
  const int ny = TickIntervals(r.bottom - r.top, layout.fontPx);
  if (nx == 0 || ny == 0) return;
  const std::vector<TTick> xTicks = AxisTicks(state.range.Xmin, state.range.Xmax, nx);
  const std::vector<TTick> yTicks = AxisTicks(state.range.Ymin, state.range.Ymax, ny);

  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/false);
  const int h = canvas.textHeight();
  for (const TTick& tick : xTicks) {
    const int px = DataToPixel(state.range, r, plot.XOnTop, tick.value, 0.0).x;
    if (px < r.left || px > r.right) continue;
    canvas.setPen(kBlack, 1, TPenStyle::Solid);
    const int edge = plot.XOnTop ? r.top : r.bottom;
    const int inward = plot.XOnTop ? layout.ppiY / 16 : -layout.ppiY / 16;
    canvas.drawLine({px, edge}, {px, edge + inward});
    if (!tick.major) continue;
    canvas.setPen(kBlack, 1, TPenStyle::Dot);
    canvas.drawLine({px, r.top}, {px, r.bottom});
    const std::string label = TickLabel(tick.value);
    const int top = plot.XOnTop ? r.top - layout.ppiY / 32 - h : r.bottom + layout.ppiY / 16;
    canvas.drawText({px - canvas.textWidth(label) / 2, top}, label, kBlack, false);
  }

  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/true);
  for (const TTick& tick : yTicks) {
    const int py = DataToPixel(state.range, r, plot.XOnTop, 0.0, tick.value).y;
    if (py < r.top || py > r.bottom) continue;
    canvas.setPen(kBlack, 1, TPenStyle::Solid);
    canvas.drawLine({r.left, py}, {r.left + layout.ppiX / 16, py});
    if (!tick.major) continue;
    canvas.setPen(kBlack, 1, TPenStyle::Dot);
    canvas.drawLine({r.left, py}, {r.right, py});
    const std::string label = TickLabel(tick.value);
    canvas.drawText({r.left - layout.ppiX / 32 - h, py + canvas.textWidth(label) / 2}, label, kBlack, false);
  }
}

void DrawMarker(TCanvas& canvas, int kind, TPixelPoint at, const TPlotLayout& layout) {
  canvas.drawPolyline(MarkerVertices(kind, at.x, at.y, layout.ppiX, layout.ppiY));
}

void DrawCurves(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  if (plot.lineCount() == 0 || plot.pointCount() <= 1) return;
  const TPlotLayout& layout = state.layout;
  canvas.setClip(Inclusive(layout.PlotRect));
  const int penWidth = CurvePenWidth(layout.ppiX, plot.WidthLine);
  const std::vector<int> ordinals = ActiveOrdinals(plot);
  for (int i = 0; i < plot.lineCount(); ++i) {
    const TLine& line = plot.line(i);
    // A hidden curve keeps its colour (its place among the active curves) but leaves no trace,
    // markers included.
    if (ordinals[static_cast<std::size_t>(i)] < 0 || !line.Visible) continue;
    canvas.setPen(CurvePalette(ordinals[static_cast<std::size_t>(i)]), penWidth, TPenStyle::Solid);
    std::vector<TPixelPoint> pixels;
    pixels.reserve(line.Points.size());
    for (const TFloatPoint& p : line.Points) {
      pixels.push_back(DataToPixel(state.range, layout.PlotRect, plot.XOnTop, p.X, p.Y));
    }
    if (pixels.size() > 1) canvas.drawPolyline(pixels);
    // Every marker of a curve has the same shape: its vertices are worked out once (at the
    // origin) and moved to each point, rather than from sines and cosines per marker.
    const std::vector<TPixelPoint> shape = MarkerVertices(MarkerKindForCurve(i), 0, 0, layout.ppiX, layout.ppiY);
    std::vector<TPixelPoint> marker(shape.size());
    for (const int j : MarkerPoints(line.pointCount(), plot.Markers)) {
      const TPixelPoint at = pixels[static_cast<std::size_t>(j)];
      for (std::size_t v = 0; v < shape.size(); ++v) marker[v] = {at.x + shape[v].x, at.y + shape[v].y};
      canvas.drawPolyline(marker);
    }
  }
  canvas.clearClip();
}

// Design-load guides: a dark red line at the load across the curve area with its label at
// the top, and at each mark a short cross line, a square and the mark's label.
void DrawGuides(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  if (plot.Guides.empty()) return;
  const TPlotLayout& layout = state.layout;
  const TPixelRect& r = layout.PlotRect;
  constexpr TRgb kGuideColor{192, 0, 0};
  canvas.setClip(Inclusive(r));
  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/false);
  const int h = canvas.textHeight();
  const int half = std::max(2, layout.ppiX / 24);
  for (const TPlotGuide& guide : plot.Guides) {
    const int x = DataToPixel(state.range, r, plot.XOnTop, guide.X, 0.0).x;
    canvas.setPen(kGuideColor, CurvePenWidth(layout.ppiX, 2), TPenStyle::Solid);
    canvas.drawLine({x, r.top}, {x, r.bottom});
    const int labelWidth = canvas.textWidth(guide.label);
    const int labelLeft = x + half + labelWidth < r.right ? x + half : x - half - labelWidth;
    // The label runs along the axis edge, clear of the legend box in the bottom-right corner.
    canvas.drawText({labelLeft, plot.XOnTop ? r.top + h / 4 : r.bottom - h - h / 4}, guide.label, kGuideColor, true);
    // Marks from the top down, each label below the one before when they would overlap.
    std::vector<std::pair<TPixelPoint, const TGuideMark*>> marks;
    for (const TGuideMark& mark : guide.marks) {
      marks.emplace_back(DataToPixel(state.range, r, plot.XOnTop, mark.at.X, mark.at.Y), &mark);
    }
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    int nextTop = r.top;
    for (const auto& [p, mark] : marks) {
      canvas.setPen(kGuideColor, CurvePenWidth(layout.ppiX, 1), TPenStyle::Solid);
      canvas.drawLine({p.x - 3 * half, p.y}, {p.x + 3 * half + 1, p.y});
      canvas.fillRect({p.x - half, p.y - half, p.x + half + 1, p.y + half + 1}, kGuideColor);
      const int w = canvas.textWidth(mark->label);
      const int left = p.x + 4 * half + w < r.right ? p.x + 4 * half : p.x - 4 * half - w;
      const int top = std::max(p.y - h / 2, nextTop);
      canvas.drawText({left, top}, mark->label, kGuideColor, true);
      nextTop = top + h;
    }
  }
  canvas.clearClip();
}

void DrawLegendBox(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  if (state.mode == TOutputMode::Screen || !plot.ShowLegend) return;
  struct Drawn {
    int position;
    const TLegendEntry* entry;
  };
  std::vector<Drawn> drawn;
  for (std::size_t n = 0; n < state.legend.size(); ++n) {
    const int curve = state.legend[n].curveIndex;
    if (curve >= 0 && curve < plot.lineCount() && plot.line(curve).Visible) {
      drawn.push_back({static_cast<int>(n), &state.legend[n]});
    }
  }
  if (drawn.empty()) return;
  const TPlotLayout& layout = state.layout;
  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/false);
  int width = 0;
  for (const Drawn& d : drawn) width = std::max(width, canvas.textWidth(d.entry->text));
  const int entries = static_cast<int>(drawn.size());
  std::optional<TPixelPoint> corner;
  if (!state.legendAnchor) {
    // Without a window to follow, the box goes where it hides the least of the curves.
    const TPixelPoint size = LegendBoxSize(width, canvas.textHeight(), entries, layout.ppiX, layout.ppiY);
    const int inset = layout.ppiX / 32;
    corner = LegendCornerPosition(
        layout.PlotRect, EmptiestLegendCorner(plot, state.range, layout.PlotRect, size.x, size.y, inset), size.x,
        size.y, inset);
  }
  const TLegendBox box = LegendBoxGeometry(layout.PlotRect, state.legendAnchor, width, canvas.textHeight(), entries,
                                           layout.ppiX, layout.ppiY, corner);
  canvas.fillRect(box.frame, kWhite);
  canvas.setPen(kBlack, 1, TPenStyle::Solid);
  canvas.frameRect(box.frame);
  canvas.setPen(kBlack, CurvePenWidth(layout.ppiX, 1), TPenStyle::Solid);
  for (std::size_t line = 0; line < drawn.size(); ++line) {
    // The entry's colour is its place in the legend, which is the curve's place among the
    // active curves; its marker is the one drawn on the curve itself, so the two can be matched.
    canvas.drawText(box.textOrigins[line], drawn[line].entry->text, CurvePalette(drawn[line].position), false);
    DrawMarker(canvas, MarkerKindForCurve(drawn[line].entry->curveIndex), box.markerCentres[line], layout);
  }
}

void DrawLayerColumn(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  if (!plot.ShowLayers) return;
  const TPlotLayout& layout = state.layout;
  const std::vector<TLayerBand> bands = LayerBands(plot, state.range, layout);
  if (bands.empty()) return;
  const int scale = state.mode == TOutputMode::Printer ? PrintPatternScale(layout.ppiX) : 1;
  canvas.setClip({layout.LayerRect.left, layout.LayerRect.top, layout.LayerRect.right, layout.LayerRect.bottom + 1});
  canvas.setFont(FontPx(10, canvas.baseFontHeight()), /*bold=*/false, /*upward=*/false);
  const int h = canvas.textHeight();
  for (const TLayerBand& band : bands) {
    const TFillPattern pattern = LayerFillPattern(band.pattern, scale);
    if (!pattern.empty()) canvas.fillPattern(band.rect, pattern);
    canvas.setPen(kBlack, 1, TPenStyle::Solid);
    canvas.frameRect(band.rect);
  }
  // Names go on top of all fills; a band too thin for its name stays unnamed rather than have
  // the name written over its neighbours.
  for (const TLayerBand& band : bands) {
    if (band.name.empty() || band.rect.height() < h) continue;
    const int w = canvas.textWidth(band.name);
    canvas.drawText({band.rect.left + (band.rect.width() - w) / 2, band.rect.top + (band.rect.height() - h) / 2},
                    band.name, kBlack, true);
  }
  canvas.clearClip();
}

}  // namespace

int CurvePenWidth(int ppiX, int widthLine) {
  return (static_cast<int>(RoundHalfEven(ppiX / 300.0)) + 1) * std::max(widthLine, 1);
}

void RenderPlot(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  const TPlotLayout& layout = state.layout;
  canvas.fillRect(layout.Output, kWhite);
  if (layout.Output.width() < layout.ppiX || layout.Output.height() < layout.ppiY) return;
  DrawTitles(canvas, plot, layout);
  DrawTicks(canvas, plot, state);
  DrawCurves(canvas, plot, state);
  DrawGuides(canvas, plot, state);
  DrawLegendBox(canvas, plot, state);
  DrawLayerColumn(canvas, plot, state);
  canvas.setPen(kBlack, 1, TPenStyle::Solid);
  canvas.frameRect(Inclusive(layout.PlotRect));
}

}  // namespace korva::app
