// Sizes and places the child windows of the main window.
#include "app/controls/ui/window_arrangement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace korva::ui {

namespace {

/// Room kept for the frame and title bar the window manager puts around the main window.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

QSize Bounded(QSize size, QSize limit, QSize minimum) {
  return size.boundedTo(limit).expandedTo(minimum);
}

std::vector<QMdiSubWindow*> ArrangedChildren(QMdiArea* area) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::StackingOrder)) {
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  }
  return windows;
}

void Place(const std::vector<QMdiSubWindow*>& windows, const std::vector<QRect>& rects) {
  for (std::size_t i = 0; i < windows.size() && i < rects.size(); ++i) {
    // A maximised window ignores a new geometry until it is restored.
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    windows[i]->setGeometry(rects[i]);
  }
}

}  // namespace

QSize FittedMainWindowSize(QSize preferred, const QRect& available) {
  if (!available.isValid()) return preferred;
  return preferred.boundedTo(QSize(available.width() - kFrameWidth, available.height() - kFrameHeight));
}

std::vector<QRect> CascadeRects(const std::vector<TArrangedWindow>& windows, QSize area, int step) {
  std::vector<QRect> rects;
  QPoint at(0, 0);
  for (const TArrangedWindow& window : windows) {
    QSize size = window.fills ? QSize(area.width() * 2 / 3, area.height() * 2 / 3) : window.natural;
    size = Bounded(size, area, window.minimum);
    // Start again at the corner rather than push a window out of sight.
    if (at.x() + size.width() / 2 > area.width() || at.y() + size.height() / 2 > area.height()) {
      at = QPoint(0, 0);
    }
    if (at.y() + size.height() > area.height()) at.setY(std::max(0, area.height() - size.height()));
    if (at.x() + size.width() > area.width()) at.setX(std::max(0, area.width() - size.width()));
    rects.emplace_back(at, size);
    at += QPoint(step, step);
  }
  return rects;
}

std::vector<QRect> TileRects(const std::vector<TArrangedWindow>& windows, QSize area) {
  std::vector<QRect> rects;
  const int n = static_cast<int>(windows.size());
  if (n == 0) return rects;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + columns - 1) / columns;
  const int cellWidth = std::max(1, area.width() / columns);
  const int cellHeight = std::max(1, area.height() / rows);
  for (int i = 0; i < n; ++i) {
    const TArrangedWindow& window = windows[static_cast<std::size_t>(i)];
    const QSize cell(cellWidth, cellHeight);
    const QSize size = Bounded(window.fills ? cell : window.natural, cell, window.minimum);
    rects.emplace_back(QPoint((i % columns) * cellWidth, (i / columns) * cellHeight), size);
  }
  return rects;
}

TArrangedWindow ArrangedWindow(const QMdiSubWindow* window, const KeepsNaturalSize& keepsNaturalSize) {
  TArrangedWindow arranged;
  // Input windows ask for the room of their controls; a graph has no natural size and takes
  // what its place offers. The frame's hints include its borders and title bar.
  arranged.fills = !keepsNaturalSize(window->widget());
  arranged.minimum = window->minimumSizeHint().expandedTo(QSize(160, 120));
  arranged.natural = window->sizeHint().expandedTo(arranged.minimum);
  return arranged;
}

void CascadeWindows(QMdiArea* area, const KeepsNaturalSize& keepsNaturalSize) {
  const std::vector<QMdiSubWindow*> windows = ArrangedChildren(area);
  std::vector<TArrangedWindow> arranged;
  for (const QMdiSubWindow* window : windows) arranged.push_back(ArrangedWindow(window, keepsNaturalSize));
  const int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 6;
  Place(windows, CascadeRects(arranged, area->viewport()->size(), step));
  if (!windows.empty()) area->setActiveSubWindow(windows.back());
}

void TileWindows(QMdiArea* area, const KeepsNaturalSize& keepsNaturalSize) {
  const std::vector<QMdiSubWindow*> windows = ArrangedChildren(area);
  std::vector<TArrangedWindow> arranged;
  for (const QMdiSubWindow* window : windows) arranged.push_back(ArrangedWindow(window, keepsNaturalSize));
  Place(windows, TileRects(arranged, area->viewport()->size()));
}

void FitNewWindow(QMdiArea* area, QMdiSubWindow* window, const KeepsNaturalSize& keepsNaturalSize) {
  // Controls just shown, hidden or resized change the size only once the layouts have been
  // redone, from the inside out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (QWidget* content = window->widget(); content != nullptr && content->layout() != nullptr) {
    content->layout()->invalidate();
    content->layout()->activate();
  }
  const TArrangedWindow arranged = ArrangedWindow(window, keepsNaturalSize);
  // An area not yet on the screen has no size to bound the window by.
  if (!area->isVisible()) {
    window->resize(arranged.natural);
    return;
  }
  const QSize room = area->viewport()->size();
  window->resize(Bounded(arranged.natural, room, arranged.minimum));
  QPoint at = window->pos();
  if (at.x() + window->width() > room.width()) at.setX(std::max(0, room.width() - window->width()));
  if (at.y() + window->height() > room.height()) at.setY(std::max(0, room.height() - window->height()));
  window->move(at);
}

void FitTableToContents(QTableWidget* table) {
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setWordWrap(false);
  table->resizeColumnsToContents();
  table->resizeRowsToContents();
  int width = 2 * table->frameWidth() + (table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0);
  for (int c = 0; c < table->columnCount(); ++c) width += table->columnWidth(c);
  int height = 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height();
  for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
  if (table->rowCount() == 0) height += table->verticalHeader()->defaultSectionSize();
  table->setMinimumWidth(width);
  table->setFixedHeight(height);
}

}  // namespace korva::ui
