// What the input windows may and may not do to a project: a unit switch with any window open
// converts the window with the project, numbers show their leading digits without rounding
// the stored values, and opening then closing a window without edits changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_options.h"
#include "app/dialogs/dlg_side_view.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_soils.h"
#include "app/dialogs/dlg_title.h"
#include "app/dialogs/dlg_tz_print.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_computation_methods.h"
#include "app/dialogs/frm_material.h"
#include "app/dialogs/frm_ncsection.h"
#include "app/main/main_form.h"
#include "tests/app/ui/project_snapshot.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;
using testing::ProjectSnapshot;

struct WindowCase {
  const char* name;
  std::function<TInputWindow*(TMainForm&)> open;
  /// Only for projects of this section (0 any, 1 circular, 2 noncircular).
  int section = 0;
};

template <class W>
WindowCase Window(const char* name, int section = 0) {
  return {name, [](TMainForm& form) -> TInputWindow* { return ShowInputWindow<W>(form); }, section};
}

const std::vector<WindowCase>& Windows() {
  static const std::vector<WindowCase> windows = {
      Window<TdlgTitle>("title"),           Window<TfrmComputationMethods>("methods"),
      Window<TfrmMaterial>("material"),     Window<TfrmCircularSection>("circular", 1),
      Window<TfrmNCsection>("noncircular", 2), Window<TDlgSoilLayers>("soil layers"),
      Window<TDlgCptData>("cpt"),       Window<TDlgOptions>("options"),
      Window<TDlgTZPrint>("t-z printing"),  Window<TDlgSideView>("elevation view"),
  };
  return windows;
}

const std::vector<const char*>& Examples() {
  static const std::vector<const char*> examples = {"clay-over-sand-pipe/clay_over_sand.kv7d", "h-pile/h_pile.kv7d",
                                                    "offshore-pipe-si/offshore_pipe.kv7d"};
  return examples;
}

bool Applies(const WindowCase& window, const TProgramData& project) {
  return window.section == 0 || (window.section == 1) == project.IsCircular;
}

void CloseWindow(TInputWindow* window) {
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->close());
  QCoreApplication::processEvents();
}

class InputWindowsTrust : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    form.show();
  }
  void TearDown() override { form.tables().SetModified(false); }

  /// Opens a copy of an example, so that nothing can write into the sources.
  void open(const char* example) {
    const QString source = testing::ExamplePath(example);
    const QString target = scratch.filePath(QFileInfo(source).fileName());
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(source, target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    const QString cpt = QFileInfo(source).path() + "/" + QFileInfo(source).completeBaseName() + ".cpt";
    if (QFileInfo::exists(cpt)) {
      QFile::remove(scratch.filePath(QFileInfo(cpt).fileName()));
      QFile::copy(cpt, scratch.filePath(QFileInfo(cpt).fileName()));
    }
    form.openFileName(target, 1);
    ASSERT_FALSE(form.tables().IsModified()) << example;
  }
  void units(int system) {
    form.action(system == kSiUnits ? "OptionsSI" : "OptionsEnglish")->trigger();
    QCoreApplication::processEvents();
  }

  testing::TMessageRecorder boxes;
  QTemporaryDir scratch;
  TMainForm form;
};

// A unit switch converts the project; a window open during the switch shows the converted
// values and stores nothing else when it closes, whichever window it is.
TEST_F(InputWindowsTrust, UnitSwitchWithAnyInputWindowOpenConvertsTheWindowWithTheProject) {
  for (const char* example : Examples()) {
    // What the two switches do with no window open.
    open(example);
    const int original = form.project().UnitSystem;
    const int other = original == kSiUnits ? kEnglishUnits : kSiUnits;
    units(other);
    const std::string switched = ProjectSnapshot(form.project());
    units(original);
    const std::string back = ProjectSnapshot(form.project());

    for (const WindowCase& window : Windows()) {
      SCOPED_TRACE(std::string(example) + ", " + window.name);
      open(example);
      if (!Applies(window, form.project())) continue;
      TInputWindow* shown = window.open(form);
      units(other);
      EXPECT_EQ(ProjectSnapshot(form.project()), switched);
      for (TDataEdit* entry : shown->findChildren<TDataEdit*>()) {
        if (entry->isEnabled() && entry->editLabel() != nullptr && !entry->unitsString().isEmpty()) {
          EXPECT_EQ(entry->units(), other) << entry->caption().toStdString();
        }
      }
      CloseWindow(shown);
      EXPECT_EQ(ProjectSnapshot(form.project()), switched);
      // And back, with the window open again.
      shown = window.open(form);
      units(original);
      CloseWindow(shown);
      EXPECT_EQ(ProjectSnapshot(form.project()), back);
    }
  }
}

TEST_F(InputWindowsTrust, SwitchedWindowsShowConvertedValuesAndUnits) {
  open("clay-over-sand-pipe/clay_over_sand.kv7d");
  auto* circular = ShowInputWindow<TfrmCircularSection>(form);
  auto* material = ShowInputWindow<TfrmMaterial>(form);
  auto* layers = ShowInputWindow<TDlgSoilLayers>(form);
  units(kSiUnits);
  EXPECT_EQ(circular->entry(TfrmCircularSection::kOd)->text(), "457.2");
  EXPECT_EQ(circular->entry(TfrmCircularSection::kOd)->editLabel()->text(), "O&uter Diameter, OD (mm)");
  EXPECT_EQ(circular->entry(TfrmCircularSection::kTl)->text(), "21.336");
  EXPECT_TRUE(circular->entry(TfrmCircularSection::kTl)->editLabel()->text().endsWith("(m)"));
  // 29 000 000 psi in kPa (199 947 961.5): the integer digits all show, the fraction is
  // rounded away.
  EXPECT_EQ(material->modulusEntry()->text(), "199947962");
  EXPECT_NEAR(form.project().ElasticModulus, 199947961.5, 0.1);
  // Layer bottoms of 12, 35 and 80 ft, in m.
  EXPECT_EQ(layers->entry(0, 2)->text(), "3.6576");
  EXPECT_EQ(layers->entry(1, 2)->text(), "10.668");
  EXPECT_EQ(layers->entry(2, 2)->text(), "24.384");
  EXPECT_EQ(layers->entry(2, 2)->cursorPosition(), 0);
}

TEST_F(InputWindowsTrust, FieldsShowRoundedValuesAndKeepTheValueBehindThem) {
  open("clay-over-sand-pipe/clay_over_sand.kv7d");
  units(kSiUnits);
  const double bottom = form.tables().bottomDepth(2);
  auto* layers = ShowInputWindow<TDlgSoilLayers>(form);
  // Storing the window keeps every value to the last bit, rounded display or not.
  const std::string before = ProjectSnapshot(form.project());
  ASSERT_TRUE(layers->commitEdits());
  EXPECT_EQ(ProjectSnapshot(form.project()), before);
  EXPECT_EQ(form.tables().bottomDepth(2), bottom);

  // A typed expression shows its value to seven digits and is stored in full.
  TDataEdit* factor = layers->entry(0, 5);
  factor->setText("sqrt(2)/2");
  ASSERT_TRUE(factor->validateEntry());
  EXPECT_EQ(factor->text(), "0.7071068");
  ASSERT_TRUE(layers->commitEdits());
  EXPECT_DOUBLE_EQ(form.tables().soilLayers.column(layer_column::kSideFrictionFactor).getFloat(0), std::sqrt(2.0) / 2.0);
}

// Only looking at a window never changes the project, in any example, nor sets its mark.
TEST_F(InputWindowsTrust, OpeningAndClosingWithoutEditsChangesNothing) {
  for (const char* example : Examples()) {
    for (const WindowCase& window : Windows()) {
      SCOPED_TRACE(std::string(example) + ", " + window.name);
      open(example);
      if (!Applies(window, form.project())) continue;
      const std::string before = ProjectSnapshot(form.project());
      CloseWindow(window.open(form));
      EXPECT_EQ(ProjectSnapshot(form.project()), before);
      EXPECT_FALSE(form.tables().IsModified());
    }
    // Every layer's properties, closed with Close and with Cancel.
    open(example);
    const std::string before = ProjectSnapshot(form.project());
    for (int row = 0; row < form.tables().layerCount(); ++row) {
      for (bool accept : {true, false}) {
        SCOPED_TRACE(std::string(example) + ", layer " + std::to_string(row + 1));
        TDlgSoils dialog(form.project(), row, &form);
        accept ? dialog.accept() : dialog.reject();
        EXPECT_EQ(ProjectSnapshot(form.project()), before);
        EXPECT_FALSE(form.tables().IsModified());
      }
    }
  }
}

// A sand layer with friction angles and blow counts (as projects of earlier versions carry
// them): the window shows what the analysis uses, clears a value only when the user changes
// the choice, says so at the choice, and Cancel stores nothing.
TEST_F(InputWindowsTrust, LayerChoiceClearsValuesOnlyWhenTheUserChangesIt) {
  open("clay-over-sand-pipe/clay_over_sand.kv7d");
  TGridTable& layer = form.tables().layerData(2);
  layer.column(sand_column::kFrictionAngle).setFloat(0, 32);
  layer.column(sand_column::kFrictionAngle).setFloat(1, 34);
  layer.column(sand_column::kBlowCount).setInteger(0, 18);
  layer.column(sand_column::kBlowCount).setInteger(1, 30);
  form.tables().SetModified(false);
  const std::string before = ProjectSnapshot(form.project());

  TDlgSoils dialog(form.project(), 2, &form);
  EXPECT_TRUE(dialog.frictionChoice(0)->isChecked());
  EXPECT_TRUE(dialog.choiceNote(0)->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.choiceNote(0)->text().contains("uses the friction angle"));
  dialog.blowCountChoice(0)->setChecked(true);
  EXPECT_EQ(dialog.choiceNote(0)->text(), "The friction angles (32 / 34) will be set to 0 when you press Close.");
  dialog.cancelButton()->click();
  EXPECT_EQ(ProjectSnapshot(form.project()), before);
  EXPECT_FALSE(form.tables().IsModified());

  TDlgSoils chosen(form.project(), 2, &form);
  chosen.blowCountChoice(0)->setChecked(true);
  chosen.closeButton()->click();
  EXPECT_EQ(layer.column(sand_column::kFrictionAngle).getFloat(0), 0.0);
  EXPECT_EQ(layer.column(sand_column::kFrictionAngle).getFloat(1), 0.0);
  EXPECT_EQ(layer.column(sand_column::kBlowCount).getInteger(1), 30);
  EXPECT_TRUE(form.tables().IsModified());

  // Only blow counts now: they are the layer's choice; going back to angles says what goes.
  TDlgSoils blows(form.project(), 2, &form);
  EXPECT_TRUE(blows.blowCountChoice(0)->isChecked());
  EXPECT_FALSE(blows.choiceNote(0)->isVisibleTo(&blows));
  blows.frictionChoice(0)->setChecked(true);
  EXPECT_EQ(blows.choiceNote(0)->text(), "The blow counts (18 / 30) will be set to 0 when you press Close.");
  blows.reject();
}

}  // namespace
}  // namespace korva::ui
