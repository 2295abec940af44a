// "korva study" on POSIX systems: the Python package korva of the build tree (when the
// program runs from it) or the one installed under the same prefix, in the interpreter the
// build was made for, in place of this process.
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
