// TInputWindow: the common behaviour of the input windows.
#include "app/dialogs/input_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/window_arrangement.h"

namespace korva::ui {

TInputWindow::TInputWindow(TInputWindowHost& host, QWidget* parent) : QWidget(parent), mHost(host) {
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

void TInputWindow::keyPressEvent(QKeyEvent* event) {
  // Esc closes the window as it closes a dialog; an entry being typed takes the first Esc
  // itself, to give the typing up.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    closeFrame();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TInputWindow::addEntryRows(QGridLayout* grid, std::span<const EntryRow> rows, std::span<TDataEdit*> entries) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* label = new QLabel(this);
    auto* edit = new TDataEdit(this);
    edit->setCaption(tr(rows[i].caption));
    edit->setUnitsString(QString::fromLatin1(rows[i].units));
    edit->setEditLabel(label);
    edit->setMaximumWidth(120);
    grid->addWidget(label, static_cast<int>(i), 0);
    grid->addWidget(edit, static_cast<int>(i), 1);
    entries[i] = edit;
  }
}

QPushButton* TInputWindow::addCloseRow(QBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* close = new QPushButton(tr("Close"), this);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  return close;
}

void TInputWindow::closeFrame() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
}

void RefreshInputWindows(TInputWindowHost& host) {
  for (QMdiSubWindow* window : host.mdiArea()->subWindowList()) {
    if (auto* input = dynamic_cast<TInputWindow*>(window->widget())) input->FormActivate();
  }
}

QMdiSubWindow* AddInputWindow(TInputWindowHost& host, TInputWindow* window) {
  QMdiSubWindow* frame = host.mdiArea()->addSubWindow(window);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setWindowTitle(window->windowTitle());
  frame->adjustSize();
  // On a small screen the window is bounded by the main window's client area.
  FitNewWindow(host.mdiArea(), frame, IsInputWindow);
  return frame;
}

void FitInputWindow(TInputWindowHost& host, TInputWindow* window) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    FitNewWindow(host.mdiArea(), frame, IsInputWindow);
  }
}

bool IsInputWindow(QWidget* widget) { return dynamic_cast<TInputWindow*>(widget) != nullptr; }

}  // namespace korva::ui
