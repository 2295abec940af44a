// TDlgTZPrint: the t-z printing window: whether the report and plots include t-z curves at
// depths the user lists, and the list of those depths.
#pragma once

#include "app/dialogs/input_window.h"

class QCheckBox;
class QPushButton;

namespace korva::ui {

class TDlgTZPrint : public TInputWindow {
  Q_OBJECT
public:
  explicit TDlgTZPrint(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;

  QCheckBox* printBox() const { return mPrint; }
  QPushButton* editDepths() const { return mEditDepths; }

protected:
  void storeControls() override;

private:
  QCheckBox* mPrint;
  QPushButton* mEditDepths;
};

}  // namespace korva::ui
