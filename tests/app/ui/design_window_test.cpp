// The design entries window, the required-penetration summary, the design load on the
// capacity graphs and File > Export PDF of the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>

#include "app/design/design_options.h"
#include "app/design/ui/design_controller.h"
#include "app/design/ui/dlg_design.h"
#include "app/main/main_form.h"
#include "app/main/results_panel.h"
#include "app/plot/ui/plot_form.h"
#include "app/project/program_data.h"
#include "engine/driver/run_analysis.h"
#include "tests/support/project_run.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using testing::ExamplePath;
using testing::TMessageRecorder;

TEST(DesignWindow, BadEntriesShowTheirMessageBesideTheFieldAndKeepTheWindowOpen) {
  app::TDesignOptions options = app::DefaultDesignOptions();
  TDlgDesign dialog(options, app::kEnglishUnits);
  EXPECT_TRUE(dialog.validate());
  // Opening and closing without edits gives back exactly what was shown.
  EXPECT_EQ(dialog.options(), options);

  dialog.compressionLoadEdit()->setText("0");
  dialog.tensionLoadEdit()->setText("-3");
  dialog.compressionFsEdit()->setText("0.8");
  dialog.tensionFsEdit()->setText("abc");
  dialog.factorTable()->item(1, 1)->setText("1.2");  // FHWA, skin
  EXPECT_FALSE(dialog.validate());
  EXPECT_EQ(dialog.messageFor(dialog.compressionLoadEdit()), "The design load must be greater than 0.");
  EXPECT_EQ(dialog.messageFor(dialog.tensionLoadEdit()), "The design load must be greater than 0.");
  EXPECT_EQ(dialog.messageFor(dialog.compressionFsEdit()), "A factor of safety must be at least 1.");
  EXPECT_EQ(dialog.messageFor(dialog.tensionFsEdit()), "\"abc\" is not a number.");
  EXPECT_EQ(dialog.factorTableMessage(),
            "FHWA Skin (compr.): A resistance factor must be greater than 0 and not greater than 1.");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  dialog.compressionLoadEdit()->setText("400");
  dialog.tensionLoadEdit()->clear();
  dialog.compressionFsEdit()->setText("3");
  dialog.tensionFsEdit()->setText("3");
  dialog.factorTable()->item(1, 1)->setText("0.45");
  dialog.resistanceFactorsButton()->setChecked(true);
  ASSERT_TRUE(dialog.validate());
  const app::TDesignOptions entered = dialog.options();
  EXPECT_EQ(entered.compressionLoad, 400.0);
  EXPECT_FALSE(entered.tensionLoad.has_value());
  EXPECT_EQ(entered.compressionFactorOfSafety, 3.0);
  EXPECT_EQ(entered.approach, app::TSafetyApproach::ResistanceFactors);
  EXPECT_EQ(entered.factors[app::method::kFhwa].skin, 0.45);
  EXPECT_EQ(entered.factors[app::method::kFhwa].tip, 0.35);
}

TEST(DesignWindow, LoadsStoredInTheOtherUnitSystemAreShownConvertedAndKeptWhenUntouched) {
  app::TDesignOptions options;
  options.compressionLoad = 100.0;  // kips
  TDlgDesign dialog(options, app::kSiUnits);
  EXPECT_EQ(dialog.compressionLoadEdit()->text(), "444.8221615");
  EXPECT_EQ(dialog.options(), options);
}

class DesignMainFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    ASSERT_TRUE(mFolder.isValid());
    mProject = QDir(mFolder.path()).filePath("clay_over_sand.kv7d");
    ASSERT_TRUE(QFile::copy(ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), mProject));
    QFile::setPermissions(mProject, QFile::ReadOwner | QFile::WriteOwner);
    // Results as a run leaves them beside the project, dated by the machine's clock.
    test::ProjectRun run;
    run.project = mProject.toStdString();
    run.outDir = mFolder.path().toStdString();
    run.clock = {};
    ASSERT_EQ(test::RunProject(run).status, 0);
  }
  void TearDown() override { QSettings("Maridon", "KORVA").clear(); }

  QTemporaryDir mFolder;
  QString mProject;
  TMessageRecorder mBoxes;
};

TEST_F(DesignMainFormTest, SummaryGuidesAndPdfFollowTheCompanionFile) {
  app::TDesignOptions stored = app::DefaultDesignOptions();
  stored.compressionLoad = 150.0;
  app::WriteDesignFile(app::DesignFilePath(mProject.toStdString()), stored);

  TMainForm form;
  form.openFileName(mProject, 1);
  ASSERT_TRUE(mBoxes.messages.isEmpty()) << mBoxes.messages.join('|').toStdString();
  auto* controller = form.findChild<TDesignController*>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->options(), stored);
  ASSERT_TRUE(controller->check().has_value());

  QTableWidget* table = controller->summaryTable();
  ASSERT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->item(0, 0)->text(), "FHWA");
  EXPECT_EQ(table->item(0, 1)->text(), "47.62");
  EXPECT_EQ(table->item(0, 3)->text(), "150.0");
  EXPECT_EQ(controller->summaryHeading()->text(), "Design load (compression): 150.0 kips; global factor of safety");

  // The design load and the four required penetrations on the total-capacity graph; the
  // controlling method's alone on the combined graph.
  ASSERT_EQ(form.plots().pltTotal.Guides.size(), 1u);
  EXPECT_EQ(form.plots().pltTotal.Guides[0].X, 150.0);
  EXPECT_EQ(form.plots().pltTotal.Guides[0].marks.size(), 4u);
  ASSERT_EQ(form.plots().pltCombine.Guides.size(), 1u);
  EXPECT_EQ(form.plots().pltCombine.Guides[0].marks.size(), 1u);
  // The load is drawn against the allowable capacity curves, which the graph names, and each
  // required penetration sits on its method's allowable curve.
  const app::TPlotGuide& guide = form.plots().pltTotal.Guides[0];
  EXPECT_EQ(guide.note, "Dashed: allowable capacity = ultimate / factor of safety");
  ASSERT_EQ(guide.curves.size(), 4u);
  for (std::size_t i = 0; i < guide.marks.size(); ++i) {
    const app::TGuideCurve& curve = guide.curves[i];
    const app::TFloatPoint at = guide.marks[i].at;
    for (std::size_t j = 1; j < curve.points.size(); ++j) {
      const app::TFloatPoint a = curve.points[j - 1];
      const app::TFloatPoint b = curve.points[j];
      if (at.Y < a.Y || at.Y > b.Y || b.Y == a.Y) continue;
      EXPECT_NEAR(a.X + (b.X - a.X) * (at.Y - a.Y) / (b.Y - a.Y), at.X, 0.05) << i;
    }
    const app::TFloatPoint ultimate = form.plots().pltTotal.line(curve.curveIndex).point(5);
    EXPECT_NEAR(curve.points[5].X, ultimate.X / 2.5, 1e-9);
  }
  EXPECT_EQ(form.plots().pltCombine.Guides[0].curves.size(), 1u);
  EXPECT_FALSE(form.project().Tables().IsModified());

  const QString pdf = QDir(mFolder.path()).filePath("package.pdf");
  QString message;
  EXPECT_TRUE(controller->exportPdf(pdf, app::TPaperSize::Letter, &message)) << message.toStdString();
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5) == "%PDF-");

  // An unwritable path leaves nothing behind and says why.
  const QString nowhere = QDir(mFolder.path()).filePath("missing/package.pdf");
  EXPECT_FALSE(controller->exportPdf(nowhere, app::TPaperSize::A4, &message));
  EXPECT_TRUE(message.startsWith("Cannot write the calculation package")) << message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(QDir(mFolder.path()).filePath("missing")));

  // New entries mark the project modified and are written beside it with the project.
  app::TDesignOptions changed = stored;
  changed.compressionLoad = 5000.0;
  controller->setOptions(changed);
  EXPECT_TRUE(form.project().Tables().IsModified());
  EXPECT_EQ(table->item(0, 1)->text(), "not reached within the pile length");
  EXPECT_TRUE(form.plots().pltTotal.Guides[0].marks.empty());
  // A design load is no input of the run: the package is still the results' own.
  EXPECT_TRUE(controller->exportPdf(pdf, app::TPaperSize::A4, &message)) << message.toStdString();
  ASSERT_TRUE(form.save());
  EXPECT_EQ(app::ReadDesignFile(app::DesignFilePath(mProject.toStdString())), changed);

  // New forgets the entries; the project's defaults have no design load.
  form.newProject();
  EXPECT_EQ(controller->options(), app::DefaultDesignOptions());
  EXPECT_EQ(table->rowCount(), 0);
}

// An input changed after the run marks every view of the results out of date, even after a
// save, until the next run; the package is refused meanwhile. Undoing the change clears it.
TEST_F(DesignMainFormTest, AnInputChangeMarksTheResultsOutOfDateUntilTheNextRun) {
  app::TDesignOptions stored = app::DefaultDesignOptions();
  stored.compressionLoad = 150.0;
  app::WriteDesignFile(app::DesignFilePath(mProject.toStdString()), stored);
  TMainForm form;
  form.show();
  form.openFileName(mProject, 1);
  auto* controller = form.findChild<TDesignController*>();
  ASSERT_NE(controller, nullptr);
  controller->summaryDock()->show();
  form.showResultPlot(TResultPlot::TotalCapacity);
  app::TPlotForm* graph = app::PlotWindow(form.plots().pltTotal);
  ASSERT_NE(graph, nullptr);
  form.updateResultsState();
  EXPECT_TRUE(form.resultsCurrent());
  EXPECT_FALSE(form.resultsPanel()->outOfDateNote()->isVisibleTo(form.resultsPanel()));
  EXPECT_FALSE(app::PlotOutOfDate(graph));

  const double stickup = form.project().StickupLength;
  form.project().StickupLength = stickup + 1.0;
  form.tables().SetModified(true);
  ASSERT_TRUE(form.save());
  form.updateResultsState();
  EXPECT_FALSE(form.resultsCurrent());
  EXPECT_TRUE(form.resultsPanel()->outOfDate());
  EXPECT_TRUE(form.resultsPanel()->outOfDateNote()->isVisibleTo(form.resultsPanel()));
  EXPECT_TRUE(controller->outOfDate());
  EXPECT_TRUE(controller->outOfDateNote()->isVisibleTo(controller->summaryDock()));
  EXPECT_TRUE(app::PlotOutOfDate(graph));
  QString message;
  EXPECT_FALSE(controller->exportPdf(QDir(mFolder.path()).filePath("p.pdf"), app::TPaperSize::A4, &message));
  EXPECT_TRUE(message.startsWith("The project has changed since its last run.")) << message.toStdString();

  form.project().StickupLength = stickup;
  form.updateResultsState();
  EXPECT_FALSE(form.resultsPanel()->outOfDate());
  EXPECT_FALSE(app::PlotOutOfDate(graph));
}

TEST_F(DesignMainFormTest, SavingAProjectWithoutEntriesWritesNoCompanionFile) {
  TMainForm form;
  form.openFileName(mProject, 1);
  ASSERT_TRUE(form.save());
  EXPECT_FALSE(QFileInfo::exists(QDir(mFolder.path()).filePath("clay_over_sand.kvdesign")));
  // A bad companion file is reported and the defaults are used.
  QFile bad(QDir(mFolder.path()).filePath("clay_over_sand.kvdesign"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(R"({"compressionLoad": -1})");
  bad.close();
  form.openFileName(mProject, 1);
  ASSERT_EQ(mBoxes.messages.size(), 1);
  EXPECT_EQ(mBoxes.messages[0], "The design load and factors could not be read; the defaults are used.");
}

// Pictures of the main window with the summary and the design load on the Total Capacity graph,
// and of the entries window with bad entries, for a person to look at. Runs only when
// KORVA_SCREENSHOT_DIR names the folder to write to.
TEST_F(DesignMainFormTest, Screenshots) {
  const QByteArray dirName = qgetenv("KORVA_SCREENSHOT_DIR");
  if (dirName.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
  const QDir dir(QString::fromLocal8Bit(dirName));
  app::TDesignOptions stored = app::DefaultDesignOptions();
  stored.compressionLoad = 150.0;
  app::WriteDesignFile(app::DesignFilePath(mProject.toStdString()), stored);
  TMainForm form;
  form.resize(1200, 860);
  form.show();
  form.openFileName(mProject, 1);
  auto* controller = form.findChild<TDesignController*>();
  ASSERT_NE(controller, nullptr);
  controller->summaryDock()->show();
  form.showResultPlot(TResultPlot::TotalCapacity);
  if (QMdiSubWindow* window = form.mdiArea()->activeSubWindow()) window->showMaximized();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(dir.filePath("design-main-window.png")));

  TDlgDesign dialog(stored, app::kEnglishUnits, &form);
  dialog.compressionLoadEdit()->setText("0");
  dialog.compressionFsEdit()->setText("0.8");
  dialog.factorTable()->item(1, 1)->setText("1.2");
  dialog.validate();
  dialog.show();
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(dir.filePath("dialog-design-load.png")));
}

}  // namespace
}  // namespace korva::ui
