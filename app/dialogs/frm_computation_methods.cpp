// TfrmComputationMethods: the computation methods window.
#include "app/dialogs/frm_computation_methods.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/frm_material.h"

namespace korva::ui {

using namespace app;

namespace {

/// The load-transfer caption of the method in row i (code i + 1) of the window.
const char* TransferCaption(int i) { return FindDesignMethod(i + 1)->windowCaption.data(); }

/// The capacity box captions: the load-transfer captions without the curve marks.
QString CapacityCaption(const char* caption) {
  QString text = QString::fromLatin1(caption);
  if (text.endsWith(QLatin1String(" (***)"))) text.chop(6);
  else if (text.endsWith(QLatin1String(" (**)"))) text.chop(5);
  else if (text.endsWith(QLatin1String(" (*)"))) text.chop(4);
  return text;
}

QWidget* ClosePanel(QWidget* parent, QWidget* window) {
  auto* panel = new QWidget(parent);
  auto* layout = new QHBoxLayout(panel);
  layout->addStretch();
  auto* close = new QPushButton(QObject::tr("Close"), panel);
  layout->addWidget(close);
  QObject::connect(close, &QPushButton::clicked, window, [window] {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->close();
  });
  return panel;
}

}  // namespace

void TurnSiltIntoSand(TProjectTables& tables) {
  for (int row = 0; row < tables.layerCount(); ++row) {
    if (tables.soilType(row) == kSoilSilt) ChangeSoilType(tables, row, kSoilSand);
  }
}

TfrmComputationMethods::TfrmComputationMethods(TInputWindowHost& host, QWidget* parent) : TInputWindow(host, parent) {
  setObjectName(QStringLiteral("frmComputationMethods"));
  setWindowTitle(tr("Computation Methods"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  layout->addWidget(tabs);

  // Method for Load Settlement
  auto* settlement = new QWidget(tabs);
  auto* settlementLayout = new QVBoxLayout(settlement);
  auto* transferGroup = new QGroupBox(tr("Method for Unit Load Transfers (and shape of Load-Transfer Curves)"), settlement);
  auto* transferLayout = new QVBoxLayout(transferGroup);
  auto* transfers = new QButtonGroup(this);
  for (int i = 0; i < app::kMethodCount; ++i) {
    auto* button = new QRadioButton(tr(TransferCaption(i)), transferGroup);
    transfers->addButton(button, i + 1);
    transferLayout->addWidget(button);
    mTransfer[static_cast<std::size_t>(i)] = button;
  }
  for (const char* note : {"Notes on shape of load-transfer curves:", "(*) Uses Reese/Skempton/Mosher curves",
                           "(**) Uses API RP 2A Curves",
                           "(***) Uses the Unified CPT-based curves in sand, API RP 2A in clay"}) {
    transferLayout->addWidget(new QLabel(tr(note), transferGroup));
  }
  settlementLayout->addWidget(transferGroup);
  auto* factorGroup = new QGroupBox(tr("Factors for t-z and Q-w Curves"), settlement);
  auto* factorLayout = new QVBoxLayout(factorGroup);
  mUnfactored = new QRadioButton(tr("Use Unfactored Unit Side Friction and Unit Tip Resistance"), factorGroup);
  mReduced = new QRadioButton(tr("Use Reduced Unit Side Friction and Unit Tip Resistance"), factorGroup);
  factorLayout->addWidget(mUnfactored);
  factorLayout->addWidget(mReduced);
  settlementLayout->addWidget(factorGroup);
  settlementLayout->addStretch();
  settlementLayout->addWidget(ClosePanel(settlement, this));
  tabs->addTab(settlement, tr("Method for Load Settlement"));

  // Method for Pile Capacity
  auto* capacity = new QWidget(tabs);
  auto* capacityLayout = new QGridLayout(capacity);
  auto* capacityGroup = new QGroupBox(tr("Computation Methods for Pile Capacity"), capacity);
  auto* boxLayout = new QGridLayout(capacityGroup);
  boxLayout->addWidget(new QLabel(tr("Select one or more method(s)"), capacityGroup), 0, 0, 1, 2);
  for (int i = 0; i < app::kMethodCount; ++i) {
    auto* box = new QCheckBox(CapacityCaption(TransferCaption(i)), capacityGroup);
    auto* ls = new QLabel(QStringLiteral("LS"), capacityGroup);
    ls->setStyleSheet(QStringLiteral("font-weight: bold; color: #a00000"));
    boxLayout->addWidget(box, i + 1, 0);
    boxLayout->addWidget(ls, i + 1, 1);
    mCapacity[static_cast<std::size_t>(i)] = box;
    mLs[static_cast<std::size_t>(i)] = ls;
    connect(box, &QCheckBox::toggled, this, [this] { if (!mFilling) applyRules(); });
  }
  auto* selectAll = new QPushButton(tr("Select All"), capacityGroup);
  auto* clear = new QPushButton(tr("Clear Selections"), capacityGroup);
  boxLayout->addWidget(selectAll, app::kMethodCount + 1, 0);
  boxLayout->addWidget(clear, app::kMethodCount + 2, 0);
  mSiltNote = new QLabel(capacityGroup);
  mSiltNote->setObjectName(QStringLiteral("siltNote"));
  mSiltNote->setWordWrap(true);
  mSiltNote->setStyleSheet(QStringLiteral("color: #9a3a00;"));
  mSiltNote->setVisible(false);
  boxLayout->addWidget(mSiltNote, app::kMethodCount + 3, 0, 1, 2);
  capacityLayout->addWidget(capacityGroup, 0, 0, 3, 1);

  auto* criticalPanel = new QGroupBox(tr("Critical Depth Method for Sand"), capacity);
  auto* criticalLayout = new QGridLayout(criticalPanel);
  const std::array<const char*, 3> critical = {"Original Recommendations ", "At Effective Stress Reaching 3,500 psf (185 kPa)",
                                               "At User-Specified Critical Depth"};
  auto* criticalGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    mCritical[static_cast<std::size_t>(i)] = new QRadioButton(tr(critical[static_cast<std::size_t>(i)]), criticalPanel);
    criticalGroup->addButton(mCritical[static_cast<std::size_t>(i)], i);
    criticalLayout->addWidget(mCritical[static_cast<std::size_t>(i)], i, 0, 1, 2);
  }
  mCriticalDepthLabel = new QLabel(criticalPanel);
  mCriticalDepth = new TDataEdit(criticalPanel);
  mCriticalDepth->setCaption(QString());
  mCriticalDepth->setUnitsString(QStringLiteral("L2"));
  mCriticalDepth->setEditLabel(mCriticalDepthLabel);
  mCriticalDepth->setMaximumWidth(100);
  criticalLayout->addWidget(mCriticalDepth, 3, 0);
  criticalLayout->addWidget(mCriticalDepthLabel, 3, 1);
  mCriticalNote = new QLabel(tr("(10 to 20 Pile Diameter based on the Density)"), criticalPanel);
  criticalLayout->addWidget(mCriticalNote, 4, 0, 1, 2);
  capacityLayout->addWidget(criticalPanel, 0, 1);

  auto* clayPanel = new QGroupBox(capacity);
  auto* clayLayout = new QVBoxLayout(clayPanel);
  auto* clayGroup = new QButtonGroup(this);
  mDrained = new QRadioButton(tr("Use Drained Condition for Clay"), clayPanel);
  mUndrained = new QRadioButton(tr("Use Undrained Condition for Clay"), clayPanel);
  clayGroup->addButton(mDrained);
  clayGroup->addButton(mUndrained);
  clayLayout->addWidget(mDrained);
  clayLayout->addWidget(mUndrained);
  capacityLayout->addWidget(clayPanel, 1, 1);

  auto* loading = new QGroupBox(tr("Type of Loading"), capacity);
  auto* loadingLayout = new QGridLayout(loading);
  auto* loadingGroup = new QButtonGroup(this);
  mCompression = new QRadioButton(tr("Com&pression"), loading);
  mTension = new QRadioButton(tr("Ten&sion"), loading);
  loadingGroup->addButton(mCompression);
  loadingGroup->addButton(mTension);
  mTensionLabel = new QLabel(loading);
  mTensionFactor = new TDataEdit(loading);
  mTensionFactor->setCaption(tr("&Reduction factor for tension loading"));
  mTensionFactor->setEditLabel(mTensionLabel);
  mTensionFactor->setMinVal(0.001);
  mTensionFactor->setMaxVal(10.0);
  mTensionFactor->setMaximumWidth(100);
  mTensionNote = new QLabel(tr("(only applied to API RP 2A method)"), loading);
  loadingLayout->addWidget(mCompression, 0, 0);
  loadingLayout->addWidget(mTension, 1, 0);
  loadingLayout->addWidget(mTensionLabel, 2, 0);
  loadingLayout->addWidget(mTensionFactor, 2, 1);
  loadingLayout->addWidget(mTensionNote, 3, 0, 1, 2);
  capacityLayout->addWidget(loading, 2, 1);
  capacityLayout->addWidget(ClosePanel(capacity, this), 3, 0, 1, 2);
  tabs->addTab(capacity, tr("Method for Pile Capacity"));

  connect(transfers, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on && !mFilling) applyRules(); });
  for (QRadioButton* button : {mCritical[0], mCritical[1], mCritical[2], mCompression, mTension}) {
    connect(button, &QRadioButton::toggled, this, [this](bool on) { if (on && !mFilling) applyRules(); });
  }
  connect(selectAll, &QPushButton::clicked, this, &TfrmComputationMethods::SelectAllClick);
  connect(clear, &QPushButton::clicked, this, &TfrmComputationMethods::ClearSelectionsClick);
}

int TfrmComputationMethods::transferMethod() const {
  for (int i = 0; i < app::kMethodCount; ++i) {
    if (mTransfer[static_cast<std::size_t>(i)]->isChecked()) return i + 1;
  }
  return method::kApi;
}

void TfrmComputationMethods::FormActivate() {
  mFilling = true;
  const TProgramData& p = project();
  transferButton(IsMethodCode(p.LoadTransferMethod) ? p.LoadTransferMethod : method::kApi)
      ->setChecked(true);
  (p.UsesReducedTz() ? mReduced : mUnfactored)->setChecked(true);
  for (int code = 1; code <= app::kMethodCount; ++code) capacityBox(code)->setChecked(p.MethodSelected(code));
  const bool knownCritical =
      p.CriticalDepthMode >= critical_depth_mode::kOriginal && p.CriticalDepthMode <= critical_depth_mode::kUserDepth;
  mCritical[static_cast<std::size_t>(knownCritical ? p.CriticalDepthMode : critical_depth_mode::kOriginal)]->setChecked(true);
  mCriticalDepth->setUnits(p.UnitSystem);
  mCriticalDepth->setNumber(p.CriticalDepth);
  (p.IsDrained() ? mDrained : mUndrained)->setChecked(true);
  (p.IsTension() ? mTension : mCompression)->setChecked(true);
  mTensionFactor->setNumber(p.TensionReductionFactor);
  mFilling = false;
  applyRules();
  mMethodsAtStart = checkedMethods();
  updateSiltNote();
}

std::array<bool, app::kMethodCount> TfrmComputationMethods::checkedMethods() const {
  std::array<bool, app::kMethodCount> checked{};
  for (int code = 1; code <= app::kMethodCount; ++code) checked[static_cast<std::size_t>(code - 1)] = capacityBox(code)->isChecked();
  return checked;
}

bool TfrmComputationMethods::siltGoes() const {
  // Silt is analysed with USACE alone. A project read with silt beside other methods keeps it
  // until the user changes the selection here.
  const std::array<bool, app::kMethodCount> checked = checkedMethods();
  if (checked == mMethodsAtStart) return false;
  const int count = static_cast<int>(std::count(checked.begin(), checked.end(), true));
  if (checked[method::kUsace - 1] && count == 1) return false;
  for (int row = 0; row < tables().layerCount(); ++row) {
    if (tables().soilType(row) == kSoilSilt) return true;
  }
  return false;
}

void TfrmComputationMethods::updateSiltNote() {
  if (mSiltNote == nullptr) return;
  QStringList layers;
  if (siltGoes()) {
    for (int row = 0; row < tables().layerCount(); ++row) {
      if (tables().soilType(row) == kSoilSilt) layers << QString::number(row + 1);
    }
  }
  mSiltNote->setText(layers.isEmpty() ? QString()
                                      : tr("Silt is analysed with USACE alone: when this window is closed, silt "
                                           "layer(s) %1 become sand (unit weight, friction angle, blow counts and "
                                           "Ko are kept; the undrained shear strength is dropped).")
                                            .arg(layers.join(QStringLiteral(", "))));
  mSiltNote->setVisible(!layers.isEmpty());
}

void TfrmComputationMethods::applyRules() {
  const int transfer = transferMethod();
  mFilling = true;
  for (int code = 1; code <= app::kMethodCount; ++code) lsLabel(code)->setVisible(code == transfer);
  capacityBox(transfer)->setChecked(true);
  mFilling = false;
  const bool usace = capacityBox(method::kUsace)->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{mCritical[0], mCritical[1], mCritical[2], mCriticalNote}) {
    w->setEnabled(usace);
  }
  mCriticalDepth->setEnabled(usace && mCritical[2]->isChecked());
  mDrained->setEnabled(capacityBox(method::kIcpMtd)->isChecked());
  mUndrained->setEnabled(capacityBox(method::kIcpMtd)->isChecked());
  const bool factor = mTension->isChecked() && capacityBox(method::kApi)->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{mTensionFactor, mTensionLabel, mTensionNote}) w->setEnabled(factor);
  updateSiltNote();
}

void TfrmComputationMethods::SelectAllClick() {
  mFilling = true;
  for (QCheckBox* box : mCapacity) box->setChecked(true);
  mFilling = false;
  applyRules();
}

void TfrmComputationMethods::ClearSelectionsClick() {
  mFilling = true;
  for (QCheckBox* box : mCapacity) box->setChecked(false);
  mFilling = false;
  applyRules();  // checks the load-transfer method's box again
}

void TfrmComputationMethods::storeControls() {
  TProgramData& p = project();
  store(p.LoadTransferMethod, transferMethod());
  store(p.TZFactorMode, mReduced->isChecked() ? tz_factor_mode::kReduced : tz_factor_mode::kUnfactored);
  for (int code = 1; code <= app::kMethodCount; ++code) {
    store(p.CapacityMethods[static_cast<std::size_t>(code)], capacityBox(code)->isChecked() ? 1 : 0);
  }
  for (int mode = 0; mode < 3; ++mode) {
    if (mCritical[static_cast<std::size_t>(mode)]->isChecked()) store(p.CriticalDepthMode, mode);
  }
  store(p.ClayCondition, mDrained->isChecked() ? clay_condition::kDrained : clay_condition::kUndrained);
  store(p.LoadingType, CodeOf(mTension->isChecked() ? LoadingType::kTension : LoadingType::kCompression));
  try {
    store(p.CriticalDepth, mCriticalDepth->number());
    // Compression has no reduction factor.
    store(p.TensionReductionFactor, mTension->isChecked() ? mTensionFactor->number() : 1.0);
  } catch (...) {
  }
  if (!mTension->isChecked()) mTensionFactor->setNumber(1.0);
  // The taper angle is an FHWA input only.
  if (!p.MethodSelected(method::kFhwa)) {
    store(p.TaperAngle, 0.0);
    if (auto* material = FindInputWindow<TfrmMaterial>(host().mdiArea())) material->FormActivate();
  }
  // The user-specified unit values are shown while "User Spec." is in use at all, as the
  // load-transfer method or as a capacity method.
  const bool user = p.LoadTransferMethod == method::kUserSpecified || p.MethodSelected(method::kUserSpecified);
  tables().VisibleOffshoreColumns(user ? method::kUserSpecified : p.LoadTransferMethod);
  if (siltGoes()) {
    TurnSiltIntoSand(tables());
    markModified();
  }
  mMethodsAtStart = checkedMethods();
  updateSiltNote();
  host().updateResultCommands();
}

}  // namespace korva::ui
