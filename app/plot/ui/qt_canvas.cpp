// The graph canvas on a QPainter.
#include "app/plot/ui/qt_canvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPen>
#include <QPolygon>

namespace korva::app {

namespace {

QColor ToColor(TRgb c) { return QColor(c.r, c.g, c.b); }

QRect ToRect(const TPixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QString ToText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void RegisterFallbacks() {
  // Liberation Serif and Tinos have the metrics of Times New Roman, so layouts measured with
  // either agree with the original face.
  static const bool registered = [] {
    QFont::insertSubstitutions(kPlotFontFace, {"Liberation Serif", "Tinos", "Times", "DejaVu Serif"});
    return true;
  }();
  (void)registered;
}

}  // namespace

QFont PlotFont(int pixelHeight, bool bold) {
  RegisterFallbacks();
  QFont font(kPlotFontFace);
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(std::max(pixelHeight, 1));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QFont ReportFont(double pointSize) {
  QFont font;
  bool found = false;
  for (const char* face : kReportFontFaces) {
    const QString family = QString::fromLatin1(face);
    if (QFontDatabase::families().contains(family) && QFontDatabase::isFixedPitch(family)) {
      font = QFont(family);
      found = true;
      break;
    }
  }
  // Asking for a family by name alone may give a proportional face where it is missing.
  if (!found) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  font.setPointSizeF(pointSize);
  return font;
}

TQtCanvas::TQtCanvas(QPainter& painter, int baseFontHeight)
    : mPainter(painter), mBase(baseFontHeight), mFont(PlotFont(baseFontHeight)) {
  mPainter.setRenderHint(QPainter::Antialiasing, false);
  mPainter.setRenderHint(QPainter::TextAntialiasing, true);
  mPainter.setFont(mFont);
}

void TQtCanvas::setFont(int pixelHeight, bool bold, bool upward) {
  mFont = PlotFont(pixelHeight, bold);
  mUpward = upward;
  mPainter.setFont(mFont);
}

int TQtCanvas::textWidth(const std::string& text) const {
  return QFontMetrics(mFont, mPainter.device()).horizontalAdvance(ToText(text));
}

int TQtCanvas::textHeight() const { return QFontMetrics(mFont, mPainter.device()).height(); }

void TQtCanvas::drawText(TPixelPoint origin, const std::string& text, TRgb color, bool opaque) {
  const QFontMetrics metrics(mFont, mPainter.device());
  const QString qtext = ToText(text);
  mPainter.save();
  mPainter.translate(origin.x, origin.y);
  // Upward text turns a quarter counter-clockwise about the start of its line.
  if (mUpward) mPainter.rotate(-90);
  if (opaque) mPainter.fillRect(QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height()), Qt::white);
  mPainter.setPen(ToColor(color));
  mPainter.drawText(QPoint(0, metrics.ascent()), qtext);
  mPainter.restore();
}

void TQtCanvas::setPen(TRgb color, int width, TPenStyle style) {
  QPen pen(ToColor(color));
  pen.setWidth(std::max(width, 1));
  pen.setStyle(style == TPenStyle::Dot ? Qt::DotLine : style == TPenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
  mPainter.setPen(pen);
  mPainter.setBrush(Qt::NoBrush);
}

void TQtCanvas::drawLine(TPixelPoint from, TPixelPoint to) {
  mPainter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void TQtCanvas::drawPolyline(const std::vector<TPixelPoint>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPixelPoint& p : points) polygon << QPoint(p.x, p.y);
  mPainter.drawPolyline(polygon);
}

void TQtCanvas::frameRect(const TPixelRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  // QPainter outlines a rectangle one pixel wider and taller than its size.
  mPainter.drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
}

void TQtCanvas::fillRect(const TPixelRect& rect, TRgb color) { mPainter.fillRect(ToRect(rect), ToColor(color)); }

void TQtCanvas::fillPattern(const TPixelRect& rect, const TFillPattern& pattern) {
  if (pattern.empty()) return;
  const QPair<int, int> key(pattern.code, pattern.width);
  auto it = mTiles.find(key);
  if (it == mTiles.end()) {
    QImage tile(pattern.width, pattern.height, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    for (int y = 0; y < pattern.height; ++y) {
      for (int x = 0; x < pattern.width; ++x) {
        if (pattern.black(x, y)) tile.setPixel(x, y, qRgb(0, 0, 0));
      }
    }
    it = mTiles.insert(key, tile);
  }
  mPainter.save();
  // Tiles start at the column's left edge so that neighbouring bands of one soil line up.
  mPainter.setBrushOrigin(rect.left, 0);
  mPainter.fillRect(ToRect(rect), QBrush(*it));
  mPainter.restore();
}

void TQtCanvas::setClip(const TPixelRect& rect) { mPainter.setClipRect(ToRect(rect)); }

void TQtCanvas::clearClip() { mPainter.setClipping(false); }

}  // namespace korva::app
