// Sizes and places the child windows of the main window: the main window fitted to the screen,
// and Window > Cascade and Window > Tile giving every window a size it can be used at.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QTableWidget;
class QWidget;

namespace korva::ui {

/// Sizes a read-only summary table to its contents: every column as wide as its widest text,
/// every row shown, no scroll bar; the table asks its dock for that room.
void FitTableToContents(QTableWidget* table);

/// Returns the main window's first size: the preferred size, made smaller where the screen's
/// available area (less room for the window frame) is smaller, so that a 1024 x 768 screen
/// shows the whole window.
QSize FittedMainWindowSize(QSize preferred, const QRect& available);

/// What a child window needs when it is arranged: its natural size (what its controls ask for,
/// frame included), its smallest usable size, and whether it may grow to fill its place (a
/// graph) or keeps its natural size (an input window).
struct TArrangedWindow {
  QSize natural;
  QSize minimum;
  bool fills = false;
};

/// Returns the cascade positions of windows in an area: each window one step right and down
/// from the one before, starting again at the top-left corner when the next would leave less
/// than half a window's room. Input windows keep their natural size (bounded by the area);
/// graphs get two thirds of the area, never less than their minimum.
std::vector<QRect> CascadeRects(const std::vector<TArrangedWindow>& windows, QSize area, int step);

/// Returns tile positions: a grid of columns x rows cells (columns = ceil(sqrt(n))) over the
/// area; graphs fill their cell, input windows keep their natural size bounded by the cell, and
/// no window becomes smaller than its minimum (the area then scrolls).
std::vector<QRect> TileRects(const std::vector<TArrangedWindow>& windows, QSize area);

/// Tells whether the content of a child window keeps its natural size when arranged (an
/// input window) rather than filling its place (a graph). The windows themselves live above
/// this layer, so the caller, which knows them, supplies the test.
using KeepsNaturalSize = std::function<bool(QWidget*)>;

/// Returns what the arranging needs to know of an MDI child window.
TArrangedWindow ArrangedWindow(const QMdiSubWindow* window, const KeepsNaturalSize& keepsNaturalSize);

/// Window > Cascade and Window > Tile over the visible, not minimised children of the area.
void CascadeWindows(QMdiArea* area, const KeepsNaturalSize& keepsNaturalSize);
void TileWindows(QMdiArea* area, const KeepsNaturalSize& keepsNaturalSize);

/// Gives a newly opened input window its natural size, bounded by the area it opens in, and
/// moves it so that it lies wholly inside the area when it fits.
void FitNewWindow(QMdiArea* area, QMdiSubWindow* window, const KeepsNaturalSize& keepsNaturalSize);

}  // namespace korva::ui
