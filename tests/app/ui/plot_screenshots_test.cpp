// Renders every result graph of two example projects to PNG files, to be looked at by a
// person. Runs only when KORVA_SCREENSHOT_DIR names the folder to write to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>

#include "app/plot/result_plots.h"
#include "app/plot/ui/plot_form.h"
#include "engine/driver/run_analysis.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

struct PlotFile {
  TGraphPlot TResultPlots::*plot;
  const char* name;
};

const PlotFile kPlotFiles[] = {
    {&TResultPlots::pltUSkin, "unit_skin_friction"}, {&TResultPlots::pltSkin, "skin_friction"},
    {&TResultPlots::pltTip, "tip_resistance"},       {&TResultPlots::pltTotal, "total_capacity"},
    {&TResultPlots::pltLoad, "load_distribution"},   {&TResultPlots::pltCombine, "combined"},
    {&TResultPlots::pltAxial, "load_settlement"},    {&TResultPlots::pltTZcurves, "tz_curves"},
    {&TResultPlots::pltExtraTZ, "extra_tz_curves"},  {&TResultPlots::pltQw, "qw_curve"},
};

// Runs an example through the engine and loads its results.
void RunAndLoad(const char* example, const test::ScratchFolder& folder, TProjectTables& tables,
                std::unique_ptr<TProgramData>& project, TResultPlots& plots, bool giveStickup) {
  project = test::OpenProject(tables, std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / example);
  ASSERT_TRUE(project);
  if (giveStickup && project->StickupLength == 0) project->StickupLength = 5;
  SaveProjectAs(*project, folder / "run.kv7d");
  const RunResult result = test::RunSavedProject(folder / "run.kv7d", folder.path());
  ASSERT_EQ(result.status, 0) << result.message;
  std::string cause;
  ASSERT_TRUE(LoadPlotData(plots, *project, folder / "run.kv7p", &cause)) << cause;
}

void RenderExample(const char* example, const char* prefix, bool giveStickup) {
  const QByteArray dir = qgetenv("KORVA_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(QString::fromUtf8(dir));
  test::ScratchFolder folder;
  TProjectTables tables;
  std::unique_ptr<TProgramData> project;
  TResultPlots plots;
  RunAndLoad(example, folder, tables, project, plots, giveStickup);
  if (testing::Test::HasFatalFailure()) return;

  auto path = [&](const std::string& name) {
    return QDir(QString::fromUtf8(dir)).filePath(QString::fromStdString("plot_" + std::string(prefix) + "_" + name + ".png"));
  };
  // 9 x 6 inches at 96 dots per inch, as a saved bitmap.
  for (const PlotFile& file : kPlotFiles) {
    TGraphPlot& plot = plots.*file.plot;
    if (plot.pointCount() < 2) continue;
    EXPECT_TRUE(SavePlotImage(plot, path(file.name), 864, 576)) << file.name;
  }
  // The soil layer column beside the capacity curves.
  plots.pltTotal.ShowLayers = true;
  EXPECT_TRUE(SavePlotImage(plots.pltTotal, path("total_capacity_layers"), 864, 576));
  plots.pltTotal.ShowLayers = false;
  // The warning of a pile whose tip lies below the soil profile: the same results with the pile
  // lengthened by 15 (ft or m) past the profile's bottom.
  project->TotalLength = project->StickupLength + tables.bottomDepth(tables.layerCount() - 1) + 15.0;
  plots.pltTotal.Warnings = ProfileEndWarnings(*project);
  EXPECT_EQ(plots.pltTotal.Warnings.size(), 1u);
  EXPECT_TRUE(SavePlotImage(plots.pltTotal, path("total_capacity_profile_warning"), 864, 576));
  plots.pltTotal.Warnings.clear();

  // The window itself, with its legend list.
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  plots.pltCombine.ShowLayers = true;
  TPlotForm* form = ShowPlot(&area, plots.pltCombine);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(area.grab().save(path("combined_window")));
  area.closeAllSubWindows();
  QApplication::processEvents();
}

TEST(PlotScreenshots, EnglishProjectWithStickup) { RenderExample("clay-over-sand-pipe/clay_over_sand.kv7d", "english", true); }

TEST(PlotScreenshots, OffshoreSiProject) { RenderExample("offshore-pipe-si/offshore_pipe.kv7d", "si", false); }

}  // namespace
}  // namespace korva::app
