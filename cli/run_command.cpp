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

int RunCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
  ConsoleSink console;
  if (options.verbose) console = [&out](std::string_view line) { out << line << '\n'; };

  io::RunNamesFile names;
  std::error_code ec;
  if (!options.namesFile.empty()) {
    io::RunNamesRead read = io::ReadRunNamesFile(options.namesFile);
    if (!read.names) {
      err << "korva: " << read.error << '\n';
      return kExitUsage;
    }
    names = *read.names;
  } else {
    if (!std::filesystem::is_regular_file(options.project, ec)) {
      err << "korva: project file not found: " << platform::PathText(options.project) << '\n';
      return kExitUsage;
    }
    const std::filesystem::path project = std::filesystem::absolute(options.project, ec);
    std::filesystem::path outDir = options.outDir.empty() ? project.parent_path() : options.outDir;
    std::filesystem::create_directories(outDir, ec);
    if (!std::filesystem::is_directory(outDir, ec)) {
      err << "korva: output folder cannot be created: " << platform::PathText(outDir) << '\n';
      return kExitUsage;
    }
    names = NamesBeside(project, outDir);
  }

  // Design entries and the companion file are checked before the run, so that a bad entry
  // stops the command without leaving results that look complete.
  if (std::string e = DesignArgumentsError(options.design); !e.empty()) {
    err << "korva: " << e << '\n';
    return kExitUsage;
  }
  if (options.paper != "a4" && options.paper != "letter") {
    err << "korva: --paper must be a4 or letter\n";
    return kExitUsage;
  }
#ifndef KORVA_WITH_PDF
  if (!options.pdfFile.empty()) {
    err << "korva: this build has no PDF output (built without the Qt layer)\n";
    return kExitUsage;
  }
#endif
  app::TDesignRead design = app::ReadDesignFile(app::DesignFilePath(names.inputDataPath));
  if (!design.error.empty()) {
    err << "korva: " << design.error << '\n';
    return kExitUsage;
  }

  std::optional<app::TLoadTest> loadTest;
  if (options.loadTest) {
    std::string error;
    loadTest = ReadLoadTestFor(names.inputDataPath, *options.loadTest, error);
    if (!loadTest) {
      err << "korva: " << OneLine(error) << '\n';
      return kExitUsage;
    }
  }

  if (!options.design.resistanceFactors.empty() && !options.design.load && !design.options.compressionLoad &&
      !design.options.tensionLoad) {
    err << "korva: --resistance-factors needs a design load: give --design-load or set one in "
        << platform::PathText(app::DesignFilePath(names.inputDataPath)) << '\n';
    return kExitUsage;
  }

  // Every output is checked against every input (and the engine's own outputs) before
  // anything is written, so that a mistyped name never replaces the project.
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
      return kExitUsage;
    }
  }

  // The engine reads the project's files while no save of them runs; the lock is let go
  // before the outputs, whose writers read the project again.
  std::optional<app::TSaveLock> projectLock;
  if (options.namesFile.empty()) {
    std::string notice;
    std::string problem;
    projectLock = HoldProjectForRun(names.inputDataPath, notice, problem);
    if (!notice.empty()) err << "korva: " << OneLine(notice) << '\n';
    if (!projectLock) {
      err << "korva: " << OneLine(problem) << '\n';
      return kExitUsage;
    }
  }
  const RunResult result = RunAnalysis({names, options.clock, console});
  projectLock.reset();
  if (result.status == 0) {
    out << "Status 0: analysis completed.\n";
  } else {
    out << "Status 1: analysis stopped: " << OneLine(result.message) << '\n';
  }
  for (const std::string& warning : result.warnings) out << warning << '\n';
  for (const MethodSummary& m : result.methods) out << SummaryLine(m, result.unitSystem, result.tension) << '\n';
  std::optional<app::TDesignCheck> check;
  if (result.status == 0) {
    ApplyDesignArguments(options.design, result.unitSystem, result.tension, design.options);
    // The printed capacities are read back only when there is a design load to check.
    const bool loaded = result.tension ? design.options.tensionLoad.has_value() : design.options.compressionLoad.has_value();
    if (loaded) {
      check = app::CheckDesign(PrintedCapacities(result.details), design.options, result.unitSystem, result.tension);
    }
    if (check) {
      out << '\n';
      for (const std::string& line : app::DesignTableLines(*check)) out << line << '\n';
      out << '\n';
    }
  }
  const app::TDesignCheck* designCheck = check ? &*check : nullptr;
  // The load test beside the run: printed, and carried into the JSON and CSV results.
  std::string loadTestJson;
  std::string loadTestCsv;
  if (loadTest && result.status == 0) {
    std::string error;
    const std::optional<app::TLoadTestComparison> comparison = CompareWithRun(names.inputDataPath, *loadTest, result, error);
    if (!comparison) {
      err << "korva: " << OneLine(error) << '\n';
      return kExitUsage;
    }
    for (const std::string& line : app::LoadTestTableLines(*comparison)) out << line << '\n';
    out << '\n';
    loadTestJson = app::LoadTestJsonText(*loadTest, *comparison);
    loadTestCsv = app::LoadTestCsvText(*comparison);
  }
  out << "Report: " << platform::PathText(names.reportPath) << '\n';
  out << "Plot data: " << platform::PathText(names.plotDataPath) << '\n';
  std::string error;
  if (!options.jsonFile.empty()) {
    if (!WriteJsonResults(result, names.inputDataPath, options.jsonFile, error, designCheck, loadTestJson)) {
      err << "korva: " << error << '\n';
      return kExitUsage;
    }
    out << "Results (JSON): " << platform::PathText(options.jsonFile) << '\n';
  }
  if (!options.csvDir.empty()) {
    if (!WriteCsvResults(result, options.csvDir, error, designCheck, loadTestCsv)) {
      err << "korva: " << error << '\n';
      return kExitUsage;
    }
    out << "Results (CSV): " << platform::PathText(options.csvDir) << '\n';
  }
#ifdef KORVA_WITH_PDF
  if (!options.pdfFile.empty()) {
    if (result.status != 0) {
      err << "korva: no calculation package: the analysis stopped\n";
      return kExitStopped;
    }
    app::TPackageFiles files{names.inputDataPath, names.reportPath, names.plotDataPath};
    const io::LocalTime now = options.clock ? options.clock() : io::CurrentLocalTime();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
    app::TPackageInfo info{kVersionTag, date,
                           options.paper == "letter" ? app::TPaperSize::Letter : app::TPaperSize::A4};
    if (!WriteCalculationPackageWithPlugin(files, design.options, info, options.pdfFile, error)) {
      err << "korva: " << error << '\n';
      return kExitUsage;
    }
    out << "Calculation package (PDF): " << platform::PathText(options.pdfFile) << '\n';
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
