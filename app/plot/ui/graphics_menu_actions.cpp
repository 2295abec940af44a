// The Graphics menu and the result toolbar buttons as Qt actions.
#include "app/plot/ui/graphics_menu_actions.h"

#include <QMdiArea>

#include "app/plot/ui/plot_form.h"

namespace korva::app {

TGraphicsMenuActions::TGraphicsMenuActions(TResultPlots& plots, QMdiArea* area, QWidget* parent)
    : QObject(parent), mPlots(plots), mArea(area), mMenu(new QMenu(tr("&Graphics"), parent)) {
  for (const TGraphicsItemText& text : kGraphicsItems) {
    const TGraphicsItem item = text.item;
    if (item == TGraphicsItem::ExportToExcel) mMenu->addSeparator();
    QAction* action = mMenu->addAction(QString::fromUtf8(text.menuCaption));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, item] { trigger(item); });
    mItems[static_cast<std::size_t>(item)] = action;
    if (!text.toolbarCaption) continue;
    auto* button = new QAction(QString::fromUtf8(text.toolbarCaption), this);
    button->setToolTip(QString::fromUtf8(text.toolbarCaption));
    button->setEnabled(false);
    connect(button, &QAction::triggered, this, [this, item] { trigger(item); });
    mButtons.push_back(button);
  }
  // Toolbar order differs from the menu's: the load-settlement button comes last.
  std::swap(mButtons[2], mButtons[3]);
}

TGraphicsMenuActions::~TGraphicsMenuActions() {
  if (mMenu && !mMenu->parent()) delete mMenu;
}

void TGraphicsMenuActions::update(const TGraphicsMenuState& state) {
  for (const TGraphicsItemText& text : kGraphicsItems) {
    action(text.item)->setEnabled(GraphicsItemEnabled(text.item, state));
  }
  for (QAction* button : mButtons) button->setEnabled(ResultButtonsEnabled(state));
}

void TGraphicsMenuActions::trigger(TGraphicsItem item) {
  if (item == TGraphicsItem::ExportToExcel) {
    emit exportRequested();
    return;
  }
  ShowPlot(mArea, *GraphicsItemPlot(mPlots, item));
}

}  // namespace korva::app
