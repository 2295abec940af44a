// The command line's arguments and console on Windows: the UTF-16 command line, converted
// to UTF-8, and a console page of UTF-8 for the paths the program prints.
#include "cli/system_console.h"

#include <windows.h>
#include <shellapi.h>

#include <io.h>
#include <cstdio>

#include "common/platform/path_text.h"

namespace korva::cli {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  ::SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(platform::PathText(std::filesystem::path(wide[i])));
  ::LocalFree(wide);
  return arguments;
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace korva::cli
