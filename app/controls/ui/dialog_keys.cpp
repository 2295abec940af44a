#include "app/controls/ui/dialog_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace korva::ui {

namespace {

// Return reaches the dialog from a cell editor when the editor ignores it (a line edit does,
// after the view has queued the commit of the cell); the dialog must not take it for OK then.
class TCellReturnGuard : public QObject {
public:
  TCellReturnGuard(const QList<QWidget*>& editors, QObject* parent) : QObject(parent), mEditors(editors) {
    setObjectName(QString::fromLatin1(kName));
  }
  static constexpr const char* kName = "ReturnGuard";

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          (EditingCell() || mEditors.contains(QApplication::focusWidget()))) {
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  // A cell editor is a widget on a view's viewport that holds the focus.
  static bool EditingCell() {
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
      if (auto* view = qobject_cast<QAbstractItemView*>(widget)) return view->viewport()->isAncestorOf(focus);
    }
    return false;
  }

  QList<QWidget*> mEditors;
};

}  // namespace

void SetDefaultButton(QDialog* dialog, QPushButton* button, const QList<QWidget*>& editors) {
  for (QPushButton* other : dialog->findChildren<QPushButton*>()) {
    if (other == button) continue;
    other->setDefault(false);
    other->setAutoDefault(false);
  }
  button->setAutoDefault(true);
  button->setDefault(true);
  // The guard carries no meta-object of its own: it is found by its name.
  delete dialog->findChild<QObject*>(QString::fromLatin1(TCellReturnGuard::kName), Qt::FindDirectChildrenOnly);
  dialog->installEventFilter(new TCellReturnGuard(editors, dialog));
}

int DefaultButtonCount(const QDialog* dialog) {
  int count = 0;
  for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->isDefault()) ++count;
  }
  return count;
}

}  // namespace korva::ui
