// The one drawing routine of a graph, for the window, the printed page and saved bitmaps.
#pragma once

#include <optional>
#include <vector>

#include "app/plot/canvas.h"
#include "app/plot/graph_plot.h"
#include "app/plot/plot_layout.h"

namespace korva::app {

/// Where a graph is drawn. Paper and bitmaps carry the legend as a box in the drawing (the
/// window has its legend list instead); paper uses the print size of the layer patterns.
enum class TOutputMode { Screen, Printer, Bitmap };

/// Everything one rendering needs besides the plot: the output, its layout, the shown range
/// and the legend entries with the window's legend position.
struct TRenderState {
  TOutputMode mode = TOutputMode::Screen;
  TPlotLayout layout;
  TAxisRange range;
  std::vector<TLegendEntry> legend;
  std::optional<TLegendAnchor> legendAnchor;
};

/// Returns the pen width of the curves: one pixel per 300 dots per inch more than a hairline,
/// times the plot's line width.
int CurvePenWidth(int ppiX, int widthLine);

/// Draws the plot onto the canvas: white output area; nothing more when it is smaller than an
/// inch either way; then axis and graph titles, ticks with their labels and dotted grid, the
/// curves and their markers clipped to the curve area, the legend box (paper and bitmaps, when
/// the legend is shown), the soil layer column, and the frame of the curve area.
void RenderPlot(TCanvas& canvas, const TGraphPlot& plot, const TRenderState& state);

}  // namespace korva::app
