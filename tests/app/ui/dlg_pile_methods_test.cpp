// The pile material, section and computation methods windows: their enabling rules, what they
// store and the rules applied when they are stored.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_computation_methods.h"
#include "app/dialogs/frm_material.h"
#include "app/dialogs/frm_ncsection.h"
#include "app/main/main_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;
using testing::TMessageRecorder;

class PileWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    form.show();
  }
  TProgramData& project() { return form.project(); }

  TMessageRecorder boxes;
  TMainForm form;
};

TEST_F(PileWindowsTest, HPileMakesTheProjectNoncircularAndClosesTheCircularWindow) {
  ShowInputWindow<TfrmCircularSection>(form);
  auto* material = ShowInputWindow<TfrmMaterial>(form);
  EXPECT_NE(FindInputWindow<TfrmCircularSection>(form.mdiArea()), nullptr);
  material->pileTypeButton(pile_type::kHPile)->setChecked(true);
  EXPECT_FALSE(material->steelOpen()->isEnabled());
  ASSERT_TRUE(material->commitEdits());
  EXPECT_EQ(project().PileType, pile_type::kHPile);
  EXPECT_FALSE(project().IsCircular);
  EXPECT_TRUE(form.action("DataNoncircular")->isEnabled());
  EXPECT_FALSE(form.action("DataCircular")->isEnabled());
  QCoreApplication::processEvents();
  EXPECT_EQ(FindInputWindow<TfrmCircularSection>(form.mdiArea()), nullptr);

  // Square precast piles are noncircular too and have no end choice.
  material->pileTypeButton(pile_type::kPrecastConcrete)->setChecked(true);
  material->precastSquare()->setChecked(true);
  EXPECT_FALSE(material->precastClosed()->isEnabled());
  ASSERT_TRUE(material->commitEdits());
  EXPECT_FALSE(project().IsCircular);
  material->precastCircular()->setChecked(true);
  material->precastClosed()->setChecked(true);
  ASSERT_TRUE(material->commitEdits());
  EXPECT_TRUE(project().IsCircular);
  EXPECT_TRUE(project().IsClosedEnd);
}

TEST_F(PileWindowsTest, TaperAngleAndAreaFollowTheirChoices) {
  project().OuterDiameter = 24.0;
  project().InnerDiameter = 23.0;
  project().TaperAngle = 0.7;
  auto* material = ShowInputWindow<TfrmMaterial>(form);
  EXPECT_EQ(material->computedArea()->text(), QStringLiteral("36.9138"));
  EXPECT_EQ(material->computedAreaUnit()->text(), QStringLiteral("in^2"));
  EXPECT_EQ(material->modulusEntry()->editLabel()->text(), QStringLiteral("Modulus of &Elasticity, E (lbs/in^2)"));

  // Timber without FHWA: the entry is disabled and no angle is kept.
  material->pileTypeButton(pile_type::kTimber)->setChecked(true);
  EXPECT_FALSE(material->taperEntry()->isEnabled());
  ASSERT_TRUE(material->commitEdits());
  EXPECT_DOUBLE_EQ(project().TaperAngle, 0.0);
  EXPECT_EQ(material->computedArea()->text(), QStringLiteral("452.3904"));

  project().CapacityMethods[method::kFhwa] = 1;
  material->FormActivate();
  EXPECT_TRUE(material->taperEntry()->isEnabled());
  material->taperEntry()->setNumber(0.5);
  material->areaChoice(1)->setChecked(true);
  material->constantArea()->setNumber(30.0);
  EXPECT_FALSE(material->dataButton()->isEnabled());
  ASSERT_TRUE(material->commitEdits());
  EXPECT_DOUBLE_EQ(project().TaperAngle, 0.5);
  EXPECT_EQ(project().AreaMode, 1);
  EXPECT_DOUBLE_EQ(project().ConstantSectionArea, 30.0);
  // Another area choice clears the constant area, and the window says so.
  EXPECT_TRUE(material->ruleNote()->isHidden());
  material->areaChoice(0)->setChecked(true);
  EXPECT_FALSE(material->ruleNote()->isHidden());
  EXPECT_TRUE(material->ruleNote()->text().contains("constant cross section area (30) was set to 0"));

  // Close is refused while the modulus is not positive.
  material->modulusEntry()->setNumber(0.0);
  material->CloseClick();
  EXPECT_EQ(boxes.messages, QStringList{"Modulus of Elasticity should be greater than zero.\nPlease check"});
  EXPECT_NE(FindInputWindow<TfrmMaterial>(form.mdiArea()), nullptr);
}

TEST_F(PileWindowsTest, CircularWindowEnablesTheEndSectionOnlyForOpenPipes) {
  project().PileType = pile_type::kSteelPipe;
  project().IsClosedEnd = true;
  project().EndSectionLength = 3.0;
  auto* circular = ShowInputWindow<TfrmCircularSection>(form);
  EXPECT_TRUE(circular->entry(TfrmCircularSection::kId)->isEnabled());
  EXPECT_FALSE(circular->entry(TfrmCircularSection::kEsl)->isEnabled());
  EXPECT_FALSE(circular->entry(TfrmCircularSection::kEid)->isEnabled());
  EXPECT_FALSE(circular->plugGroup()->isVisible());
  EXPECT_EQ(circular->entry(TfrmCircularSection::kPsl)->editLabel()->text(),
            QStringLiteral("&Pile Stickup Length, PSL (ft)"));

  project().IsClosedEnd = false;
  circular->FormActivate();
  EXPECT_TRUE(circular->entry(TfrmCircularSection::kEsl)->isEnabled());
  EXPECT_TRUE(circular->plugGroup()->isVisible());

  // A timber pile has no inside: ID and the end section are cleared.
  project().PileType = pile_type::kTimber;
  project().InnerDiameter = 10.0;
  circular->FormActivate();
  EXPECT_FALSE(circular->entry(TfrmCircularSection::kId)->isEnabled());
  ASSERT_TRUE(circular->commitEdits());
  EXPECT_DOUBLE_EQ(project().InnerDiameter, 0.0);
  EXPECT_DOUBLE_EQ(project().EndSectionLength, 0.0);
}

TEST_F(PileWindowsTest, NegativeStickupIsResetWithAMessageInBothSectionWindows) {
  auto* circular = ShowInputWindow<TfrmCircularSection>(form);
  TDataEdit* psl = circular->entry(TfrmCircularSection::kPsl);
  psl->setText("-5");
  emit psl->exited();
  EXPECT_EQ(boxes.messages, QStringList{"Pile Stickup Length should be a positive number\nIt will be set as 0"});
  EXPECT_DOUBLE_EQ(psl->number(), 0.0);
  ASSERT_TRUE(circular->commitEdits());
  EXPECT_DOUBLE_EQ(project().StickupLength, 0.0);

  project().IsCircular = false;
  auto* noncircular = ShowInputWindow<TfrmNCsection>(form);
  EXPECT_EQ(noncircular->entry(TfrmNCsection::kTipArea)->editLabel()->text(),
            QStringLiteral("Tip &Area for Noncircular Section  (in^2)"));
  TDataEdit* stickup = noncircular->entry(TfrmNCsection::kPsl);
  // Stored without leaving the entry, the negative length is still refused.
  stickup->setNumber(-2.0);
  project().StickupLength = 4.0;
  ASSERT_TRUE(noncircular->commitEdits());
  EXPECT_EQ(boxes.messages.size(), 2);
  EXPECT_DOUBLE_EQ(stickup->number(), 0.0);
  EXPECT_DOUBLE_EQ(project().StickupLength, 0.0);
}

TEST_F(PileWindowsTest, MethodsWindowKeepsTheLoadTransferMethodChecked) {
  auto* methods = ShowInputWindow<TfrmComputationMethods>(form);
  methods->transferButton(method::kUwa)->setChecked(true);
  EXPECT_TRUE(methods->capacityBox(method::kUwa)->isChecked());
  EXPECT_FALSE(methods->lsLabel(method::kUwa)->isHidden());
  EXPECT_TRUE(methods->lsLabel(method::kApi)->isHidden());

  methods->transferButton(method::kApi)->setChecked(true);
  methods->SelectAllClick();
  methods->ClearSelectionsClick();
  for (int code = 1; code <= app::kMethodCount; ++code) {
    EXPECT_EQ(methods->capacityBox(code)->isChecked(), code == method::kApi) << code;
  }

  // Critical depth needs USACE, the clay condition ICP/MTD, the tension factor tension and API.
  EXPECT_FALSE(methods->criticalDepthChoice(0)->isEnabled());
  methods->capacityBox(method::kUsace)->setChecked(true);
  EXPECT_TRUE(methods->criticalDepthChoice(0)->isEnabled());
  EXPECT_FALSE(methods->criticalDepthEntry()->isEnabled());
  methods->criticalDepthChoice(2)->setChecked(true);
  EXPECT_TRUE(methods->criticalDepthEntry()->isEnabled());
  EXPECT_FALSE(methods->drained()->isEnabled());
  EXPECT_FALSE(methods->tensionFactor()->isEnabled());
  methods->tension()->setChecked(true);
  EXPECT_TRUE(methods->tensionFactor()->isEnabled());
  methods->tensionFactor()->setNumber(0.7);
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_EQ(project().LoadingType, 1);
  EXPECT_DOUBLE_EQ(project().TensionReductionFactor, 0.7);
  methods->compression()->setChecked(true);
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_DOUBLE_EQ(project().TensionReductionFactor, 1.0);
  EXPECT_EQ(project().CriticalDepthMode, 2);
  EXPECT_EQ(project().CapacityMethods[method::kUsace], 1);
}

TEST_F(PileWindowsTest, StoringMethodsTurnsSiltIntoSandAndClearsTheTaperWithoutFhwa) {
  TProjectTables& tables = form.tables();
  // Silt under USACE alone, the method that analyses it.
  project().CapacityMethods = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  project().LoadTransferMethod = method::kUsace;
  ChangeSoilType(tables, 0, kSoilSilt);
  tables.layerData(0).column(silt_column::kFrictionAngle).setFloat(0, 28.0);
  project().TaperAngle = 0.6;
  auto* methods = ShowInputWindow<TfrmComputationMethods>(form);
  EXPECT_TRUE(methods->siltNote()->isHidden());
  // Adding FHWA makes the silt sand, and the window says so before it is stored.
  methods->capacityBox(method::kFhwa)->setChecked(true);
  EXPECT_FALSE(methods->siltNote()->isHidden());
  EXPECT_TRUE(methods->siltNote()->text().contains("layer(s) 1 become sand"));
  // FHWA stays: the angle stays too, however the load-transfer method is chosen.
  methods->transferButton(method::kApi)->setChecked(true);
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_DOUBLE_EQ(project().TaperAngle, 0.6);
  EXPECT_EQ(tables.soilType(0), kSoilSand);
  EXPECT_DOUBLE_EQ(tables.layerData(0).column(sand_column::kFrictionAngle).getFloat(0), 28.0);
  EXPECT_TRUE(methods->siltNote()->isHidden());

  // A project read with silt beside other methods keeps it while the selection stays.
  ChangeSoilType(tables, 0, kSoilSilt);
  methods->FormActivate();
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_EQ(tables.soilType(0), kSoilSilt);

  methods->capacityBox(method::kFhwa)->setChecked(false);
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_DOUBLE_EQ(project().TaperAngle, 0.0);

  // "User Spec." as a capacity method shows the user-specified columns.
  methods->capacityBox(method::kUserSpecified)->setChecked(true);
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_TRUE(tables.layerData(0).column(sand_column::kUserSkinFriction).shown());
  methods->capacityBox(method::kUserSpecified)->setChecked(false);
  ASSERT_TRUE(methods->commitEdits());
  EXPECT_FALSE(tables.layerData(0).column(sand_column::kUserSkinFriction).shown());
}

}  // namespace
}  // namespace korva::ui
