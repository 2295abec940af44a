// TInputWindow: the common behaviour of the input windows.
#include "app/dialogs/input_window.h"

#include <QCloseEvent>

#include "app/controls/ui/data_edit.h"

namespace korva::ui {

TInputWindow::TInputWindow(TMainForm& main, QWidget* parent) : QWidget(parent), mMain(main) {
  setAttribute(Qt::WA_DeleteOnClose);
}

bool TInputWindow::commitEdits() {
  if (mDiscarded) return true;
  auto* focused = qobject_cast<TDataEdit*>(focusWidget());
  if (focused != nullptr && focused->isEnabled() && !TDataEdit::ValidateEntry(focused)) return false;
  storeControls();
  return true;
}

void TInputWindow::closeEvent(QCloseEvent* event) {
  if (!commitEdits()) {
    event->ignore();
    return;
  }
  event->accept();
}

QMdiSubWindow* AddInputWindow(TMainForm& main, TInputWindow* window) {
  QMdiSubWindow* frame = main.mdiArea()->addSubWindow(window);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setWindowTitle(window->windowTitle());
  frame->adjustSize();
  return frame;
}

}  // namespace korva::ui
