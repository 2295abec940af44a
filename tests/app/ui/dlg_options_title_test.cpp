// The control options, t-z printing and project title windows, and the menu commands that
// open the secondary input windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/table_form.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_options.h"
#include "app/dialogs/dlg_side_view.h"
#include "app/dialogs/dlg_title.h"
#include "app/dialogs/dlg_tz_print.h"
#include "app/main/main_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;
using testing::TMessageRecorder;

class SecondaryWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    form.show();
  }
  void TearDown() override { QSettings("Maridon", "KORVA").clear(); }
  TProgramData& project() { return form.project(); }
  bool modified() { return form.tables().IsModified(); }

  TMessageRecorder boxes;
  TMainForm form;
};

template <class W>
int OpenCount(TMainForm& form) {
  int count = 0;
  for (QMdiSubWindow* window : form.mdiArea()->subWindowList()) count += dynamic_cast<W*>(window->widget()) != nullptr;
  return count;
}

TEST_F(SecondaryWindowsTest, MenuCommandsOpenEachWindowOnceWithItsCaption) {
  const auto check = [this](const char* command, auto* type, const QString& caption) {
    using W = std::remove_pointer_t<decltype(type)>;
    form.action(command)->trigger();
    form.action(command)->trigger();
    EXPECT_EQ(OpenCount<W>(form), 1) << command;
    W* window = FindInputWindow<W>(form.mdiArea());
    ASSERT_NE(window, nullptr) << command;
    EXPECT_EQ(window->parentWidget()->windowTitle(), caption);
    EXPECT_EQ(form.mdiArea()->activeSubWindow(), window->parentWidget());
  };
  check("DataTitle", static_cast<TdlgTitle*>(nullptr), "Project Title");
  check("OptionsControl", static_cast<TDlgOptions*>(nullptr), "Control Options");
  check("OptionsPrintTz", static_cast<TDlgTZPrint*>(nullptr), "Option of Printing t-z Curves");
  check("DataCpt", static_cast<TDlgCptData*>(nullptr), "Data of Cone Penetration Test");
  check("CompViewProfile", static_cast<TDlgSideView*>(nullptr), "Elevation View");
  check("BtnTitle", static_cast<TdlgTitle*>(nullptr), "Project Title");
  check("BtnViewProfile", static_cast<TDlgSideView*>(nullptr), "Elevation View");
  // The t-z option's check mark follows the project, not the clicks on the command.
  EXPECT_FALSE(form.action("OptionsPrintTz")->isChecked());
}

TEST_F(SecondaryWindowsTest, OptionsShowAnUnsetIncrementAsOneAndStoreTheirEntries) {
  project().IncrementLength = 0.0;
  project().PrintEvery = 4;
  form.settings().WordProcessor = QStringLiteral("/usr/bin/editor-one");
  form.tables().SetModified(false);
  auto* options = ShowInputWindow<TDlgOptions>(form);
  EXPECT_DOUBLE_EQ(options->increment()->number(), 1.0);
  EXPECT_DOUBLE_EQ(options->printEvery()->number(), 4.0);
  EXPECT_EQ(options->increment()->editLabel()->text(), "Length of each computation &increment  (ft)");
  EXPECT_EQ(options->editor()->text(), "/usr/bin/editor-one");

  options->increment()->setText(QStringLiteral("0.5"));
  options->printEvery()->setText(QStringLiteral("2*5"));
  options->editor()->setText(QStringLiteral("  "));
  ASSERT_TRUE(options->commitEdits());
  EXPECT_DOUBLE_EQ(project().IncrementLength, 0.5);
  EXPECT_EQ(project().PrintEvery, 10);
  EXPECT_TRUE(modified());
  // A cleared path means the system's editor.
  EXPECT_TRUE(form.settings().WordProcessor.isEmpty());

  // Browse takes only a program that exists.
  options->setProgramChooser([](QWidget*, const QString&) { return QStringLiteral("/no/such/editor"); });
  options->browseClick();
  EXPECT_TRUE(options->editor()->text().trimmed().isEmpty());
  options->setProgramChooser([](QWidget*, const QString&) { return QCoreApplication::applicationFilePath(); });
  options->browseClick();
  ASSERT_TRUE(options->commitEdits());
  EXPECT_EQ(form.settings().WordProcessor, QCoreApplication::applicationFilePath());
  // ... and it is written to the user's settings at once.
  TUserSettings stored;
  stored.read();
  EXPECT_EQ(stored.WordProcessor, QCoreApplication::applicationFilePath());
}

TEST_F(SecondaryWindowsTest, OptionsRefuseAnIncrementOverTheLimit) {
  auto* options = ShowInputWindow<TDlgOptions>(form);
  options->increment()->setFocus();
  options->increment()->setText(QStringLiteral("600"));
  if (options->focusWidget() != options->increment()) GTEST_SKIP() << "no focus on this platform";
  EXPECT_FALSE(options->commitEdits());
  EXPECT_EQ(boxes.messages.size(), 1);
  EXPECT_DOUBLE_EQ(project().IncrementLength, 1.0);
}

TEST_F(SecondaryWindowsTest, TzPrintingEnablesEditDepthsAndTheExtraCurvesCommand) {
  auto* tz = ShowInputWindow<TDlgTZPrint>(form);
  EXPECT_FALSE(tz->printBox()->isChecked());
  EXPECT_FALSE(tz->editDepths()->isEnabled());
  tz->printBox()->setChecked(true);
  EXPECT_TRUE(tz->editDepths()->isEnabled());
  tz->editDepths()->click();
  EXPECT_NE(form.tables().TblTZDepth.window(), nullptr);
  ASSERT_TRUE(tz->commitEdits());
  EXPECT_EQ(project().PrintExtraTZ, 1);
  EXPECT_TRUE(modified());

  project().PrintExtraTZ = 0;
  tz->FormActivate();
  EXPECT_FALSE(tz->printBox()->isChecked());
  EXPECT_FALSE(tz->editDepths()->isEnabled());
}

TEST_F(SecondaryWindowsTest, TitleKeepsOneLineOfEightyCharactersAndMarksChanges) {
  form.tables().SetModified(false);
  auto* title = ShowInputWindow<TdlgTitle>(form);
  EXPECT_EQ(title->title()->text(), "New Pile");
  ASSERT_TRUE(title->commitEdits());
  EXPECT_FALSE(modified());

  title->title()->setText(QString(100, 'x'));
  EXPECT_EQ(title->title()->text().size(), TdlgTitle::kMaxTitleLength);
  ASSERT_TRUE(title->commitEdits());
  EXPECT_EQ(project().Title, std::string(80, 'x'));
  EXPECT_TRUE(modified());

  // The designer's name and the job number are saved with the project too.
  form.tables().SetModified(false);
  title->designer()->setText(QStringLiteral("A. Designer"));
  title->jobNumber()->setText(QStringLiteral("J-17"));
  ASSERT_TRUE(title->commitEdits());
  EXPECT_EQ(project().DesignerName, "A. Designer");
  EXPECT_EQ(project().JobNumber, "J-17");
  EXPECT_TRUE(modified());
}

}  // namespace
}  // namespace korva::ui
