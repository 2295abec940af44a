// Benchmark of the calculation package (PDF) of the largest project the engine accepts: 40
// layers, 500 increments, all nine methods, 1000 CPT rows, 100 extra t-z depths.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include "app/design/pdf/calculation_package.h"
#include "engine/driver/run_analysis.h"

namespace {

const std::filesystem::path kSource = KORVA_SOURCE_DIR;

// Runs the project once and writes its package on every iteration: reading the project, the
// plot data file and the report, and drawing every page, as "korva run --pdf" does after the run.
void BM_LargestProjectPdf(benchmark::State& state) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "korva_pdf_bench";
  std::filesystem::create_directories(out);
  const std::filesystem::path project = kSource / "bench/data/largest.kv7d";
  korva::io::RunNamesFile names;
  names.versionTag = "2015.7.1    ";
  names.inputDataPath = project;
  names.reportPath = out / "largest.kv7o";
  names.plotDataPath = out / "largest.kv7p";
  names.cptDataPath = std::filesystem::path(project).replace_extension(".cpt");
  const korva::RunResult result =
      korva::RunAnalysis({names, [] { return korva::io::LocalTime{2026, 12, 12, 9, 0, 0}; }, {}});
  if (result.status != 0) {
    state.SkipWithError(result.message.c_str());
    return;
  }
  korva::app::TDesignOptions design = korva::app::DefaultDesignOptions();
  design.compressionLoad = 400.0;
  const korva::app::TPackageFiles files{project, names.reportPath, names.plotDataPath};
  const korva::app::TPackageInfo info{"2015.7.1", "2026-12-12", korva::app::TPaperSize::A4};
  for (auto _ : state) {
    try {
      korva::app::WriteCalculationPackageFromFiles(files, design, info, out / "largest.pdf");
    } catch (const korva::app::EPackageError& problem) {
      state.SkipWithError(problem.what());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out / "largest.pdf"));
}

BENCHMARK(BM_LargestProjectPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The package draws without a display, as the command line does.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
