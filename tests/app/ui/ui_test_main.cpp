// Test runner of the Qt layer: one offscreen application for all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>

namespace {

/// Gives every test the working folder the program started in: opening a project makes its
/// folder current, and a test's scratch folder is gone when the next test starts, so without
/// this a test's outcome would depend on the tests run before it.
class TWorkingFolderKeeper : public testing::EmptyTestEventListener {
public:
  explicit TWorkingFolderKeeper(QString folder) : mFolder(std::move(folder)) {}
  void OnTestStart(const testing::TestInfo&) override { QDir::setCurrent(mFolder); }
  void OnTestEnd(const testing::TestInfo&) override { QDir::setCurrent(mFolder); }

private:
  QString mFolder;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Settings of the tests never touch the user's own.
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  // And each test process keeps its own: CTest runs the tests as parallel processes, and one
  // test's recent files or window settings must not show up in another's menus.
  QTemporaryDir settingsFolder;
  if (settingsFolder.isValid()) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
  }
  std::setlocale(LC_NUMERIC, "C");
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TWorkingFolderKeeper(QDir::currentPath()));
  return RUN_ALL_TESTS();
}
