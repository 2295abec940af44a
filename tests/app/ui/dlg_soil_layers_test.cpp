// The soil layers window and the layer properties window: layer commands with their limits
// and confirmation, soil type changes with the values they carry, and the properties tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_soils.h"
#include "app/main/main_form.h"
#include "app/plot/ui/chart_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;
using testing::TMessageRecorder;

class SoilLayersTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    form.show();
    layers = ShowInputWindow<TDlgSoilLayers>(form);
  }
  TProjectTables& tables() { return form.tables(); }
  TGridTable& data(int row) { return tables().layerData(row); }

  TMessageRecorder boxes;
  TMainForm form;
  TDlgSoilLayers* layers = nullptr;
};

TEST_F(SoilLayersTest, AddInsertAndDeleteKeepTheLimitsAndAskFirst) {
  ASSERT_EQ(tables().layerCount(), 1);
  EXPECT_FALSE(layers->deleteButton()->isEnabled());  // the last layer stays
  layers->entry(0, 2)->setNumber(10.0);
  layers->AddLayerClick();
  ASSERT_EQ(tables().layerCount(), 2);
  EXPECT_DOUBLE_EQ(tables().bottomDepth(0), 10.0);  // stored before the table grew
  EXPECT_EQ(layers->editButton(1)->text(), QStringLiteral("Edit Layer 2"));
  EXPECT_DOUBLE_EQ(tables().soilLayers.column(layer_column::kEndBearingFactor).getFloat(1), 1.0);

  // Insert before layer 1: the old layer moves down with its values.
  ChangeSoilType(tables(), 0, kSoilClay);
  layers->FormActivate();
  layers->setCurrentRow(0);
  layers->InsertLayerClick();
  ASSERT_EQ(tables().layerCount(), 3);
  EXPECT_EQ(tables().soilType(0), kSoilSand);
  EXPECT_DOUBLE_EQ(tables().bottomDepth(0), 0.0);
  EXPECT_EQ(tables().soilType(1), kSoilClay);
  EXPECT_DOUBLE_EQ(tables().bottomDepth(1), 10.0);
  EXPECT_EQ(layers->typeList(1)->currentText(), QStringLiteral("Clay"));

  // A No keeps the layer; with the confirmation cleared nothing is asked.
  layers->setCurrentRow(1);
  boxes.answers = {TAnswer::No};
  layers->DeleteLayerClick();
  EXPECT_EQ(boxes.questions, QStringList{"Do you want to delete soil layer in row 2"});
  EXPECT_EQ(tables().layerCount(), 3);
  layers->confirmDeletion()->setChecked(false);
  layers->DeleteLayerClick();
  EXPECT_EQ(boxes.questions.size(), 1);
  ASSERT_EQ(tables().layerCount(), 2);
  EXPECT_EQ(tables().soilType(1), kSoilSand);
  EXPECT_EQ(layers->grid()->rowCount(), 2);

  // Forty layers disable both Add and Insert.
  while (tables().layerCount() < kMaxLayers) layers->AddLayerClick();
  EXPECT_FALSE(layers->addButton()->isEnabled());
  EXPECT_FALSE(layers->insertButton()->isEnabled());
  layers->InsertLayerClick();
  EXPECT_EQ(tables().layerCount(), kMaxLayers);
  EXPECT_TRUE(tables().IsModified());
}

// Add and Insert put the cursor in the new layer's bottom depth with its 0 selected, so that
// typing 95 gives 95, not 950; Esc gives up the typing and keeps the value entered before.
TEST_F(SoilLayersTest, ANewLayersDepthIsTypedOverAndEscGivesUpTheTyping) {
  QApplication::setActiveWindow(&form);
  layers->entry(0, 2)->setNumber(10.0);
  struct Case {
    bool insert;
    int newRow;
  } const cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insert ? "Insert Layer" : "Add Layer");
    layers->setCurrentRow(0);
    c.insert ? layers->InsertLayerClick() : layers->AddLayerClick();
    TDataEdit* depth = layers->entry(c.newRow, 2);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), depth);
    EXPECT_FALSE(depth->text().isEmpty());
    EXPECT_EQ(depth->selectedText(), depth->text());
    testing::TypeKeys(depth, "95");
    testing::PressKey(depth, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(depth->number(), 95.0);
  }
  TDataEdit* depth = layers->entry(0, 2);
  const QString before = depth->text();
  testing::TypeKeys(depth, "3");
  testing::PressKey(depth, Qt::Key_Escape);
  EXPECT_EQ(depth->text(), before);
  EXPECT_DOUBLE_EQ(depth->number(), 95.0);
  EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('\n').toStdString();
}

TEST_F(SoilLayersTest, SoilTypeChangesCarryTheValuesTheTypesShare) {
  for (int r = 0; r < 2; ++r) {
    data(0).column(sand_column::kUnitWeight).setFloat(r, 120.0);
    data(0).column(sand_column::kFrictionAngle).setFloat(r, 32.0 + 2 * r);
    data(0).column(sand_column::kKo).setFloat(r, 0.8);
  }
  ChangeSoilType(tables(), 0, kSoilSilt);
  ChangeSoilType(tables(), 0, kSoilSand);
  EXPECT_DOUBLE_EQ(data(0).column(sand_column::kFrictionAngle).getFloat(0), 32.0);
  EXPECT_DOUBLE_EQ(data(0).column(sand_column::kFrictionAngle).getFloat(1), 34.0);
  EXPECT_DOUBLE_EQ(data(0).column(sand_column::kKo).getFloat(1), 0.8);

  ChangeSoilType(tables(), 0, kSoilClay);
  data(0).column(clay_column::kUndrainedShearStrength).setFloat(1, 900.0);
  ChangeSoilType(tables(), 0, kSoilSilt);
  EXPECT_DOUBLE_EQ(data(0).column(silt_column::kUndrainedShearStrength).getFloat(1), 900.0);
  ChangeSoilType(tables(), 0, kSoilSand);
  EXPECT_DOUBLE_EQ(data(0).column(sand_column::kFrictionAngle).getFloat(0), 0.0);  // lost through clay
  EXPECT_DOUBLE_EQ(data(0).column(sand_column::kUnitWeight).getFloat(1), 120.0);   // common to all

  // The list in the grid changes the type as well; silt is offered only to USACE alone.
  EXPECT_EQ(layers->typeList(0)->count(), 2);
  form.project().CapacityMethods = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  layers->FormActivate();
  EXPECT_EQ(layers->typeList(0)->itemText(2), QStringLiteral("Silt"));
  layers->typeList(0)->setCurrentIndex(1);
  EXPECT_EQ(tables().soilType(0), kSoilClay);
  form.project().CapacityMethods = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(SiltOffered(form.project()));
}

TEST_F(SoilLayersTest, PropertiesWindowKeepsOnlyTheChosenFrictionEntry) {
  form.project().CapacityMethods = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};  // API only
  data(0).column(sand_column::kFrictionAngle).setFloat(0, 30.0);
  {
    TDlgSoils dialog(form.project(), 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data for Layer 1"));
    EXPECT_TRUE(dialog.frictionChoice(0)->isChecked());
    EXPECT_TRUE(dialog.item(0, sand_column::kNq).top->isEnabled());
    EXPECT_FALSE(dialog.item(0, sand_column::kBlowCount).top->isEnabled());
    EXPECT_EQ(dialog.sandHeading(0)->text(), QStringLiteral("3. Data for API Computation Method"));
    EXPECT_EQ(dialog.item(0, sand_column::kUnitWeight).label->text(), QStringLiteral("1. Effective Unit Weight (lbs/ft^3)"));
    dialog.blowCountChoice(0)->setChecked(true);
    dialog.item(0, sand_column::kBlowCount).bottom->setNumber(12);
    dialog.accept();
  }
  EXPECT_DOUBLE_EQ(data(0).column(sand_column::kFrictionAngle).getFloat(0), 0.0);
  EXPECT_EQ(data(0).column(sand_column::kBlowCount).getInteger(1), 12);

  // USACE without API: only Ko of item 3 is enabled, under the USACE heading.
  form.project().CapacityMethods = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  TDlgSoils usace(form.project(), 0);
  EXPECT_TRUE(usace.blowCountChoice(0)->isChecked());
  EXPECT_EQ(usace.sandHeading(0)->text(), QStringLiteral("3. Data for USACE Computation Method"));
  EXPECT_TRUE(usace.item(0, sand_column::kKo).top->isEnabled());
  EXPECT_FALSE(usace.item(0, sand_column::kNq).top->isEnabled());
}

TEST_F(SoilLayersTest, AdhesionButtonNamesTheChosenGraph) {
  ChangeSoilType(tables(), 0, kSoilClay);
  form.project().CapacityMethods = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // FHWA
  data(0).column(clay_column::kAdhesionMethod).setInteger(0, 2);
  TDlgSoils dialog(form.project(), 0);
  dialog.show();
  EXPECT_TRUE(dialog.adhesionGroup()->isVisible());
  EXPECT_EQ(dialog.adhesionButton()->text(), QStringLiteral("Show Graph B"));
  EXPECT_TRUE(dialog.adhesionButton()->isEnabled());
  int shown = -1;
  SetAdhesionChartHook([&shown](QWidget*, int chart) { shown = chart; });
  dialog.adhesionButton()->click();
  SetAdhesionChartHook({});
  EXPECT_EQ(shown, 2);
  // Without a replacement the button opens Tomlinson's chart of that graph.
  dialog.adhesionButton()->click();
  auto* chart = qobject_cast<app::TChartForm*>(QApplication::activeModalWidget());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->ChartB->isVisibleTo(chart));
  EXPECT_FALSE(chart->ChartA->isVisibleTo(chart));
  EXPECT_FALSE(chart->ChartC->isVisibleTo(chart));
  chart->close();
  QApplication::processEvents();
  dialog.adhesionList()->setCurrentIndex(0);
  EXPECT_EQ(dialog.adhesionButton()->text(), QStringLiteral("Show Graph"));
  EXPECT_FALSE(dialog.adhesionButton()->isEnabled());
  dialog.adhesionList()->setCurrentIndex(3);
  dialog.accept();
  EXPECT_EQ(data(0).column(clay_column::kAdhesionMethod).getInteger(0), 3);
  EXPECT_EQ(data(0).column(clay_column::kAdhesionMethod).getInteger(1), 3);
}

}  // namespace
}  // namespace korva::ui
