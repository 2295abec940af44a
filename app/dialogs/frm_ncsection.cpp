// TfrmNCsection: the noncircular pile window.
#include "app/dialogs/frm_ncsection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/pile_sketches.h"

namespace korva::ui {

using namespace app;

TfrmNCsection::TfrmNCsection(TInputWindowHost& host, QWidget* parent) : TInputWindow(host, parent) {
  setObjectName(QStringLiteral("frmNCsection"));
  setWindowTitle(tr("Noncircular Pile Properties"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* grid = new QGridLayout;
  const std::array<EntryRow, kEntryCount> rows = {{{"&Pile Stickup Length, PSL", "L2"},
                                                   {"P&erimeter for Noncircular Section ", "L1"},
                                                   {"Tip &Area for Noncircular Section ", "L^2"},
                                                   {"Total Le&ngth, TL", "L2"},
                                                   {"&Zero-Friction Length from Ground, ZFL", "L2"}}};
  addEntryRows(grid, rows, mEntries);
  left->addLayout(grid);
  left->addStretch();
  QPushButton* close = addCloseRow(left);
  layout->addLayout(left);
  // The examples as a dimensioned drawing with their perimeter and area rules.
  layout->addWidget(new TNoncircularSketch(this), 1);
  connect(close, &QPushButton::clicked, this, &TfrmNCsection::closeFrame);
  connect(mEntries[kPsl], &TDataEdit::exited, this, [this] { CheckStickupEntry(this, mEntries[kPsl]); });
}

void TfrmNCsection::FormActivate() {
  const TProgramData& p = project();
  const std::array<double, kEntryCount> values = {p.StickupLength, p.NoncircularPerimeter, p.NoncircularTipArea,
                                                  p.TotalLength, p.ZeroFrictionLength};
  for (int i = 0; i < kEntryCount; ++i) {
    mEntries[static_cast<std::size_t>(i)]->setUnits(p.UnitSystem);
    mEntries[static_cast<std::size_t>(i)]->setNumber(values[static_cast<std::size_t>(i)]);
  }
}

void TfrmNCsection::storeControls() {
  // A negative stick-up is never stored, even when its entry was not left.
  CheckStickupEntry(this, mEntries[kPsl]);
  TProgramData& p = project();
  std::array<double*, kEntryCount> fields = {&p.StickupLength, &p.NoncircularPerimeter, &p.NoncircularTipArea,
                                             &p.TotalLength, &p.ZeroFrictionLength};
  for (int i = 0; i < kEntryCount; ++i) {
    try {
      store(*fields[static_cast<std::size_t>(i)], mEntries[static_cast<std::size_t>(i)]->number());
    } catch (...) {
    }
  }
}

}  // namespace korva::ui
