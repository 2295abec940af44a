// The main window's arrangement of child windows, its help window, results summary panel and
// toolbar icons; copying and saving graphs; the pile sketches and the editor setting's note.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/window_arrangement.h"
#include "app/dialogs/dlg_options.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/pile_sketches.h"
#include "app/main/help_viewer.h"
#include "app/main/main_form.h"
#include "app/main/project_paths.h"
#include "app/main/results_panel.h"
#include "app/plot/ui/plot_form.h"
#include "common/version.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using testing::ExamplePath;

TEST(WindowArrangement, MainWindowFitsTheScreenAndArrangedWindowsStayUsable) {
  EXPECT_EQ(FittedMainWindowSize({1100, 720}, QRect(0, 0, 1600, 1000)), QSize(1100, 720));
  const QSize small = FittedMainWindowSize({1100, 720}, QRect(0, 0, 1024, 768));
  EXPECT_LE(small.width(), 1024 - 16);
  EXPECT_LE(small.height(), 768 - 48);

  const QSize area(1000, 600);
  const TArrangedWindow graph{{110, 150}, {160, 120}, /*fills=*/true};
  const TArrangedWindow input{{420, 300}, {300, 200}, /*fills=*/false};
  const TArrangedWindow tall{{500, 900}, {300, 400}, /*fills=*/false};
  const std::vector<QRect> cascade = CascadeRects({graph, input, graph, tall}, area, 30);
  ASSERT_EQ(cascade.size(), 4u);
  // Graphs get two thirds of the area, not their tiny hint; input windows their natural size,
  // bounded by the area; each one step below the one before, inside the area.
  EXPECT_EQ(cascade[0], QRect(0, 0, 666, 400));
  EXPECT_EQ(cascade[1], QRect(30, 30, 420, 300));
  EXPECT_EQ(cascade[2].size(), QSize(666, 400));
  EXPECT_EQ(cascade[3].size(), QSize(500, 600));
  for (const QRect& r : cascade) EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r)) << r.x() << "," << r.y();

  const std::vector<QRect> tiles = TileRects({graph, input, graph}, area);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0], QRect(0, 0, 500, 300));    // 2 x 2 cells
  EXPECT_EQ(tiles[1], QRect(500, 0, 420, 300));  // natural size within its cell
  EXPECT_EQ(tiles[2], QRect(0, 300, 500, 300));
  // A cell smaller than a window's minimum keeps the minimum (the area scrolls).
  const std::vector<QRect> crowded = TileRects(std::vector<TArrangedWindow>(9, input), QSize(600, 300));
  EXPECT_EQ(crowded[0].size(), QSize(300, 200));
  EXPECT_TRUE(TileRects({}, area).empty());
}

class MainWindowExtras : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    ASSERT_TRUE(mFolder.isValid());
    mOldCurrent = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(mOldCurrent);
    QSettings("Maridon", "KORVA").clear();
  }
  QString copyExample(const char* relative) {
    const QString target = QDir(mFolder.path()).filePath(QFileInfo(QString::fromLatin1(relative)).fileName());
    EXPECT_TRUE(QFile::copy(ExamplePath(relative), target));
    const QString cpt = CompanionFile(ExamplePath(relative), ".cpt");
    if (QFileInfo::exists(cpt)) QFile::copy(cpt, CompanionFile(target, ".cpt"));
    return target;
  }
  /// Opens and runs an example; the results are then loaded.
  void openAndRun(TMainForm& form, const char* example) {
    form.setEngineFolder(KORVA_ENGINE_DIR);
    form.resize(1000, 720);
    form.show();
    form.openFileName(copyExample(example), 1);
    form.run();
    ASSERT_TRUE(form.resultsLoaded()) << mBoxes.messages.join('|').toStdString();
  }

  QTemporaryDir mFolder;
  QString mOldCurrent;
  testing::TMessageRecorder mBoxes;
};

TEST_F(MainWindowExtras, InputWindowsOpenAtNaturalSizeAfterAMaximisedGraph) {
  TMainForm form;
  openAndRun(form, "clay-over-sand-pipe/clay_over_sand.kv7d");
  form.showResultPlot(TResultPlot::TotalCapacity);
  QMdiSubWindow* graph = form.mdiArea()->activeSubWindow();
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(graph->isMaximized());

  auto* circular = ShowInputWindow<TfrmCircularSection>(form);
  auto* frame = qobject_cast<QMdiSubWindow*>(circular->parentWidget());
  QApplication::processEvents();
  EXPECT_FALSE(frame->isMaximized());
  const QSize natural = frame->sizeHint().expandedTo(frame->minimumSizeHint());
  EXPECT_EQ(frame->size(), natural);
  EXPECT_TRUE(QRect(QPoint(0, 0), form.mdiArea()->viewport()->size()).contains(frame->geometry()));

  // Cascading leaves the graph a usable size and the input window its natural one.
  form.action("WindowCascade")->trigger();
  EXPECT_GE(graph->width(), form.mdiArea()->viewport()->width() / 2);
  EXPECT_GE(graph->height(), form.mdiArea()->viewport()->height() / 2);
  EXPECT_EQ(frame->size(), natural);
  form.action("WindowTile")->trigger();
  EXPECT_GE(graph->width(), 200);
  EXPECT_FALSE(graph->isMaximized());
}

TEST_F(MainWindowExtras, ResultsSummaryPanelFollowsTheLoadedResults) {
  TMainForm form;
  EXPECT_FALSE(form.resultsPanel()->isVisible());
  openAndRun(form, "offshore-pipe-si/offshore_pipe.kv7d");
  QTableWidget* table = form.resultsPanel()->table();
  EXPECT_TRUE(form.resultsPanel()->isVisible());
  ASSERT_EQ(table->rowCount(), form.project().SelectedMethodCount());
  EXPECT_EQ(table->horizontalHeaderItem(4)->text(), "Ultimate Capacity (kN)");
  EXPECT_EQ(table->item(0, 0)->text(), "API RP 2A");
  EXPECT_EQ(table->item(0, 6)->text(), "Yes");
  EXPECT_EQ(table->item(0, 5)->text(), "Yes");
  const int last = form.project().PlotDepthCount - 1;
  EXPECT_EQ(table->item(0, 4)->text(), QString::number(form.plots().pltTotal.point(0, last).X, 'f', 1));

  mBoxes.answers.push_back(TAnswer::No);
  form.newProject();
  EXPECT_FALSE(form.resultsPanel()->isVisible());
  EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(MainWindowExtras, HelpOpensTheUserGuideInTheProgramsOwnWindow) {
  ASSERT_FALSE(UserGuidePath().isEmpty()) << "the build copies the user guide beside the program";
  TMainForm form;
  form.action("HelpContents")->trigger();
  auto* help = form.findChild<THelpViewer*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->browser()->toPlainText().contains("KORVA 2015 User Guide"));
  EXPECT_TRUE(help->find("Running an analysis"));
  EXPECT_FALSE(help->find("no such words in the guide"));
  // Without the maker's manuals the user guide stands in for them, in the same window.
  form.action("HelpUsersManual")->trigger();
  EXPECT_EQ(form.findChildren<THelpViewer*>().size(), 1);
  EXPECT_TRUE(mBoxes.messages.isEmpty());
  // The framed window lies inside the screen's available area.
  EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
  help->close();
}

TEST(HelpWindow, GeometryFitsTheAvailableScreenWithItsFrame) {
  const QMargins frame(4, 30, 4, 4);
  struct Case {
    QRect room;
    QSize wanted;
  };
  const Case cases[] = {
      {QRect(0, 0, 1600, 1000), QSize(820, 640)},     // fits as it is
      {QRect(0, 0, 1024, 768), QSize(820, 640)},      // three quarters of the width
      {QRect(0, 40, 1024, 728), QSize(820, 900)},     // a taskbar on top; taller than the room
      {QRect(1600, 0, 1024, 768), QSize(2000, 2000)}, // a second screen to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1x%2").arg(c.room.width()).arg(c.room.height()).toStdString());
    const QRect geometry = HelpWindowGeometry(c.wanted, c.room, frame);
    EXPECT_TRUE(c.room.contains(geometry.marginsAdded(frame)));
    EXPECT_LE(geometry.width(), c.wanted.width());
    EXPECT_LE(geometry.height(), c.wanted.height());
    EXPECT_LE(geometry.width(), (c.room.width() - 8) * 3 / 4);
    EXPECT_GE(geometry.height(), 400);
  }
  EXPECT_EQ(HelpWindowGeometry({820, 640}, {0, 0, 1600, 1000}, {}).size(), QSize(820, 640));
}

TEST_F(MainWindowExtras, AboutNamesTheBuildsVersion) {
  TMainForm form;
  QString text;
  // The about box is modal: read it and close it once it shows.
  QTimer::singleShot(0, [&text] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      box->accept();
    }
  });
  form.action("HelpAbout")->trigger();
  EXPECT_TRUE(text.contains(QStringLiteral("version %1").arg(QString::fromLatin1(korva::kVersion)))) << text.toStdString();
}

TEST_F(MainWindowExtras, ToolbarButtonsHaveIconsAndNameTheirCommandAndShortcut) {
  TMainForm form;
  int buttons = 0;
  for (QAction* item : form.toolBar()->actions()) {
    if (item->isSeparator()) continue;
    ++buttons;
    EXPECT_FALSE(item->icon().isNull()) << item->objectName().toStdString();
    EXPECT_TRUE(item->toolTip().startsWith(item->text() + ": ")) << item->toolTip().toStdString();
  }
  EXPECT_EQ(buttons, 16);
  EXPECT_EQ(form.action("BtnSave")->toolTip(), "Save File: File > Save (Ctrl+S)");
  EXPECT_EQ(form.action("BtnRun")->toolTip(), "Run Data File: Computation > Run Analysis (F9)");
  EXPECT_EQ(form.action("BtnTotalCapacity")->toolTip(), "Total Capacity: Graphics > Total Capacity vs Depth");
}

TEST_F(MainWindowExtras, GraphsAreCopiedAndSavedAsPngAndSvg) {
  TMainForm form;
  openAndRun(form, "clay-over-sand-pipe/clay_over_sand.kv7d");
  form.showResultPlot(TResultPlot::TotalCapacity);
  app::TPlotForm* plot = app::PlotWindow(form.plots().pltTotal);
  ASSERT_NE(plot, nullptr);
  plot->copyGraphClick();
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), plot->size());

  const QDir dir(mFolder.path());
  ASSERT_TRUE(plot->saveSvg(dir.filePath("graph.svg"), 576, 384));
  QFile svg(dir.filePath("graph.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray text = svg.readAll();
  EXPECT_TRUE(text.contains("<svg"));
  EXPECT_TRUE(text.contains("Total Capacity"));  // texts stay texts
  EXPECT_FALSE(plot->saveSvg(dir.filePath("no/such/folder/graph.svg"), 576, 384));
  QImage bitmap(576, 384, QImage::Format_RGB32);
  ASSERT_TRUE(plot->saveBitmap(bitmap, dir.filePath("graph.png")));
  EXPECT_EQ(QImage(dir.filePath("graph.png")).size(), QSize(576, 384));
}

TEST_F(MainWindowExtras, ClickingADimensionOfThePileSketchFocusesItsEntry) {
  TMainForm form;
  form.resize(1000, 720);
  form.show();
  form.openFileName(copyExample("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  auto* window = ShowInputWindow<TfrmCircularSection>(form);
  QApplication::setActiveWindow(&form);
  window->sketch()->grab();  // paints it, placing the labels
  const std::vector<TSketchLabel>& labels = window->sketch()->labels();
  ASSERT_EQ(labels.size(), 7u);
  for (const TSketchLabel& label : labels) {
    SCOPED_TRACE(label.text.toStdString());
    TDataEdit* entry = window->entry(static_cast<TfrmCircularSection::Entry>(label.entry));
    if (!entry->isEnabled()) continue;
    const QPointF at = label.rect.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, window->sketch()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window->sketch(), &press);
    EXPECT_TRUE(entry->hasFocus());
  }
}

TEST_F(MainWindowExtras, SoilLayersShowEveryColumnWithRoomAndScrollToTheFocusedCell) {
  TMainForm form;
  form.resize(1400, 800);
  form.show();
  form.openFileName(copyExample("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  auto* window = ShowInputWindow<TDlgSoilLayers>(form);
  auto* grid = window->findChild<QTableWidget*>();
  ASSERT_NE(grid, nullptr);
  QApplication::processEvents();
  // With room, the whole last column is inside the grid's viewport.
  const int last = grid->columnCount() - 1;
  EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());

  // In a narrow window, moving into the last column scrolls it into view.
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  frame->resize(560, frame->height());
  QApplication::processEvents();
  EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
  QApplication::setActiveWindow(&form);
  window->entry(0, last)->setFocus();
  QApplication::processEvents();
  EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
  EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());
}

TEST(EditorSetting, TheNoteSaysWhichProgramOpensTextFiles) {
  EXPECT_EQ(EditorInUseText(QStringLiteral("/bin/sh")), "Text files open with this program.");
  EXPECT_TRUE(EditorInUseText(QStringLiteral("/no/such/editor")).startsWith("This program was not found"));
  // Unset: the program's own report viewer opens text files, whatever the system has.
  EXPECT_EQ(EditorInUseText(QString()), "Not set: text files open in KORVA's own viewer.");
}

}  // namespace
}  // namespace korva::ui
