// The Graphics menu and the four result toolbar buttons as Qt actions that open the result
// plots' windows.
//
// The main window creates one TGraphicsMenuActions with its result plots and MDI area, adds
// menu() to its menu bar and toolbarActions() to its toolbar, connects exportRequested() to the
// spreadsheet export, and calls update() whenever results are loaded or cleared, a project is
// opened or its loading type or extra t-z setting changes.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <array>
#include <vector>

#include "app/plot/graphics_menu.h"

class QMdiArea;

namespace korva::app {

class TGraphicsMenuActions : public QObject {
  Q_OBJECT
public:
  /// Creates the "&Graphics" menu and the toolbar actions, all disabled until update().
  TGraphicsMenuActions(TResultPlots& plots, QMdiArea* area, QWidget* parent);
  ~TGraphicsMenuActions() override;

  QMenu* menu() const { return mMenu; }
  /// Returns the menu action of an item.
  QAction* action(TGraphicsItem item) const { return mItems[static_cast<std::size_t>(item)]; }
  /// Returns the toolbar actions in button order: Total Capacity, Combined Plot, t-z Curves,
  /// Load vs. Settlement.
  const std::vector<QAction*>& toolbarActions() const { return mButtons; }
  /// Enables the menu items and the toolbar buttons for the given state.
  void update(const TGraphicsMenuState& state);

signals:
  /// "Export Plots to Excel" was chosen.
  void exportRequested();

private:
  void trigger(TGraphicsItem item);

  TResultPlots& mPlots;
  QPointer<QMdiArea> mArea;
  QMenu* mMenu;
  std::array<QAction*, kGraphicsItemCount> mItems{};
  std::vector<QAction*> mButtons;
};

}  // namespace korva::app
