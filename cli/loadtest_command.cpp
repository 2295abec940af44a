// The "korva loadtest" commands and the comparison of "korva run --load-test".
#include "cli/loadtest_command.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "app/controls/number_text.h"
#include "app/loadtest/interpretation.h"
#include "app/loadtest/load_test_csv.h"
#include "app/loadtest/load_test_io.h"
#include "app/loadtest/load_test_summary.h"
#include "app/project/project_file.h"
#include "app/project/project_tables.h"
#include "cli/run_command.h"
#include "engine/io/run_names.h"

namespace korva::cli {

namespace {

constexpr double kKilonewtonsPerKip = 4.4482216152605;
// A curve table is read whole; a test of thousands of readings is far below this.
constexpr std::uintmax_t kMaxCurveTableBytes = 16u << 20;

std::vector<app::TPredictedCapacity> PredictionsOf(const RunResult& result) {
  std::vector<app::TPredictedCapacity> predictions;
  for (const RunDetails::Method& m : result.details.methods) {
    app::TPredictedCapacity p;
    p.code = m.methodCode;
    p.name = m.methodName;
    for (const CapacityRowDetail& row : m.rows) {
      p.penetration.push_back(row.penetration);
      p.capacity.push_back(row.ultimateCapacity);
    }
    predictions.push_back(std::move(p));
  }
  return predictions;
}

// Runs a project beside itself without writing its report or plot data.
RunResult RunInMemory(const std::filesystem::path& project) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(project, ec);
  RunRequest request;
  request.names.versionTag = io::VersionTagField(kVersionTag);
  request.names.inputDataPath = absolute;
  request.names.reportPath = std::filesystem::path(absolute).replace_extension(".kv7o");
  request.names.plotDataPath = std::filesystem::path(absolute).replace_extension(".kv7p");
  request.names.cptDataPath = std::filesystem::path(absolute).replace_extension(".cpt");
  request.reportTarget = OutputTarget::kNone;
  request.plotTarget = OutputTarget::kNone;
  return RunAnalysis(request);
}

void PrintLines(const std::vector<std::string>& lines, std::ostream& out) {
  for (const std::string& line : lines) out << line << '\n';
}

}  // namespace

std::optional<app::TLoadTest> ReadLoadTestFor(const std::filesystem::path& project, const std::filesystem::path& given,
                                              std::string& error) {
  const std::filesystem::path path = given.empty() ? app::LoadTestFilePath(project) : given;
  app::TLoadTestRead read = app::ReadLoadTestFile(path);
  if (!read.exists) {
    error = "no load test: " + path.string() + " does not exist";
    return std::nullopt;
  }
  if (!read.test) error = read.error;
  return read.test;
}

std::optional<app::TLoadTestComparison> CompareWithRun(const std::filesystem::path& project, const app::TLoadTest& test,
                                                       const RunResult& result, std::string& error) {
  app::TProjectTables tables;
  app::TProjectReadResult read = app::CreateFromFile(tables, project, app::FormatCodeForPath(project));
  if (!read.ok || !read.project) {
    error = project.string() + ": " + read.message;
    return std::nullopt;
  }
  std::vector<std::string> notes;
  if (result.tension) {
    notes.push_back("the project is loaded in tension: the criteria read the curve as a compression test's");
  }
  const app::TInterpretationPile pile = app::InterpretationPileOf(*read.project, test, notes);
  return app::CompareLoadTest(test, pile, PredictionsOf(result), result.unitSystem, std::move(notes));
}

int LoadTestImportCommand(const LoadTestImportOptions& options, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.project, ec)) {
    err << "korva loadtest import: project file not found: " << options.project.string() << '\n';
    return kExitUsage;
  }
  std::string bytes;
  std::string error;
  if (!app::ReadLoadTestBytes(options.file, kMaxCurveTableBytes, bytes, error)) {
    err << "korva loadtest import: " << error << '\n';
    return kExitUsage;
  }
  app::TLoadTestCsvColumns columns;
  columns.load = options.loadColumn;
  columns.settlement = options.settlementColumn;
  columns.loadUnit = options.loadUnit;
  columns.settlementUnit = options.settlementUnit;
  for (const std::string& gauge : options.gauges) {
    const std::size_t equals = gauge.rfind('=');
    const std::optional<double> depth =
        equals == std::string::npos ? std::nullopt : app::ParseDecimal(std::string_view(gauge).substr(equals + 1));
    if (!depth || *depth < 0.0) {
      err << "korva loadtest import: --gauge " << gauge << ": give COLUMN=DEPTH (depth in m below the ground)\n";
      return kExitUsage;
    }
    columns.depthLoadColumns.push_back(gauge.substr(0, equals));
    columns.gaugeDepths.push_back(*depth);
  }
  app::TLoadTestImport imported = app::ImportLoadTestCsv(bytes, columns);
  if (!imported.test) {
    err << "korva loadtest import: " << options.file.string() << ": " << OneLine(imported.message)
        << "; nothing written\n";
    return kExitUsage;
  }
  app::TLoadTest& test = *imported.test;
  test.date = options.date;
  test.daysSinceDriving = options.daysSinceDriving;
  test.note = options.note;
  test.source = options.source;
  test.penetration = options.penetration;
  if (std::string e = app::LoadTestError(test); !e.empty()) {
    err << "korva loadtest import: " << e << "; nothing written\n";
    return kExitUsage;
  }
  const std::filesystem::path target = app::LoadTestFilePath(options.project);
  if (std::string e = OutputOverInput(target, {{options.file, "the table being imported"},
                                               {options.project, "the project being read"}});
      !e.empty()) {
    err << "korva loadtest import: " << OneLine(e) << '\n';
    return kExitUsage;
  }
  if (!app::WriteLoadTestFile(target, test, error)) {
    err << "korva loadtest import: " << error << '\n';
    return kExitUsage;
  }
  out << "Load test (" << test.points.size() << " readings): " << target.string() << '\n';
  const RunResult result = RunInMemory(options.project);
  if (result.status != 0) {
    out << "The project did not run (" << OneLine(result.message) << "); no comparison.\n";
    return kExitCompleted;
  }
  const std::optional<app::TLoadTestComparison> comparison = CompareWithRun(options.project, test, result, error);
  if (!comparison) {
    err << "korva loadtest import: " << error << '\n';
    return kExitUsage;
  }
  PrintLines(app::LoadTestTableLines(*comparison), out);
  return kExitCompleted;
}

int LoadTestSummaryCommand(const LoadTestSummaryOptions& options, std::ostream& out, std::ostream& err) {
  app::TCriterion criterion;
  if (!app::CriterionFromKey(options.criterion, criterion)) {
    err << "korva loadtest summary: --criterion is davisson, chinKondner, tenPercentDiameter or maximumLoad\n";
    return kExitUsage;
  }
  if (!options.plotFile.empty() && options.plotFile.extension() != ".svg") {
    err << "korva loadtest summary: --plot writes SVG (.svg); korva.load_test_summary in Python writes PNG too\n";
    return kExitUsage;
  }
  // Projects named, their load-test files named, or the projects of a folder with a test beside.
  std::vector<std::filesystem::path> projects;
  for (const std::filesystem::path& input : options.inputs) {
    std::error_code ec;
    if (std::filesystem::is_directory(input, ec)) {
      std::vector<std::filesystem::path> found;
      for (const auto& entry : std::filesystem::directory_iterator(input, ec)) {
        if (entry.path().extension() == ".kvloadtest" && entry.is_regular_file(ec)) {
          found.push_back(std::filesystem::path(entry.path()).replace_extension(".kv7d"));
        }
      }
      std::sort(found.begin(), found.end());
      projects.insert(projects.end(), found.begin(), found.end());
    } else if (input.extension() == ".kvloadtest") {
      projects.push_back(std::filesystem::path(input).replace_extension(".kv7d"));
    } else {
      projects.push_back(input);
    }
  }
  if (projects.empty()) {
    err << "korva loadtest summary: no project with a load test (.kvloadtest) found\n";
    return kExitUsage;
  }
  // The outputs are checked against every project's files before any project runs.
  {
    std::vector<InputFile> inputs;
    for (const std::filesystem::path& project : projects) {
      for (InputFile& input : ProjectInputs(project)) inputs.push_back(std::move(input));
    }
    for (const std::filesystem::path* output : {&options.jsonFile, &options.csvFile, &options.plotFile}) {
      if (output->empty()) continue;
      if (std::string e = OutputError(*output, inputs); !e.empty()) {
        err << "korva loadtest summary: " << OneLine(e) << '\n';
        return kExitUsage;
      }
    }
  }
  std::vector<app::TLoadTestPair> pairs;
  std::vector<std::string> skipped;
  for (const std::filesystem::path& project : projects) {
    std::string error;
    std::optional<app::TLoadTest> test = ReadLoadTestFor(project, {}, error);
    std::optional<app::TLoadTestComparison> comparison;
    if (test) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(project, ec)) {
        error = "project file not found";
      } else {
        const RunResult result = RunInMemory(project);
        if (result.status != 0) {
          error = "the analysis stopped: " + OneLine(result.message);
        } else {
          comparison = CompareWithRun(project, *test, result, error);
        }
      }
    }
    if (!comparison) {
      skipped.push_back(project.string() + ": " + error);
      err << "korva loadtest summary: " << project.string() << ": " << error << " (left out)\n";
      continue;
    }
    const double toKn = comparison->unitSystem == 1 ? kKilonewtonsPerKip : 1.0;
    for (const app::TMethodComparison& m : comparison->methods) {
      if (!m.predicted) continue;
      for (const app::TInterpretedCapacity& i : comparison->interpretations) {
        if (!i.reached) continue;
        pairs.push_back({project.stem().string(), m.code, m.name, i.criterion, *m.predicted * toKn, i.load, i.extrapolated});
      }
    }
  }
  out << "Load tests: " << projects.size() - skipped.size() << " of " << projects.size() << " projects compared\n";
  out << "Method              Criterion               Tests   Mean    COV   (measured / predicted)\n";
  for (const app::TLoadTestBias& b : app::SummarizeLoadTests(pairs)) {
    char line[160];
    std::snprintf(line, sizeof line, "%-20s%-22s%6d%8.3f%7.3f", b.method.c_str(), app::CriterionName(b.criterion),
                  b.count, b.mean, b.cov);
    out << line << '\n';
  }
  std::string error;
  const auto Write = [&](const std::filesystem::path& path, const std::string& text, const char* what) {
    if (path.empty()) return true;
    if (!app::WriteLoadTestBytes(path, text, error)) {
      err << "korva loadtest summary: " << error << '\n';
      return false;
    }
    out << what << ": " << path.string() << '\n';
    return true;
  };
  if (!Write(options.jsonFile, app::LoadTestSummaryJson(pairs, criterion, skipped), "Summary (JSON)") ||
      !Write(options.csvFile, app::LoadTestSummaryCsv(pairs), "Summary (CSV)") ||
      !Write(options.plotFile, app::LoadTestSummarySvg(pairs, criterion), "Plot (SVG)")) {
    return kExitUsage;
  }
  return pairs.empty() ? kExitStopped : kExitCompleted;
}

}  // namespace korva::cli
