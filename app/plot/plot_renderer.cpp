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

bool Overlaps(const TPixelRect& a, const TPixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

/// Places a label of w x h at the first candidate top-left corner that, moved inside the
/// curve area, is clear of every obstacle; when none is, the first candidate goes above or
/// below the obstacle it meets. The label never leaves the curve area.
TPixelPoint PlaceLabel(const TPixelRect& area, const std::vector<TPixelRect>& obstacles, int w, int h,
                       std::initializer_list<TPixelPoint> candidates) {
  const int pad = 2;
  auto inside = [&](TPixelPoint p) {
    p.x = std::max(area.left + pad, std::min(p.x, area.right - pad - w));
    p.y = std::max(area.top + pad, std::min(p.y, area.bottom - pad - h));
    return p;
  };
  auto clear = [&](TPixelPoint p) {
    const TPixelRect r{p.x, p.y, p.x + w, p.y + h};
    for (const TPixelRect& o : obstacles) {
      if (Overlaps(r, o)) return &o;
    }
    return static_cast<const TPixelRect*>(nullptr);
  };
  for (const TPixelPoint c : candidates) {
    const TPixelPoint p = inside(c);
    if (clear(p) == nullptr) return p;
  }
  TPixelPoint p = inside(*candidates.begin());
  for (int attempt = 0; attempt < 4; ++attempt) {
    const TPixelRect* hit = clear(p);
    if (hit == nullptr) break;
    const TPixelPoint above = inside({p.x, hit->top - pad - h});
    const TPixelPoint below = inside({p.x, hit->bottom + pad});
    p = clear(above) == nullptr ? above : below;
  }
  return p;
}

// Design-load guides: the dashed curves the load is compared with, in their curves' colours;
// a dark red line at the load across the curve area with its label and note at the axis edge;
// at each mark a short cross line, a square and the mark's label. Every label stays inside
// the curve area and clear of the legend box and of the labels drawn before it.
void DrawGuides(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state,
                const std::optional<TPixelRect>& legendFrame) {
  if (plot.Guides.empty()) return;
  const TPlotLayout& layout = state.layout;
  const TPixelRect& r = layout.PlotRect;
  constexpr TRgb kGuideColor{192, 0, 0};
  canvas.setClip(Inclusive(r));
  const std::vector<int> ordinals = ActiveOrdinals(plot);
  for (const TPlotGuide& guide : plot.Guides) {
    for (const TGuideCurve& curve : guide.curves) {
      if (curve.curveIndex < 0 || curve.curveIndex >= plot.lineCount() || curve.points.size() < 2) continue;
      const int ordinal = ordinals[static_cast<std::size_t>(curve.curveIndex)];
      if (ordinal < 0 || !plot.line(curve.curveIndex).Visible) continue;
      canvas.setPen(CurvePalette(ordinal), CurvePenWidth(layout.ppiX, plot.WidthLine), TPenStyle::Dash);
      std::vector<TPixelPoint> pixels;
      for (const TFloatPoint& p : curve.points) pixels.push_back(DataToPixel(state.range, r, plot.XOnTop, p.X, p.Y));
      canvas.drawPolyline(pixels);
    }
  }
  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/false);
  const int h = canvas.textHeight();
  const int half = std::max(2, layout.ppiX / 24);
  std::vector<TPixelRect> obstacles;
  if (legendFrame) obstacles.push_back(*legendFrame);
  for (const TPlotGuide& guide : plot.Guides) {
    const int x = DataToPixel(state.range, r, plot.XOnTop, guide.X, 0.0).x;
    canvas.setPen(kGuideColor, CurvePenWidth(layout.ppiX, 2), TPenStyle::Solid);
    canvas.drawLine({x, r.top}, {x, r.bottom});
    // The label and its note run along the axis edge beside the line.
    const int blockWidth = std::max(canvas.textWidth(guide.label), guide.note.empty() ? 0 : canvas.textWidth(guide.note));
    const int blockHeight = guide.note.empty() ? h : 2 * h;
    const int edgeTop = plot.XOnTop ? r.top + h / 4 : r.bottom - blockHeight - h / 4;
    const TPixelPoint block =
        PlaceLabel(r, obstacles, blockWidth, blockHeight, {{x + half, edgeTop}, {x - half - blockWidth, edgeTop}});
    canvas.drawText(block, guide.label, kGuideColor, true);
    if (!guide.note.empty()) canvas.drawText({block.x, block.y + h}, guide.note, kGuideColor, true);
    obstacles.push_back({block.x, block.y, block.x + blockWidth, block.y + blockHeight});
    // Marks from the top down, each label below the one before when they would overlap.
    std::vector<std::pair<TPixelPoint, const TGuideMark*>> marks;
    for (const TGuideMark& mark : guide.marks) {
      marks.emplace_back(DataToPixel(state.range, r, plot.XOnTop, mark.at.X, mark.at.Y), &mark);
    }
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    for (const auto& [p, mark] : marks) {
      canvas.setPen(kGuideColor, CurvePenWidth(layout.ppiX, 1), TPenStyle::Solid);
      canvas.drawLine({p.x - 3 * half, p.y}, {p.x + 3 * half + 1, p.y});
      canvas.fillRect({p.x - half, p.y - half, p.x + half + 1, p.y + half + 1}, kGuideColor);
      const int w = canvas.textWidth(mark->label);
      const int top = p.y - h / 2;
      const TPixelPoint at = PlaceLabel(r, obstacles, w, h, {{p.x + 4 * half, top}, {p.x - 4 * half - w, top}});
      canvas.drawText(at, mark->label, kGuideColor, true);
      obstacles.push_back({at.x, at.y, at.x + w, at.y + h});
    }
  }
  canvas.clearClip();
}

// The graph's warnings: dark red lines on white at the bottom left of the curve area, where
// depth curves leave the most room, so that no curve hides them.
void DrawWarnings(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  if (plot.Warnings.empty()) return;
  const TPixelRect& r = state.layout.PlotRect;
  constexpr TRgb kWarningColor{192, 0, 0};
  canvas.setFont(state.layout.fontPx, /*bold=*/true, /*upward=*/false);
  const int h = canvas.textHeight();
  const int pad = std::max(2, h / 4);
  int width = 0;
  for (const std::string& line : plot.Warnings) width = std::max(width, canvas.textWidth(line));
  const int height = h * static_cast<int>(plot.Warnings.size());
  const int left = r.left + pad;
  const int top = plot.XOnTop ? r.bottom - height - 3 * pad : r.top + pad;
  canvas.setClip(Inclusive(r));
  canvas.fillRect({left, top, left + width + 2 * pad, top + height + 2 * pad}, kWhite);
  canvas.setPen(kWarningColor, 1, TPenStyle::Solid);
  canvas.frameRect({left, top, left + width + 2 * pad, top + height + 2 * pad});
  int y = top + pad;
  for (const std::string& line : plot.Warnings) {
    canvas.drawText({left + pad, y}, line, kWarningColor, true);
    y += h;
  }
  canvas.clearClip();
  canvas.setFont(state.layout.fontPx, /*bold=*/false, /*upward=*/false);
}

/// The legend box of the bitmap and the printed page: the shown curves' entries and where
/// the box goes.
struct TPlacedLegend {
  struct Drawn {
    int position;
    const TLegendEntry* entry;
  };
  std::vector<Drawn> drawn;
  std::optional<TLegendBox> box;
};

TPlacedLegend PlaceLegendBox(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state) {
  TPlacedLegend placed;
  if (state.mode == TOutputMode::Screen || !plot.ShowLegend) return placed;
  for (std::size_t n = 0; n < state.legend.size(); ++n) {
    const int curve = state.legend[n].curveIndex;
    if (curve >= 0 && curve < plot.lineCount() && plot.line(curve).Visible) {
      placed.drawn.push_back({static_cast<int>(n), &state.legend[n]});
    }
  }
  if (placed.drawn.empty()) return placed;
  const TPlotLayout& layout = state.layout;
  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/false);
  int width = 0;
  for (const TPlacedLegend::Drawn& d : placed.drawn) width = std::max(width, canvas.textWidth(d.entry->text));
  const int entries = static_cast<int>(placed.drawn.size());
  std::optional<TPixelPoint> corner;
  if (!state.legendAnchor) {
    // Without a window to follow, the box goes where it hides the least of the curves.
    const TPixelPoint size = LegendBoxSize(width, canvas.textHeight(), entries, layout.ppiX, layout.ppiY);
    const int inset = layout.ppiX / 32;
    corner = LegendCornerPosition(
        layout.PlotRect, EmptiestLegendCorner(plot, state.range, layout.PlotRect, size.x, size.y, inset), size.x,
        size.y, inset);
  }
  placed.box = LegendBoxGeometry(layout.PlotRect, state.legendAnchor, width, canvas.textHeight(), entries,
                                 layout.ppiX, layout.ppiY, corner);
  return placed;
}

void DrawLegendBox(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state, const TPlacedLegend& placed) {
  if (!placed.box) return;
  const TLegendBox& box = *placed.box;
  const TPlotLayout& layout = state.layout;
  canvas.setFont(layout.fontPx, /*bold=*/false, /*upward=*/false);
  canvas.fillRect(box.frame, kWhite);
  canvas.setPen(kBlack, 1, TPenStyle::Solid);
  canvas.frameRect(box.frame);
  const int penWidth = CurvePenWidth(layout.ppiX, plot.WidthLine);
  const int reach = layout.ppiX / 20;
  for (std::size_t line = 0; line < placed.drawn.size(); ++line) {
    // The entry's colour is its place in the legend, which is the curve's place among the
    // active curves; its sample is drawn as the curve is: a stroke of the curve's pen and,
    // only when the curve carries markers, its marker.
    const TRgb color = CurvePalette(placed.drawn[line].position);
    canvas.drawText(box.textOrigins[line], placed.drawn[line].entry->text, color, false);
    const TPixelPoint c = box.markerCentres[line];
    canvas.setPen(color, penWidth, TPenStyle::Solid);
    canvas.drawLine({c.x - reach, c.y}, {c.x + reach, c.y});
    if (plot.Markers > 0) DrawMarker(canvas, MarkerKindForCurve(placed.drawn[line].entry->curveIndex), c, layout);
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
  const TPlacedLegend legend = PlaceLegendBox(canvas, plot, state);
  DrawGuides(canvas, plot, state, legend.box ? std::optional<TPixelRect>(legend.box->frame) : std::nullopt);
  DrawWarnings(canvas, plot, state);
  DrawLegendBox(canvas, plot, state, legend);
  DrawLayerColumn(canvas, plot, state);
  canvas.setPen(kBlack, 1, TPenStyle::Solid);
  canvas.frameRect(Inclusive(layout.PlotRect));
}

}  // namespace korva::app
