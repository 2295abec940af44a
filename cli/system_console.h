// The command line's contact with the system it runs on: its arguments as UTF-8 text and
// whether its messages go to a terminal. system_console_posix.cpp and
// system_console_windows.cpp hold the two systems' ways.
#pragma once

#include <string>
#include <vector>

namespace korva::cli {

/// The program's arguments, argv[0] first, as UTF-8 text: on POSIX as given, on Windows
/// from the UTF-16 command line (argv there holds the ANSI code page's approximation).
/// On Windows the console is also set to show UTF-8 output.
std::vector<std::string> ProgramArguments(int argc, char** argv);

/// Whether standard error is a terminal (then progress lines are shown).
bool StandardErrorIsTerminal();

}  // namespace korva::cli
