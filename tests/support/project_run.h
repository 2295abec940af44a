// Runs a project file through the engine in-process, the way the tests of the engine, the
// desktop core and the desktop windows all do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/driver/run_analysis.h"
#include "engine/io/run_names.h"

namespace korva::test {

/// The clock of every golden run: 5 March 2015, 09:07:03.
io::LocalTime FixedTime();

/// One in-process run of a project file: which files it reads and writes, its clock and
/// its console.
struct ProjectRun {
  std::filesystem::path project;  ///< input data file (.kv7d)
  std::filesystem::path outDir;   ///< folder of the report (.kv7o) and plot data file (.kv7p)
  std::string stem;               ///< their name without extension; the project's when empty
  std::string versionTag = io::VersionTagField("2015.7.1");
  /// True: the CPT data file beside the project is named whether or not it exists, as the
  /// desktop program names it. False: it is named only when it exists.
  bool alwaysNameCpt = true;
  Clock clock = FixedTime;  ///< an empty clock is the machine's local time
  ConsoleSink console;      ///< an empty console discards the lines
};

/// The run-names of `run`.
io::RunNamesFile NamesFor(const ProjectRun& run);

/// Runs `run.project` with the files, clock and console of `run`.
RunResult RunProject(const ProjectRun& run);

/// Run names for `project` with the report and plot data file in `outDir`, named after
/// the project, the CPT data file beside the project, version tag "2015.7.1".
io::RunNamesFile NamesFor(const std::filesystem::path& project, const std::filesystem::path& outDir);

/// Runs `project` into `outDir` with the fixed clock, collecting the console lines.
RunResult RunProject(const std::filesystem::path& project, const std::filesystem::path& outDir,
                     std::vector<std::string>* console = nullptr);

}  // namespace korva::test
