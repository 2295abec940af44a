// TdlgTitle: the project title window: the one-line project description, the designer's
// name and the job number.
#pragma once

#include "app/dialogs/input_window.h"

class QLineEdit;

namespace korva::ui {

class TdlgTitle : public TInputWindow {
  Q_OBJECT
public:
  /// Longest project description, in characters.
  static constexpr int kMaxTitleLength = 80;

  explicit TdlgTitle(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;

  QLineEdit* title() const { return mTitle; }
  QLineEdit* designer() const { return mDesigner; }
  QLineEdit* jobNumber() const { return mJobNumber; }

protected:
  void storeControls() override;

private:
  QLineEdit* mTitle;
  QLineEdit* mDesigner;
  QLineEdit* mJobNumber;
};

}  // namespace korva::ui
