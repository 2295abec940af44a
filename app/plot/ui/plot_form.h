// The graph window of a result plot and the entry points the main window calls.
//
// Entry points:
//   ShowPlot(area, plot)      opens the plot's window in the MDI area (or brings back the open
//                             one); the Graphics menu, the result toolbar and the CPT window
//                             call it. Returns nullptr when the plot's values cannot be scaled.
//   PlotWindow(plot)          the plot's open window, or nullptr.
//   RenderPlotImage(plot, w, h) / SavePlotImage(plot, path, w, h)
//                             the plot drawn as a bitmap (legend box inside the drawing, screen
//                             patterns), as the window would save it; uses the open window's
//                             zoom, active curves and legend position when there is one.
#pragma once

#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/plot/graph_plot.h"
#include "app/plot/plot_layout.h"
#include "app/plot/plot_renderer.h"

class QMdiArea;
class QMdiSubWindow;

namespace korva::app {

/// Pixel height of the window font, at 96 dots per inch; the base of every text of the graph.
inline constexpr int kPlotWindowFontPx = 14;
/// Pixel height of the legend list's font and the height of its entries.
inline constexpr int kLegendFontPx = 15;
inline constexpr int kLegendItemHeight = 16;

/// A graph window: draws its plot on every repaint and shows a movable legend list of the active
/// curves. The axis ranges, active curves and legend entries are made when the window is built;
/// close and reopen the window to rebuild them.
class TPlotForm : public QWidget {
  Q_OBJECT
public:
  /// Builds the window from the plot: every curve active (only the first 20 when the plot
  /// limits them), the full range, the legend list. Check valid() before showing it.
  explicit TPlotForm(TGraphPlot& plot, QWidget* parent = nullptr);
  ~TPlotForm() override;

  /// Returns false when the plot's values cannot be scaled; such a window is not shown.
  bool valid() const { return mValid; }
  TGraphPlot& plot() const { return mPlot; }
  const TPlotLayout& layout() const { return mLayout; }
  const TAxisRange& axisRange() const { return mAxisRange; }
  const TAxisRange& fullRange() const { return mFullRange; }
  /// The legend entries: entry n belongs to the n-th active curve.
  const std::vector<TLegendEntry>& legendEntries() const { return mLegendEntries; }
  QListWidget* legend() const { return mLegend; }

  /// Returns the text of legend entry n as the list shows it: " *" follows a visible curve.
  QString legendText(int n) const;
  /// Toggles Visible of the curve of legend entry n and repaints.
  void toggleCurve(int n);
  /// Recomputes the layout. The legend goes to the bottom-right corner of the curve area after
  /// a command, and on a resize as long as the user has not dragged it; it is then kept inside
  /// the window.
  void relayout(bool fromCommand);
  /// Returns the render settings for a bitmap of width x height pixels at 96 dots per inch,
  /// with this window's range, legend entries and legend position.
  TRenderState bitmapState(int width, int height) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildLegend();
  void sizeLegend();
  TRenderState screenState() const;

  TGraphPlot& mPlot;
  bool mValid = false;
  TAxisRange mFullRange;
  TAxisRange mAxisRange;
  TPlotLayout mLayout;
  std::vector<TLegendEntry> mLegendEntries;
  QListWidget* mLegend = nullptr;
  bool mLegendMoved = false;
  std::optional<QPoint> mLegendGrab;
};

/// Opens the plot's window in the MDI area, maximised, or shows the window that is already
/// open (restored when minimised). Returns nullptr, opening nothing, when the plot's values
/// cannot be scaled.
TPlotForm* ShowPlot(QMdiArea* area, TGraphPlot& plot);

/// Returns the plot's open window, or nullptr.
TPlotForm* PlotWindow(const TGraphPlot& plot);

/// Draws the plot onto a white width x height bitmap at 96 dots per inch (bitmap layout, legend
/// box, screen patterns). Returns a null image when the plot's values cannot be scaled.
QImage RenderPlotImage(TGraphPlot& plot, int width, int height);

/// Writes RenderPlotImage to a file; the format follows the extension (".png", ".bmp").
/// Returns false when nothing could be drawn or written.
bool SavePlotImage(TGraphPlot& plot, const QString& path, int width, int height);

}  // namespace korva::app
