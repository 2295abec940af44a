// TDlgSoilLayers: the soil layers window.
#include "app/dialogs/dlg_soil_layers.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/message_boxes.h"
#include "app/dialogs/dlg_soils.h"
#include "app/project/cpt_layer_use.h"
#include "app/project/design_methods.h"

namespace korva::ui {

using namespace app;

namespace {

constexpr int kColumnCount = 7;
/// Column widths for a grid 817 pixels wide.
constexpr std::array<int, kColumnCount> kColumnWidths = {131, 72, 94, 106, 106, 135, 135};
constexpr int kGridWidth = 817;
constexpr int kGridHeight = 186;

/// The layer table column each numeric grid column writes to.
int LayerColumn(int gridColumn) {
  switch (gridColumn) {
    case 2: return layer_column::kBottomDepth;
    case 3: return layer_column::kMaxSideFriction;
    case 4: return layer_column::kMaxEndBearing;
    case 5: return layer_column::kSideFrictionFactor;
    default: return layer_column::kEndBearingFactor;
  }
}

/// Values of a layer that a type change keeps, by row of the property table.
struct TKeptValues {
  double unitWeight = 0, userSkin = 0, userEnd = 0;
  double frictionAngle = 0, ko = 0, undrained = 0;
  int blowCount = 0;
};

/// The layer grid: it asks for the width of all its columns (and the height of its rows, up to
/// the grid's default), so that a window with room shows every column; a narrower one scrolls.
class TLayerGrid : public QTableWidget {
public:
  using QTableWidget::QTableWidget;
  QSize sizeHint() const override {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) width += columnWidth(c);
    int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height();
    for (int r = 0; r < rowCount(); ++r) height += rowHeight(r);
    return {width, std::max(height, kGridHeight)};
  }
};

}  // namespace

bool SiltOffered(const TProgramData& project) {
  return project.MethodSelected(method::kUsace) && project.SelectedMethodCount() == 1;
}

void ChangeSoilType(TProjectTables& tables, int row, int soilType) {
  const int oldType = tables.soilType(row);
  if (oldType == soilType) return;
  std::array<TKeptValues, 2> kept;
  {
    TGridTable& data = tables.layerData(row);
    for (int r = 0; r < 2; ++r) {
      TKeptValues& k = kept[static_cast<std::size_t>(r)];
      k.unitWeight = data.column(sand_column::kUnitWeight).getFloat(r);
      k.userSkin = data.column(sand_column::kUserSkinFriction).getFloat(r);
      k.userEnd = data.column(sand_column::kUserEndBearing).getFloat(r);
      if (oldType == kSoilSand || oldType == kSoilSilt) {
        k.frictionAngle = data.column(sand_column::kFrictionAngle).getFloat(r);
        k.blowCount = data.column(sand_column::kBlowCount).getInteger(r);
        k.ko = data.column(sand_column::kKo).getFloat(r);
      }
      if (oldType == kSoilClay) k.undrained = data.column(clay_column::kUndrainedShearStrength).getFloat(r);
      if (oldType == kSoilSilt) k.undrained = data.column(silt_column::kUndrainedShearStrength).getFloat(r);
    }
  }
  // The new type replaces the property table.
  tables.soilLayers.column(layer_column::kSoilType).setInteger(row, soilType);
  TGridTable& data = tables.layerData(row);
  for (int r = 0; r < 2; ++r) {
    const TKeptValues& k = kept[static_cast<std::size_t>(r)];
    data.column(sand_column::kUnitWeight).setFloat(r, k.unitWeight);
    data.column(sand_column::kUserSkinFriction).setFloat(r, k.userSkin);
    data.column(sand_column::kUserEndBearing).setFloat(r, k.userEnd);
    const bool granular = (oldType == kSoilSand && soilType == kSoilSilt) || (oldType == kSoilSilt && soilType == kSoilSand);
    if (granular) {
      data.column(sand_column::kFrictionAngle).setFloat(r, k.frictionAngle);
      data.column(sand_column::kBlowCount).setInteger(r, k.blowCount);
      data.column(sand_column::kKo).setFloat(r, k.ko);
    }
    if (oldType == kSoilSilt && soilType == kSoilClay) {
      data.column(clay_column::kUndrainedShearStrength).setFloat(r, k.undrained);
    }
    if (oldType == kSoilClay && soilType == kSoilSilt) {
      data.column(silt_column::kUndrainedShearStrength).setFloat(r, k.undrained);
    }
  }
}

TDlgSoilLayers::TDlgSoilLayers(TInputWindowHost& host, QWidget* parent) : TInputWindow(host, parent) {
  setObjectName(QStringLiteral("DlgSoilLayers"));
  setWindowTitle(tr("Soil Layers"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(tr("Layers Definition"), this);
  auto* groupLayout = new QVBoxLayout(group);
  mGrid = new TLayerGrid(0, kColumnCount, group);
  mGrid->verticalHeader()->hide();
  mGrid->setSelectionMode(QAbstractItemView::NoSelection);
  mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mGrid->setMinimumSize(kGridWidth / 2, kGridHeight);
  mGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  for (int c = 0; c < kColumnCount; ++c) mGrid->setColumnWidth(c, kColumnWidths[static_cast<std::size_t>(c)]);
  groupLayout->addWidget(mGrid);
  for (const char* note : {"* Bottom of last layer must be deeper than the pile tip plus two pile diameters.",
                           "** If entries are left as zero, the program assumes no limits in Side/End Transfers.",
                           "** Use a very small number (e.g. 0.001) for layers where load transfer should be ignored.",
                           "*** Reduction factors can be specified for LRFD requirement or for other design "
                           "considerations such as driving strength loss."}) {
    auto* label = new QLabel(tr(note), group);
    label->setWordWrap(true);
    groupLayout->addWidget(label);
  }
  mConeNote = new QLabel(group);
  mConeNote->setObjectName(QStringLiteral("coneNote"));
  mConeNote->setWordWrap(true);
  groupLayout->addWidget(mConeNote);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  mInsert = new QPushButton(tr("Insert Layer"), this);
  mAdd = new QPushButton(tr("Add Layer"), this);
  mDelete = new QPushButton(tr("Delete Layer"), this);
  mConfirm = new QCheckBox(tr("Confirm Deletion"), this);
  mConfirm->setChecked(true);
  auto* close = new QPushButton(tr("Close"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{mInsert, mAdd, mDelete, mConfirm}) buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  mTypeNote = new QLabel(this);
  mTypeNote->setObjectName(QStringLiteral("typeNote"));
  mTypeNote->setWordWrap(true);
  mTypeNote->setStyleSheet(QStringLiteral("color: #9a3a00;"));
  mTypeNote->setVisible(false);
  layout->addWidget(mTypeNote);
  connect(mInsert, &QPushButton::clicked, this, &TDlgSoilLayers::InsertLayerClick);
  connect(mAdd, &QPushButton::clicked, this, &TDlgSoilLayers::AddLayerClick);
  connect(mDelete, &QPushButton::clicked, this, &TDlgSoilLayers::DeleteLayerClick);
  connect(close, &QPushButton::clicked, this, [this] {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else this->close();
  });
}

QPushButton* TDlgSoilLayers::editButton(int row) const { return qobject_cast<QPushButton*>(mGrid->cellWidget(row, 0)); }
QComboBox* TDlgSoilLayers::typeList(int row) const { return qobject_cast<QComboBox*>(mGrid->cellWidget(row, 1)); }
TDataEdit* TDlgSoilLayers::entry(int row, int column) const {
  return qobject_cast<TDataEdit*>(mGrid->cellWidget(row, column));
}

void TDlgSoilLayers::FormActivate() {
  const bool english = units() == kEnglishUnits;
  const QString stress = english ? QStringLiteral("       (lb/ft^2)    ") : QStringLiteral("       (kN/m^2)    ");
  mGrid->setHorizontalHeaderLabels(
      {QStringLiteral("  Layer "), QStringLiteral(" Soil Type "),
       QStringLiteral(" Depth at Bottom * \n") + (english ? " of each layer (ft) " : " of each layer (m) "),
       QStringLiteral(" Max. Side Friction ** \n") + stress, QStringLiteral(" Max. End Bearing ** \n") + stress,
       QStringLiteral(" Reduction/Resistance *** \n Factors on Side Friction "),
       QStringLiteral(" Reduction/Resistance *** \n  Factors on End Bearing ")});
  // The listed widths are a floor: a header text in a larger font widens its column.
  for (int c = 0; c < kColumnCount; ++c) {
    const int hint = mGrid->horizontalHeader()->sectionSizeHint(c);
    mGrid->setColumnWidth(c, std::max(kColumnWidths[static_cast<std::size_t>(c)], hint));
  }
  // The grid's natural size follows its columns and rows.
  mGrid->updateGeometry();
  mFilling = true;
  const int count = tables().layerCount();
  mGrid->setRowCount(count);
  for (int row = 0; row < count; ++row) fillRow(row);
  mFilling = false;
  if (mCurrentRow >= count) mCurrentRow = count - 1;
  if (mCurrentRow < 0) mCurrentRow = 0;
  enableButtons();
  showConeSources();
}

void TDlgSoilLayers::showConeSources() {
  const TProgramData& p = project();
  bool coneMethod = false;
  for (const TDesignMethod& m : kDesignMethods) {
    coneMethod = coneMethod || (m.coneBased && (p.MethodSelected(m.code) || p.LoadTransferMethod == m.code));
  }
  // Only where cone resistance counts: a sounding held, or a method that reads qc.
  mConeNote->setVisible(coneMethod || p.CptPointCount() > 0);
  QStringList parts;
  for (const TLayerCone& layer : LayerConeSources(p)) {
    const std::string text = ConeSourceText(p, layer.source);
    if (!text.empty()) parts << tr("layer %1: %2").arg(layer.row + 1).arg(QString::fromStdString(text));
  }
  mConeNote->setText(tr("Cone resistance qc (0 means from the sounding) - ") + parts.join(QStringLiteral("; ")) +
                     QStringLiteral("."));
}

void TDlgSoilLayers::fillRow(int row) {
  auto* button = editButton(row);
  if (button == nullptr) {
    button = new QPushButton(mGrid);
    connect(button, &QPushButton::clicked, this, [this, button] {
      for (int r = 0; r < mGrid->rowCount(); ++r) {
        if (editButton(r) == button) EditLayerClick(r);
      }
    });
    mGrid->setCellWidget(row, 0, button);
  }
  button->setText(tr("Edit Layer ") + QString::number(row + 1));
  auto* list = typeList(row);
  if (list == nullptr) {
    list = new QComboBox(mGrid);
    connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
      if (mFilling) return;
      for (int r = 0; r < mGrid->rowCount(); ++r) {
        if (typeList(r) == list) typeChanged(r, index);
      }
    });
    mGrid->setCellWidget(row, 1, list);
  }
  const int type = tables().soilType(row);
  list->clear();
  list->addItems({tr("Sand"), tr("Clay")});
  if (SiltOffered(project()) || type == kSoilSilt) list->addItem(tr("Silt"));
  list->setCurrentIndex(type - 1);
  for (int c = 2; c < kColumnCount; ++c) {
    TDataEdit* edit = entry(row, c);
    if (edit == nullptr) {
      edit = new TDataEdit(mGrid);
      edit->installEventFilter(this);
      mGrid->setCellWidget(row, c, edit);
    }
    edit->setNumber(tables().soilLayers.column(LayerColumn(c)).getFloat(row));
  }
}

bool TDlgSoilLayers::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (int r = 0; r < mGrid->rowCount(); ++r) {
      for (int c = 2; c < kColumnCount; ++c) {
        if (entry(r, c) != watched) continue;
        mCurrentRow = r;
        // Tab moves between the cells' own controls, which the grid does not follow by itself.
        if (event->type() == QEvent::FocusIn) mGrid->scrollTo(mGrid->model()->index(r, c));
      }
    }
  }
  return TInputWindow::eventFilter(watched, event);
}

void TDlgSoilLayers::storeControls() {
  TGridTable& d = tables().soilLayers;
  for (int row = 0; row < mGrid->rowCount() && row < d.rowCount(); ++row) {
    for (int c = 2; c < kColumnCount; ++c) {
      TDataEdit* edit = entry(row, c);
      double value = 0.0;
      try {
        value = edit->number();
      } catch (...) {
        continue;  // an entry that does not evaluate was refused when it was left
      }
      if (d.column(LayerColumn(c)).getFloat(row) != value) {
        d.column(LayerColumn(c)).setFloat(row, value);
        markModified();
      }
    }
  }
}

void TDlgSoilLayers::typeChanged(int row, int index) {
  mCurrentRow = row;
  const int oldType = tables().soilType(row);
  ChangeSoilType(tables(), row, index + 1);
  markModified();
  // A new soil type keeps only the values both types have; the window says what went.
  const int newType = index + 1;
  QString dropped;
  if (oldType == kSoilSand && newType == kSoilClay) dropped = tr("friction angles, blow counts, Ko, Nq and qc");
  if (oldType == kSoilClay && newType == kSoilSand) dropped = tr("shear strengths, PI, YSR, qc and adhesion method");
  if (oldType == kSoilSilt && newType == kSoilSand) dropped = tr("undrained shear strengths");
  if (oldType == kSoilSilt && newType == kSoilClay) dropped = tr("friction angles, blow counts and Ko");
  if (oldType == kSoilSand && newType == kSoilSilt) dropped = tr("Nq and qc");
  if (oldType == kSoilClay && newType == kSoilSilt) dropped = tr("remolded shear strengths, PI, YSR, qc and adhesion method");
  mTypeNote->setText(dropped.isEmpty() ? QString()
                                       : tr("Layer %1 changed its soil type: its %2 were cleared.").arg(row + 1).arg(dropped));
  mTypeNote->setVisible(!dropped.isEmpty());
}

void TDlgSoilLayers::enableButtons() {
  const int count = tables().layerCount();
  mAdd->setEnabled(count < kMaxLayers);
  // A full table has no room for an inserted layer either, and the last layer stays.
  mInsert->setEnabled(count >= 1 && count < kMaxLayers);
  mDelete->setEnabled(count > 1);
}

void TDlgSoilLayers::setNewLayer(int row) {
  TGridTable& d = tables().soilLayers;
  ChangeSoilType(tables(), row, kSoilSand);
  d.column(layer_column::kBottomDepth).setFloat(row, 0.0);
  d.column(layer_column::kMaxSideFriction).setFloat(row, 0.0);
  d.column(layer_column::kMaxEndBearing).setFloat(row, 0.0);
  d.column(layer_column::kSideFrictionFactor).setFloat(row, 1.0);
  d.column(layer_column::kEndBearingFactor).setFloat(row, 1.0);
}

void TDlgSoilLayers::AddLayerClick() {
  if (!commitEdits() || !tables().soilLayers.addRows()) return;
  const int row = tables().layerCount() - 1;
  setNewLayer(row);
  tables().VisibleOffshoreColumns(project().LoadTransferMethod);
  markModified();
  FormActivate();
  mGrid->scrollToItem(nullptr);
  mGrid->scrollToBottom();
  focusNewLayer(row);
}

void TDlgSoilLayers::focusNewLayer(int row) {
  // The new layer's bottom depth is what the user enters next: its placeholder value is
  // selected, so that typing replaces it.
  mCurrentRow = row;
  TDataEdit* depth = entry(row, 2);
  if (depth == nullptr) return;
  mGrid->scrollTo(mGrid->model()->index(row, 2));
  depth->setFocus(Qt::TabFocusReason);
  depth->selectAll();
}

void TDlgSoilLayers::InsertLayerClick() {
  if (!commitEdits() || tables().layerCount() >= kMaxLayers) return;
  const int row = std::clamp(mCurrentRow, 0, tables().layerCount() - 1);
  if (!tables().soilLayers.insertRows(row)) return;
  setNewLayer(row);
  tables().VisibleOffshoreColumns(project().LoadTransferMethod);
  markModified();
  FormActivate();
  focusNewLayer(row);
}

void TDlgSoilLayers::DeleteLayerClick() {
  if (!commitEdits() || tables().layerCount() <= 1) return;
  const int row = std::clamp(mCurrentRow, 0, tables().layerCount() - 1);
  if (mConfirm->isChecked() &&
      AskYesNoCancel(this, tr("Do you want to delete soil layer in row ") + QString::number(row + 1)) != TAnswer::Yes) {
    return;
  }
  if (!tables().soilLayers.deleteRows(row)) return;
  mGrid->removeRow(row);
  markModified();
  FormActivate();
}

void TDlgSoilLayers::EditLayerClick(int row) {
  mCurrentRow = row;
  if (!commitEdits()) return;
  TDlgSoils dialog(project(), row, this);
  dialog.exec();
  FormActivate();
}

}  // namespace korva::ui
