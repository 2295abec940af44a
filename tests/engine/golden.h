// Helpers of the golden-file tests: fixed runs of the engine and line-by-line comparison.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/driver/run_analysis.h"
#include "tests/support/project_run.h"

namespace korva::test {

/// Set by "--update-golden": comparisons rewrite the expected file instead of failing.
bool& UpdateGoldenFiles();

/// Source folder of the repository.
std::filesystem::path SourceDir();

/// A fresh, empty temporary folder for one test, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Reads a text file as lines (CR LF or LF ends removed).
std::vector<std::string> ReadLines(const std::filesystem::path& path);

/// Reads a whole file as bytes.
std::string ReadFile(const std::filesystem::path& path);

/// Compares `actual` with the golden file `expected` line by line, masking the folder
/// line of the report. On a mismatch writes `expected`.actual and reports the first
/// differing line; with --update-golden rewrites `expected` instead.
void ExpectMatchesGolden(const std::filesystem::path& actual, const std::filesystem::path& expected);

/// Runs a project text from a temporary folder (files "pile.kv7d", ".kv7o", ".kv7p")
/// with the fixed clock, keeping the console and report lines.
struct TextRun {
  TempDir dir;
  RunResult result;
  std::vector<std::string> console;
  std::vector<std::string> report;

  explicit TextRun(const std::string& text);
  bool ReportHas(const std::string& line) const;
  bool ConsoleHas(const std::string& line) const;
  std::vector<std::string> PlotLines() const { return ReadLines(dir.path() / "pile.kv7p"); }
};

}  // namespace korva::test
