// Benchmarks of the desktop program's way from a finished engine run to the graphs on
// screen, for the largest project: reading the plot data file into the result plots, the
// results summary (which reads the report), the GRLWEAP file, and a plot window for every
// result plot, laid out and painted. Qt runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/plot/result_plots.h"
#include "app/plot/results_summary.h"
#include "app/plot/ui/plot_form.h"
#include "app/project/grlweap_file.h"
#include "app/project/project_file.h"
#include "app/project/project_tables.h"
#include "engine/driver/run_analysis.h"

namespace {

namespace fs = std::filesystem;

// The largest project run once into a folder of its own, read as the desktop reads it.
struct RunProject {
  fs::path project;
  korva::app::TProjectTables tables;
  korva::app::TProjectReadResult read;
  bool ok = false;

  RunProject() {
    const fs::path source = fs::path(KORVA_SOURCE_DIR) / "bench/data";
    const fs::path folder = fs::temp_directory_path() / "korva_bench_desktop_graphs";
    fs::create_directories(folder);
    for (const char* name : {"largest_cpt.kv7d", "largest_cpt.cpt"}) {
      fs::copy_file(source / name, folder / name, fs::copy_options::overwrite_existing);
    }
    project = folder / "largest_cpt.kv7d";
    korva::io::RunNamesFile names;
    names.versionTag = "2015.7.1    ";
    names.inputDataPath = project;
    names.reportPath = file(".kv7o");
    names.plotDataPath = file(".kv7p");
    names.cptDataPath = file(".cpt");
    const korva::Clock clock = [] { return korva::io::LocalTime{2026, 12, 12, 9, 0, 0}; };
    if (korva::RunAnalysis({names, clock, {}}).status != 0) return;
    read = korva::app::CreateFromFile(tables, project, korva::app::FormatCodeForPath(project));
    ok = read.ok;
  }

  fs::path file(const char* extension) const { return fs::path(project).replace_extension(extension); }
};

// Opens a plot window on every result plot that has values, at a usual window size, and
// paints it once into an image, as the screen would show it.
int ShowPlotWindows(korva::app::TResultPlots& plots) {
  int painted = 0;
  for (korva::app::TGraphPlot* plot : plots.all()) {
    auto form = std::make_unique<korva::app::TPlotForm>(*plot);
    if (!form->valid()) continue;
    form->resize(900, 650);
    form->show();
    const QImage image = form->grab().toImage();
    benchmark::DoNotOptimize(image.constBits());
    painted += image.isNull() ? 0 : 1;
  }
  return painted;
}

/// After the engine returns: the results loaded, summarised, exported for GRLWEAP and
/// shown in ten plot windows.
void BM_ResultsToScreenLargest(benchmark::State& state) {
  RunProject run;
  if (!run.ok) return state.SkipWithError("the analysis did not complete");
  for (auto _ : state) {
    korva::app::TResultPlots plots;
    if (!korva::app::LoadPlotData(plots, *run.read.project, run.file(".kv7p"))) {
      return state.SkipWithError("the plot data did not load");
    }
    benchmark::DoNotOptimize(korva::app::SummariseResults(plots, *run.read.project, run.file(".kv7o")));
    benchmark::DoNotOptimize(korva::app::WriteGrlweapFile(*run.read.project));
    benchmark::DoNotOptimize(ShowPlotWindows(plots));
  }
}

/// The plot windows alone, on results loaded once.
void BM_PlotWindowsLargest(benchmark::State& state) {
  RunProject run;
  if (!run.ok) return state.SkipWithError("the analysis did not complete");
  korva::app::TResultPlots plots;
  if (!korva::app::LoadPlotData(plots, *run.read.project, run.file(".kv7p"))) {
    return state.SkipWithError("the plot data did not load");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ShowPlotWindows(plots));
}

BENCHMARK(BM_ResultsToScreenLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotWindowsLargest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Without a display the windows are drawn offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
