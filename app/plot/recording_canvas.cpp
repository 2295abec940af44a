// A canvas that records the renderer's calls as text.
#include <cstdio>

#include "app/plot/canvas.h"

namespace korva::app {

namespace {

std::string PointText(TPixelPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string RectText(const TPixelRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

}  // namespace

std::string ColorText(TRgb color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

void TRecordingCanvas::setFont(int pixelHeight, bool bold, bool upward) {
  mFontHeight = pixelHeight;
  calls.push_back("font " + std::to_string(pixelHeight) + (bold ? " bold" : " normal") + (upward ? " up" : ""));
}

int TRecordingCanvas::textWidth(const std::string& text) const {
  return static_cast<int>(text.size()) * mFontHeight / 2;
}

int TRecordingCanvas::textHeight() const { return mFontHeight + 2; }

void TRecordingCanvas::drawText(TPixelPoint origin, const std::string& text, TRgb color, bool opaque) {
  calls.push_back("text " + PointText(origin) + " " + ColorText(color) + (opaque ? " opaque" : "") + " \"" + text +
                  "\"");
}

void TRecordingCanvas::setPen(TRgb color, int width, TPenStyle style) {
  calls.push_back("pen " + ColorText(color) + " " + std::to_string(width) +
                  (style == TPenStyle::Dot ? " dot" : style == TPenStyle::Dash ? " dash" : " solid"));
}

void TRecordingCanvas::drawLine(TPixelPoint from, TPixelPoint to) {
  calls.push_back("line " + PointText(from) + " " + PointText(to));
}

void TRecordingCanvas::drawPolyline(const std::vector<TPixelPoint>& points) {
  std::string line = "polyline";
  for (const TPixelPoint& p : points) line += " " + PointText(p);
  calls.push_back(line);
}

void TRecordingCanvas::frameRect(const TPixelRect& rect) { calls.push_back("frame " + RectText(rect)); }

void TRecordingCanvas::fillRect(const TPixelRect& rect, TRgb color) {
  calls.push_back("fill " + RectText(rect) + " " + ColorText(color));
}

void TRecordingCanvas::fillPattern(const TPixelRect& rect, const TFillPattern& pattern) {
  calls.push_back("pattern " + RectText(rect) + " code " + std::to_string(pattern.code) + " tile " +
                  std::to_string(pattern.width));
}

void TRecordingCanvas::setClip(const TPixelRect& rect) { calls.push_back("clip " + RectText(rect)); }

void TRecordingCanvas::clearClip() { calls.push_back("noclip"); }

}  // namespace korva::app
