// The "korva study" command: runs a probabilistic capacity study through the Python
// package korva, so that the command line and Python scripts give the same numbers.
#include "cli/study_command.h"

#include "cli/run_command.h"

#ifndef KORVA_PYTHON_EXECUTABLE
#define KORVA_PYTHON_EXECUTABLE "/usr/bin/python3"
#endif
#ifndef KORVA_PYTHON_VERSION_DIR
#define KORVA_PYTHON_VERSION_DIR "python3"
#endif

namespace korva::cli {

std::vector<std::string> StudyPythonArguments(const StudyOptions& options) {
  std::vector<std::string> args = {KORVA_PYTHON_EXECUTABLE, "-m", "korva", "study", options.studyFile.string()};
  if (options.samples) args.insert(args.end(), {"--samples", std::to_string(*options.samples)});
  if (options.seed) args.insert(args.end(), {"--seed", std::to_string(*options.seed)});
  if (options.workers) args.insert(args.end(), {"--workers", std::to_string(*options.workers)});
  if (!options.csvFile.empty()) args.insert(args.end(), {"--csv", options.csvFile});
  if (!options.jsonFile.empty()) args.insert(args.end(), {"--json", options.jsonFile});
  if (!options.plotFile.empty()) args.insert(args.end(), {"--plot", options.plotFile});
  return args;
}

}  // namespace korva::cli
