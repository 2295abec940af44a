// The "korva run" command without its argument parsing, so that tests can call it.
#include "cli/run_command.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "app/design/design_options.h"
#include "app/project/project_file.h"
#ifdef KORVA_WITH_PDF
#include "cli/pdf_plugin.h"
#endif
#include "cli/design_output.h"
#include "cli/loadtest_command.h"
#include "cli/result_export.h"
#include "engine/io/fortran_format.h"
#include "engine/io/run_names.h"
#include "common/platform/path_text.h"
#include "common/safe_file.h"

namespace korva::cli {
namespace {

std::filesystem::path WithExtension(std::filesystem::path path, const char* extension) {
  path.replace_extension(extension);
  return path;
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string line;
  bool blank = false;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      // A line break inside a message becomes one blank; other control bytes a "?".
      if (c == '\r' || c == '\n') {
        if (!blank && !line.empty()) line += ' ';
        blank = true;
        continue;
      }
      line += '?';
    } else {
      line += c;
    }
    blank = false;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string SummaryLine(const MethodSummary& m, int unitSystem, bool tension) {
  const bool english = unitSystem == 1;
  const char* length = english ? "ft" : "m";
  const char* force = english ? "kips" : "kN";
  io::Line line;
  line.A(m.methodName + std::string(18, ' '), 18)
      .T("penetration ").F(m.penetration, 8, 2).T(" ").T(length)
      .T("  skin friction ").F(m.skinFriction, 10, 1).T(" ").T(force)
      .T(tension ? "  self weight " : "  end bearing ").F(m.endBearing, 10, 1).T(" ").T(force)
      .T("  ultimate capacity ").F(m.ultimateCapacity, 10, 1).T(" ").T(force);
  return line.str();
}

namespace {

io::RunNamesFile NamesBeside(const std::filesystem::path& project, const std::filesystem::path& outDir) {
  io::RunNamesFile names;
  const std::filesystem::path stem = outDir / project.stem();
  names.versionTag = io::VersionTagField(kVersionTag);
  names.inputDataPath = project;
  names.reportPath = WithExtension(stem, ".kv7o");
  names.plotDataPath = WithExtension(stem, ".kv7p");
  names.cptDataPath = app::CptPathFor(project);
  return names;
}

}  // namespace

std::vector<InputFile> ProjectInputs(const std::filesystem::path& project) { return ProjectFileInputs(project); }

std::string OutputError(const std::filesystem::path& output, const std::vector<InputFile>& inputs) {
  if (std::string e = OutputOverInput(output, inputs); !e.empty()) return e;
  return OutputRefusal(output);
}

namespace {

// Takes the project's lock for a run and completes or undoes an interrupted save first, so
// that the engine reads one save's pair; nullopt, with `problem` set, when the files may
// not match (the run is refused) or another program's save does not end.
std::optional<app::TSaveLock> HoldProjectForRun(const std::filesystem::path& project, std::string& notice,
                                                std::string& problem) {
  std::optional<app::TSaveLock> lock;
  try {
    lock.emplace(project);
    const app::TSaveRecovery recovery = app::RecoverProjectFiles(*lock, project);
    notice = recovery.notice;
    if (recovery.consistent) return lock;
    problem = "the project was not run: its files may not be one save's.";
  } catch (const std::exception& error) {
    problem = error.what();
  }
  return std::nullopt;
}

}  // namespace

RunResult RunProjectBesideItself(const std::filesystem::path& project, const Clock& clock, std::string* notice) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(project, ec)) {
    RunResult missing;
    missing.status = 1;
    missing.message = "PROJECT FILE NOT FOUND: " + platform::PathText(project);
    return missing;
  }
  const std::filesystem::path absolute = std::filesystem::absolute(project, ec);
  std::string found;
  std::string problem;
  const std::optional<app::TSaveLock> lock = HoldProjectForRun(absolute, found, problem);
  if (notice != nullptr) *notice = found;
  if (!lock) {
    RunResult refused;
    refused.status = 1;
    refused.message = OneLine(found.empty() ? problem : found + " " + problem);
    return refused;
  }
  return RunAnalysis({NamesBeside(absolute, absolute.parent_path()), clock, {}});
}

namespace {

// The steps of RunCommand. A step that refuses the run writes why to `err` and returns false
// (the command then ends with kExitUsage).

/// The files of the run: from the run-names file, or beside the project (outputs in
/// --out, created when missing).
bool RunFiles(const RunOptions& options, io::RunNamesFile& names, std::ostream& err) {
  if (!options.namesFile.empty()) {
    io::RunNamesRead read = io::ReadRunNamesFile(options.namesFile);
    if (!read.names) {
      err << "korva: " << read.error << '\n';
      return false;
    }
    names = *read.names;
    return true;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.project, ec)) {
    err << "korva: project file not found: " << platform::PathText(options.project) << '\n';
    return false;
  }
  const std::filesystem::path project = std::filesystem::absolute(options.project, ec);
  std::filesystem::path outDir = options.outDir.empty() ? project.parent_path() : options.outDir;
  std::filesystem::create_directories(outDir, ec);
  if (!std::filesystem::is_directory(outDir, ec)) {
    err << "korva: output folder cannot be created: " << platform::PathText(outDir) << '\n';
    return false;
  }
  names = NamesBeside(project, outDir);
  return true;
}

/// The design entries of the command line, the paper and the PDF output of this build.
bool CheckCommandEntries(const RunOptions& options, std::ostream& err) {
  if (std::string e = app::DesignArgumentsError(options.design); !e.empty()) {
    err << "korva: " << e << '\n';
    return false;
  }
  if (options.paper != "a4" && options.paper != "letter") {
    err << "korva: --paper must be a4 or letter\n";
    return false;
  }
#ifndef KORVA_WITH_PDF
  if (!options.pdfFile.empty()) {
    err << "korva: this build has no PDF output (built without the Qt layer)\n";
    return false;
  }
#endif
  return true;
}

/// The project's design file and the load test to compare with, read before the run.
bool ReadCompanionFiles(const RunOptions& options, const io::RunNamesFile& names, app::TDesignOptions& design,
                        std::optional<app::TLoadTest>& loadTest, std::ostream& err) {
  try {
    design = app::ReadDesignFile(app::DesignFilePath(names.inputDataPath)).value_or(app::DefaultDesignOptions());
  } catch (const app::EDesignFile& problem) {
    err << "korva: " << problem.what() << '\n';
    return false;
  }
  if (options.loadTest) {
    std::string error;
    loadTest = ReadLoadTestFor(names.inputDataPath, *options.loadTest, error);
    if (!loadTest) {
      err << "korva: " << OneLine(error) << '\n';
      return false;
    }
  }
  if (std::string e = app::MissingDesignLoadError({design, options.design},
                                                  app::DesignFilePath(names.inputDataPath));
      !e.empty()) {
    err << "korva: " << e << '\n';
    return false;
  }
  return true;
}

/// Every output checked against every input (and the engine's own outputs) before anything
/// is written, so that a mistyped name never replaces the project.
bool CheckOutputs(const RunOptions& options, const io::RunNamesFile& names, std::ostream& err) {
  std::vector<InputFile> inputs = {{names.reportPath, "the report of this run"},
                                   {names.plotDataPath, "the plot data file of this run"},
                                   {names.cptDataPath, "the project's CPT data file"}};
  for (InputFile& input : ProjectInputs(names.inputDataPath)) inputs.push_back(std::move(input));
  if (!options.namesFile.empty()) inputs.push_back({options.namesFile, "the run-names file being read"});
  if (options.loadTest && !options.loadTest->empty()) inputs.push_back({*options.loadTest, "the load-test file being read"});
  std::vector<std::filesystem::path> outputs;
  if (!options.jsonFile.empty()) outputs.push_back(options.jsonFile);
  if (!options.csvDir.empty()) {
    for (const std::string& name : CsvResultNames()) outputs.push_back(options.csvDir / name);
  }
  if (!options.pdfFile.empty()) outputs.push_back(options.pdfFile);
  for (const std::filesystem::path& output : outputs) {
    if (std::string e = OutputError(output, inputs); !e.empty()) {
      err << "korva: " << OneLine(e) << '\n';
      return false;
    }
  }
  return true;
}

/// Runs the analysis while holding the project's lock (a project run beside itself), so
/// that the engine reads the project's files while no save of them runs; the lock is let go
/// before the outputs, whose writers read the project again. Nullopt when the lock is refused.
std::optional<RunResult> RunHoldingProject(const RunOptions& options, const io::RunNamesFile& names,
                                           const ConsoleSink& console, std::ostream& err) {
  std::optional<app::TSaveLock> projectLock;
  if (options.namesFile.empty()) {
    std::string notice;
    std::string problem;
    projectLock = HoldProjectForRun(names.inputDataPath, notice, problem);
    if (!notice.empty()) err << "korva: " << OneLine(notice) << '\n';
    if (!projectLock) {
      err << "korva: " << OneLine(problem) << '\n';
      return std::nullopt;
    }
  }
  return RunAnalysis({names, options.clock, console});
}

/// The status, the warnings and one summary line per selected method.
void PrintRunSummary(const RunResult& result, std::ostream& out) {
  if (result.status == 0) {
    out << "Status 0: analysis completed.\n";
  } else {
    out << "Status 1: analysis stopped: " << OneLine(result.message) << '\n';
  }
  for (const std::string& warning : result.warnings) out << warning << '\n';
  for (const MethodSummary& m : result.methods) out << SummaryLine(m, result.unitSystem, result.tension) << '\n';
}

/// The design step of a completed run, its table printed when there is a design load. A
/// stopped run has no capacities to check: its options are the companion file's.
app::TDesignStep DesignStepOfRun(const RunOptions& options, const RunResult& result,
                                 const app::TDesignOptions& design, std::ostream& out) {
  if (result.status != 0) return {design, std::nullopt, {}, {}, {}};
  app::TDesignStep step = app::DesignStep({design, options.design}, result.unitSystem, result.tension,
                                          PrintedCapacities(result.details));
  if (step.check) {
    out << '\n';
    for (const std::string& line : step.tableLines) out << line << '\n';
    out << '\n';
  }
  return step;
}

/// The load test beside a completed run: printed, and its JSON and CSV texts kept for the
/// results files.
bool CompareAndPrintLoadTest(const io::RunNamesFile& names, const std::optional<app::TLoadTest>& loadTest,
                             const RunResult& result, std::string& json, std::string& csv, std::ostream& out,
                             std::ostream& err) {
  if (!loadTest || result.status != 0) return true;
  std::string error;
  const std::optional<app::TLoadTestComparison> comparison = CompareWithRun(names.inputDataPath, *loadTest, result, error);
  if (!comparison) {
    err << "korva: " << OneLine(error) << '\n';
    return false;
  }
  for (const std::string& line : app::LoadTestTableLines(*comparison)) out << line << '\n';
  out << '\n';
  json = app::LoadTestJsonText(*loadTest, *comparison);
  csv = app::LoadTestCsvText(*comparison);
  return true;
}

#ifdef KORVA_WITH_PDF
/// The calculation package of the run (PDF), drawn by the plug-in.
bool WritePackage(const RunOptions& options, const io::RunNamesFile& names, const app::TDesignOptions& design,
                  std::ostream& out, std::ostream& err) {
  app::TPackageFiles files{names.inputDataPath, names.reportPath, names.plotDataPath};
  const io::LocalTime now = options.clock ? options.clock() : io::CurrentLocalTime();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
  app::TPackageInfo info{kVersionTag, date, options.paper == "letter" ? app::TPaperSize::Letter : app::TPaperSize::A4};
  std::string error;
  if (!WriteCalculationPackageWithPlugin(files, design, info, options.pdfFile, error)) {
    err << "korva: " << error << '\n';
    return false;
  }
  out << "Calculation package (PDF): " << platform::PathText(options.pdfFile) << '\n';
  return true;
}
#endif

/// The paths of the report and plot data, then the JSON and CSV results the options ask for.
bool WriteResults(const RunOptions& options, const io::RunNamesFile& names, const RunResult& result,
                  const app::TDesignStep* designStep, const std::string& loadTestJson,
                  const std::string& loadTestCsv, std::ostream& out, std::ostream& err) {
  out << "Report: " << platform::PathText(names.reportPath) << '\n';
  out << "Plot data: " << platform::PathText(names.plotDataPath) << '\n';
  std::string error;
  if (!options.jsonFile.empty()) {
    if (!WriteJsonResults(result, names.inputDataPath, options.jsonFile, error, designStep, loadTestJson)) {
      err << "korva: " << error << '\n';
      return false;
    }
    out << "Results (JSON): " << platform::PathText(options.jsonFile) << '\n';
  }
  if (!options.csvDir.empty()) {
    if (!WriteCsvResults(result, options.csvDir, error, designStep, loadTestCsv)) {
      err << "korva: " << error << '\n';
      return false;
    }
    out << "Results (CSV): " << platform::PathText(options.csvDir) << '\n';
  }
  return true;
}

}  // namespace

int RunCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
  ConsoleSink console;
  if (options.verbose) console = [&out](std::string_view line) { out << line << '\n'; };

  io::RunNamesFile names;
  if (!RunFiles(options, names, err)) return kExitUsage;
  // Design entries and the companion files are checked before the run, so that a bad entry
  // stops the command without leaving results that look complete.
  if (!CheckCommandEntries(options, err)) return kExitUsage;
  app::TDesignOptions design;
  std::optional<app::TLoadTest> loadTest;
  if (!ReadCompanionFiles(options, names, design, loadTest, err)) return kExitUsage;
  if (!CheckOutputs(options, names, err)) return kExitUsage;

  const std::optional<RunResult> run = RunHoldingProject(options, names, console, err);
  if (!run) return kExitUsage;
  const RunResult& result = *run;
  PrintRunSummary(result, out);
  const app::TDesignStep designStep = DesignStepOfRun(options, result, design, out);
  std::string loadTestJson;
  std::string loadTestCsv;
  if (!CompareAndPrintLoadTest(names, loadTest, result, loadTestJson, loadTestCsv, out, err)) return kExitUsage;
  if (!WriteResults(options, names, result, designStep.check ? &designStep : nullptr, loadTestJson, loadTestCsv, out, err)) {
    return kExitUsage;
  }
#ifdef KORVA_WITH_PDF
  if (!options.pdfFile.empty()) {
    if (result.status != 0) {
      err << "korva: no calculation package: the analysis stopped\n";
      return kExitStopped;
    }
    if (!WritePackage(options, names, designStep.options, out, err)) return kExitUsage;
  }
#endif
  return result.status == 0 ? kExitCompleted : kExitStopped;
}

int ConvertCommand(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& units,
                   std::ostream& err) {
  int unitSystem = 0;
  if (units == "english") {
    unitSystem = 1;
  } else if (units == "si") {
    unitSystem = 2;
  } else if (!units.empty()) {
    err << "korva convert: --units must be english or si\n";
    return kExitUsage;
  }
  std::string message;
  std::string notice;
  const bool converted = app::ConvertProjectFile(in, out, unitSystem, message, &notice);
  if (!notice.empty()) err << "korva convert: " << OneLine(notice) << '\n';
  if (!converted) {
    err << "korva convert: " << OneLine(message) << '\n';
    return kExitUsage;
  }
  return kExitCompleted;
}

}  // namespace korva::cli
