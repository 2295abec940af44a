// Benchmarks of whole analyses and of the profile build, on the bundled examples.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/driver/run_analysis.h"

namespace {

const std::filesystem::path kExamples = std::filesystem::path(KORVA_SOURCE_DIR) / "examples";

void RunExample(benchmark::State& state, const char* project) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "korva_bench";
  std::filesystem::create_directories(out);
  korva::io::RunNamesFile names;
  names.versionTag = "2015.7.1    ";
  names.inputDataPath = kExamples / project;
  names.reportPath = out / "bench.kv7o";
  names.plotDataPath = out / "bench.kv7p";
  names.cptDataPath = std::filesystem::path(names.inputDataPath).replace_extension(".cpt");
  const korva::Clock clock = [] { return korva::io::LocalTime{2026, 12, 12, 9, 0, 0}; };
  for (auto _ : state) {
    korva::RunResult result = korva::RunAnalysis({names, clock, {}});
    benchmark::DoNotOptimize(result.status);
  }
}

void BM_ClayOverSandPipe(benchmark::State& state) {
  RunExample(state, "clay-over-sand-pipe/clay_over_sand.kv7d");
}
void BM_OffshorePipeSi(benchmark::State& state) { RunExample(state, "offshore-pipe-si/offshore_pipe.kv7d"); }
void BM_HPile(benchmark::State& state) { RunExample(state, "h-pile/h_pile.kv7d"); }

BENCHMARK(BM_ClayOverSandPipe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffshorePipeSi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HPile)->Unit(benchmark::kMicrosecond);

}  // namespace
