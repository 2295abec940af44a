// Test helpers for project files: a scratch folder, file contents, the example projects and
// reading a written project through the engine's own input reader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/project/project_file.h"
#include "engine/io/input_data_file.h"
#include "tests/support/project_run.h"

namespace korva::app::test {

/// A folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
  /// In `base` when given (a folder that exists), else the system's temporary folder.
  explicit ScratchFolder(const std::filesystem::path& base = {}) {
    std::random_device random;
    mPath = (base.empty() ? std::filesystem::temp_directory_path() : base) /
            ("korva-project-" + std::to_string(random()));
    std::filesystem::create_directories(mPath);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
  const std::filesystem::path& path() const { return mPath; }

private:
  std::filesystem::path mPath;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

/// Splits a file's text at CR LF (or LF) into lines.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

/// The example projects shipped with the program.
inline std::vector<std::filesystem::path> ExampleProjects() {
  const std::filesystem::path examples = std::filesystem::path(KORVA_SOURCE_DIR) / "examples";
  std::vector<std::filesystem::path> projects;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
    if (entry.path().extension() == ".kv7d") projects.push_back(entry.path());
  }
  std::sort(projects.begin(), projects.end());
  return projects;
}

/// What the engine reads from an input data file.
struct EngineInput {
  AnalysisInput input;
  SoilPointTable soil;
};

inline EngineInput ReadWithEngine(const std::filesystem::path& path) {
  EngineInput read;
  std::ifstream in(path, std::ios::binary);
  double waterTable = 99999.0;
  io::ReadInputDataFile(in, path.filename().string(), read.input, read.soil, waterTable);
  return read;
}

/// Opens a project file, failing the test when it cannot be read completely.
inline std::unique_ptr<TProgramData> OpenProject(TProjectTables& tables, const std::filesystem::path& path) {
  TProjectReadResult read = CreateFromFile(tables, path, FormatCodeForPath(path));
  EXPECT_TRUE(read.ok) << path << ": " << read.message;
  return std::move(read.project);
}

/// Runs a saved project through the engine in-process, as the desktop tests do: version tag
/// "KORVA 2015.7", a zeroed clock, report and plot data file named `stem` (the project's own
/// name when empty) in `outDir`. `alwaysNameCpt` false names the CPT data file beside the
/// project only when there is one.
inline RunResult RunSavedProject(const std::filesystem::path& project, const std::filesystem::path& outDir,
                                 const std::string& stem = {}, bool alwaysNameCpt = true) {
  korva::test::ProjectRun run;
  run.project = project;
  run.outDir = outDir;
  run.stem = stem;
  run.versionTag = "KORVA 2015.7";
  run.alwaysNameCpt = alwaysNameCpt;
  run.clock = [] { return io::LocalTime{}; };
  return korva::test::RunProject(run);
}

}  // namespace korva::app::test
