// Runs a project file through the engine in-process.
#include "tests/support/project_run.h"

namespace korva::test {

io::LocalTime FixedTime() { return {2015, 3, 5, 9, 7, 3}; }

io::RunNamesFile NamesFor(const ProjectRun& run) {
  const std::string stem = run.stem.empty() ? run.project.stem().string() : run.stem;
  io::RunNamesFile names;
  names.versionTag = run.versionTag;
  names.inputDataPath = run.project;
  names.reportPath = run.outDir / (stem + ".kv7o");
  names.plotDataPath = run.outDir / (stem + ".kv7p");
  std::filesystem::path cpt = run.project;
  cpt.replace_extension(".cpt");
  if (run.alwaysNameCpt || std::filesystem::exists(cpt)) names.cptDataPath = cpt;
  return names;
}

RunResult RunProject(const ProjectRun& run) {
  RunRequest request;
  request.names = NamesFor(run);
  request.clock = run.clock;
  request.console = run.console;
  return RunAnalysis(request);
}

io::RunNamesFile NamesFor(const std::filesystem::path& project, const std::filesystem::path& outDir) {
  ProjectRun run;
  run.project = project;
  run.outDir = outDir;
  return NamesFor(run);
}

RunResult RunProject(const std::filesystem::path& project, const std::filesystem::path& outDir,
                     std::vector<std::string>* console) {
  ProjectRun run;
  run.project = project;
  run.outDir = outDir;
  if (console) run.console = [console](std::string_view line) { console->emplace_back(line); };
  return RunProject(run);
}

}  // namespace korva::test
