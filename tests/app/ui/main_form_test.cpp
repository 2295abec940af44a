// The main window: new-project state, file commands with their confirmations, recent
// files, the command-line project and the analysis run through the engine library.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <deque>
#include <functional>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/table_form.h"
#include "app/dialogs/dlg_export.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/main/main_form.h"
#include "app/main/project_paths.h"
#include "app/plot/ui/plot_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using testing::ExamplePath;
using testing::TMessageRecorder;

/// The main window with its file dialogs answered from queues.
class TTestMainForm : public TMainForm {
public:
  std::deque<QString> saveNames;
  std::deque<QString> openNames;
  QStringList saveTitles;
  QStringList proposedNames;
  /// Looks at the export dialog in place of showing it.
  std::function<void(TDlgExport&)> onExport;

protected:
  void execExportDialog(TDlgExport& dialog) override {
    if (onExport) onExport(dialog);
  }
  QString askSaveFileName(const QString& proposed, const QString& title) override {
    proposedNames << proposed;
    saveTitles << title;
    if (saveNames.empty()) return {};
    const QString name = saveNames.front();
    saveNames.pop_front();
    return name;
  }
  QString askOpenFileName(int* formatCode) override {
    *formatCode = 1;
    if (openNames.empty()) return {};
    const QString name = openNames.front();
    openNames.pop_front();
    return name;
  }
};

class MainFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    mOldCurrent = QDir::currentPath();
    QSettings("Maridon", "KORVA").clear();
    ASSERT_TRUE(mFolder.isValid());
  }
  void TearDown() override {
    QDir::setCurrent(mOldCurrent);
    QSettings("Maridon", "KORVA").clear();
  }

  /// Copies an example project (and its CPT file, if any) into the scratch folder.
  QString copyExample(const char* relative, const QString& name) {
    const QString target = folder().filePath(name);
    EXPECT_TRUE(QFile::copy(ExamplePath(relative), target));
    const QString cpt = CompanionFile(ExamplePath(relative), ".cpt");
    if (QFileInfo::exists(cpt)) QFile::copy(cpt, CompanionFile(target, ".cpt"));
    return target;
  }
  QDir folder() const { return QDir(mFolder.path()); }

  QTemporaryDir mFolder;
  QString mOldCurrent;
  TMessageRecorder mBoxes;
};

TEST_F(MainFormTest, NewProjectHasDefaultCaptionAndDisabledResultCommands) {
  TTestMainForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("KORVA 2015.7.1 - Offshore - NewKORVA.kv7d"));
  EXPECT_FALSE(form.resultsLoaded());
  for (int i = 0; i < kResultPlotCount; ++i) EXPECT_FALSE(form.resultAction(static_cast<TResultPlot>(i))->isEnabled());
  for (const char* name : {"BtnTotalCapacity", "BtnCombined", "BtnTzCurves", "BtnLoadSettlement"}) {
    EXPECT_FALSE(form.action(name)->isEnabled()) << name;
  }
  // A new pile is circular.
  EXPECT_TRUE(form.action("DataCircular")->isEnabled());
  EXPECT_TRUE(form.action("BtnCircular")->isEnabled());
  EXPECT_FALSE(form.action("DataNoncircular")->isEnabled());
  EXPECT_FALSE(form.action("BtnNoncircular")->isEnabled());
  form.refreshComputationMenu();
  EXPECT_FALSE(form.action("CompEditInput")->isEnabled());
  EXPECT_FALSE(form.action("CompEditOutput")->isEnabled());
  EXPECT_FALSE(form.project().Tables().IsModified());
  EXPECT_EQ(form.action("FileNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

TEST(ProjectPaths, DisplayNameDropsOnlyTheThreeCharacterExtension) {
  struct Case {
    const char* fileName;
    const char* display;
  } const cases[] = {
      {"NewKORVA.kv7d", "NewKORVA.kv7d"},
      {"/data/piles/clay_over_sand.kv7d", "Clay_over_sand.kv7d"},
      {"/data/piles/pier.KV7", "Pier"},
      {"/data/piles/pier.kv6d", "Pier.kv6d"},
      {"x", "x"},
      {"/a.b/ab", "Ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(DisplayName(QString::fromLatin1(c.fileName)), QString::fromLatin1(c.display));
  }
}

TEST(ProjectPaths, CommandLineAppendsTheExtensionOnlyWhenTheFileNameHasNoDot) {
  // Relative names are taken from an existing working folder.
  ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
  const QString current = QDir::currentPath();
  EXPECT_EQ(CommandLineProjectPath("pile"), current + "/pile.kv7d");
  EXPECT_EQ(CommandLineProjectPath("run.v2/pile"), current + "/run.v2/pile.kv7d");
  EXPECT_EQ(CommandLineProjectPath("pile.kv6d"), current + "/pile.kv6d");
  EXPECT_EQ(CommandLineProjectPath("/tmp/a/../pile.kvd"), QStringLiteral("/tmp/pile.kvd"));
}

TEST(ProjectPaths, RunNamesRefusesPathsTheEngineCannotReadBack) {
  QString problem;
  const QByteArray text = RunNamesText("/tmp/p\u00e4le/pile.kv7d", &problem);
  EXPECT_EQ(text, QByteArray("2015.7.1\n/tmp/p\xc3\xa4le/pile.kv7d\n/tmp/p\xc3\xa4le/pile.kv7o\n"
                             "/tmp/p\xc3\xa4le/pile.kv7p\n/tmp/p\xc3\xa4le/pile.cpt\n"));
  // 255 bytes fit, 256 do not.
  EXPECT_FALSE(RunNamesText("/tmp/" + QString(245, 'a') + ".kv7d", &problem).isEmpty());
  EXPECT_TRUE(RunNamesText("/tmp/" + QString(246, 'a') + ".kv7d", &problem).isEmpty());
  EXPECT_EQ(problem, "/tmp/" + QString(246, 'a') + ".kv7d");
  // Blanks inside a path are read back; one at the end of the project path is not.
  EXPECT_FALSE(RunNamesText("/tmp/folder /pile .kv7d", &problem).isEmpty());
  EXPECT_TRUE(RunNamesText("/tmp/pile ", &problem).isEmpty());
}

TEST_F(MainFormTest, CompanionFilesFallBackToACaseInsensitiveMatch) {
  const QString project = folder().filePath("pile.kv7d");
  EXPECT_EQ(CompanionFile(project, ".kv7o"), folder().filePath("pile.kv7o"));
  QFile upper(folder().filePath("PILE.KV7O"));
  ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
  upper.close();
  EXPECT_EQ(CompanionFile(project, ".kv7o"), folder().filePath("PILE.KV7O"));
  QFile exact(folder().filePath("pile.kv7o"));
  ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
  exact.close();
  EXPECT_EQ(CompanionFile(project, ".kv7o"), folder().filePath("pile.kv7o"));
}

TEST(RecentFiles, MoveToTheFrontAndDropTheOldest) {
  TUserSettings settings;
  for (int n = 10; n >= 1; --n) settings.updatePrevFile(QStringLiteral("/p/%1.kv7d").arg(n));
  ASSERT_EQ(settings.count(), 10);
  EXPECT_EQ(settings.RecentFiles[0], QStringLiteral("/p/1.kv7d"));

  settings.updatePrevFile("/p/1.kv7d");  // already first: unchanged
  EXPECT_EQ(settings.RecentFiles[0], QStringLiteral("/p/1.kv7d"));
  EXPECT_EQ(settings.RecentFiles[1], QStringLiteral("/p/2.kv7d"));

  settings.updatePrevFile("/p/4.kv7d");  // entry 4 to the top, 1 to 3 down, 5 on unchanged
  const QStringList afterFour = {"/p/4.kv7d", "/p/1.kv7d", "/p/2.kv7d", "/p/3.kv7d", "/p/5.kv7d"};
  for (int i = 0; i < afterFour.size(); ++i) EXPECT_EQ(settings.RecentFiles[static_cast<std::size_t>(i)], afterFour[i]);
  EXPECT_EQ(settings.RecentFiles[9], QStringLiteral("/p/10.kv7d"));

  settings.updatePrevFile("/p/11.kv7d");  // an eleventh drops the oldest
  EXPECT_EQ(settings.count(), 10);
  EXPECT_EQ(settings.RecentFiles[0], QStringLiteral("/p/11.kv7d"));
  EXPECT_EQ(settings.RecentFiles[9], QStringLiteral("/p/9.kv7d"));

  EXPECT_EQ(settings.recentCaption(1, "/p"), QStringLiteral("1 11.kv7d"));
  EXPECT_EQ(settings.recentCaption(2, "/q"), QStringLiteral("2 /p/4.kv7d"));

  // The list survives in the settings.
  settings.WordProcessor = "/usr/bin/editor";
  settings.write();
  TUserSettings read;
  read.read();
  EXPECT_EQ(read.WordProcessor, QStringLiteral("/usr/bin/editor"));
  EXPECT_EQ(read.RecentFiles, settings.RecentFiles);
  QSettings("Maridon", "KORVA").clear();
}

TEST_F(MainFormTest, CommandLineOpensTheProjectFromTheCurrentFolder) {
  copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "pile.kv7d");
  QFile::copy(ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), folder().filePath("old.kvd"));
  QDir::setCurrent(mFolder.path());
  {
    TTestMainForm form;
    form.startUp({"pile"});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("KORVA 2015.7.1 - Offshore - Pile.kv7d"));
    EXPECT_EQ(QString::fromStdString(form.project().FileName), folder().filePath("pile.kv7d"));
    EXPECT_EQ(form.settings().RecentFiles[0], folder().filePath("pile.kv7d"));
  }
  {
    TTestMainForm form;
    form.startUp({"old.kvd"});  // the oldest format is not opened from the command line
    EXPECT_EQ(form.project().FileName, std::string(app::kNewProjectFileName));
  }
  EXPECT_TRUE(mBoxes.messages.isEmpty()) << mBoxes.messages.join('|').toStdString();
}

TEST_F(MainFormTest, RunAnalysisLoadsResultsWritesTheExportAndRemovesTheRunNames) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "clay_over_sand.kv7d");
  const QStringList runFoldersBefore = QDir::temp().entryList({"korva-run-*"}, QDir::Dirs);
  TTestMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.openFileName(project, 1);
  ASSERT_TRUE(mBoxes.messages.isEmpty()) << mBoxes.messages.join('|').toStdString();
  form.refreshComputationMenu();
  EXPECT_TRUE(form.action("CompEditInput")->isEnabled());
  EXPECT_FALSE(form.action("CompEditOutput")->isEnabled());

  form.action("CompRun")->trigger();

  EXPECT_EQ(mBoxes.messages, QStringList{kComputationsCompleted});
  EXPECT_TRUE(form.resultsLoaded());
  EXPECT_TRUE(QFileInfo::exists(folder().filePath("clay_over_sand.kv7o")));
  EXPECT_TRUE(QFileInfo::exists(folder().filePath("clay_over_sand.kv7p")));
  EXPECT_TRUE(QFileInfo::exists(folder().filePath("clay_over_sand.gwi")));
  EXPECT_FALSE(QFileInfo::exists(folder().filePath("names.dat")));
  EXPECT_FALSE(QFileInfo::exists(QDir(KORVA_ENGINE_DIR).filePath("names.dat")));
  EXPECT_EQ(QDir::temp().entryList({"korva-run-*"}, QDir::Dirs), runFoldersBefore);
  EXPECT_GT(form.plots().pltTotal.lineCount(), 0);
  EXPECT_TRUE(form.resultAction(TResultPlot::TotalCapacity)->isEnabled());
  EXPECT_TRUE(form.action("BtnLoadSettlement")->isEnabled());
  form.refreshComputationMenu();
  EXPECT_TRUE(form.action("CompEditOutput")->isEnabled());
  EXPECT_TRUE(form.action("CompEditGrlweap")->isEnabled());
  // The project was saved unchanged, so there is nothing to confirm.
  EXPECT_FALSE(form.project().Tables().IsModified());

  // Opening the project again loads the results silently.
  TTestMainForm again;
  again.openFileName(project, 1);
  EXPECT_TRUE(again.resultsLoaded());
  EXPECT_TRUE(again.action("BtnTotalCapacity")->isEnabled());
}

TEST_F(MainFormTest, GraphicsItemsAndResultButtonsOpenTheirPlotsOnce) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "graphs.kv7d");
  TTestMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.show();
  form.openFileName(project, 1);
  // Without results the commands open nothing, even when called directly.
  form.showResultPlot(TResultPlot::TotalCapacity);
  EXPECT_TRUE(form.mdiArea()->subWindowList().isEmpty());

  form.action("CompRun")->trigger();
  ASSERT_TRUE(form.resultsLoaded());
  const auto openPlot = [&form]() -> app::TGraphPlot* {
    QMdiSubWindow* window = form.mdiArea()->currentSubWindow();
    if (window == nullptr || window->widget() == nullptr) return nullptr;
    // The graph window may sit in a frame of its own inside the MDI child.
    auto* plot = dynamic_cast<app::TPlotForm*>(window->widget());
    if (plot == nullptr) plot = window->widget()->findChild<app::TPlotForm*>();
    return plot ? &plot->plot() : nullptr;
  };
  form.resultAction(TResultPlot::TotalCapacity)->trigger();
  EXPECT_EQ(openPlot(), &form.plots().pltTotal);
  form.resultAction(TResultPlot::LoadDistribution)->trigger();
  EXPECT_EQ(openPlot(), &form.plots().pltLoad);
  // The toolbar button brings back the window the menu opened.
  form.action("BtnTotalCapacity")->trigger();
  EXPECT_EQ(openPlot(), &form.plots().pltTotal);
  form.action("BtnLoadSettlement")->trigger();
  EXPECT_EQ(openPlot(), &form.plots().pltAxial);
  EXPECT_EQ(form.mdiArea()->subWindowList().size(), 3);

  // Tension leaves no tip resistance or Q-w curve; extra t-z curves need their option.
  form.project().LoadingType = 1;
  form.project().PrintExtraTZ = 0;
  form.updateResultCommands();
  EXPECT_FALSE(form.resultAction(TResultPlot::TipResistance)->isEnabled());
  EXPECT_FALSE(form.resultAction(TResultPlot::QwCurve)->isEnabled());
  EXPECT_FALSE(form.resultAction(TResultPlot::ExtraTzCurves)->isEnabled());
  EXPECT_TRUE(form.resultAction(TResultPlot::TzCurves)->isEnabled());
  form.showResultPlot(TResultPlot::TipResistance);
  EXPECT_EQ(form.mdiArea()->subWindowList().size(), 3);

  // Without the plot data file nothing opens, though the results are still in memory.
  form.project().LoadingType = 0;
  ASSERT_TRUE(QFile::remove(folder().filePath("graphs.kv7p")));
  form.showResultPlot(TResultPlot::TipResistance);
  EXPECT_EQ(form.mdiArea()->subWindowList().size(), 3);
  form.updateResultCommands();
  EXPECT_FALSE(form.action("BtnCombined")->isEnabled());

  // A new project closes the windows of the old one.
  form.newProject();
  EXPECT_TRUE(form.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormTest, ExportPlotsOpensTheExportDialogWithTheEnabledPlots) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "export me.kv7d");
  TTestMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.openFileName(project, 1);
  int shown = 0;
  std::vector<bool> entries;
  QString proposed;
  int chooserCalls = 0;
  form.onExport = [&](TDlgExport& dialog) {
    ++shown;
    entries.clear();
    for (int i = 0; i < dialog.CheckListBoxPlots->count(); ++i) {
      entries.push_back((dialog.CheckListBoxPlots->item(i)->flags() & Qt::ItemIsEnabled) != 0);
    }
    proposed = dialog.proposedPath();
    // Generate asks for the file; a cancelled choice writes and opens nothing.
    dialog.setFileChooser([&](QWidget*, const QString&) {
      ++chooserCalls;
      return QString();
    });
    dialog.setFileOpener([](const QString&) {
      ADD_FAILURE() << "nothing may be opened";
      return false;
    });
    dialog.Button3->click();
  };

  // Without results the command shows nothing.
  form.showResultPlot(TResultPlot::ExportToExcel);
  EXPECT_EQ(shown, 0);

  form.action("CompRun")->trigger();
  ASSERT_TRUE(form.resultsLoaded());
  form.project().PrintExtraTZ = 0;
  form.updateResultCommands();
  form.resultAction(TResultPlot::ExportToExcel)->trigger();
  ASSERT_EQ(shown, 1);
  // Every plot but the extra t-z curves, which were not asked for.
  std::vector<bool> expected(10, true);
  expected[8] = false;
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(QDir::cleanPath(proposed), QDir::cleanPath(folder().filePath("export me.xlsx")));
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_EQ(folder().entryList({"*.xlsx"}, QDir::Files), QStringList());

  // A pile in tension has no tip resistance or Q-w curve to export.
  form.project().LoadingType = 1;
  form.resultAction(TResultPlot::ExportToExcel)->trigger();
  ASSERT_EQ(shown, 2);
  expected[2] = expected[9] = false;
  EXPECT_EQ(entries, expected);
}

TEST_F(MainFormTest, RunTheEngineStopsIsNotReportedAsCompleted) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "pile.kv7d");
  TTestMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.openFileName(project, 1);
  // The soil ends above the tip plus two diameters: the engine stops with status 1.
  form.project().TotalLength = 5000.0;
  form.run();
  // The box quotes the engine's own reason, not "Computations are completed".
  ASSERT_EQ(mBoxes.messages.size(), 1);
  EXPECT_TRUE(mBoxes.messages[0].contains("COMPUTATION DOES NOT PROCEED")) << mBoxes.messages[0].toStdString();
  EXPECT_FALSE(mBoxes.messages.contains(kComputationsCompleted));
  EXPECT_FALSE(form.resultsLoaded());
}

TEST_F(MainFormTest, AnInstalledProgramFindsTheEngineInTheLibFolder) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "pile.kv7d");
  ASSERT_TRUE(folder().mkpath("bin") && folder().mkpath("lib/korva"));
  ASSERT_TRUE(QFile::link(QDir(KORVA_ENGINE_DIR).filePath("KORVA2015_DLL.so"),
                          folder().filePath("lib/korva/KORVA2015_DLL.so")));
  TTestMainForm form;
  form.setEngineFolder(folder().filePath("bin"));
  form.openFileName(project, 1);
  form.run();
  EXPECT_EQ(mBoxes.messages, QStringList{kComputationsCompleted});
  EXPECT_TRUE(form.resultsLoaded());
}

TEST_F(MainFormTest, RunStopsWithTheMessagesOfItsFailures) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "pile.kv7d");
  {
    SCOPED_TRACE("engine library missing");
    TTestMainForm form;
    form.setEngineFolder(folder().filePath("nowhere"));
    form.openFileName(project, 1);
    form.run();
    EXPECT_EQ(mBoxes.messages, QStringList{"Attempt to initialize DLL failed"});
    EXPECT_FALSE(QFileInfo::exists(folder().filePath("pile.kv7o")));
    EXPECT_FALSE(form.resultsLoaded());
  }
  mBoxes.messages.clear();
  {
    SCOPED_TRACE("validation");
    TTestMainForm form;
    form.setEngineFolder(KORVA_ENGINE_DIR);
    form.openFileName(project, 1);
    form.project().ElasticModulus = 0.0;
    form.run();
    ASSERT_FALSE(mBoxes.messages.isEmpty());
    EXPECT_NE(mBoxes.messages.first(), QString(kComputationsCompleted));
    EXPECT_FALSE(QFileInfo::exists(folder().filePath("pile.kv7o")));
  }
  mBoxes.messages.clear();
  {
    SCOPED_TRACE("never saved, Save As cancelled");
    TTestMainForm form;
    form.setEngineFolder(KORVA_ENGINE_DIR);
    form.run();
    EXPECT_EQ(form.saveTitles, QStringList{"Save NewKORVA.kv7d As"});
    EXPECT_TRUE(mBoxes.messages.isEmpty());
    EXPECT_EQ(form.project().FileName, std::string(app::kNewProjectFileName));
  }
}

TEST_F(MainFormTest, SaveChangesConfirmationNeverLosesEdits) {
  struct Case {
    const char* name;
    TAnswer answer;
    bool saveAsCancelled;
    bool closes;
  } const cases[] = {
      {"cancel", TAnswer::Cancel, false, false},
      {"no", TAnswer::No, false, true},
      {"yes, Save As cancelled", TAnswer::Yes, true, false},
      {"yes, saved", TAnswer::Yes, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestMainForm form;
    form.project().Title = "Edited";
    form.project().Tables().SetModified(true);
    mBoxes.answers = {c.answer};
    if (c.answer == TAnswer::Yes && !c.saveAsCancelled) form.saveNames = {folder().filePath("saved.kv7d")};
    EXPECT_EQ(form.close(), c.closes);
    EXPECT_EQ(mBoxes.questions.takeLast(), QStringLiteral("Do you want to save any changes?"));
    EXPECT_EQ(form.project().Title, "Edited");
  }
  EXPECT_TRUE(QFileInfo::exists(folder().filePath("saved.kv7d")));
}

TEST_F(MainFormTest, NewAndOpenKeepTheProjectWhenSavingFails) {
  const QString example = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "pile.kv7d");
  TTestMainForm form;
  form.openFileName(example, 1);
  // A folder where the project file should be makes the write fail.
  ASSERT_TRUE(folder().mkdir("blocked.kv7d"));
  form.project().FileName = folder().filePath("blocked.kv7d").toStdString();
  form.project().Tables().SetModified(true);

  mBoxes.answers = {TAnswer::Yes};
  form.newProject();
  EXPECT_EQ(mBoxes.messages, QStringList{"An error occurred during saving"});
  EXPECT_EQ(QString::fromStdString(form.project().FileName), folder().filePath("blocked.kv7d"));

  mBoxes.answers = {TAnswer::Yes};
  form.openNames = {example};
  form.openProject();
  EXPECT_EQ(QString::fromStdString(form.project().FileName), folder().filePath("blocked.kv7d"));
  EXPECT_TRUE(form.project().Tables().IsModified());

  // Declining to save gives the project up.
  mBoxes.answers = {TAnswer::No};
  form.newProject();
  EXPECT_EQ(form.project().FileName, std::string(app::kNewProjectFileName));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("KORVA 2015.7.1 - Offshore - NewKORVA.kv7d"));
}

TEST_F(MainFormTest, SoilLayersOpenOnceAndTheirEditsAreStoredBeforeARun) {
  const QString project = copyExample("clay-over-sand-pipe/clay_over_sand.kv7d", "pile.kv7d");
  TTestMainForm form;
  form.setEngineFolder(folder().filePath("nowhere"));
  form.show();
  form.openFileName(project, 1);
  form.action("DataSoilLayers")->trigger();
  form.action("BtnSoilLayers")->trigger();
  ASSERT_EQ(form.mdiArea()->subWindowList().size(), 1);
  auto* layers = dynamic_cast<TDlgSoilLayers*>(form.mdiArea()->subWindowList().first()->widget());
  ASSERT_NE(layers, nullptr);

  // A bad entry in the open window keeps the run from starting.
  TDataEdit* depth = layers->entry(0, 2);
  depth->setFocus();
  depth->setText("12+");
  form.run();
  ASSERT_EQ(mBoxes.messages.size(), 1);
  EXPECT_TRUE(mBoxes.messages.first().startsWith("Entry could not be evaluated:")) << mBoxes.messages.first().toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder().filePath("pile.kv7o")));

  depth->setFocus();
  depth->setText("2*10");
  mBoxes.messages.clear();
  form.run();
  EXPECT_DOUBLE_EQ(form.tables().bottomDepth(0), 20.0);
  EXPECT_EQ(mBoxes.messages, QStringList{"Attempt to initialize DLL failed"});
}

}  // namespace
}  // namespace korva::ui
