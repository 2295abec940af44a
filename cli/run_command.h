// The "korva run" command without its argument parsing, so that tests can call it.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/design/design_step.h"
#include "common/safe_file.h"
#include "common/version.h"
#include "engine/driver/run_analysis.h"

namespace korva::cli {

/// Exit codes of the command line.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitStopped = 1;
inline constexpr int kExitUsage = 2;

/// Version tag printed in the banner of runs started from the command line.
inline constexpr const char* kVersionTag = korva::kVersion;

struct RunOptions {
  /// The project (input data file) to analyse; empty when `namesFile` is given.
  std::filesystem::path project;
  /// Folder for the report and the plot data file; empty means beside the project.
  std::filesystem::path outDir;
  /// A run-names file to run exactly as the engine library would.
  std::filesystem::path namesFile;
  /// Echo the engine's console lines (banner, progress) to `out`.
  bool verbose = false;
  /// Write every result as JSON to this file (empty: none).
  std::filesystem::path jsonFile;
  /// Write every result as CSV tables into this folder (empty: none).
  std::filesystem::path csvDir;
  /// Fixed clock for reproducible reports; empty for the local time.
  Clock clock;
  /// Design-load entries of the command line; the project's .kvdesign file gives the rest.
  app::TDesignArguments design;
  /// Write the calculation package (PDF) to this file (empty: none).
  std::filesystem::path pdfFile;
  /// Paper of the calculation package: "a4" or "letter".
  std::string paper = "a4";
  /// Compare the run with a load test: this file, or with an empty path the project's
  /// PROJECT.kvloadtest; nothing: no comparison.
  std::optional<std::filesystem::path> loadTest;
};

/// Runs `project` with its report, plot data and CPT data file beside it, with the
/// command line's version tag. Missing projects give status 1 with a message. An
/// interrupted save of the project is completed or undone first (what was found goes to
/// `notice`); a pair that may not be one save's is not run (status 1).
RunResult RunProjectBesideItself(const std::filesystem::path& project, const Clock& clock,
                                 std::string* notice = nullptr);

/// The files read or written beside `project` by a run (project, CPT data, design and
/// load-test files, report, plot data), for the refusal of an output over any of them.
std::vector<InputFile> ProjectInputs(const std::filesystem::path& project);

/// Why `output` may not be written: it names one of `inputs`, or it cannot be written at
/// all (a folder, a read-only file); empty when it may.
std::string OutputError(const std::filesystem::path& output, const std::vector<InputFile>& inputs);

/// Runs one analysis and prints its status, one summary line per selected method and
/// the report path to `out`; problems with the command's own files go to `err`.
/// Returns 0 when the analysis completed, 1 when it stopped, 2 for file errors.
int RunCommand(const RunOptions& options, std::ostream& out, std::ostream& err);

/// Converts a project of any of the three formats (by extension) to the current format,
/// optionally switching its unit system (`units` "english", "si" or empty to keep it),
/// with its CPT companion file. Returns 0, or 2 with a message on `err`.
int ConvertCommand(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& units,
                   std::ostream& err);

/// Returns the summary line of one method in the run's units.
std::string SummaryLine(const MethodSummary& method, int unitSystem, bool tension);

/// A message as one clean terminal line: line breaks become a blank, other control bytes
/// (a NUL) "?".
std::string OneLine(std::string_view text);

}  // namespace korva::cli
