// The drawing surface the graph renderer draws on. The Qt layer implements it with QPainter
// for the window, the printer and bitmaps; TRecordingCanvas logs the calls for tests.
#pragma once

#include <string>
#include <vector>

#include "app/plot/layer_patterns.h"
#include "app/plot/plot_layout.h"

namespace korva::app {

enum class TPenStyle { Solid, Dot, Dash };

/// An output surface in device pixels. Rectangles cover left..right-1 and top..bottom-1; lines
/// include both end pixels.
class TCanvas {
public:
  virtual ~TCanvas() = default;

  /// Returns the height in pixels of the surface's own font, the base of every text size.
  virtual int baseFontHeight() const = 0;
  /// Chooses the text font: the serif face at the given pixel height, bold or normal, running
  /// left to right or upward (turned a quarter turn counter-clockwise).
  virtual void setFont(int pixelHeight, bool bold, bool upward) = 0;
  /// Returns the width of a text in the current font, measured along its line.
  virtual int textWidth(const std::string& text) const = 0;
  /// Returns the line height of the current font.
  virtual int textHeight() const = 0;
  /// Writes a text whose line starts at `origin`: the top-left corner of its box for normal
  /// text; for upward text the corner where the line starts at the box's bottom-left, the text
  /// running up from there with its tops facing left. Opaque text blanks its box white first.
  virtual void drawText(TPixelPoint origin, const std::string& text, TRgb color, bool opaque) = 0;

  /// Chooses the pen for lines, outlines and polylines.
  virtual void setPen(TRgb color, int width, TPenStyle style) = 0;
  virtual void drawLine(TPixelPoint from, TPixelPoint to) = 0;
  virtual void drawPolyline(const std::vector<TPixelPoint>& points) = 0;
  /// Outlines a rectangle with the current pen along its outermost pixels.
  virtual void frameRect(const TPixelRect& rect) = 0;
  virtual void fillRect(const TPixelRect& rect, TRgb color) = 0;
  /// Fills a rectangle with a repeated tile; clear tile pixels leave the surface as it is.
  virtual void fillPattern(const TPixelRect& rect, const TFillPattern& pattern) = 0;

  /// Restricts drawing to a rectangle until clearClip.
  virtual void setClip(const TPixelRect& rect) = 0;
  virtual void clearClip() = 0;
};

/// A canvas that draws nothing and records every call as one line of text, for tests of the
/// renderer. Texts are measured as half the font height per character.
class TRecordingCanvas : public TCanvas {
public:
  explicit TRecordingCanvas(int baseFontHeight = 14) : mBase(baseFontHeight) {}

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

  /// The recorded calls, one line each, such as "line 10,20 10,25" or "pen #0000ff 1 solid".
  std::vector<std::string> calls;

private:
  int mBase;
  int mFontHeight = 14;
};

/// Writes a colour as "#rrggbb".
std::string ColorText(TRgb color);

}  // namespace korva::app
