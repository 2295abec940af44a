// Pictures of the graph window's commands and dialogs, and a printed page as PDF, to be looked
// at by a person. Runs only when KORVA_SCREENSHOT_DIR names the folder to write to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>

#include "app/plot/result_plots.h"
#include "app/plot/ui/chart_form.h"
#include "app/plot/ui/page_setup_dialog.h"
#include "app/plot/ui/plot_dialogs.h"
#include "app/plot/ui/plot_form.h"
#include "engine/driver/run_analysis.h"
#include "tests/app/project/project_test_support.h"
#include "tests/app/ui/plot_window_support.h"

namespace korva::app {
namespace {

// Runs the English example through the engine and loads its results.
void RunAndLoad(const test::ScratchFolder& folder, TProjectTables& tables, std::unique_ptr<TProgramData>& project,
                TResultPlots& plots) {
  project = test::OpenProject(tables, std::filesystem::path(KORVA_SOURCE_DIR) / "examples" /
                                          "clay-over-sand-pipe/clay_over_sand.kv7d");
  ASSERT_TRUE(project);
  SaveProjectAs(*project, folder / "run.kv7d");
  ASSERT_EQ(test::RunSavedProject(folder / "run.kv7d", folder.path()).status, 0);
  std::string cause;
  ASSERT_TRUE(LoadPlotData(plots, *project, folder / "run.kv7p", &cause)) << cause;
}

// Shows a dialog, lets it lay itself out and writes its picture.
void SaveDialog(QWidget& dialog, const QString& path) {
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
  dialog.hide();
}

TEST(PlotWindowScreenshots, CommandsDialogsAndPrintedPage) {
  const QByteArray dirName = qgetenv("KORVA_SCREENSHOT_DIR");
  if (dirName.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
  const QDir dir(QString::fromUtf8(dirName));
  QDir().mkpath(dir.path());
  auto path = [&](const char* name) { return dir.filePath(QStringLiteral("plot_window_%1.png").arg(name)); };

  test::ScratchFolder folder;
  TProjectTables tables;
  std::unique_ptr<TProgramData> project;
  TResultPlots plots;
  RunAndLoad(folder, tables, project, plots);
  if (::testing::Test::HasFatalFailure()) return;
  TGraphPlot& plot = plots.pltTotal;
  plot.ShowLayers = plot.layerCount() > 0;
  plot.GraphTitle = "Clay over sand, 24 in pipe";

  QMdiArea area;
  area.resize(1100, 760);
  area.show();
  TPlotForm* form = ShowPlot(&area, plot);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();

  // The window with its Plot menu open, drawn over it where the menu drops down.
  QImage window = area.grab().toImage();
  form->updatePlotMenu();
  QMenu* menu = form->plotMenu();
  menu->adjustSize();
  const QImage menuImage = menu->grab().toImage();
  {
    QPainter painter(&window);
    const QPoint at = PlotFrame(form)->mapTo(&area, QPoint(0, PlotFrame(form)->findChild<QMenuBar*>()->height()));
    painter.drawImage(at, menuImage);
  }
  EXPECT_TRUE(window.save(path("menu")));

  // A rubber band being drawn, then the zoomed graph.
  const TPixelRect r = form->layout().PlotRect;
  const QPoint a(r.left + r.width() / 5, r.top + r.height() / 3);
  const QPoint b(r.left + r.width() / 2, r.top + 2 * r.height() / 3);
  testing::MousePress(form, Qt::LeftButton, a);
  testing::MouseMove(form, b, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(area.grab().save(path("rubber_band")));
  testing::MouseRelease(form, Qt::LeftButton, b);
  form->sizeClick(15);
  QApplication::processEvents();
  EXPECT_TRUE(area.grab().save(path("zoomed")));

  // The page printed at the window's zoom, letter paper with inch margins.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setOutputFileName(dir.filePath("plot_window_printed_page.pdf"));
  EXPECT_TRUE(form->printPage(printer));

  QStringList names;
  for (int i = 0; i < plot.lineCount(); ++i) names << QString::fromStdString(plot.line(i).DisplayName());
  TfrmGraphCaption caption(QString::fromStdString(plot.GraphTitle), true);
  SaveDialog(caption, path("graph_caption"));
  TfrmLineNames lineNames(names);
  lineNames.lbLines->setCurrentRow(1);
  SaveDialog(lineNames, path("legend_dialog"));
  std::vector<bool> active;
  for (int i = 0; i < plot.lineCount(); ++i) active.push_back(i != 1);
  TfrmActiveLines activeLines(names, active);
  SaveDialog(activeLines, path("active_curves"));
  QImage bitmap;
  TdlgFormat format(&bitmap);
  SaveDialog(format, path("save_attributes"));
  TdlgFormat bmpFormat(&bitmap, true);
  SaveDialog(bmpFormat, path("save_attributes_bmp"));
  TPageSetupForm pageSetup(form->pageSetup().values(), printer);
  SaveDialog(pageSetup, path("page_setup"));

  TChartForm chart;
  chart.showChart(TomlinsonGraph::kA);
  SaveDialog(chart, path("chart_a"));
  chart.showChart(std::nullopt);
  SaveDialog(chart, path("charts"));

  area.closeAllSubWindows();
  QApplication::processEvents();
}

}  // namespace
}  // namespace korva::app
