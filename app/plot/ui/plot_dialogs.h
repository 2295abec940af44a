// The small dialogs of the graph window: Graph Caption, Legend, Active Curves and Save
// Attributes. Each one edits copies of the values; the window applies them after the dialog.
#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QLabel;
class QGroupBox;

namespace korva::ui {
class TDataEdit;
}

namespace korva::app {

/// The result a dialog ends with when the bitmap it should size cannot be allocated.
inline constexpr int kDialogAbort = 3;
/// The smallest and largest side, in pixels, of a saved graph.
inline constexpr int kMinGraphPixels = 50;
inline constexpr int kMaxGraphPixels = 32767;

/// "Graph Caption": the graph title and whether it sits above or below the curves.
class TfrmGraphCaption : public QDialog {
  Q_OBJECT
public:
  TfrmGraphCaption(const QString& title, bool onTop, QWidget* parent = nullptr);

  /// The edited title and position; read them however the dialog was closed.
  QString title() const;
  bool onTop() const;

  QLineEdit* edtCaption;
  QRadioButton* rbTop;
  QRadioButton* rbBottom;
};

/// "Legend": renames curves. Holds the display name of every curve of the plot, active or not.
class TfrmLineNames : public QDialog {
  Q_OBJECT
public:
  explicit TfrmLineNames(const QStringList& names, QWidget* parent = nullptr);

  /// The list texts: the names the curves get when the dialog is confirmed.
  QStringList names() const;
  /// Stores the edit's text into the selected entry; an empty text is refused with a message
  /// and the edit gets the entry's text back. Enter in the edit and leaving it call this.
  void storeEdit();

  QListWidget* lbLines;
  QLineEdit* edLine;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void selectLine(int row);
  void arrange();

  QLabel* mSelectLabel;
  QLabel* mTypeLabel;
  bool mStoring = false;
};

/// "Active Curves": chooses which curves the window shows in its legend and draws.
class TfrmActiveLines : public QDialog {
  Q_OBJECT
public:
  TfrmActiveLines(const QStringList& names, const std::vector<bool>& active, QWidget* parent = nullptr);

  /// The state of every curve as the list shows it.
  std::vector<bool> active() const { return mActive; }
  /// Toggles the selected entries.
  void toggleSelected();
  /// Sets every entry.
  void setAll(bool active);
  /// Toggles one entry.
  void toggle(int row);

  QListWidget* lbLines;
  QPushButton* btnToggle;
  QPushButton* btnAll;
  QPushButton* btnNone;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void refresh(int row);
  void arrange();

  QStringList mNames;
  std::vector<bool> mActive;
  QLabel* mSelectLabel;
  QLabel* mStateLabel;
  QLabel* mCurveLabel;
};

/// "Save Attributes": the size in pixels of a saved graph and, for a Windows bitmap only, its
/// colour depth. On OK it sizes the bitmap it was given; when that bitmap cannot be allocated it
/// ends with kDialogAbort instead.
class TdlgFormat : public QDialog {
  Q_OBJECT
public:
  /// `askColors` shows the colour-depth choice (a Windows bitmap); PNG and SVG have none.
  explicit TdlgFormat(QImage* bitmap, bool askColors = false, QWidget* parent = nullptr);

  /// Validates the entries and sizes the bitmap: width x height pixels, white, at 96 dots per
  /// inch. Stays open on an entry error; ends with kDialogAbort when the bitmap cannot be
  /// allocated, with Accepted otherwise.
  void okClick();

  korva::ui::TDataEdit* deWidth;
  korva::ui::TDataEdit* deHeight;
  QGroupBox* gbColors;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  QImage* mBitmap;
};

}  // namespace korva::app
