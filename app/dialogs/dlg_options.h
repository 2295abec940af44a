// TDlgOptions: the control options window: the computation increment, how often the report
// prints an increment, and the external text editor.
#pragma once

#include <functional>

#include "app/dialogs/input_window.h"

class QLineEdit;
class QPushButton;

namespace korva::ui {

class TDataEdit;

/// Returns the line shown under the editor field: which program opens text files with this
/// setting (the setting itself, or the text editor found on the system when it is empty) and
/// whether a set program can be found.
QString EditorInUseText(const QString& setting);

class TDlgOptions : public TInputWindow {
  Q_OBJECT
public:
  /// Asks for the editor program; returns an empty text when the user cancels.
  using TProgramChooser = std::function<QString(QWidget* parent, const QString& current)>;

  explicit TDlgOptions(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;
  /// "&Browse...": puts the chosen program into the editor path.
  void browseClick();
  /// Replaces the file dialog of "&Browse...".
  void setProgramChooser(TProgramChooser chooser) { mChooseProgram = std::move(chooser); }

  TDataEdit* increment() const { return mIncrement; }
  TDataEdit* printEvery() const { return mPrintEvery; }
  QLineEdit* editor() const { return mEditor; }

protected:
  void storeControls() override;

private:
  TDataEdit* mIncrement;
  TDataEdit* mPrintEvery;
  QLineEdit* mEditor;
  TProgramChooser mChooseProgram;
};

}  // namespace korva::ui
