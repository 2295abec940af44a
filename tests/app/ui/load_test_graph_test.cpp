// The measured curve of a project's load test on the load-settlement graph after a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "app/loadtest/load_test_plot.h"
#include "app/main/main_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

TEST(LoadTestGraph, RunShowsTheMeasuredCurveBesideTheComputedOne) {
  QSettings("Maridon", "KORVA").clear();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString project = QDir(folder.path()).filePath("pier3_test_pile.kv7d");
  ASSERT_TRUE(QFile::copy(testing::ExamplePath("load-test/pier3_test_pile.kv7d"), project));
  ASSERT_TRUE(QFile::copy(testing::ExamplePath("load-test/pier3_test_pile.kvloadtest"),
                          QDir(folder.path()).filePath("pier3_test_pile.kvloadtest")));
  testing::TMessageRecorder boxes;
  TMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.resize(1280, 800);
  form.show();
  form.openFileName(project, 1);
  form.run();
  ASSERT_TRUE(form.resultsLoaded());
  const app::TGraphPlot& axial = form.plots().pltAxial;
  ASSERT_EQ(axial.lineCount(), 2);
  EXPECT_EQ(axial.line(1).Name, app::kMeasuredCurveName);
  ASSERT_EQ(axial.line(1).pointCount(), 11);
  EXPECT_DOUBLE_EQ(axial.line(1).point(10).X, 720.0);  // kips, as the computed curve
  EXPECT_NEAR(axial.line(1).point(10).Y, 3.10, 1e-9);  // inches
  form.showResultPlot(TResultPlot::AxialLoadSettlement);
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
  // With KORVA_SCREENSHOT_DIR the graph is saved for review.
  const QByteArray dir = qgetenv("KORVA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(form.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("graph-load-settlement-load-test.png")));
  }
  form.mdiArea()->closeAllSubWindows();
  QSettings("Maridon", "KORVA").clear();
}

}  // namespace
}  // namespace korva::ui
