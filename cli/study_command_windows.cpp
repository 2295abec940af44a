// "korva study" on Windows: studies run the Python package korva, which the Windows build
// does not include.
#include <ostream>

#include "cli/run_command.h"
#include "cli/study_command.h"

namespace korva::cli {

int StudyCommand(const StudyOptions&, std::ostream& err) {
  err << "korva study: not available in this build (studies run the Python package korva, which the "
         "Windows build does not include)\n";
  return kExitUsage;
}

}  // namespace korva::cli
