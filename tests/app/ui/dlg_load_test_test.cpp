// The Load Test window: a curve pasted from a spreadsheet, faults named by row, and the
// command that keeps the test beside the project and draws it on the load-settlement graph.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_plot.h"
#include "app/loadtest/ui/dlg_load_test.h"
#include "app/main/main_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

TEST(DlgLoadTest, PastedSpreadsheetRowsBecomeTheCurveAndFaultsNameTheRow) {
  app::TLoadTest empty;
  empty.loadUnit = "kips";
  empty.settlementUnit = "in";
  TDlgLoadTest dialog(empty);
  // A spreadsheet's copy: tabs between cells, decimal commas from a comma locale.
  dialog.pasteText(QStringLiteral("0\t0\r\n100\t0,12\r\n200\t0,25\r\n300\t0,39\r\n"));
  ASSERT_TRUE(dialog.validate());
  ASSERT_EQ(dialog.test().points.size(), 4u);
  EXPECT_NEAR(dialog.test().points[3].load, 300 * 4.4482216152605, 1e-9);
  EXPECT_NEAR(dialog.test().points[3].settlement, 0.39 * 25.4, 1e-12);
  // With KORVA_SCREENSHOT_DIR the window, holding the example's test, is saved for review.
  const QByteArray dir = qgetenv("KORVA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    const app::TLoadTestRead example =
        app::ReadLoadTestFile(testing::ExamplePath("load-test/pier3_test_pile.kvloadtest").toStdString());
    ASSERT_TRUE(example.test) << example.error;
    TDlgLoadTest shown(*example.test);
    shown.show();
    QApplication::processEvents();
    EXPECT_TRUE(shown.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("dialog-load-test.png")));
  }

  const struct {
    int row;
    const char* load;
    const char* settlement;
    const char* message;
  } cases[] = {
      {2, "90", "0.3", "Row 3: the load is not greater than the load of row 2"},
      {1, "100", "-0.1", "Row 2: the settlement is negative"},
      {1, "100", "", "Row 2: the settlement is missing or not a number"},
  };
  for (const auto& c : cases) {
    TDlgLoadTest bad(empty);
    bad.pasteText(QStringLiteral("0\t0\n100\t0.12\n200\t0.25\n300\t0.39\n"));
    bad.table()->item(c.row, 0)->setText(QString::fromLatin1(c.load));
    bad.table()->item(c.row, 1)->setText(QString::fromLatin1(c.settlement));
    QString message;
    EXPECT_FALSE(bad.validate(&message));
    EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.message))) << message.toStdString();
    EXPECT_EQ(bad.messageLabel()->text(), message);
  }
}

/// The main window with the load-test window answered by pasting a curve.
class TPastingMainForm : public TMainForm {
protected:
  bool execLoadTestDialog(TDlgLoadTest& dialog) override {
    dialog.pasteText(QStringLiteral("0\t0\n100\t0.12\n200\t0.25\n400\t0.55\n600\t1.18\n"));
    return dialog.validate();
  }
};

TEST(DlgLoadTest, CommandKeepsTheTestBesideTheProjectAndDrawsIt) {
  QSettings("Maridon", "KORVA").clear();
  QTemporaryDir folder;
  const QString project = QDir(folder.path()).filePath("pier3.kv7d");
  ASSERT_TRUE(QFile::copy(testing::ExamplePath("load-test/pier3_test_pile.kv7d"), project));
  testing::TMessageRecorder boxes;
  TPastingMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.openFileName(project, 1);
  form.run();
  ASSERT_TRUE(form.resultsLoaded());
  ASSERT_EQ(form.plots().pltAxial.lineCount(), 1);
  QAction* command = form.findChild<QAction*>(QStringLiteral("CompLoadTest"));
  ASSERT_NE(command, nullptr);
  command->trigger();
  const app::TLoadTestRead read = app::ReadLoadTestFile(QDir(folder.path()).filePath("pier3.kvloadtest").toStdString());
  ASSERT_TRUE(read.test) << read.error;
  EXPECT_EQ(read.test->loadUnit, "kips");  // an English project's units by default
  EXPECT_EQ(read.test->points.size(), 5u);
  ASSERT_EQ(form.plots().pltAxial.lineCount(), 2);
  EXPECT_EQ(form.plots().pltAxial.line(1).Name, app::kMeasuredCurveName);
  QSettings("Maridon", "KORVA").clear();
}

}  // namespace
}  // namespace korva::ui
