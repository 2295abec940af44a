// The graph window of a result plot, ShowPlot and the bitmap rendering of a plot.
#include "app/plot/ui/plot_form.h"

#include <QFontMetrics>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/controls/number_text.h"
#include "app/plot/ui/qt_canvas.h"

namespace korva::app {

namespace {

// The open window of each plot; a plot has at most one.
QHash<const TGraphPlot*, TPlotForm*>& OpenWindows() {
  static QHash<const TGraphPlot*, TPlotForm*> windows;
  return windows;
}

QString ToText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Legend entries are drawn on white in the colour of their curve, 4 pixels in from the left.
class TLegendDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    const TRgb color = CurvePalette(index.row());
    painter->setPen(QColor(color.r, color.g, color.b));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    if (option.state & QStyle::State_Selected) {
      painter->setPen(QPen(Qt::gray, 1, Qt::DotLine));
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kLegendItemHeight};
  }
};

}  // namespace

TPlotForm::TPlotForm(TGraphPlot& plot, QWidget* parent) : QWidget(parent), mPlot(plot) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(PlotFont(kPlotWindowFontPx));
  setAutoFillBackground(false);
  setMouseTracking(true);
  setMinimumSize(120, 120);
  setWindowTitle(ToText(plot.Caption));

  mLegendEntries = ActivateCurves(mPlot);
  const std::optional<TAxisRange> range = FullRange(mPlot);
  mValid = range.has_value();
  if (mValid) mFullRange = mAxisRange = *range;
  buildLegend();
  OpenWindows().insert(&mPlot, this);
}

TPlotForm::~TPlotForm() {
  if (OpenWindows().value(&mPlot) == this) OpenWindows().remove(&mPlot);
}

void TPlotForm::buildLegend() {
  mLegend = new QListWidget(this);
  mLegend->setItemDelegate(new TLegendDelegate(mLegend));
  mLegend->setFont(PlotFont(kLegendFontPx));
  mLegend->setSelectionMode(QAbstractItemView::SingleSelection);
  mLegend->setUniformItemSizes(true);
  mLegend->setFrameStyle(QFrame::Box | QFrame::Plain);
  mLegend->setLineWidth(1);
  mLegend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mLegend->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mLegend->viewport()->installEventFilter(this);
  mLegend->setToolTip(tr("Double-click an entry to show or hide its curve; drag to move the legend."));
  for (int n = 0; n < static_cast<int>(mLegendEntries.size()); ++n) mLegend->addItem(legendText(n));
  // The legend font's point size sets the size of the legend on paper.
  mPlot.LegendFont = QFontInfo(mLegend->font()).pointSize();
  sizeLegend();
  mLegend->setVisible(mPlot.lineCount() > 0 && mPlot.ShowLegend && !mLegendEntries.empty());
}

QString TPlotForm::legendText(int n) const {
  const TLegendEntry& entry = mLegendEntries.at(static_cast<std::size_t>(n));
  QString text = ToText(entry.text);
  if (mPlot.line(entry.curveIndex).Visible) text += " *";
  return text;
}

void TPlotForm::sizeLegend() {
  const QFontMetrics metrics(mLegend->font());
  int width = 21;
  for (int n = 0; n < static_cast<int>(mLegendEntries.size()); ++n) {
    width = std::max(width, metrics.horizontalAdvance(ToText(mLegendEntries[static_cast<std::size_t>(n)].text) + " *") +
                                logicalDpiX() / 4);
  }
  mLegend->resize(width, static_cast<int>(mLegendEntries.size()) * kLegendItemHeight + 3);
}

void TPlotForm::toggleCurve(int n) {
  if (n < 0 || n >= static_cast<int>(mLegendEntries.size())) return;
  TLine& line = mPlot.line(mLegendEntries[static_cast<std::size_t>(n)].curveIndex);
  line.Visible = !line.Visible;
  mLegend->item(n)->setText(legendText(n));
  update();
}

void TPlotForm::relayout(bool fromCommand) {
  mLayout = ScreenLayout(mPlot, width(), height(), logicalDpiX(), logicalDpiY(),
                         FontPx(mPlot.SizeFont, kPlotWindowFontPx));
  QPoint at = mLegend->pos();
  // Until the user drags it, the legend follows the corner of the curve area: the window gets
  // its final (maximised) size only after it was built.
  if (fromCommand || !mLegendMoved) {
    at = QPoint(mLayout.PlotRect.right - mLegend->width(), mLayout.PlotRect.bottom - mLegend->height());
    mLegendMoved = false;
  }
  const TPixelPoint inside = KeepInside({at.x(), at.y()}, mLegend->width(), mLegend->height(), width(), height());
  mLegend->move(inside.x, inside.y);
  update();
}

TRenderState TPlotForm::screenState() const {
  TRenderState state;
  state.mode = TOutputMode::Screen;
  state.layout = mLayout;
  state.range = mAxisRange;
  state.legend = mLegendEntries;
  return state;
}

TRenderState TPlotForm::bitmapState(int width, int height) const {
  TRenderState state;
  state.mode = TOutputMode::Bitmap;
  state.layout = BitmapLayout(mPlot, width, height, 96, 96, FontPx(mPlot.SizeFont, kPlotWindowFontPx));
  state.range = mAxisRange;
  state.legend = mLegendEntries;
  state.legendAnchor = TLegendAnchor{mLegend->x(), mLegend->y(), this->width(), this->height()};
  return state;
}

void TPlotForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TQtCanvas canvas(painter, kPlotWindowFontPx);
  RenderPlot(canvas, mPlot, screenState());
}

void TPlotForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout(/*fromCommand=*/false);
}

void TPlotForm::mouseMoveEvent(QMouseEvent* event) {
  const TPixelRect& r = mLayout.PlotRect;
  const QPoint p = event->position().toPoint();
  const TPixelPoint clamped{std::clamp(p.x(), r.left, std::max(r.left, r.right)),
                            std::clamp(p.y(), r.top, std::max(r.top, r.bottom))};
  const TFloatPoint value = PixelToData(mAxisRange, r, mPlot.XOnTop, clamped);
  setWindowTitle(ToText(mPlot.Caption + " X: " + FormatGeneral(value.X, 5) + " Y: " + FormatGeneral(value.Y, 5)));
  QWidget::mouseMoveEvent(event);
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mLegend->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) mLegendGrab = mouse->position().toPoint();
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!mLegendGrab || !(mouse->buttons() & Qt::LeftButton)) break;
      // The grab point stays under the mouse; the legend cannot leave the window.
      const QPoint at = mLegend->pos() + mouse->position().toPoint() - *mLegendGrab;
      const TPixelPoint inside = KeepInside({at.x(), at.y()}, mLegend->width(), mLegend->height(), width(), height());
      mLegend->move(inside.x, inside.y);
      mLegendMoved = true;
      return true;
    }
    case QEvent::MouseButtonRelease:
      mLegendGrab.reset();
      break;
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      toggleCurve(mLegend->indexAt(mouse->position().toPoint()).row());
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

TPlotForm* ShowPlot(QMdiArea* area, TGraphPlot& plot) {
  if (TPlotForm* open = PlotWindow(plot)) {
    QWidget* frame = open->parentWidget() && area ? open->parentWidget() : open;
    if (frame->isMinimized()) frame->showNormal();
    else frame->show();
    if (area) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) area->setActiveSubWindow(sub);
    }
    return open;
  }
  auto* form = new TPlotForm(plot);
  if (!form->valid()) {
    delete form;
    return nullptr;
  }
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
  } else {
    form->resize(800, 600);
    form->show();
  }
  return form;
}

TPlotForm* PlotWindow(const TGraphPlot& plot) { return OpenWindows().value(&plot, nullptr); }

QImage RenderPlotImage(TGraphPlot& plot, int width, int height) {
  TRenderState state;
  if (const TPlotForm* window = PlotWindow(plot)) {
    state = window->bitmapState(width, height);
  } else {
    // Drawn as a freshly opened window would show it.
    state.legend = ActivateCurves(plot);
    const std::optional<TAxisRange> range = FullRange(plot);
    if (!range) return {};
    state.mode = TOutputMode::Bitmap;
    state.range = *range;
    state.layout = BitmapLayout(plot, width, height, 96, 96, FontPx(plot.SizeFont, kPlotWindowFontPx));
  }
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  constexpr int kDotsPerMetre = 3780;  // 96 dots per inch
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQtCanvas canvas(painter, kPlotWindowFontPx);
  RenderPlot(canvas, plot, state);
  return image;
}

bool SavePlotImage(TGraphPlot& plot, const QString& path, int width, int height) {
  const QImage image = RenderPlotImage(plot, width, height);
  return !image.isNull() && image.save(path);
}

}  // namespace korva::app
