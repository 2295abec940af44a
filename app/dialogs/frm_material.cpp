// TfrmMaterial: the pile material window.
#include "app/dialogs/frm_material.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controls/number_text.h"
#include "app/controls/ui/data_edit.h"
#include "app/controls/unit_templates.h"
#include "app/controls/ui/message_boxes.h"
#include "app/controls/ui/table_form.h"

namespace korva::ui {

using namespace app;

namespace {

bool Tapered(int type) {
  return type == pile_type::kTimber || type == pile_type::kRaymondStepTaper ||
         type == pile_type::kRaymondUniformTaper || type == pile_type::kMonotubeTaper;
}

/// Puts a pair of exclusive choices side by side, indented under a pile type.
QWidget* Pair(QWidget* parent, QRadioButton* first, QRadioButton* second) {
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(24, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  for (QRadioButton* button : {first, second}) {
    button->setParent(box);
    group->addButton(button);
    layout->addWidget(button);
  }
  layout->addStretch();
  return box;
}

}  // namespace

double ComputedSectionArea(const TProgramData& project, int pileType, bool circularPrecast) {
  double area = 0.0;
  const double od = project.OuterDiameter;
  const double id = project.InnerDiameter;
  if (pileType == pile_type::kHPile || (pileType == pile_type::kPrecastConcrete && !circularPrecast)) {
    return project.NoncircularTipArea;
  }
  if (pileType == pile_type::kSteelPipe || pileType == pile_type::kPrecastConcrete) {
    area = (od * od - id * id) * 3.1416 / 4.0;
  } else {
    area = od * od * 3.1416 / 4.0;
  }
  // Diameters in mm give mm^2; the project holds m^2.
  if (project.IsSi()) area = area / 1000.0 / 1000.0;
  return area;
}

TfrmMaterial::TfrmMaterial(TInputWindowHost& host, QWidget* parent) : TInputWindow(host, parent) {
  setObjectName(QStringLiteral("frmMaterial"));
  setWindowTitle(tr("Pile Material"));
  auto* layout = new QVBoxLayout(this);

  auto* typeGroup = new QGroupBox(tr("Select Pile Type"), this);
  auto* typeLayout = new QVBoxLayout(typeGroup);
  auto* types = new QButtonGroup(this);
  const std::array<const char*, 7> captions = {"&Steel pipe piles and non-tapered portion of monotube piles",
                                               "Tim&ber piles",
                                               "&Precast concrete piles",
                                               "&Raymond step-taper piles",
                                               "Raymond &Uniform taper piles",
                                               "H-P&iles/Steel Piles",
                                               "Tapered portion of &Monotube piles"};
  mSteelOpen = new QRadioButton(tr("Open-Ended Pile"));
  mSteelClosed = new QRadioButton(tr("Close-Ended Pile"));
  mPrecastCircular = new QRadioButton(tr("Circular/Tubular"));
  mPrecastSquare = new QRadioButton(tr("Square/Rectangular/Orthogonal"));
  mPrecastOpen = new QRadioButton(tr("Open-Ended Pile"));
  mPrecastClosed = new QRadioButton(tr("Close-Ended Pile"));
  for (int i = 0; i < 7; ++i) {
    auto* button = new QRadioButton(tr(captions[static_cast<std::size_t>(i)]), typeGroup);
    types->addButton(button, i + 1);
    mTypes[static_cast<std::size_t>(i)] = button;
    typeLayout->addWidget(button);
    if (i + 1 == pile_type::kSteelPipe) typeLayout->addWidget(Pair(typeGroup, mSteelOpen, mSteelClosed));
    if (i + 1 == pile_type::kPrecastConcrete) {
      typeLayout->addWidget(Pair(typeGroup, mPrecastCircular, mPrecastSquare));
      typeLayout->addWidget(Pair(typeGroup, mPrecastOpen, mPrecastClosed));
    }
  }
  auto* taperRow = new QHBoxLayout;
  mTaperLabel = new QLabel(typeGroup);
  mTaper = new TDataEdit(typeGroup);
  mTaper->setCaption(tr("&Angle of taper for a tapered pile  (degrees)"));
  mTaper->setEditLabel(mTaperLabel);
  mTaper->setMaximumWidth(110);
  taperRow->addWidget(mTaperLabel);
  taperRow->addWidget(mTaper);
  taperRow->addStretch();
  typeLayout->addLayout(taperRow);
  mTaperNote = new QLabel(tr("( Only used by the FHWA Method for Pile Capacity)"), typeGroup);
  typeLayout->addWidget(mTaperNote);
  layout->addWidget(typeGroup);

  auto* stiffness = new QGroupBox(tr("Data for Axial Stiffness"), this);
  auto* grid = new QGridLayout(stiffness);
  auto* modulusLabel = new QLabel(stiffness);
  mModulus = new TDataEdit(stiffness);
  mModulus->setCaption(tr("Modulus of &Elasticity, E"));
  mModulus->setUnitsString(QStringLiteral("F/L^2"));
  mModulus->setEditLabel(modulusLabel);
  mModulus->setNumber(3500000.0);
  grid->addWidget(modulusLabel, 0, 0);
  grid->addWidget(mModulus, 0, 1);
  grid->addWidget(new QLabel(tr("(These entries are only used for computations of elastic deformation)"), stiffness),
                  1, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Cross Section Area"), stiffness), 2, 0);
  auto* areas = new QButtonGroup(this);
  const std::array<const char*, 3> areaCaptions = {"Calculate from Pile Section", "Constant Cross Section Area",
                                                   "Non-constant Cross Section Area"};
  for (int mode = 0; mode < 3; ++mode) {
    auto* button = new QRadioButton(tr(areaCaptions[static_cast<std::size_t>(mode)]), stiffness);
    areas->addButton(button, mode);
    mAreaModes[static_cast<std::size_t>(mode)] = button;
    grid->addWidget(button, 3 + mode, 0);
  }
  mComputedArea = new QLineEdit(stiffness);
  mComputedArea->setReadOnly(true);
  mConstantArea = new TDataEdit(stiffness);
  mConstantArea->setUnitsString(QStringLiteral("L^2"));
  mDataButton = new QPushButton(tr("Data Button"), stiffness);
  grid->addWidget(mComputedArea, 3, 1);
  grid->addWidget(mConstantArea, 4, 1);
  // Both areas show their unit, which follows the project's unit system.
  mComputedAreaUnit = new QLabel(stiffness);
  mConstantAreaUnit = new QLabel(stiffness);
  grid->addWidget(mComputedAreaUnit, 3, 2);
  grid->addWidget(mConstantAreaUnit, 4, 2);
  grid->addWidget(mDataButton, 5, 1);
  grid->addWidget(new QLabel(tr("(enter the area as a function of depth.)"), stiffness), 5, 2);
  layout->addWidget(stiffness);

  mRuleNote = new QLabel(this);
  mRuleNote->setObjectName(QStringLiteral("ruleNote"));
  mRuleNote->setWordWrap(true);
  mRuleNote->setStyleSheet(QStringLiteral("color: #9a3a00;"));
  mRuleNote->setVisible(false);
  layout->addWidget(mRuleNote);
  QPushButton* close = addCloseRow(layout);

  for (QRadioButton* button : {mSteelOpen, mSteelClosed, mPrecastCircular, mPrecastSquare, mPrecastOpen,
                               mPrecastClosed, mAreaModes[0], mAreaModes[1], mAreaModes[2]}) {
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on && !mFilling) applyRules(true);
    });
  }
  connect(types, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on && !mFilling) applyRules(true);
  });
  connect(mDataButton, &QPushButton::clicked, this,
          [this] { ShowTable(tables().sectionAreas, this->host().mdiArea()); });
  connect(close, &QPushButton::clicked, this, &TfrmMaterial::CloseClick);
}

int TfrmMaterial::pileType() const {
  for (int i = 0; i < 7; ++i) {
    if (mTypes[static_cast<std::size_t>(i)]->isChecked()) return i + 1;
  }
  return pile_type::kSteelPipe;
}

void TfrmMaterial::FormActivate() {
  mFilling = true;
  const TProgramData& p = project();
  for (TDataEdit* edit : {mTaper, mModulus, mConstantArea}) edit->setUnits(p.UnitSystem);
  const int type = p.HasKnownPileType() ? p.PileType : pile_type::kSteelPipe;
  pileTypeButton(type)->setChecked(true);
  (p.IsClosedEnd ? mSteelClosed : mSteelOpen)->setChecked(true);
  (p.IsClosedEnd ? mPrecastClosed : mPrecastOpen)->setChecked(true);
  // A precast pile is square exactly when the project is noncircular.
  (type == pile_type::kPrecastConcrete && !p.IsCircular ? mPrecastSquare : mPrecastCircular)->setChecked(true);
  mTaper->setNumber(p.TaperAngle);
  mModulus->setNumber(p.ElasticModulus);
  const bool knownArea = p.AreaMode >= area_mode::kFromDimensions && p.AreaMode <= area_mode::kTable;
  mAreaModes[static_cast<std::size_t>(knownArea ? p.AreaMode : area_mode::kFromDimensions)]->setChecked(true);
  mConstantArea->setNumber(p.ConstantSectionArea);
  mFilling = false;
  applyRules(false);
}

void TfrmMaterial::applyRules(bool afterActivation) {
  const int type = pileType();
  const bool taper = project().MethodSelected(method::kFhwa) && Tapered(type);
  for (QWidget* w : std::initializer_list<QWidget*>{mTaper, mTaperLabel, mTaperNote}) w->setEnabled(taper);
  // A value the choice just made meaningless is cleared, and the window says so.
  QStringList cleared;
  const auto clear = [&cleared](TDataEdit* entry, const QString& text) {
    double value = 0.0;
    try {
      value = entry->number();
    } catch (...) {
    }
    if (value != 0.0) cleared << text.arg(QString::fromStdString(FormatShownValue(value)));
    entry->setNumber(0.0);
  };
  if (!taper && afterActivation) {
    clear(mTaper, tr("The taper angle (%1) was set to 0: it is used by FHWA for tapered piles only."));
  }
  mSteelOpen->setEnabled(type == pile_type::kSteelPipe);
  mSteelClosed->setEnabled(type == pile_type::kSteelPipe);
  mPrecastCircular->setEnabled(type == pile_type::kPrecastConcrete);
  mPrecastSquare->setEnabled(type == pile_type::kPrecastConcrete);
  const bool precastRound = type == pile_type::kPrecastConcrete && mPrecastCircular->isChecked();
  mPrecastOpen->setEnabled(precastRound);
  mPrecastClosed->setEnabled(precastRound);
  mConstantArea->setEnabled(mAreaModes[1]->isChecked());
  if (!mAreaModes[1]->isChecked() && afterActivation) {
    clear(mConstantArea, tr("The constant cross section area (%1) was set to 0: another area choice is made."));
  }
  if (afterActivation && !cleared.isEmpty()) {
    mRuleNote->setText(cleared.join('\n'));
    mRuleNote->setVisible(true);
  } else if (!afterActivation) {
    mRuleNote->setVisible(false);
  }
  mDataButton->setEnabled(mAreaModes[2]->isChecked());
  const double area = ComputedSectionArea(project(), type, mPrecastCircular->isChecked());
  mComputedArea->setText(QString::fromStdString(FormatShownValue(area)));
  mComputedArea->setCursorPosition(0);
  const QString unit = QString::fromStdString(UnitsLabel("L^2", project().UnitSystem));
  mComputedAreaUnit->setText(unit);
  mConstantAreaUnit->setText(unit);
}

void TfrmMaterial::storeControls() {
  TProgramData& p = project();
  const int type = pileType();
  store(p.PileType, type);
  store(p.IsCircular, !(type == pile_type::kHPile || (type == pile_type::kPrecastConcrete && mPrecastSquare->isChecked())));
  if (type == pile_type::kSteelPipe) store(p.IsClosedEnd, mSteelClosed->isChecked());
  if (type == pile_type::kPrecastConcrete) store(p.IsClosedEnd, mPrecastClosed->isChecked());
  try {
    // The angle is used by FHWA alone; without FHWA it is not kept.
    store(p.TaperAngle, p.MethodSelected(method::kFhwa) ? mTaper->number() : 0.0);
    store(p.ElasticModulus, mModulus->number());
    store(p.ConstantSectionArea, mConstantArea->number());
  } catch (...) {
    // An entry that does not evaluate was refused when it was left.
  }
  for (int mode = 0; mode < 3; ++mode) {
    if (mAreaModes[static_cast<std::size_t>(mode)]->isChecked()) store(p.AreaMode, mode);
  }
  host().updatePileShapeCommands();
}

void TfrmMaterial::CloseClick() {
  double modulus = 0.0;
  try {
    modulus = mModulus->number();
  } catch (...) {
  }
  if (modulus > 0.0) {
    closeFrame();
    return;
  }
  ShowMessage(this, TMessageKind::Warning, tr("Modulus of Elasticity should be greater than zero.\nPlease check"));
  mModulus->setFocus();
}

}  // namespace korva::ui
