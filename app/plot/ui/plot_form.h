// The graph window of a result plot and the entry points the main window calls.
//
// Entry points:
//   ShowPlot(area, plot)      opens the plot's window in the MDI area (or brings back the open
//                             one); the Graphics menu, the result toolbar and the CPT window
//                             call it. Returns nullptr when the plot's values cannot be scaled.
//   PlotWindow(plot)          the plot's open window, or nullptr.
//   PlotFrame(form)           the frame around a window: its "&Plot" menu bar above the drawing.
//   RenderPlotImage(plot, w, h) / SavePlotImage(plot, path, w, h)
//                             the plot drawn as a bitmap (legend box inside the drawing, screen
//                             patterns), as the window would save it; uses the open window's
//                             zoom, active curves and legend position when there is one.
// The printing and saving of a window, and the two functions above, are in plot_export.cpp.
#pragma once

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/plot/graph_plot.h"
#include "app/plot/plot_layout.h"
#include "app/plot/plot_commands.h"
#include "app/plot/plot_renderer.h"
#include "app/plot/ui/page_setup_dialog.h"

class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QRubberBand;

namespace korva::app {

/// Pixel height of the window font, at 96 dots per inch; the base of every text of the graph.
inline constexpr int kPlotWindowFontPx = 14;
/// Pixel height of the legend list's font and the height of its entries.
inline constexpr int kLegendFontPx = 15;
inline constexpr int kLegendItemHeight = 16;

/// A graph window: draws its plot on every repaint and shows a movable legend list of the active
/// curves. The full range is computed when the window is built; the legend and curve entries
/// follow the Legend and Active Curves dialogs. Its "&Plot" menu switches the legend, the soil
/// layers, markers, font size and line width, edits the graph title, legend texts and active
/// curves, prints, sets up the page and saves the graph (Save To Disk: PNG, BMP or SVG); the left mouse button zooms in on a
/// rubber band and the right one zooms out.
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

  /// The "&Plot" menu: 14 fixed entries, then one checkable entry per active curve.
  QMenu* plotMenu() const { return mPlotMenu; }
  /// Returns the fixed entry `index` (0..13, separators included) or curve entry 14 + n.
  QAction* menuEntry(int index) const;
  /// Sets checks, visibility and enabling of the entries as the menu opens.
  void updatePlotMenu();
  QMenu* markersMenu() const { return mMarkersMenu; }
  QMenu* fontSizeMenu() const { return mFontSizeMenu; }
  QMenu* lineWidthMenu() const { return mLineWidthMenu; }
  /// Checks the Show Markers entry of the plot's interval, none for another interval.
  void updateMarkersMenu();

  /// The commands of the menu, also reachable from tests.
  void plotLegendClick();
  void plotSoilLayerClick();
  void showWallGeometryClick();
  void markClick(int markers);
  void sizeClick(int sizeFont);
  void widthClick(int widthLine);
  void plotCaptionClick();
  void lineNameClick();
  void activeGraphsClick();
  void plotPrintClick();
  void plotPageClick();
  void plotSaveClick();

  /// Applies the Graph Caption dialog's values and lays the graph out again.
  void applyGraphTitle(const QString& title, bool onTop);
  /// Renames the curves (one name per curve of the plot, active or not) and rewrites the
  /// legend and curve entries.
  void applyCurveNames(const QStringList& names);
  /// Sets Active of every curve and rebuilds the legend and curve entries in order of the
  /// active curves.
  void applyActiveStates(const std::vector<bool>& active);

  /// Sets the shown range (a zoom).
  void setAxisRange(const TAxisRange& range);
  /// The page setup of this window; its margins are an inch on every side until changed.
  TPageSetupDialog& pageSetup() { return mPageSetup; }
  /// The printer of this window, created on first use.
  QPrinter& printer();
  /// Prints the graph on one page of `printer` within the page setup's margins. Returns false
  /// when the printer cannot be opened. The window's layout is left as it was.
  bool printPage(QPrinter& printer);
  /// Draws the graph onto `bitmap` (bitmap layout, legend box, screen patterns at 96 dots per
  /// inch) and writes it to `path` through the safe writer: PNG when the name ends in ".png",
  /// else a Windows bitmap. Returns false, with the writer's reason in `error` when there is
  /// one, when the file cannot be written.
  bool saveBitmap(QImage& bitmap, const QString& path, QString* error = nullptr);
  /// Returns the graph as the window shows it (its size, zoom and legend), drawn as a bitmap
  /// with the legend box inside the drawing.
  QImage graphImage() const;
  /// Puts graphImage on the clipboard.
  void copyGraphClick();
  /// Draws the graph into an SVG drawing of width x height pixels at 96 dots per inch (lines
  /// and texts stay vectors), written through the safe writer. Returns false when the file
  /// cannot be written.
  bool saveSvg(const QString& path, int width, int height, QString* error = nullptr) const;
  /// The legend list's entry height in pixels (16 at the default font size).
  int legendItemHeight() const { return mLegendItemHeight; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildLegend();
  void buildMenu();
  void sizeLegend(bool fromScratch);
  void rebuildEntries();
  TRenderState screenState() const;
  bool insidePlotRect(QPoint p) const;

  TGraphPlot& mPlot;
  bool mValid = false;
  TAxisRange mFullRange;
  TAxisRange mAxisRange;
  TPlotLayout mLayout;
  std::vector<TLegendEntry> mLegendEntries;
  QListWidget* mLegend = nullptr;
  bool mLegendMoved = false;
  std::optional<QPoint> mLegendGrab;
  int mLegendItemHeight = kLegendItemHeight;

  QMenu* mPlotMenu = nullptr;
  QMenu* mMarkersMenu = nullptr;
  QMenu* mFontSizeMenu = nullptr;
  QMenu* mLineWidthMenu = nullptr;
  std::vector<QAction*> mFixedEntries;
  std::vector<QAction*> mCurveEntries;

  std::optional<QPoint> mBandStart;
  QRubberBand* mBand = nullptr;

  TPageSetupDialog mPageSetup;
  std::unique_ptr<QPrinter> mPrinter;
};

/// The file formats of Save Graph.
enum class TGraphFileFormat { Png, Bmp, Svg };
/// The format a graph file is written in, by its extension (case ignored): ".png", ".svg",
/// anything else a Windows bitmap.
TGraphFileFormat GraphFileFormatOf(const QString& path);

/// Returns the widget that frames a graph window (its menu bar above it), or the window itself
/// when it has no frame.
QWidget* PlotFrame(TPlotForm* form);

/// Shows or hides the note above a graph window that its results no longer belong to the
/// project's inputs.
void SetPlotOutOfDate(TPlotForm* form, bool outOfDate);
/// True while the note shows.
bool PlotOutOfDate(const TPlotForm* form);

/// Opens the plot's window in the MDI area, maximised, or shows the window that is already
/// open (restored when minimised). Returns nullptr, opening nothing, when the plot's values
/// cannot be scaled.
TPlotForm* ShowPlot(QMdiArea* area, TGraphPlot& plot);

/// Returns the plot's open window, or nullptr.
TPlotForm* PlotWindow(const TGraphPlot& plot);

/// Draws the plot onto a white width x height bitmap at 96 dots per inch (bitmap layout, legend
/// box, screen patterns). Returns a null image when the plot's values cannot be scaled.
QImage RenderPlotImage(TGraphPlot& plot, int width, int height);

/// Writes RenderPlotImage to a file through the safe writer; PNG for ".png", else a Windows
/// bitmap. Returns false when nothing could be drawn or written.
bool SavePlotImage(TGraphPlot& plot, const QString& path, int width, int height);

}  // namespace korva::app
