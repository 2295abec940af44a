// "korva batch": many projects analysed in parallel threads, with a summary table.
#include "cli/batch_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/result_export.h"
#include "cli/run_command.h"
#include "common/platform/path_text.h"

namespace korva::cli {

std::string CsvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::vector<std::filesystem::path> ExpandProjects(const std::vector<std::filesystem::path>& inputs,
                                                  std::vector<std::filesystem::path>* skipped) {
  std::vector<std::filesystem::path> projects;
  for (const std::filesystem::path& input : inputs) {
    std::error_code ec;
    if (!std::filesystem::is_directory(input, ec)) {
      projects.push_back(input);
      continue;
    }
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(input, ec)) {
      if (entry.path().extension() != ".kv7d") continue;
      if (entry.is_regular_file(ec)) {
        found.push_back(entry.path());
      } else if (skipped != nullptr) {
        skipped->push_back(entry.path());
      }
    }
    std::sort(found.begin(), found.end());
    projects.insert(projects.end(), found.begin(), found.end());
  }
  return projects;
}

namespace {

void ShowProgress(std::ostream& err, int done, int total, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = seconds > 0.0 ? done / seconds : 0.0;
  const double left = rate > 0.0 ? (total - done) / rate : 0.0;
  char line[128];
  std::snprintf(line, sizeof line, "\r%d/%d projects, %.1f per second, %.0f s left   ", done, total, rate, left);
  err << line << std::flush;
}

}  // namespace

int BatchCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<std::filesystem::path> skipped;
  const std::vector<std::filesystem::path> projects = ExpandProjects(options.inputs, &skipped);
  std::sort(skipped.begin(), skipped.end());
  for (const std::filesystem::path& path : skipped) {
    err << "korva batch: skipped " << platform::PathText(path) << ": not a regular file\n";
  }
  if (projects.empty()) {
    err << "korva batch: no projects found\n";
    return kExitUsage;
  }
  // The summary is checked against every project's files before any run starts.
  const std::filesystem::path summary =
      options.summary.empty() ? projects.front().parent_path() / "korva_batch_summary.csv" : options.summary;
  {
    std::vector<InputFile> inputs;
    for (const std::filesystem::path& project : projects) {
      for (InputFile& input : ProjectInputs(project)) inputs.push_back(std::move(input));
    }
    if (std::string e = OutputError(summary, inputs); !e.empty()) {
      err << "korva batch: " << OneLine(e) << '\n';
      return kExitUsage;
    }
  }
  const int total = static_cast<int>(projects.size());
  int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  jobs = std::min(jobs, total);

  std::vector<RunResult> results(projects.size());
  std::vector<std::string> notices(projects.size());
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex progressMutex;
  const auto start = std::chrono::steady_clock::now();
  auto worker = [&] {
    for (int i = next++; i < total; i = next++) {
      // Each run has its own context; a bad project fails alone.
      results[i] = RunProjectBesideItself(projects[i], options.clock, &notices[i]);
      const int finished = ++done;
      if (options.progress) {
        std::lock_guard<std::mutex> lock(progressMutex);
        ShowProgress(err, finished, total, start);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  if (options.progress) err << '\n';
  for (const std::string& notice : notices) {
    if (!notice.empty()) err << "korva batch: " << OneLine(notice) << '\n';
  }

  std::string csv =
      "project,status,units,method,penetration,skin_friction,end_bearing_or_self_weight,ultimate_capacity,"
      "top_load_at_largest_movement,top_movement_at_largest_movement,message\n";
  bool allCompleted = true;
  for (int i = 0; i < total; ++i) {
    const RunResult& r = results[i];
    allCompleted = allCompleted && r.status == 0;
    const std::string head = CsvField(platform::PathText(projects[i])) + "," + std::to_string(r.status) + "," +
                             (r.unitSystem == 1 ? "ft-kips" : "m-kN");
    std::string top = ",";
    if (!r.details.settlement.empty()) {
      top = NumberText(r.details.settlement.back().topLoad) + "," + NumberText(r.details.settlement.back().topMovement);
    }
    if (r.methods.empty()) {
      csv += head + ",,,,,," + top + "," + CsvField(r.message) + "\n";
      continue;
    }
    for (const MethodSummary& m : r.methods) {
      csv += head + "," + CsvField(m.methodName) + "," + NumberText(m.penetration) + "," +
             NumberText(m.skinFriction) + "," + NumberText(m.endBearing) + "," + NumberText(m.ultimateCapacity) +
             "," + top + "," + CsvField(r.message) + "\n";
    }
  }
  std::string error;
  if (!WriteFileSafely(summary, csv, error)) {
    err << "korva batch: " << OneLine(error) << '\n';
    return kExitUsage;
  }
  int stopped = 0;
  for (const RunResult& r : results) stopped += r.status != 0 ? 1 : 0;
  out << total - stopped << " of " << total << " projects completed";
  if (stopped > 0) out << ", " << stopped << " stopped (see the summary)";
  out << ".\nSummary: " << platform::PathText(summary) << '\n';
  return allCompleted ? kExitCompleted : kExitStopped;
}

}  // namespace korva::cli
