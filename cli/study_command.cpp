// The "korva study" command: runs a probabilistic capacity study through the Python
// package korva, so that the command line and Python scripts give the same numbers.
#include "cli/study_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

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

int StudyCommand(const StudyOptions& options, std::ostream& err) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The package of the build tree, or the one installed under the same prefix.
    const std::filesystem::path top = program.parent_path().parent_path();
    for (const std::filesystem::path& folder :
         {top / "python", top / "lib" / KORVA_PYTHON_VERSION_DIR / "site-packages",
          top / "lib" / KORVA_PYTHON_VERSION_DIR / "dist-packages", top / "lib" / "python3" / "dist-packages"}) {
      if (!std::filesystem::is_regular_file(folder / "korva" / "__init__.py", ec)) continue;
      const char* old = std::getenv("PYTHONPATH");
      std::string path = folder.string();
      if (old != nullptr && *old != '\0') path += std::string(":") + old;
      setenv("PYTHONPATH", path.c_str(), 1);
      break;
    }
  }
  const std::vector<std::string> args = StudyPythonArguments(options);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  err << "korva study: cannot start " << args[0] << ": " << std::strerror(errno) << '\n';
  return kExitUsage;
}

}  // namespace korva::cli
