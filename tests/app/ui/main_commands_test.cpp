// The main window's command table and its engine runner, each on its own.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/main/engine_runner.h"
#include "app/main/main_commands.h"
#include "app/main/main_form.h"
#include "app/main/project_paths.h"
#include "app/project/project_file.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using testing::ExamplePath;

TEST(MainCommands, TableNamesEachCommandOnceAndPlacesEachButtonOnce) {
  QSet<QString> names;
  QSet<QString> shortcuts;
  std::vector<int> places;
  for (const TCommand& command : MainWindowCommands()) {
    if (command.kind != TItemKind::Command) continue;
    SCOPED_TRACE(command.name);
    ASSERT_NE(command.caption, nullptr);
    ASSERT_NE(command.handler, nullptr);
    // action(name) finds the first match: a repeated name would reach the wrong command.
    EXPECT_FALSE(names.contains(command.name));
    names.insert(command.name);
    QKeySequence key;
    if (command.key != QKeyCombination()) key = QKeySequence(command.key);
    if (command.standardKey != QKeySequence::UnknownKey) key = QKeySequence(command.standardKey);
    if (!key.isEmpty()) {
      EXPECT_FALSE(shortcuts.contains(key.toString()));
      shortcuts.insert(key.toString());
    }
    if (command.button.name == nullptr) continue;
    EXPECT_FALSE(names.contains(command.button.name));
    names.insert(command.button.name);
    places.push_back(command.button.place);
  }
  std::sort(places.begin(), places.end());
  for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1);
}

TEST(MainCommands, MenusAndToolbarFollowTheTable) {
  TMainForm form;
  std::vector<const TCommand*> buttons;
  for (const TMenuDefinition& definition : MainWindowMenus()) {
    SCOPED_TRACE(definition.caption);
    QStringList expected;
    for (const TCommand& command : MainWindowCommands()) {
      if (command.menu == definition.id && command.kind == TItemKind::Command) expected << command.name;
    }
    QStringList shown;
    for (const QAction* item : form.menu(definition.id)->actions()) {
      if (expected.contains(item->objectName())) shown << item->objectName();
    }
    EXPECT_EQ(shown, expected);
  }
  for (const TCommand& command : MainWindowCommands()) {
    if (command.button.name != nullptr) buttons.push_back(&command);
  }
  std::sort(buttons.begin(), buttons.end(),
            [](const TCommand* a, const TCommand* b) { return a->button.place < b->button.place; });
  QStringList expected;
  for (const TCommand* command : buttons) expected << command->button.name;
  QStringList shown;
  for (const QAction* item : form.toolBar()->actions()) {
    if (!item->isSeparator()) shown << item->objectName();
  }
  EXPECT_EQ(shown, expected);
}

class EngineRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    mOldCurrent = QDir::currentPath();
    ASSERT_TRUE(mFolder.isValid());
    mProject = QDir(mFolder.path()).filePath("pile.kv7d");
    ASSERT_TRUE(QFile::copy(ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), mProject));
  }
  void TearDown() override { QDir::setCurrent(mOldCurrent); }

  /// Writes a stand-in for an earlier run's report.
  void writeOldReport(const QByteArray& text) {
    QFile report(CompanionFile(mProject, ".kv7o"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(text);
  }
  QByteArray report() const {
    QFile file(CompanionFile(mProject, ".kv7o"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir mFolder;
  QString mOldCurrent;
  QString mProject;
};

TEST_F(EngineRunnerTest, ACompletedRunReplacesTheOldResultsAndLeavesTheProjectFolderCurrent) {
  writeOldReport("old report\r\n");
  TEngineRunner runner(KORVA_ENGINE_DIR);
  const TEngineRun run = runner.run(mProject);
  ASSERT_EQ(run.outcome, TEngineOutcome::Completed);
  EXPECT_NE(report(), QByteArray("old report\r\n"));
  EXPECT_TRUE(QFileInfo::exists(CompanionFile(mProject, ".kv7p")));
  EXPECT_EQ(QDir::currentPath(), QFileInfo(mProject).absolutePath());
  EXPECT_EQ(EngineRunMessage(run, mProject).text, QString(kComputationsCompleted));

  app::TProjectTables tables;
  app::TProjectReadResult read = app::CreateFromFile(tables, mProject.toStdString(), 1);
  ASSERT_TRUE(read.ok && read.project != nullptr);
  app::TResultPlots plots;
  EXPECT_TRUE(ReadRunResults(plots, *read.project));
  EXPECT_TRUE(plots.ResultsLoaded);
}

TEST_F(EngineRunnerTest, ARunThatCannotStartKeepsTheEarlierResultsAndSaysWhy) {
  struct Case {
    const char* name;
    QString engineFolder;
    QString projectFile;
    TEngineOutcome outcome;
    QString message;
  };
  const QString deep = QDir(mFolder.path()).filePath(QString(300, 'd') + "/pile.kv7d");
  const Case cases[] = {
      {"engine library missing", QDir(mFolder.path()).filePath("nowhere"), mProject, TEngineOutcome::EngineNotLoaded,
       "Attempt to initialize DLL failed"},
      {"path longer than the engine reads", KORVA_ENGINE_DIR, deep, TEngineOutcome::PathTooLong,
       "The analysis engine reads file paths of at most 255 bytes that do not end in a blank. Please save the "
       "project under a shorter path:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeOldReport("old report\r\n");
    TEngineRunner runner(c.engineFolder);
    const TEngineRun run = runner.run(c.projectFile);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(EngineRunMessage(run, c.projectFile).text, c.message);
    EXPECT_EQ(report(), QByteArray("old report\r\n"));
  }
}

TEST_F(EngineRunnerTest, AStoppedRunQuotesTheEnginesReasonOrSaysTheReportIsMissing) {
  const TEngineRun stopped{TEngineOutcome::Stopped, {}};
  writeOldReport(" *** COMPUTATION DOES NOT PROCEED: THE SOIL ENDS ABOVE THE TIP\r\n");
  const TRunMessage quoted = EngineRunMessage(stopped, mProject);
  EXPECT_EQ(quoted.kind, TMessageKind::Warning);
  EXPECT_TRUE(quoted.text.startsWith("The analysis stopped before its end. The engine reports:")) << quoted.text.toStdString();
  EXPECT_TRUE(quoted.text.contains("COMPUTATION DOES NOT PROCEED: THE SOIL ENDS ABOVE THE TIP")) << quoted.text.toStdString();

  QFile::remove(CompanionFile(mProject, ".kv7o"));
  const TRunMessage missing = EngineRunMessage(stopped, mProject);
  EXPECT_EQ(missing.kind, TMessageKind::Warning);
  EXPECT_EQ(missing.text, QString(kComputationsStopped));
}

}  // namespace
}  // namespace korva::ui
