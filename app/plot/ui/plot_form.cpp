// The graph window of a result plot and ShowPlot; its printing and saving are in plot_export.cpp.
#include "app/plot/ui/plot_form.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRubberBand>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

#include "app/controls/number_text.h"
#include "app/controls/ui/message_boxes.h"
#include "app/plot/ui/plot_dialogs.h"
#include "app/plot/ui/qt_canvas.h"

namespace korva::app {

namespace {

/// Object name of the out-of-date note above a graph.
constexpr const char* kOutOfDateBanner = "OutOfDateBanner";

// The open window of each plot; a plot has at most one.
QHash<const TGraphPlot*, TPlotForm*>& OpenWindows() {
  static QHash<const TGraphPlot*, TPlotForm*> windows;
  return windows;
}

QString ToText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Legend entries are drawn on white in the colour of their curve, 4 pixels in from the left.
class TLegendDelegate : public QStyledItemDelegate {
public:
  TLegendDelegate(const int* itemHeight, QObject* parent) : QStyledItemDelegate(parent), mItemHeight(itemHeight) {}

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
    return {QStyledItemDelegate::sizeHint(option, index).width(), *mItemHeight};
  }

private:
  const int* mItemHeight;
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
  buildMenu();
  mPageSetup.values().SetOptions({TPageSetupOption::poDefaultMinMargins, TPageSetupOption::poThousandthsOfInches});
  mPageSetup.values().SetMarginLeft(1000);
  mPageSetup.values().SetMarginTop(1000);
  mPageSetup.values().SetMarginRight(1000);
  mPageSetup.values().SetMarginBottom(1000);
  OpenWindows().insert(&mPlot, this);
}

TPlotForm::~TPlotForm() {
  if (OpenWindows().value(&mPlot) == this) OpenWindows().remove(&mPlot);
}

void TPlotForm::buildLegend() {
  mLegend = new QListWidget(this);
  mLegend->setItemDelegate(new TLegendDelegate(&mLegendItemHeight, mLegend));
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
  sizeLegend(/*fromScratch=*/true);
  mLegend->setVisible(mPlot.lineCount() > 0 && mPlot.ShowLegend && !mLegendEntries.empty());
}

QString TPlotForm::legendText(int n) const {
  const TLegendEntry& entry = mLegendEntries.at(static_cast<std::size_t>(n));
  QString text = ToText(entry.text);
  if (mPlot.line(entry.curveIndex).Visible) text += " *";
  return text;
}

void TPlotForm::sizeLegend(bool fromScratch) {
  const QFontMetrics metrics(mLegend->font());
  int width = fromScratch ? 21 : mLegend->width();
  for (int n = 0; n < static_cast<int>(mLegendEntries.size()); ++n) {
    width = std::max(width, metrics.horizontalAdvance(ToText(mLegendEntries[static_cast<std::size_t>(n)].text) + " *") +
                                logicalDpiX() / 4);
  }
  mLegend->resize(width, LegendHeight(static_cast<int>(mLegendEntries.size()), mLegendItemHeight));
}

void TPlotForm::toggleCurve(int n) {
  if (n < 0 || n >= static_cast<int>(mLegendEntries.size())) return;
  TLine& line = mPlot.line(mLegendEntries[static_cast<std::size_t>(n)].curveIndex);
  line.Visible = !line.Visible;
  mLegend->item(n)->setText(legendText(n));
  if (n < static_cast<int>(mCurveEntries.size())) mCurveEntries[static_cast<std::size_t>(n)]->setChecked(line.Visible);
  update();
}

void TPlotForm::relayout(bool fromCommand) {
  mLayout = ScreenLayout(mPlot, width(), height(), logicalDpiX(), logicalDpiY(),
                         FontPx(mPlot.SizeFont, kPlotWindowFontPx));
  QPoint at = mLegend->pos();
  // Until the user drags it, the legend sits in the corner of the curve area where it hides
  // the least of the curves; the window gets its final size only after it was built.
  if (fromCommand || !mLegendMoved) {
    const int inset = logicalDpiX() / 32;
    const TLegendCorner corner =
        EmptiestLegendCorner(mPlot, mAxisRange, mLayout.PlotRect, mLegend->width(), mLegend->height(), inset);
    const TPixelPoint best = LegendCornerPosition(mLayout.PlotRect, corner, mLegend->width(), mLegend->height(), inset);
    at = QPoint(best.x, best.y);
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
  // A legend the user placed keeps its place on the bitmap; otherwise the bitmap finds its own
  // emptiest corner, as the window did.
  if (mLegendMoved) state.legendAnchor = TLegendAnchor{mLegend->x(), mLegend->y(), this->width(), this->height()};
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
  if (mBandStart && mBand != nullptr) {
    mBand->setGeometry(QRect(*mBandStart, QPoint(clamped.x, clamped.y)).normalized());
  }
  QWidget::mouseMoveEvent(event);
}

bool TPlotForm::insidePlotRect(QPoint p) const {
  const TPixelRect& r = mLayout.PlotRect;
  return p.x() >= r.left && p.x() <= r.right && p.y() >= r.top && p.y() <= r.bottom;
}

void TPlotForm::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (!insidePlotRect(p)) return QWidget::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    mBandStart = p;
    if (mBand == nullptr) mBand = new QRubberBand(QRubberBand::Rectangle, this);
    mBand->setGeometry(QRect(p, QSize()));
    mBand->show();
  } else if (event->button() == Qt::RightButton) {
    const TFloatPoint at = PixelToData(mAxisRange, mLayout.PlotRect, mPlot.XOnTop, {p.x(), p.y()});
    setAxisRange(ZoomOut(mAxisRange, mFullRange, at));
  }
}

void TPlotForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mBandStart) return QWidget::mouseReleaseEvent(event);
  const QPoint start = *mBandStart;
  mBandStart.reset();
  if (mBand != nullptr) mBand->hide();
  const QPoint p = event->position().toPoint();
  if (const std::optional<TAxisRange> zoomed =
          ZoomToSelection(mAxisRange, mFullRange, mLayout.PlotRect, mPlot.XOnTop, {start.x(), start.y()}, {p.x(), p.y()})) {
    setAxisRange(*zoomed);
  }
}

void TPlotForm::setAxisRange(const TAxisRange& range) {
  mAxisRange = range;
  // A zoom moves the curves under the legend; one the user has not placed moves with them.
  relayout(/*fromCommand=*/false);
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

void TPlotForm::buildMenu() {
  mPlotMenu = new QMenu(tr("&Plot"), this);
  auto command = [this](const QString& text, void (TPlotForm::*handler)()) {
    QAction* action = mPlotMenu->addAction(text);
    connect(action, &QAction::triggered, this, handler);
    mFixedEntries.push_back(action);
    return action;
  };
  // A submenu of radio items whose tags become one plot attribute.
  auto choices = [this](const QString& text, const auto& table, void (TPlotForm::*handler)(int)) {
    auto* menu = new QMenu(text, mPlotMenu);
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TPlotMenuChoice& choice : table) {
      QAction* action = menu->addAction(tr(choice.caption));
      action->setCheckable(true);
      action->setData(choice.tag);
      group->addAction(action);
      const int tag = choice.tag;
      connect(action, &QAction::triggered, this, [this, handler, tag] { (this->*handler)(tag); });
      if (choice.separatorAfter) menu->addSeparator();
    }
    mFixedEntries.push_back(mPlotMenu->addMenu(menu));
    return menu;
  };
  command(tr("Show &Legend"), &TPlotForm::plotLegendClick)->setCheckable(true);
  command(tr("Show &Soil Layer"), &TPlotForm::plotSoilLayerClick)->setCheckable(true);
  command(tr("Show &Wall Geometry"), &TPlotForm::showWallGeometryClick)->setCheckable(true);
  mMarkersMenu = choices(tr("Show &Markers"), kMarkerChoices, &TPlotForm::markClick);
  mFontSizeMenu = choices(tr("&Font Size"), kFontSizeChoices, &TPlotForm::sizeClick);
  mLineWidthMenu = choices(tr("&Line Width"), kLineWidthChoices, &TPlotForm::widthClick);
  command(tr("&Graph Title"), &TPlotForm::plotCaptionClick);
  command(tr("&Edit Legend"), &TPlotForm::lineNameClick);
  command(tr("&Active Curves"), &TPlotForm::activeGraphsClick);
  mFixedEntries.push_back(mPlotMenu->addSeparator());
  command(tr("&Print..."), &TPlotForm::plotPrintClick);
  command(tr("P&age Setup"), &TPlotForm::plotPageClick);
  command(tr("&Save To Disk..."), &TPlotForm::plotSaveClick);
  mFixedEntries.push_back(mPlotMenu->addSeparator());
  // Print and Page Setup stay enabled: printing to a PDF file needs no installed printer.
  mFixedEntries[0]->setVisible(!mLegend->isHidden());
  connect(mPlotMenu, &QMenu::aboutToShow, this, &TPlotForm::updatePlotMenu);
  connect(mMarkersMenu, &QMenu::aboutToShow, this, &TPlotForm::updateMarkersMenu);
  rebuildEntries();
}

QAction* TPlotForm::menuEntry(int index) const {
  if (index < 0) return nullptr;
  if (index < kPlotMenuFixedEntries) return mFixedEntries[static_cast<std::size_t>(index)];
  const auto n = static_cast<std::size_t>(index - kPlotMenuFixedEntries);
  return n < mCurveEntries.size() ? mCurveEntries[n] : nullptr;
}

void TPlotForm::updatePlotMenu() {
  mFixedEntries[0]->setChecked(mPlot.ShowLegend);
  mFixedEntries[1]->setChecked(mPlot.ShowLayers);
  mFixedEntries[1]->setVisible(mPlot.layerCount() > 0);
  mFixedEntries[2]->setVisible(mPlot.WallLineCount > 0);
  mFixedEntries[2]->setEnabled(mPlot.ShowLayers);
  mFixedEntries[2]->setChecked(mPlot.ShowWall);
  mFixedEntries[4]->setVisible(mPlot.ShowFontWidth);
  mFixedEntries[5]->setVisible(mPlot.ShowFontWidth);
  for (QAction* action : mFontSizeMenu->actions()) {
    if (!action->isSeparator()) action->setChecked(action->data().toInt() == mPlot.SizeFont);
  }
  for (QAction* action : mLineWidthMenu->actions()) {
    if (!action->isSeparator()) action->setChecked(action->data().toInt() == mPlot.WidthLine);
  }
  for (std::size_t n = 0; n < mCurveEntries.size(); ++n) {
    mCurveEntries[n]->setChecked(mPlot.line(mLegendEntries[n].curveIndex).Visible);
  }
}

void TPlotForm::updateMarkersMenu() {
  for (QAction* action : mMarkersMenu->actions()) {
    if (!action->isSeparator()) action->setChecked(action->data().toInt() == mPlot.Markers);
  }
}

void TPlotForm::rebuildEntries() {
  mLegendEntries = LegendEntries(mPlot);
  const int count = static_cast<int>(mLegendEntries.size());
  while (mLegend->count() > count) delete mLegend->takeItem(mLegend->count() - 1);
  while (mLegend->count() < count) mLegend->addItem(QString());
  for (int n = 0; n < count; ++n) mLegend->item(n)->setText(legendText(n));

  // Curve entry 14 + n belongs to legend entry n; surplus entries go, missing ones are added.
  while (static_cast<int>(mCurveEntries.size()) > count) {
    delete mCurveEntries.back();
    mCurveEntries.pop_back();
  }
  while (static_cast<int>(mCurveEntries.size()) < count) {
    QAction* action = mPlotMenu->addAction(QString());
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, action] {
      const auto at = std::find(mCurveEntries.begin(), mCurveEntries.end(), action);
      if (at != mCurveEntries.end()) toggleCurve(static_cast<int>(at - mCurveEntries.begin()));
    });
    mCurveEntries.push_back(action);
  }
  for (int n = 0; n < count; ++n) {
    const TLegendEntry& entry = mLegendEntries[static_cast<std::size_t>(n)];
    QAction* action = mCurveEntries[static_cast<std::size_t>(n)];
    // A curve name may hold '&', which the menu would take for an accelerator.
    action->setText(ToText(entry.text).replace('&', "&&"));
    action->setData(entry.curveIndex);
    action->setChecked(mPlot.line(entry.curveIndex).Visible);
  }
}

void TPlotForm::plotLegendClick() {
  mPlot.ShowLegend = !mPlot.ShowLegend;
  mLegend->setVisible(mPlot.ShowLegend && !mLegendEntries.empty());
  update();
}

void TPlotForm::plotSoilLayerClick() {
  mPlot.ShowLayers = !mPlot.ShowLayers;
  relayout(/*fromCommand=*/true);
}

void TPlotForm::showWallGeometryClick() {
  mPlot.ShowWall = !mPlot.ShowWall;
  relayout(/*fromCommand=*/true);
}

void TPlotForm::markClick(int markers) {
  mPlot.Markers = markers;
  update();
}

void TPlotForm::sizeClick(int sizeFont) {
  mPlot.SizeFont = sizeFont;
  const int points = LegendFontPoints(sizeFont, mPlot.LegendFont);
  mLegend->setFont(PlotFont(static_cast<int>(std::lround(points * logicalDpiY() / 72.0))));
  mLegendItemHeight = LegendItemHeight(points);
  mLegend->doItemsLayout();
  sizeLegend(/*fromScratch=*/true);
  relayout(/*fromCommand=*/true);
}

void TPlotForm::widthClick(int widthLine) {
  mPlot.WidthLine = widthLine;
  update();
}

void TPlotForm::plotCaptionClick() {
  TfrmGraphCaption dialog(ToText(mPlot.GraphTitle), mPlot.GraphTitleOnTop, this);
  dialog.exec();
  // The dialog has no Cancel: however it is closed, its values hold.
  applyGraphTitle(dialog.title(), dialog.onTop());
}

void TPlotForm::applyGraphTitle(const QString& title, bool onTop) {
  mPlot.GraphTitle = title.toStdString();
  mPlot.GraphTitleOnTop = onTop;
  relayout(/*fromCommand=*/false);
}

void TPlotForm::lineNameClick() {
  QStringList names;
  for (int i = 0; i < mPlot.lineCount(); ++i) names << ToText(mPlot.line(i).DisplayName());
  TfrmLineNames dialog(names, this);
  if (dialog.exec() == QDialog::Accepted) applyCurveNames(dialog.names());
}

void TPlotForm::applyCurveNames(const QStringList& names) {
  for (int i = 0; i < mPlot.lineCount() && i < names.size(); ++i) mPlot.line(i).Name = names[i].toStdString();
  rebuildEntries();
  sizeLegend(/*fromScratch=*/false);
  update();
}

void TPlotForm::activeGraphsClick() {
  QStringList names;
  std::vector<bool> active;
  for (int i = 0; i < mPlot.lineCount(); ++i) {
    names << ToText(mPlot.line(i).DisplayName());
    active.push_back(mPlot.line(i).Active);
  }
  TfrmActiveLines dialog(names, active, this);
  if (dialog.exec() == QDialog::Accepted) applyActiveStates(dialog.active());
}

void TPlotForm::applyActiveStates(const std::vector<bool>& active) {
  for (int i = 0; i < mPlot.lineCount() && i < static_cast<int>(active.size()); ++i) {
    mPlot.line(i).Active = active[static_cast<std::size_t>(i)];
  }
  rebuildEntries();
  sizeLegend(/*fromScratch=*/false);
  mLegend->setVisible(mPlot.ShowLegend && !mLegendEntries.empty());
  // A longer legend may reach past the window's edge.
  const TPixelPoint inside = KeepInside({mLegend->x(), mLegend->y()}, mLegend->width(), mLegend->height(), width(), height());
  mLegend->move(inside.x, inside.y);
  update();
}

QWidget* PlotFrame(TPlotForm* form) {
  QWidget* parent = form->parentWidget();
  return parent != nullptr && parent->objectName() == QLatin1String("PlotFrame") ? parent : form;
}

void SetPlotOutOfDate(TPlotForm* form, bool outOfDate) {
  auto* banner = PlotFrame(form)->findChild<QLabel*>(QString::fromLatin1(kOutOfDateBanner));
  if (banner != nullptr && banner->isVisibleTo(banner->parentWidget()) != outOfDate) banner->setVisible(outOfDate);
}

bool PlotOutOfDate(const TPlotForm* form) {
  auto* banner = PlotFrame(const_cast<TPlotForm*>(form))->findChild<QLabel*>(QString::fromLatin1(kOutOfDateBanner));
  return banner != nullptr && banner->isVisibleTo(banner->parentWidget());
}

TPlotForm* ShowPlot(QMdiArea* area, TGraphPlot& plot) {
  if (TPlotForm* open = PlotWindow(plot)) {
    QWidget* frame = PlotFrame(open);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) frame = sub;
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
  // The frame puts the window's "&Plot" menu bar above the drawing; Ctrl+Z opens the menu.
  auto* frame = new QWidget;
  frame->setObjectName(QStringLiteral("PlotFrame"));
  frame->setAttribute(Qt::WA_DeleteOnClose);
  auto* box = new QVBoxLayout(frame);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* bar = new QMenuBar(frame);
  bar->setNativeMenuBar(false);
  bar->addMenu(form->plotMenu());
  // Getting the graph into a report: the clipboard here, a file through Plot > Save To Disk.
  QMenu* edit = bar->addMenu(QObject::tr("&Edit"));
  QAction* copy = edit->addAction(QObject::tr("&Copy Graph"), form, &TPlotForm::copyGraphClick);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  frame->addAction(copy);
  box->setMenuBar(bar);
  auto* banner = new QLabel(QObject::tr(ui::kOutOfDateText), frame);
  banner->setObjectName(QString::fromLatin1(kOutOfDateBanner));
  banner->setWordWrap(true);
  banner->setStyleSheet(QString::fromLatin1(ui::kOutOfDateStyle));
  banner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  banner->hide();
  box->addWidget(banner);
  box->addWidget(form, 1);
  frame->setWindowTitle(form->windowTitle());
  QObject::connect(form, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
  // The window takes the focus when its frame is activated, so the shortcut of the active
  // window is the one that answers.
  form->setFocusPolicy(Qt::StrongFocus);
  frame->setFocusProxy(form);
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), frame);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, form, [bar, form] { bar->setActiveAction(form->plotMenu()->menuAction()); });
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
  } else {
    frame->resize(800, 600);
    frame->show();
  }
  return form;
}

TPlotForm* PlotWindow(const TGraphPlot& plot) { return OpenWindows().value(&plot, nullptr); }

}  // namespace korva::app
