// The graph canvas on a QPainter: the window, the printer and bitmaps all draw through it.
#pragma once

#include <QFont>
#include <QImage>
#include <QMap>
#include <QPainter>

#include "app/plot/canvas.h"

namespace korva::app {

/// The face of every text of the graphs; a metric-compatible serif stands in where it is not
/// installed.
inline constexpr const char* kPlotFontFace = "Times New Roman";

/// Returns a font of the graphs' face at a height in pixels (sizes in pixels keep text the same
/// size relative to the drawing on every device).
QFont PlotFont(int pixelHeight, bool bold = false);

/// The faces tried, in order, for the fixed-column report (scripts/install-deps.sh installs
/// the first); the first one installed whose glyphs all have one width is taken.
inline constexpr const char* kReportFontFaces[] = {"DejaVu Sans Mono", "Liberation Mono"};

/// Returns the font of the fixed-column report and its tables: a face that is really
/// fixed-pitch on this machine (the system's fixed font only when none of kReportFontFaces
/// is installed), at `pointSize`. A report's columns line up only in such a face.
QFont ReportFont(double pointSize);

/// A TCanvas drawing with a QPainter onto any paint device, without antialiasing so that lines
/// fall on whole pixels.
class TQtCanvas : public TCanvas {
public:
  /// Draws with `painter`; `baseFontHeight` is the pixel height of the device's own font.
  TQtCanvas(QPainter& painter, int baseFontHeight);

  int baseFontHeight() const override { return mBase; }
  void setFont(int pixelHeight, bool bold, bool upward) override;
  int textWidth(const std::string& text) const override;
  int textHeight() const override;
  void drawText(TPixelPoint origin, const std::string& text, TRgb color, bool opaque) override;
  void setPen(TRgb color, int width, TPenStyle style) override;
  void drawLine(TPixelPoint from, TPixelPoint to) override;
  void drawPolyline(const std::vector<TPixelPoint>& points) override;
  void frameRect(const TPixelRect& rect) override;
  void fillRect(const TPixelRect& rect, TRgb color) override;
  void fillPattern(const TPixelRect& rect, const TFillPattern& pattern) override;
  void setClip(const TPixelRect& rect) override;
  void clearClip() override;

private:
  QPainter& mPainter;
  int mBase;
  QFont mFont;
  bool mUpward = false;
  QMap<QPair<int, int>, QImage> mTiles;
};

}  // namespace korva::app
