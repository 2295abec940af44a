// Pictures of the main window in the situations an engineer checks by eye: a unit switch with
// an input window open, long numbers in narrow fields, the layer properties window of a sand
// layer that holds both friction angles and blow counts, and a run the engine refuses.
// Runs only when KORVA_SCREENSHOT_DIR names the folder to write to; the file names end in
// KORVA_SCREENSHOT_SUFFIX (such as "-before" or "-after-1024"). Meant for a real display
// (xvfb-run), where the main window is shown maximised on the screen's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_soils.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_material.h"
#include "app/main/main_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

class ReviewScreenshots : public ::testing::Test {
protected:
  void SetUp() override {
    const QByteArray folder = qgetenv("KORVA_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
    mDir = QDir(QString::fromLocal8Bit(folder));
    mSuffix = QString::fromLocal8Bit(qgetenv("KORVA_SCREENSHOT_SUFFIX"));
    QSettings("Maridon", "KORVA").clear();
    mForm = std::make_unique<TMainForm>();
    mForm->setEngineFolder(KORVA_ENGINE_DIR);
    // Xvfb has no window manager to maximise the window: it takes the screen's size.
    mForm->show();
    mForm->setGeometry(QApplication::primaryScreen()->availableGeometry());
    settle();
  }
  void TearDown() override {
    if (mForm) {
      mForm->tables().SetModified(false);
      mForm->close();
    }
  }

  void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QString file(const QString& name) const { return mDir.filePath(name + mSuffix + QStringLiteral(".png")); }
  void saveMain(const QString& name) {
    settle();
    EXPECT_TRUE(mForm->grab().save(file(name)));
  }
  /// Copies an example into a scratch folder so that runs and saves leave the sources alone.
  QString scratchCopy(const char* relative) {
    const QString source = testing::ExamplePath(relative);
    const QString target = mScratch.filePath(QFileInfo(source).fileName());
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(source, target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
  }

  /// Runs the analysis, pictures every box the run shows (`boxPrefix-n`, and the main window
  /// behind it as `mainPrefix-n` when that is given), then closes the box.
  void runPicturingBoxes(const QString& boxPrefix, const QString& mainPrefix = {}) {
    int shot = 0;
    QTimer timer;
    timer.setInterval(300);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      ++shot;
      if (!mainPrefix.isEmpty()) {
        EXPECT_TRUE(mForm->grab().save(file(QStringLiteral("%1-%2").arg(mainPrefix).arg(shot))));
      }
      EXPECT_TRUE(modal->grab().save(file(QStringLiteral("%1-%2").arg(boxPrefix).arg(shot))));
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->done(QMessageBox::Ok);
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    timer.start();
    mForm->run();
    timer.stop();
  }

  QDir mDir;
  QString mSuffix;
  QTemporaryDir mScratch;
  std::unique_ptr<TMainForm> mForm;
};

TEST_F(ReviewScreenshots, UnitSwitchWithInputWindowsOpen) {
  mForm->openFileName(scratchCopy("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  ShowInputWindow<TfrmMaterial>(*mForm);
  ShowInputWindow<TfrmCircularSection>(*mForm);
  mForm->mdiArea()->tileSubWindows();
  mForm->action("OptionsSI")->trigger();
  saveMain(QStringLiteral("unit-switch"));
  // Closed and opened again: what the windows stored at their close.
  for (QMdiSubWindow* window : mForm->mdiArea()->subWindowList()) window->close();
  ShowInputWindow<TfrmMaterial>(*mForm);
  ShowInputWindow<TfrmCircularSection>(*mForm);
  mForm->mdiArea()->tileSubWindows();
  saveMain(QStringLiteral("unit-switch-reopened"));

  // Narrow fields with converted numbers: the layer bottoms.
  for (QMdiSubWindow* window : mForm->mdiArea()->subWindowList()) window->close();
  ShowInputWindow<TDlgSoilLayers>(*mForm);
  saveMain(QStringLiteral("number-display"));
}

TEST_F(ReviewScreenshots, SandLayerWithAnglesAndBlowCounts) {
  mForm->openFileName(scratchCopy("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  // Layer 3 as the English example first carried it: friction angles and blow counts.
  app::TGridTable& layer = mForm->tables().layerData(2);
  layer.column(app::sand_column::kFrictionAngle).setFloat(0, 32);
  layer.column(app::sand_column::kFrictionAngle).setFloat(1, 34);
  layer.column(app::sand_column::kBlowCount).setInteger(0, 18);
  layer.column(app::sand_column::kBlowCount).setInteger(1, 30);
  mForm->tables().SetModified(false);
  TDlgSoils dialog(mForm->project(), 2, mForm.get());
  dialog.show();
  settle();
  EXPECT_TRUE(dialog.grab().save(file(QStringLiteral("layer-window"))));
  // The user chooses the friction angle: the window says what goes when it is closed.
  (dialog.frictionChoice(0)->isChecked() ? dialog.blowCountChoice(0) : dialog.frictionChoice(0))->setChecked(true);
  settle();
  EXPECT_TRUE(dialog.grab().save(file(QStringLiteral("layer-window-choice"))));
  dialog.hide();
}

TEST_F(ReviewScreenshots, RefusedRun) {
  const QString project = scratchCopy("clay-over-sand-pipe/clay_over_sand.kv7d");
  mForm->openFileName(project, 1);
  // An inside diameter above the outside one: the engine refuses such a pile.
  mForm->project().IsClosedEnd = false;
  mForm->project().InnerDiameter = 20;
  mForm->tables().SetModified(true);
  // Every box that the run shows is pictured, then closed.
  runPicturingBoxes(QStringLiteral("refused-run-box"), QStringLiteral("refused-run"));
  saveMain(QStringLiteral("refused-run-end"));
}

TEST_F(ReviewScreenshots, RunStoppedByTheEngine) {
  const QString project = scratchCopy("clay-over-sand-pipe/clay_over_sand.kv7d");
  mForm->openFileName(project, 1);
  // A stick-up longer than the pile: the engine refuses it.
  mForm->project().StickupLength = 80;
  mForm->tables().SetModified(true);
  runPicturingBoxes(QStringLiteral("engine-stop-box"));
  // The report in the program's own viewer, searched for the stop message.
  mForm->action("CompEditOutput")->trigger();
  settle();
  if (auto* viewer = mForm->findChild<QWidget*>(QStringLiteral("ReportViewer"))) {
    if (auto* find = viewer->findChild<QLineEdit*>()) {
      find->setText(QStringLiteral("INPUT ERROR"));
      QMetaObject::invokeMethod(find, "returnPressed");
    }
  }
  saveMain(QStringLiteral("report-viewer"));
}

TEST_F(ReviewScreenshots, SoundingUseAndRunWarnings) {
  // The offshore example holds a sounding that no layer reads (every layer has its qc).
  const QString project = scratchCopy("offshore-pipe-si/offshore_pipe.kv7d");
  EXPECT_TRUE(QFile::copy(testing::ExamplePath("offshore-pipe-si/offshore_pipe.cpt"),
                          mScratch.filePath(QStringLiteral("offshore_pipe.cpt"))));
  mForm->openFileName(project, 1);
  for (QWidget* window : std::initializer_list<QWidget*>{ShowInputWindow<TDlgCptData>(*mForm),
                                                         ShowInputWindow<TDlgSoilLayers>(*mForm)}) {
    settle();
    QWidget* frame = window->parentWidget() != nullptr ? window->parentWidget() : window;
    EXPECT_TRUE(frame->grab().save(
        file(window->objectName() == QStringLiteral("DlgSoilLayers") ? QStringLiteral("sounding-soil-layers")
                                                                       : QStringLiteral("sounding-cpt-window"))));
  }
  // The run completes and its box lists the engine's warning about the unused sounding.
  runPicturingBoxes(QStringLiteral("run-warnings-box"));

  // The example whose layers read the imported sounding: its source, points and range.
  mForm->tables().SetModified(false);
  const QString imported = scratchCopy("cpt-import-si/a2_pile_with_cpt.kv7d");
  EXPECT_TRUE(QFile::copy(testing::ExamplePath("cpt-import-si/a2_pile_with_cpt.cpt"),
                          mScratch.filePath(QStringLiteral("a2_pile_with_cpt.cpt"))));
  mForm->openFileName(imported, 1);
  QWidget* cpt = ShowInputWindow<TDlgCptData>(*mForm);
  settle();
  EXPECT_TRUE(cpt->parentWidget()->grab().save(file(QStringLiteral("sounding-cpt-window-imported"))));
  TDlgSoils layer(mForm->project(), 0, mForm.get());
  layer.show();
  settle();
  EXPECT_TRUE(layer.grab().save(file(QStringLiteral("sounding-layer-window"))));
  layer.hide();
}

// A new layer typed over, the two result docks with a design load, the design load on the
// total-capacity graph, and the out-of-date marks after an input changed.
TEST_F(ReviewScreenshots, NewLayerDocksDesignLoadAndOutOfDateMarks) {
  const QString project = scratchCopy("clay-over-sand-pipe/clay_over_sand.kv7d");
  QFile design(mScratch.filePath(QStringLiteral("clay_over_sand.kvdesign")));
  ASSERT_TRUE(design.open(QIODevice::WriteOnly));
  design.write(R"({"compressionLoad": 150, "loadUnit": "kips"})");
  design.close();
  mForm->openFileName(project, 1);

  TDlgSoilLayers* layers = ShowInputWindow<TDlgSoilLayers>(*mForm);
  layers->AddLayerClick();
  saveMain(QStringLiteral("new-layer-selected"));
  layers->confirmDeletion()->setChecked(false);
  layers->DeleteLayerClick();
  mForm->tables().SetModified(false);
  for (QMdiSubWindow* window : mForm->mdiArea()->subWindowList()) window->close();

  runPicturingBoxes(QStringLiteral("clean-run-box"));
  if (QAction* penetration = mForm->findChild<QAction*>(QStringLiteral("CompRequiredPenetration"))) {
    if (!penetration->isChecked()) penetration->trigger();
  }
  saveMain(QStringLiteral("result-docks"));
  mForm->showResultPlot(TResultPlot::TotalCapacity);
  saveMain(QStringLiteral("total-capacity-design-load"));
  mForm->project().StickupLength += 1.0;
  mForm->tables().SetModified(true);
  mForm->updateResultsState();
  saveMain(QStringLiteral("results-out-of-date"));
}

}  // namespace
}  // namespace korva::ui
