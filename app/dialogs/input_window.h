// TInputWindow: the common behaviour of the input windows. Each is a child window of the main
// window that exists at most once, reads the project when it is activated and stores its
// controls when it is deactivated or closed; a focused numeric entry that cannot be stored
// keeps the window active and refuses the close.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <span>

#include "app/controls/ui/edit_committer.h"
#include "app/dialogs/input_window_host.h"

class QBoxLayout;
class QCloseEvent;
class QKeyEvent;
class QGridLayout;
class QPushButton;

namespace korva::ui {

class TDataEdit;

class TInputWindow : public QWidget, public TEditCommitter {
  Q_OBJECT
public:
  explicit TInputWindow(TInputWindowHost& host, QWidget* parent = nullptr);

  /// Fills the controls from the project.
  virtual void FormActivate() = 0;
  /// Validates the focused entry, then stores the controls. Returns false when the entry was
  /// refused (its error box was shown and it keeps the focus).
  bool commitEdits() override;
  /// Lets the window close without storing: its project is being replaced.
  void discard() { mDiscarded = true; }

protected:
  /// One labelled numeric entry of a window's entry grid.
  struct EntryRow {
    const char* caption;
    const char* units;
  };

  /// Writes the controls into the project.
  virtual void storeControls() = 0;
  void closeEvent(QCloseEvent* event) override;
  /// Esc closes the window (storing its controls, as Close does).
  void keyPressEvent(QKeyEvent* event) override;

  /// Adds one row per entry to `grid`, its label in column 0 and the entry in column 1, and
  /// puts the new entries into `entries` in the same order.
  void addEntryRows(QGridLayout* grid, std::span<const EntryRow> rows, std::span<TDataEdit*> entries);
  /// Adds a row with the Close button at its right end to `layout` and returns the button;
  /// the caller connects it.
  QPushButton* addCloseRow(QBoxLayout* layout);
  /// Closes the MDI child window that holds this window.
  void closeFrame();

  /// The main window the input window lives in.
  TInputWindowHost& host() const { return mHost; }
  app::TProgramData& project() const { return mHost.project(); }
  app::TProjectTables& tables() const { return mHost.tables(); }
  int units() const { return mHost.project().UnitSystem; }
  /// Sets the project's modified mark.
  void markModified() const { mHost.tables().SetModified(true); }
  /// Assigns a value and sets the modified mark when it changes.
  template <class T, class U>
  void store(T& field, const U& value) {
    if (field == static_cast<T>(value)) return;
    field = static_cast<T>(value);
    markModified();
  }

private:
  TInputWindowHost& mHost;
  bool mDiscarded = false;
};

/// Returns the open input window of type W, or nullptr.
template <class W>
W* FindInputWindow(QMdiArea* area) {
  for (QMdiSubWindow* window : area->subWindowList()) {
    if (auto* input = dynamic_cast<W*>(window->widget())) return input;
  }
  return nullptr;
}

/// Fills every open input window again from the project, as after a unit switch.
void RefreshInputWindows(TInputWindowHost& host);

/// Puts a new input window into the main window's MDI area.
QMdiSubWindow* AddInputWindow(TInputWindowHost& host, TInputWindow* window);
/// Gives an input window's frame its natural size, bounded by the main window's client area.
void FitInputWindow(TInputWindowHost& host, TInputWindow* window);

/// True when `widget` is an input window (the window arrangement keeps its natural size).
bool IsInputWindow(QWidget* widget);

/// Opens the input window of type W, or brings the open one to the front, and fills it from
/// the project.
template <class W>
W* ShowInputWindow(TInputWindowHost& host) {
  W* window = FindInputWindow<W>(host.mdiArea());
  const bool created = window == nullptr;
  if (created) {
    window = new W(host);
    AddInputWindow(host, window);
  }
  window->FormActivate();
  QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  if (frame != nullptr) {
    frame->showNormal();
    // Shown and filled from the project, a new window knows its natural size (a table's
    // columns, say).
    if (created) FitInputWindow(host, window);
    host.mdiArea()->setActiveSubWindow(frame);
  }
  return window;
}

}  // namespace korva::ui
