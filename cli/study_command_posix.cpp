// "korva study" on POSIX systems: the Python package korva of the build tree (when the
// program runs from it) in the interpreter the build was made for, in place of this process.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "cli/run_command.h"
#include "cli/study_command.h"

namespace korva::cli {

int StudyCommand(const StudyOptions& options, std::ostream& err) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path buildTree = program.parent_path().parent_path() / "python";
    if (std::filesystem::is_regular_file(buildTree / "korva" / "__init__.py", ec)) {
      const char* old = std::getenv("PYTHONPATH");
      std::string path = buildTree.string();
      if (old != nullptr && *old != '\0') path += std::string(":") + old;
      setenv("PYTHONPATH", path.c_str(), 1);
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
