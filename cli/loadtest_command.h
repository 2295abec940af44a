// The "korva loadtest" commands without their argument parsing (import of a measured curve,
// the summary of many tests), and the pieces "korva run --load-test" uses.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_comparison.h"
#include "engine/driver/run_analysis.h"

namespace korva::cli {

/// What `korva loadtest import` was asked to do.
struct LoadTestImportOptions {
  std::filesystem::path file;     ///< CSV or text table of the curve
  std::filesystem::path project;  ///< the project whose .kvloadtest is written
  std::string loadColumn = "1";   ///< header name or number from 1
  std::string settlementColumn = "2";
  std::string loadUnit;        ///< empty: from the header ("Load [kN]")
  std::string settlementUnit;  ///< empty: from the header
  /// Loads at instrumented depths: "COLUMN=DEPTH" with the depth below the ground in metres.
  std::vector<std::string> gauges;
  std::string date;
  std::optional<double> daysSinceDriving;
  std::string note;
  std::string source;
  std::optional<double> penetration;  ///< m; empty: the project's full penetration
};

/// Reads the curve (refusing a bad one with the row named, writing nothing), writes it as
/// the project's load-test file, prints the interpreted capacities and, when the project
/// runs, the comparison with its methods (the run writes no file). Returns 0, or 2 with the
/// reason on `err`.
int LoadTestImportCommand(const LoadTestImportOptions& options, std::ostream& out, std::ostream& err);

/// What `korva loadtest summary` was asked to do.
struct LoadTestSummaryOptions {
  /// Projects (.kv7d) or their load-test files (.kvloadtest), or folders holding them.
  std::vector<std::filesystem::path> inputs;
  std::string criterion = "davisson";  ///< the measured capacity the bias and the plot use
  std::filesystem::path jsonFile;
  std::filesystem::path csvFile;
  std::filesystem::path plotFile;  ///< SVG
};

/// Runs every project with a load test (no files written by the runs), compares, and
/// prints per method and criterion the number of tests, mean and COV of measured/predicted;
/// writes the JSON (with the bias a study takes as a model factor), CSV and plot asked for.
/// Returns 0, 1 when no project gave a comparison, or 2 for usage and file errors.
int LoadTestSummaryCommand(const LoadTestSummaryOptions& options, std::ostream& out, std::ostream& err);

/// Reads the load test `given`, or the project's companion file when `given` is empty; a
/// missing companion file is an error here, since a comparison was asked for.
std::optional<app::TLoadTest> ReadLoadTestFor(const std::filesystem::path& project, const std::filesystem::path& given,
                                              std::string& error);

/// Compares a test with a completed run of `project` (whose pile it reads).
std::optional<app::TLoadTestComparison> CompareWithRun(const std::filesystem::path& project, const app::TLoadTest& test,
                                                       const RunResult& result, std::string& error);

}  // namespace korva::cli
