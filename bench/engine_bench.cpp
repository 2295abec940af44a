// Benchmarks of whole analyses, report and plot data file included: the bundled examples,
// a typical onshore project and the largest project the engine accepts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/driver/run_analysis.h"

namespace {

const std::filesystem::path kSource = KORVA_SOURCE_DIR;

void RunProject(benchmark::State& state, const std::filesystem::path& project) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "korva_bench";
  std::filesystem::create_directories(out);
  korva::io::RunNamesFile names;
  names.versionTag = "2015.7.1    ";
  names.inputDataPath = project;
  names.reportPath = out / "bench.kv7o";
  names.plotDataPath = out / "bench.kv7p";
  names.cptDataPath = std::filesystem::path(project).replace_extension(".cpt");
  const korva::Clock clock = [] { return korva::io::LocalTime{2026, 12, 12, 9, 0, 0}; };
  for (auto _ : state) {
    korva::RunResult result = korva::RunAnalysis({names, clock, {}});
    if (result.status != 0) state.SkipWithError(result.message.c_str());
    benchmark::DoNotOptimize(result.status);
  }
}

/// One 100 ft pipe pile, 1 ft increments, four onshore methods.
void BM_TypicalProject(benchmark::State& state) { RunProject(state, kSource / "bench/data/typical.kv7d"); }

/// 40 layers, 500 increments, all nine methods, 1000 CPT rows, 100 extra t-z depths.
void BM_LargestProject(benchmark::State& state) { RunProject(state, kSource / "bench/data/largest.kv7d"); }

void BM_ClayOverSandPipe(benchmark::State& state) {
  RunProject(state, kSource / "examples/clay-over-sand-pipe/clay_over_sand.kv7d");
}
void BM_OffshorePipeSi(benchmark::State& state) {
  RunProject(state, kSource / "examples/offshore-pipe-si/offshore_pipe.kv7d");
}
void BM_HPile(benchmark::State& state) { RunProject(state, kSource / "examples/h-pile/h_pile.kv7d"); }

/// A batch of 1000 runs of the typical project on `state.range(0)` threads, each run with
/// its own context and its own output files.
void BM_BatchThroughput(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  constexpr int kRuns = 1000;
  const std::filesystem::path project = kSource / "bench/data/typical.kv7d";
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "korva_bench_batch";
  std::filesystem::create_directories(out);
  const korva::Clock clock = [] { return korva::io::LocalTime{2026, 12, 12, 9, 0, 0}; };
  for (auto _ : state) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        korva::io::RunNamesFile names;
        names.versionTag = "2015.7.1    ";
        names.inputDataPath = project;
        names.reportPath = out / ("batch" + std::to_string(t) + ".kv7o");
        names.plotDataPath = out / ("batch" + std::to_string(t) + ".kv7p");
        while (next++ < kRuns) benchmark::DoNotOptimize(korva::RunAnalysis({names, clock, {}}).status);
      });
    }
    for (std::thread& thread : pool) thread.join();
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}

BENCHMARK(BM_TypicalProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClayOverSandPipe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffshorePipeSi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HPile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchThroughput)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
