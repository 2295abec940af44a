// The command line's arguments and terminal on POSIX systems.
#include "cli/system_console.h"

#include <unistd.h>

#include <cstdio>

namespace korva::cli {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

bool StandardErrorIsTerminal() { return isatty(fileno(stderr)) != 0; }

}  // namespace korva::cli
