// Pictures of the whole desktop program on a real screen: window sizes after a maximised graph,
// cascading, the soil layers window, result graphs and the pile pictures. Runs only when
// KORVA_SCREENSHOT_DIR names the folder to write to, under an X server (xvfb-run with
// QT_QPA_PLATFORM=xcb), once per screen size; KORVA_SCREENSHOT_TAG ends every file name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "app/dialogs/dlg_side_view.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_ncsection.h"
#include "app/main/main_form.h"
#include "app/main/project_paths.h"
#include "app/main/results_panel.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

class DesktopScreenshots : public ::testing::Test {
protected:
  void SetUp() override {
    const QByteArray folder = qgetenv("KORVA_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
    mDir = QDir(QString::fromLocal8Bit(folder));
    mTag = QString::fromLocal8Bit(qgetenv("KORVA_SCREENSHOT_TAG"));
    if (mTag.isEmpty()) mTag = QStringLiteral("after");
    const QSize screen = QGuiApplication::primaryScreen()->size();
    mScreen = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    QSettings("Maridon", "KORVA").clear();
    ASSERT_TRUE(mFolder.isValid());
  }

  QString copyExample(const char* relative) {
    const QString source = testing::ExamplePath(relative);
    const QString target = QDir(mFolder.path()).filePath(QFileInfo(source).fileName());
    QFile::copy(source, target);
    const QString cpt = CompanionFile(source, ".cpt");
    if (QFileInfo::exists(cpt)) QFile::copy(cpt, CompanionFile(target, ".cpt"));
    return target;
  }

  /// Lets the windows settle, then saves the whole screen.
  void shoot(const char* name) {
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      QThread::msleep(20);
    }
    const QString file = mDir.filePath(QStringLiteral("%1-%2-%3.png").arg(QString::fromLatin1(name), mScreen, mTag));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file)) << file.toStdString();
  }

  QDir mDir;
  QString mTag;
  QString mScreen;
  QTemporaryDir mFolder;
  testing::TMessageRecorder mBoxes;
};

TEST_F(DesktopScreenshots, WindowsGraphsAndPictures) {
  TMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.show();
  form.openFileName(copyExample("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  form.run();
  ASSERT_TRUE(form.resultsLoaded());
  shoot("main-window");
  EXPECT_TRUE(form.grab().save(mDir.filePath(QStringLiteral("main-window-only-%1-%2.png").arg(mScreen, mTag))));

  // A maximised graph, then an input window opened after it, then cascading.
  form.showResultPlot(TResultPlot::TotalCapacity);
  shoot("graph-total-capacity");
  ShowInputWindow<TfrmCircularSection>(form);
  shoot("input-window-after-maximised-graph");
  form.action("WindowCascade")->trigger();
  shoot("window-cascade");
  if (QAction* tile = form.action("WindowTile")) {
    tile->trigger();
    shoot("window-tile");
  }
  form.mdiArea()->closeAllSubWindows();

  ShowInputWindow<TDlgSoilLayers>(form);
  shoot("soil-layers-window");
  form.mdiArea()->closeAllSubWindows();

  for (const auto& [plot, name] : {std::pair{TResultPlot::LoadDistribution, "graph-load-distribution"},
                                   std::pair{TResultPlot::AxialLoadSettlement, "graph-load-settlement"},
                                   std::pair{TResultPlot::QwCurve, "graph-qw-curve"}}) {
    form.showResultPlot(plot);
    shoot(name);
    form.mdiArea()->closeAllSubWindows();
  }

  ShowInputWindow<TfrmCircularSection>(form);
  shoot("circular-pile-window");
  form.mdiArea()->closeAllSubWindows();
  auto* view = ShowInputWindow<TDlgSideView>(form);
  shoot("elevation-view");
  // The printed page, landscape A4 at 96 dots per inch.
  QImage page(1123, 794, QImage::Format_RGB32);
  QPainter painter(&page);
  view->paintSheet(painter, page.width(), page.height());
  painter.end();
  EXPECT_TRUE(page.save(mDir.filePath(QStringLiteral("elevation-printout-%1.png").arg(mTag))));
  form.mdiArea()->closeAllSubWindows();

  // The help window on the user guide, over the main window.
  if (QAction* help = form.action("HelpContents")) {
    help->trigger();
    if (auto* viewer = form.findChild<QWidget*>(QStringLiteral("HelpViewer"))) {
      // Where the program puts it: wholly inside the screen's available area.
      shoot("help-window");
      viewer->close();
    }
  }

  form.openFileName(copyExample("h-pile/h_pile.kv7d"), 1);
  ShowInputWindow<TfrmNCsection>(form);
  shoot("noncircular-pile-window");
  form.mdiArea()->closeAllSubWindows();

  form.openFileName(copyExample("offshore-pipe-si/offshore_pipe.kv7d"), 1);
  form.run();
  ASSERT_TRUE(form.resultsLoaded());
  form.showResultPlot(TResultPlot::AxialLoadSettlement);
  shoot("graph-load-settlement-si");
  form.mdiArea()->closeAllSubWindows();
  ShowInputWindow<TDlgSideView>(form);
  shoot("elevation-view-si");
  form.mdiArea()->closeAllSubWindows();
}

// The user guide's pictures of the main window (docs/screenshots/main-window.png and
// after-run.png): the window alone at 1100 x 720, as a new user sees it, once a project is
// open and once it has run with the summary and the skin friction by layer below. Runs with
// KORVA_SCREENSHOT_DIR set, on the offscreen platform or an X server.
TEST(UserGuidePictures, MainWindowBeforeAndAfterARun) {
  const QByteArray folder = qgetenv("KORVA_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
  const QDir dir(QString::fromLocal8Bit(folder));
  QSettings("Maridon", "KORVA").clear();
  testing::TMessageRecorder boxes;
  QTemporaryDir scratch;
  const QString source = testing::ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d");
  const QString project = QDir(scratch.path()).filePath(QFileInfo(source).fileName());
  ASSERT_TRUE(QFile::copy(source, project));
  TMainForm form;
  form.setEngineFolder(KORVA_ENGINE_DIR);
  form.resize(1100, 720);
  form.show();
  form.openFileName(project, 1);
  auto settle = [] {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  };
  settle();
  EXPECT_TRUE(form.grab().save(dir.filePath(QStringLiteral("main-window.png"))));
  form.run();
  ASSERT_TRUE(form.resultsLoaded());
  form.showResultPlot(TResultPlot::TotalCapacity);
  settle();
  EXPECT_TRUE(form.grab().save(dir.filePath(QStringLiteral("after-run.png"))));
  form.layerSkinPanel()->raise();
  settle();
  EXPECT_TRUE(form.grab().save(dir.filePath(QStringLiteral("after-run-skin-by-layer.png"))));
  form.mdiArea()->closeAllSubWindows();
}

}  // namespace
}  // namespace korva::ui
