// korva: runs pile capacity analyses from the command line.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch_subcommand.h"
#include "cli/convert_subcommand.h"
#include "cli/cpt_subcommand.h"
#include "cli/loadtest_subcommand.h"
#include "cli/run_command.h"
#include "cli/run_subcommand.h"
#include "cli/study_subcommand.h"
#include "cli/subcommand.h"
#include "cli/system_console.h"
#include "common/version.h"

namespace {

using korva::cli::Subcommand;

/// The subcommands, in the order the help lists them.
std::vector<std::unique_ptr<Subcommand>> Subcommands() {
  std::vector<std::unique_ptr<Subcommand>> subcommands;
  subcommands.push_back(std::make_unique<korva::cli::RunSubcommand>());
  subcommands.push_back(std::make_unique<korva::cli::BatchSubcommand>());
  subcommands.push_back(std::make_unique<korva::cli::ConvertSubcommand>());
  subcommands.push_back(std::make_unique<korva::cli::StudySubcommand>());
  subcommands.push_back(std::make_unique<korva::cli::CptSubcommand>());
  subcommands.push_back(std::make_unique<korva::cli::LoadTestSubcommand>());
  return subcommands;
}

/// The program's own description, version flag and parsing rules.
void DescribeProgram(CLI::App& app) {
  app.description(
      "KORVA: axial capacity and short-term settlement of single driven piles.\n"
      "Runs an analysis without the desktop program and writes the report (.kv7o) and the\n"
      "plot data file (.kv7p).");
  app.require_subcommand(1);
  // Paths such as /tmp/x.kv7d are arguments, never Windows-style options.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("korva ") + korva::kVersion, "Show the version and exit");
}

/// argv-style pointers into `arguments`, ending with a null pointer.
std::vector<char*> ArgumentPointers(std::vector<std::string>& arguments) {
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments as UTF-8 text (on Windows from the UTF-16 command line), and the console
  // set to show UTF-8.
  std::vector<std::string> arguments = korva::cli::ProgramArguments(argc, argv);
  std::vector<char*> argumentPointers = ArgumentPointers(arguments);
  CLI::App app;
  DescribeProgram(app);
  const std::vector<std::unique_ptr<Subcommand>> subcommands = Subcommands();
  for (const std::unique_ptr<Subcommand>& subcommand : subcommands) subcommand->addTo(app);

  try {
    app.parse(static_cast<int>(arguments.size()), argumentPointers.data());
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : korva::cli::kExitUsage;
  }
  for (const std::unique_ptr<Subcommand>& subcommand : subcommands) {
    if (subcommand->parsed()) return subcommand->run(std::cout, std::cerr);
  }
  // The parser requires one subcommand, so one of them was parsed.
  return korva::cli::kExitUsage;
}
