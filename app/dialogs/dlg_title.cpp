// TdlgTitle: the project title window.
#include "app/dialogs/dlg_title.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva::ui {

TdlgTitle::TdlgTitle(TInputWindowHost& host, QWidget* parent)
    : TInputWindow(host, parent), mTitle(new QLineEdit(this)), mDesigner(new QLineEdit(this)),
      mJobNumber(new QLineEdit(this)) {
  setObjectName(QStringLiteral("dlgTitle"));
  setWindowTitle(tr("Project Title"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Enter line of text for project description:"), this));
  // One line: Enter neither breaks it nor closes anything.
  mTitle->setMaxLength(kMaxTitleLength);
  mTitle->setMinimumWidth(mTitle->fontMetrics().averageCharWidth() * kMaxTitleLength);
  layout->addWidget(mTitle);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Name of the Designer : "), this), 0, 0);
  grid->addWidget(mDesigner, 0, 1);
  grid->addWidget(new QLabel(tr("Job Number : "), this), 1, 0);
  grid->addWidget(mJobNumber, 1, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  QPushButton* close = addCloseRow(layout);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &TdlgTitle::closeFrame);
}

void TdlgTitle::FormActivate() {
  mTitle->setText(QString::fromStdString(project().Title));
  mDesigner->setText(QString::fromStdString(project().DesignerName));
  mJobNumber->setText(QString::fromStdString(project().JobNumber));
}

void TdlgTitle::storeControls() {
  // Any of the three lines is part of the project file, so each change marks the project.
  store(project().Title, mTitle->text().left(kMaxTitleLength).toStdString());
  store(project().DesignerName, mDesigner->text().toStdString());
  store(project().JobNumber, mJobNumber->text().toStdString());
}

}  // namespace korva::ui
