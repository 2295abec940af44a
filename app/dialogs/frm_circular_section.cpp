// TfrmCircularSection: the circular pile window.
#include "app/dialogs/frm_circular_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/message_boxes.h"
#include "app/dialogs/pile_sketches.h"

namespace korva::ui {

using namespace app;

void CheckStickupEntry(QWidget* window, TDataEdit* entry) {
  double value = 0.0;
  try {
    value = entry->number();
  } catch (...) {
    return;  // the entry's own check reports it
  }
  if (value >= 0.0) return;
  ShowMessage(window, TMessageKind::Information,
              QObject::tr("Pile Stickup Length should be a positive number\nIt will be set as 0"));
  entry->setNumber(0.0);
  entry->setFocus();
}

TfrmCircularSection::TfrmCircularSection(TInputWindowHost& host, QWidget* parent) : TInputWindow(host, parent) {
  setObjectName(QStringLiteral("frmCircularSection"));
  setWindowTitle(tr("Circular Pile Properties"));
  // The entries on the left, the dimensioned sketch of the pile on the right.
  auto* columns = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  columns->addLayout(layout);
  mSketch = new TCircularPileSketch(this);
  columns->addWidget(mSketch, 1);
  auto* grid = new QGridLayout;
  const std::array<EntryRow, kEntryCount> rows = {{{"&Pile Stickup Length, PSL", "L2"},
                                                   {"O&uter Diameter, OD", "L1"},
                                                   {"&Inner Diameter, ID", "L1"},
                                                   {"Total Le&ngth, TL", "L2"},
                                                   {"&Lower End Section Length, ESL", "L2"},
                                                   {"Inner &Diameter of Lower-End Section, EID", "L1"},
                                                   {"&Zero-Friction Length from Ground, ZFL", "L2"}}};
  addEntryRows(grid, rows, mEntries);
  layout->addLayout(grid);
  mEndNote = new QLabel(tr("(Note: leave values of end section as zero if none is present)"), this);
  layout->addWidget(mEndNote);
  mPlugGroup = new QGroupBox(tr("Plugged / Unplugged Conditions "), this);
  auto* plugLayout = new QVBoxLayout(mPlugGroup);
  const std::array<const char*, 3> plugs = {"Internal Pile Plug Calculated by Program", "Plugged for open-ended pile",
                                            "Unplugged for open-ended pile"};
  for (int i = 0; i < 3; ++i) {
    mPlug[static_cast<std::size_t>(i)] = new QRadioButton(tr(plugs[static_cast<std::size_t>(i)]), mPlugGroup);
    plugLayout->addWidget(mPlug[static_cast<std::size_t>(i)]);
  }
  layout->addWidget(mPlugGroup);
  QPushButton* close = addCloseRow(layout);
  connect(close, &QPushButton::clicked, this, &TfrmCircularSection::closeFrame);
  connect(mEntries[kPsl], &TDataEdit::exited, this, [this] { CheckStickupEntry(this, mEntries[kPsl]); });
  connect(mSketch, &TCircularPileSketch::dimensionClicked, this, [this](int entry) {
    if (entry < 0 || entry >= kEntryCount) return;
    TDataEdit* edit = mEntries[static_cast<std::size_t>(entry)];
    if (!edit->isEnabled()) return;
    edit->setFocus();
    edit->selectAll();
  });
}

void TfrmCircularSection::FormActivate() {
  const TProgramData& p = project();
  for (TDataEdit* edit : mEntries) edit->setUnits(p.UnitSystem);
  const std::array<double, kEntryCount> values = {p.StickupLength,    p.OuterDiameter,           p.InnerDiameter,
                                                  p.TotalLength,      p.EndSectionLength,        p.EndSectionInnerDiameter,
                                                  p.ZeroFrictionLength};
  for (int i = 0; i < kEntryCount; ++i) mEntries[static_cast<std::size_t>(i)]->setNumber(values[static_cast<std::size_t>(i)]);
  // Only pipes have an inside; only an open pipe has an end section and a plug.
  const bool hollow = p.PileType == pile_type::kSteelPipe || (p.PileType == pile_type::kPrecastConcrete && p.IsCircular);
  const bool endSection = hollow && !p.IsClosedEnd;
  mEntries[kId]->setEnabled(hollow);
  for (Entry e : {kEsl, kEid}) mEntries[e]->setEnabled(endSection);
  mEndNote->setEnabled(endSection);
  if (!hollow) {
    for (Entry e : {kId, kEsl, kEid}) mEntries[e]->setNumber(0.0);
  }
  mPlugGroup->setVisible(endSection);
  mSketch->setParts(hollow, endSection, p.IsClosedEnd);
  mPlug[static_cast<std::size_t>(p.Plug())]->setChecked(true);
}

void TfrmCircularSection::storeControls() {
  // A negative stick-up is never stored, even when its entry was not left.
  CheckStickupEntry(this, mEntries[kPsl]);
  TProgramData& p = project();
  std::array<double*, kEntryCount> fields = {&p.StickupLength,    &p.OuterDiameter,    &p.InnerDiameter,
                                             &p.TotalLength,      &p.EndSectionLength, &p.EndSectionInnerDiameter,
                                             &p.ZeroFrictionLength};
  for (int i = 0; i < kEntryCount; ++i) {
    try {
      store(*fields[static_cast<std::size_t>(i)], mEntries[static_cast<std::size_t>(i)]->number());
    } catch (...) {
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (mPlug[static_cast<std::size_t>(i)]->isChecked()) store(p.PlugCondition, i);
  }
}

}  // namespace korva::ui
