// TDlgTZPrint: the t-z printing window.
#include "app/dialogs/dlg_tz_print.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/ui/table_form.h"

namespace korva::ui {

TDlgTZPrint::TDlgTZPrint(TInputWindowHost& host, QWidget* parent)
    : TInputWindow(host, parent), mPrint(new QCheckBox(tr("&Print Internally-Generated"))),
      mEditDepths(new QPushButton(tr("Edit Depths"))) {
  setObjectName(QStringLiteral("DlgTZPrint"));
  setWindowTitle(tr("Option of Printing t-z Curves"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(tr("t-z Curves for Verification"), this);
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(mPrint);
  groupLayout->addStretch();
  mEditDepths->setAutoDefault(false);
  groupLayout->addWidget(mEditDepths);
  layout->addWidget(group);
  QPushButton* close = addCloseRow(layout);
  close->setAutoDefault(false);

  connect(mPrint, &QCheckBox::toggled, mEditDepths, &QPushButton::setEnabled);
  connect(mEditDepths, &QPushButton::clicked, this,
          [this] { ShowTable(tables().TblTZDepth, this->host().mdiArea()); });
  connect(close, &QPushButton::clicked, this, &TDlgTZPrint::closeFrame);
}

void TDlgTZPrint::FormActivate() {
  mPrint->setChecked(project().PrintsExtraTz());
  mEditDepths->setEnabled(mPrint->isChecked());
}

void TDlgTZPrint::storeControls() {
  store(project().PrintExtraTZ, mPrint->isChecked() ? 1 : 0);
  // The extra t-z curves command follows the option.
  host().updateResultCommands();
}

}  // namespace korva::ui
