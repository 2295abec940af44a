// Tests of the "Export to Excel" dialog: which entries can be checked, when Generate is
// enabled, and what Generate writes and opens.
#include "app/dialogs/dlg_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/plot/result_plots.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

// The ten result plots, each with one two-point curve except the extra t-z curves, which
// were asked for at no depth; the tip resistance and Q-w commands are disabled as for a
// tension run.
class DlgExportTest : public ::testing::Test {
protected:
  DlgExportTest() {
    for (app::TGraphPlot* plot : plots.all()) {
      plot->SetLineCount(1);
      plot->SetPointCount(2);
    }
    plots.pltExtraTZ.SetLineCount(0);
  }

  std::vector<bool> enabled = {true, true, false, true, true, true, true, true, true, false};
  // Entries that can be checked: enabled commands whose plot has a point.
  std::vector<bool> available = {true, true, false, true, true, true, true, true, false, false};
  app::TResultPlots plots;
  QTemporaryDir folder;
};

std::vector<Qt::CheckState> CheckStates(const TDlgExport& dialog) {
  std::vector<Qt::CheckState> states;
  for (int i = 0; i < dialog.CheckListBoxPlots->count(); ++i) states.push_back(dialog.CheckListBoxPlots->item(i)->checkState());
  return states;
}

std::vector<Qt::CheckState> Expected(const std::vector<bool>& checked) {
  std::vector<Qt::CheckState> states;
  for (bool on : checked) states.push_back(on ? Qt::Checked : Qt::Unchecked);
  return states;
}

TEST_F(DlgExportTest, ListsThePlotsAndChecksOnlyThoseWithResults) {
  TDlgExport dialog(plots.all(), enabled, folder.path());
  EXPECT_EQ(dialog.windowTitle(), "Export to Excel");
  EXPECT_EQ(dialog.Button3->text(), "Generate Excel File");

  ASSERT_EQ(dialog.CheckListBoxPlots->count(), 10);
  const std::vector<app::TGraphPlot*> all = plots.all();
  for (int i = 0; i < 10; ++i) {
    const QListWidgetItem* item = dialog.CheckListBoxPlots->item(i);
    SCOPED_TRACE(item->text().toStdString());
    EXPECT_EQ(item->text().toStdString(), all[static_cast<std::size_t>(i)]->Caption);
    const bool checkable = item->flags().testFlag(Qt::ItemIsEnabled) && item->flags().testFlag(Qt::ItemIsUserCheckable);
    EXPECT_EQ(checkable, available[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(CheckStates(dialog), Expected(available));
  EXPECT_EQ(dialog.GetNPlots(), 7);
  EXPECT_TRUE(dialog.Button3->isEnabled());

  // Missing flags count as disabled.
  TDlgExport shortFlags(plots.all(), {true}, folder.path());
  EXPECT_EQ(shortFlags.GetNPlots(), 1);
}

TEST_F(DlgExportTest, SelectButtonsLeaveDisabledEntriesUncheckedAndDriveGenerate) {
  TDlgExport dialog(plots.all(), enabled, folder.path());

  dialog.Button2->click();
  EXPECT_EQ(dialog.GetNPlots(), 0);
  EXPECT_FALSE(dialog.Button3->isEnabled());

  dialog.Button1->click();
  EXPECT_EQ(CheckStates(dialog), Expected(available)) << "Select All skips the disabled entries";
  EXPECT_TRUE(dialog.Button3->isEnabled());

  // Unchecking by hand, one entry at a time: Generate goes off with the last one.
  for (int i = 0; i < dialog.CheckListBoxPlots->count(); ++i) {
    QListWidgetItem* item = dialog.CheckListBoxPlots->item(i);
    if (item->checkState() != Qt::Checked) continue;
    EXPECT_TRUE(dialog.Button3->isEnabled()) << i;
    item->setCheckState(Qt::Unchecked);
  }
  EXPECT_FALSE(dialog.Button3->isEnabled());
  dialog.CheckListBoxPlots->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.Button3->isEnabled());

  // No results at all: nothing to check, nothing to generate, also after Select All.
  TDlgExport empty(plots.all(), std::vector<bool>(10, false), folder.path());
  empty.Button1->click();
  EXPECT_EQ(empty.GetNPlots(), 0);
  EXPECT_FALSE(empty.Button3->isEnabled());
}

TEST_F(DlgExportTest, GenerateWritesTheCheckedPlotsAndOpensTheFile) {
  testing::TMessageRecorder messages;
  TDlgExport dialog(plots.all(), enabled, folder.path(), "clay_over_sand");
  QStringList proposed, opened;
  QString answer;
  dialog.setFileChooser([&](QWidget*, const QString& path) {
    proposed << path;
    return answer;
  });
  dialog.setFileOpener([&](const QString& path) {
    opened << path;
    return true;
  });

  // Cancelled: nothing written, nothing opened.
  dialog.Button3->click();
  EXPECT_EQ(proposed, QStringList{folder.filePath("clay_over_sand.xlsx")});
  EXPECT_TRUE(opened.isEmpty());

  // Two plots checked, and a name without the suffix, which gets it. The archive's part
  // names are stored as plain text: two chart sheets.
  dialog.Button2->click();
  dialog.CheckListBoxPlots->item(0)->setCheckState(Qt::Checked);
  dialog.CheckListBoxPlots->item(3)->setCheckState(Qt::Checked);
  answer = folder.filePath("capacity");
  dialog.Button3->click();
  EXPECT_EQ(opened, QStringList{folder.filePath("capacity.xlsx")});
  QFile written(folder.filePath("capacity.xlsx"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  EXPECT_TRUE(bytes.contains("xl/chartsheets/sheet2.xml"));
  EXPECT_FALSE(bytes.contains("xl/chartsheets/sheet3.xml"));
  EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join("\n").toStdString();

  // A folder that does not exist: a warning, and nothing is opened.
  answer = folder.filePath("missing/capacity.xlsx");
  dialog.Button3->click();
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(messages.messages, QStringList{"The workbook could not be written."});

  // No program for .xlsx files: the user learns where the file is.
  messages.messages.clear();
  dialog.setFileOpener([](const QString&) { return false; });
  answer = folder.filePath("again.XLSX");
  dialog.Button3->click();
  ASSERT_EQ(messages.messages.size(), 1);
  EXPECT_TRUE(messages.messages[0].contains("again.XLSX")) << messages.messages[0].toStdString();

  dialog.show();
  dialog.Button4->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace korva::ui
