// TDlgSoils: the properties window of one soil layer.
#include "app/dialogs/dlg_soils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "app/controls/number_text.h"
#include "app/controls/ui/data_edit.h"
#include "app/dialogs/input_window_host.h"
#include "app/plot/ui/chart_form.h"
#include "app/project/cpt_layer_use.h"

namespace korva::ui {

using namespace app;

namespace {

constexpr int kSandTab = 0;
constexpr int kClayTab = 1;
constexpr int kSiltTab = 2;

/// Opens Tomlinson's chart of the chosen graph over the main window the dialog belongs to.
void ShowAdhesionChart(QWidget* parent, int chart) {
  if (chart < static_cast<int>(TomlinsonGraph::kA) || chart > static_cast<int>(TomlinsonGraph::kC)) return;
  QMdiArea* area = nullptr;
  for (QWidget* widget = parent; widget != nullptr && area == nullptr; widget = widget->parentWidget()) {
    if (auto* host = dynamic_cast<TInputWindowHost*>(widget)) area = host->mdiArea();
  }
  app::ShowChartForm(area, static_cast<TomlinsonGraph>(chart));
}

TAdhesionChartHook& AdhesionChartHook() {
  static TAdhesionChartHook hook;
  return hook;
}

/// A cell's number, whether its column holds floats or integers.
double GetNumber(const TColumn& column, int row) {
  return column.columnClass() == ColumnClass::Int ? column.getInteger(row) : column.getFloat(row);
}

void SetNumber(TColumn& column, int row, double value) {
  if (column.columnClass() == ColumnClass::Int) {
    column.setInteger(row, static_cast<int>(std::lround(value)));
  } else {
    column.setFloat(row, value);
  }
}

QLabel* Note(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

void SetAdhesionChartHook(TAdhesionChartHook hook) { AdhesionChartHook() = std::move(hook); }

TDlgSoils::TItem& TDlgSoils::addItem(int tab, QGridLayout* grid, int gridRow, const QString& caption,
                                     const char* unitTemplate, int column, bool integer) {
  QWidget* page = mPages[static_cast<std::size_t>(tab)];
  TItem item;
  item.column = column;
  item.label = new QLabel(page);
  item.top = new TDataEdit(page);
  item.bottom = new TDataEdit(page);
  for (TDataEdit* edit : {item.top, item.bottom}) {
    edit->setIntegerOnly(integer);
    edit->setMaximumWidth(110);
  }
  item.top->setCaption(caption);
  item.top->setUnitsString(QString::fromLatin1(unitTemplate));
  item.top->setUnits(mProject.UnitSystem);
  item.top->setEditLabel(item.label);
  grid->addWidget(item.label, gridRow, 0);
  grid->addWidget(item.top, gridRow, 1);
  grid->addWidget(item.bottom, gridRow, 2);
  auto& items = mItems[static_cast<std::size_t>(tab)];
  items.push_back(item);
  return items.back();
}

const TDlgSoils::TItem& TDlgSoils::item(int tab, int column) const {
  for (const TItem& candidate : mItems[static_cast<std::size_t>(tab)]) {
    if (candidate.column == column) return candidate;
  }
  static const TItem none;
  return none;
}

TDlgSoils::TDlgSoils(TProgramData& project, int row, QWidget* parent)
    : QDialog(parent), mProject(project), mRow(row), mType(project.Tables().soilType(row)) {
  setObjectName(QStringLiteral("DlgSoils"));
  setWindowTitle(tr("Data for Layer ") + QString::number(row + 1));
  auto* layout = new QVBoxLayout(this);
  mTabs = new QTabWidget(this);
  layout->addWidget(mTabs);
  const std::array<QString, 3> names = {tr("Sand"), tr("Clay"), tr("Silt")};
  std::array<QGridLayout*, 3> grids{};
  for (int tab = 0; tab < 3; ++tab) {
    auto* page = new QWidget(mTabs);
    mPages[static_cast<std::size_t>(tab)] = page;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("Values at"), page), 0, 0);
    grid->addWidget(new QLabel(tr("Top of Layer"), page), 0, 1);
    grid->addWidget(new QLabel(tr("Bottom of Layer"), page), 0, 2);
    grids[static_cast<std::size_t>(tab)] = grid;
    mTabs->addTab(page, names[static_cast<std::size_t>(tab)]);
  }
  // Sand and silt choose between the friction angle and the blow counts.
  const auto angleChoice = [this](int tab, QGridLayout* grid, int gridRow) {
    QWidget* page = mPages[static_cast<std::size_t>(tab)];
    auto* box = new QWidget(page);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* angle = new QRadioButton(tr("Enter Friction Angle (Preferred)"), box);
    auto* blows = new QRadioButton(tr("Enter Blow Counts from SPT"), box);
    boxLayout->addWidget(angle);
    boxLayout->addWidget(blows);
    auto* choiceLayout = new QVBoxLayout;
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(box);
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("choiceNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #9a3a00;"));
    note->setVisible(false);
    choiceLayout->addWidget(note);
    grid->addLayout(choiceLayout, gridRow, 0, 1, 3);
    mAngleChoice[static_cast<std::size_t>(tab)] = angle;
    mBlowChoice[static_cast<std::size_t>(tab)] = blows;
    mChoiceNote[static_cast<std::size_t>(tab)] = note;
    connect(angle, &QRadioButton::toggled, this, [this, tab] {
      applyRules();
      updateChoiceNote(tab);
    });
  };

  QGridLayout* g = grids[kSandTab];
  addItem(kSandTab, g, 1, tr("1. Effective Unit Weight"), "F/L2^3", sand_column::kUnitWeight);
  g->addWidget(new QLabel(tr("2. Friction Angle (Degrees)"), mPages[kSandTab]), 2, 0);
  angleChoice(kSandTab, g, 3);
  addItem(kSandTab, g, 4, tr("    Friction Angle"), "", sand_column::kFrictionAngle);
  addItem(kSandTab, g, 5, tr("    Blow Counts"), "", sand_column::kBlowCount, true);
  for (int line = 0; line < 4; ++line) {
    mSandHeading[static_cast<std::size_t>(line)] = new QLabel(mPages[kSandTab]);
    g->addWidget(mSandHeading[static_cast<std::size_t>(line)], 6 + line, 0, 1, 3);
  }
  addItem(kSandTab, g, 10, tr("3a. Coefficient of Lateral Earth Pressure, Ko"), "", sand_column::kKo);
  addItem(kSandTab, g, 11, tr("3b. Bearing Capacity Factor, Nq"), "", sand_column::kNq);
  addItem(kSandTab, g, 12, tr("4a. Unit Skin Friction"), "F/L2^2", sand_column::kUserSkinFriction);
  addItem(kSandTab, g, 13, tr("4b. Unit End Bearing"), "F/L2^2", sand_column::kUserEndBearing);
  addItem(kSandTab, g, 14, tr("5. Qc from Cone Penetration Data"), "F/L2^2", sand_column::kQc);
  g->addWidget(new QLabel(tr("(Only used in Offshore Computation Methods)"), mPages[kSandTab]), 15, 0, 1, 3);

  g = grids[kClayTab];
  addItem(kClayTab, g, 1, tr("1. Effective Unit Weight"), "F/L2^3", clay_column::kUnitWeight);
  addItem(kClayTab, g, 2, tr("2. Undrained Shear Strength"), "F/L2^2", clay_column::kUndrainedShearStrength);
  addItem(kClayTab, g, 3, tr("3. Remolded Shear Strength"), "F/L2^2", clay_column::kRemoldedShearStrength);
  auto* remolded = new QLabel(tr("Remolded Shear Strength is only used for open-ended pipe piles to compute\n"
                                 "the shaft resistance of the soil plug inside the pile when the plug slips;\n"
                                 "it is not used for closed-ended piles or plugged open-ended piles.\n"
                                 "Enter zero when the remolded strength is not known."),
                              mPages[kClayTab]);
  g->addWidget(remolded, 4, 0, 1, 3);
  addItem(kClayTab, g, 5, tr("4a. Unit Skin Friction"), "F/L2^2", clay_column::kUserSkinFriction);
  addItem(kClayTab, g, 6, tr("4b. Unit End Bearing"), "F/L2^2", clay_column::kUserEndBearing);
  addItem(kClayTab, g, 7, tr("5. Qc from Cone Penetration Data"), "F/L2^2", clay_column::kQc);
  g->addWidget(new QLabel(tr("6. Data for ICP/MTD Computation Method"), mPages[kClayTab]), 8, 0, 1, 3);
  addItem(kClayTab, g, 9, tr("6a. Plasticity Index, PI(%)"), "", clay_column::kPlasticityIndex);
  addItem(kClayTab, g, 10, tr("6b. Yield Stress Ratio, YSR"), "", clay_column::kYieldStressRatio);
  mAdhesionGroup = new QGroupBox(tr("7. Estimation of Adhesion Factor (Only for FHWA Method)"), mPages[kClayTab]);
  auto* adhesionLayout = new QHBoxLayout(mAdhesionGroup);
  mAdhesion = new QComboBox(mAdhesionGroup);
  for (const char* text : kAdhesionMethodTexts) mAdhesion->addItem(QString::fromLatin1(text));
  mShowGraph = new QPushButton(tr("Show Graph"), mAdhesionGroup);
  adhesionLayout->addWidget(mAdhesion, 1);
  adhesionLayout->addWidget(mShowGraph);
  g->addWidget(mAdhesionGroup, 11, 0, 1, 3);
  connect(mAdhesion, &QComboBox::currentIndexChanged, this, &TDlgSoils::adhesionChanged);
  connect(mShowGraph, &QPushButton::clicked, this, [this] {
    if (AdhesionChartHook()) {
      AdhesionChartHook()(this, mAdhesion->currentIndex());
    } else {
      ShowAdhesionChart(this, mAdhesion->currentIndex());
    }
  });

  g = grids[kSiltTab];
  addItem(kSiltTab, g, 1, tr("1. Effective Unit Weight"), "F/L2^3", silt_column::kUnitWeight);
  g->addWidget(new QLabel(tr("2. Friction Angle (Degrees)"), mPages[kSiltTab]), 2, 0);
  angleChoice(kSiltTab, g, 3);
  addItem(kSiltTab, g, 4, tr("    Friction Angle"), "", silt_column::kFrictionAngle);
  addItem(kSiltTab, g, 5, tr("    Blow Counts"), "", silt_column::kBlowCount, true);
  addItem(kSiltTab, g, 6, tr("3. Coefficient of Lateral Earth Pressure, Ko"), "", silt_column::kKo);
  int line = 7;
  for (const char* text : {"Used only for USACE Method", "(USACE recommends Ko=1.25 for compression",
                           "and Ko=0.5 to 0.7 for tension)"}) {
    g->addWidget(Note(mPages[kSiltTab], text), line++, 0, 1, 3);
  }
  addItem(kSiltTab, g, 10, tr("4. Undrained Shear Strength"), "F/L2^2", silt_column::kUndrainedShearStrength);

  for (QGridLayout* grid : grids) grid->setRowStretch(grid->rowCount(), 1);
  mConeSource = new QLabel(this);
  mConeSource->setObjectName(QStringLiteral("coneSource"));
  layout->addWidget(mConeSource);
  mClose = new QPushButton(tr("Close"), this);
  mClose->setDefault(true);
  mCancel = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(mClose);
  buttons->addWidget(mCancel);
  layout->addLayout(buttons);
  connect(mClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormActivate();
}

void TDlgSoils::FormActivate() {
  const int tab = mType - 1;
  for (int t = 0; t < 3; ++t) mTabs->setTabVisible(t, t == tab);
  mTabs->setCurrentIndex(tab);
  const TGridTable& data = mProject.Tables().layerData(mRow);
  for (const TItem& item : mItems[static_cast<std::size_t>(tab)]) {
    item.top->setNumber(GetNumber(data.column(item.column), 0));
    item.bottom->setNumber(GetNumber(data.column(item.column), 1));
  }
  if (tab != kClayTab) {
    // The analysis takes a friction angle wherever one is given and turns to the blow count
    // only where it is not: the blow counts are the layer's choice only without angles.
    const std::array<double, 2> angles = storedPair(sand_column::kFrictionAngle);
    const std::array<double, 2> blows = storedPair(sand_column::kBlowCount);
    const bool anyAngle = angles[0] != 0.0 || angles[1] != 0.0;
    const bool useBlows = !anyAngle && (blows[0] != 0.0 || blows[1] != 0.0);
    const QSignalBlocker blockAngle(mAngleChoice[static_cast<std::size_t>(tab)]);
    const QSignalBlocker blockBlows(mBlowChoice[static_cast<std::size_t>(tab)]);
    (useBlows ? mBlowChoice : mAngleChoice)[static_cast<std::size_t>(tab)]->setChecked(true);
    mAngleChosenAtStart[static_cast<std::size_t>(tab)] = !useBlows;
    updateChoiceNote(tab);
  } else {
    const int code = data.column(clay_column::kAdhesionMethod).getInteger(0);
    mAdhesion->setCurrentIndex(code >= 0 && code <= 3 ? code : 0);
    adhesionChanged(mAdhesion->currentIndex());
    mAdhesionAtStart = mAdhesion->currentIndex();
  }
  applyRules();
  // Where the layer's qc comes from, as stored: 0 at an end means the sounding there.
  std::string source;
  for (const TLayerCone& layer : LayerConeSources(mProject)) {
    if (layer.row == mRow) source = ConeSourceText(mProject, layer.source);
  }
  mConeSource->setVisible(!source.empty());
  mConeSource->setText(tr("Qc of this layer: %1 (0 means from the sounding).").arg(QString::fromStdString(source)));
}

std::array<double, 2> TDlgSoils::storedPair(int column) const {
  const TColumn& c = mProject.Tables().layerData(mRow).column(column);
  return {GetNumber(c, 0), GetNumber(c, 1)};
}

void TDlgSoils::updateChoiceNote(int tab) {
  QLabel* note = mChoiceNote[static_cast<std::size_t>(tab)];
  if (note == nullptr) return;
  const bool angle = mAngleChoice[static_cast<std::size_t>(tab)]->isChecked();
  const std::array<double, 2> angles = storedPair(sand_column::kFrictionAngle);
  const std::array<double, 2> blows = storedPair(sand_column::kBlowCount);
  const bool anyAngle = angles[0] != 0.0 || angles[1] != 0.0;
  const bool anyBlows = blows[0] != 0.0 || blows[1] != 0.0;
  const auto pair = [](const std::array<double, 2>& values) {
    return QString::fromStdString(FormatShownValue(values[0])) + QStringLiteral(" / ") +
           QString::fromStdString(FormatShownValue(values[1]));
  };
  QString text;
  if (angle != mAngleChosenAtStart[static_cast<std::size_t>(tab)]) {
    // The user changed the choice: the values of the other one go when the window is closed.
    if (angle && anyBlows) {
      text = tr("The blow counts (%1) will be set to 0 when you press Close.").arg(pair(blows));
    } else if (!angle && anyAngle) {
      text = tr("The friction angles (%1) will be set to 0 when you press Close.").arg(pair(angles));
    }
  } else if (anyAngle && anyBlows) {
    text = tr("This layer holds friction angles and blow counts; the analysis uses the friction angle "
              "wherever one is given. Changing the choice clears the values not chosen.");
  }
  note->setText(text);
  note->setVisible(!text.isEmpty());
}

void TDlgSoils::adhesionChanged(int index) {
  static const std::array<const char*, 4> captions = {"Show Graph", "Show Graph A", "Show Graph B", "Show Graph C"};
  const int i = index < 0 || index > 3 ? 0 : index;
  mShowGraph->setText(tr(captions[static_cast<std::size_t>(i)]));
  mShowGraph->setEnabled(i != 0);
}

void TDlgSoils::applyRules() {
  const auto selected = [this](int code) { return mProject.MethodSelected(code); };
  // The qc items matter while a selected method reads cone resistance.
  bool coneMethod = false;
  for (const TDesignMethod& m : kDesignMethods) coneMethod = coneMethod || (m.coneBased && selected(m.code));
  // The user-specified values matter while they are a capacity method or the load-transfer one.
  const bool user = selected(method::kUserSpecified) || mProject.LoadTransferMethod == method::kUserSpecified;
  const auto enable = [this](int tab, int column, bool on) {
    const TItem& it = item(tab, column);
    if (it.top == nullptr) return;
    it.top->setEnabled(on);
    it.bottom->setEnabled(on);
    it.label->setEnabled(on);
  };
  for (int tab : {kSandTab, kSiltTab}) {
    const bool angle = mAngleChoice[static_cast<std::size_t>(tab)]->isChecked();
    enable(tab, sand_column::kFrictionAngle, angle);
    enable(tab, sand_column::kBlowCount, !angle);
  }
  // Sand item 3 speaks for the first of API, USACE and Lambda that is selected.
  const char* api[] = {"3. Data for API Computation Method", "(Ko also used for Lambda Method)",
                       "(API recommends Ko=1 for full displacement", "piles and Ko=0.8 for open ended pipe piles)"};
  const char* usace[] = {"3. Data for USACE Computation Method", "(Ko also used for Lambda Method)",
                         "(USACE recommends Ko=1.25 for compression", "and Ko=0.5 to 0.7 for tension)"};
  const char* lambda[] = {"3. Data for Revised Lambda Computation Method", "(Not used in other methods)",
                          "(API recommends Ko=1 for full displacement", "piles and Ko=0.8 for open ended pipe piles)"};
  const char** heading = selected(method::kApi) ? api : selected(method::kUsace) ? usace : lambda;
  const bool koUsed = selected(method::kApi) || selected(method::kUsace) || selected(method::kLambda);
  for (int line = 0; line < 4; ++line) {
    mSandHeading[static_cast<std::size_t>(line)]->setText(tr(heading[line]));
    mSandHeading[static_cast<std::size_t>(line)]->setEnabled(koUsed);
  }
  enable(kSandTab, sand_column::kKo, koUsed);
  enable(kSandTab, sand_column::kNq, selected(method::kApi));
  for (int tab : {kSandTab, kClayTab}) {
    enable(tab, sand_column::kUserSkinFriction, user);
    enable(tab, sand_column::kUserEndBearing, user);
    enable(tab, sand_column::kQc, coneMethod);
  }
  enable(kClayTab, clay_column::kPlasticityIndex, selected(method::kIcpMtd));
  enable(kClayTab, clay_column::kYieldStressRatio, selected(method::kIcpMtd));
  mAdhesionGroup->setVisible(selected(method::kFhwa));
}

bool TDlgSoils::store() {
  auto* focused = qobject_cast<TDataEdit*>(focusWidget());
  if (focused != nullptr && focused->isEnabled() && !TDataEdit::ValidateEntry(focused)) return false;
  const int tab = mType - 1;
  TGridTable& data = mProject.Tables().layerData(mRow);
  bool changed = false;
  const auto put = [&](int column, int row, double value) {
    TColumn& c = data.column(column);
    if (GetNumber(c, row) == value) return;
    SetNumber(c, row, value);
    changed = true;
  };
  for (const TItem& it : mItems[static_cast<std::size_t>(tab)]) {
    try {
      put(it.column, 0, it.top->number());
      put(it.column, 1, it.bottom->number());
    } catch (...) {
      // An entry that does not evaluate was refused when it was left; keep the stored value.
    }
  }
  if (tab != kClayTab) {
    // Only the chosen one of friction angle and blow counts is kept, once the user changed
    // the choice; a window only looked at leaves both as they are.
    const bool angle = mAngleChoice[static_cast<std::size_t>(tab)]->isChecked();
    if (angle != mAngleChosenAtStart[static_cast<std::size_t>(tab)]) {
      const int cleared = angle ? sand_column::kBlowCount : sand_column::kFrictionAngle;
      put(cleared, 0, 0.0);
      put(cleared, 1, 0.0);
    }
  } else {
    // Both points take the chosen method, once a method was chosen in the window.
    if (mAdhesion->currentIndex() != mAdhesionAtStart) {
      put(clay_column::kAdhesionMethod, 0, mAdhesion->currentIndex());
      put(clay_column::kAdhesionMethod, 1, mAdhesion->currentIndex());
    }
  }
  if (changed) mProject.Tables().SetModified(true);
  return true;
}

void TDlgSoils::done(int result) {
  if (result == QDialog::Accepted && !store()) return;
  QDialog::done(result);
}

}  // namespace korva::ui
