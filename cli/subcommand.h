// One subcommand of korva: its name and help line, the options it adds to the program's
// parser, and what it does once the command line is parsed. main lists them all; a new
// subcommand is a class of its own and one entry in that list.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <utility>

namespace korva::cli {

class Subcommand {
public:
  Subcommand(std::string name, std::string help) : mName(std::move(name)), mHelp(std::move(help)) {}
  virtual ~Subcommand() = default;
  // The parser keeps references to the members its options fill.
  Subcommand(const Subcommand&) = delete;
  Subcommand& operator=(const Subcommand&) = delete;

  const std::string& name() const { return mName; }
  const std::string& help() const { return mHelp; }

  /// Adds the subcommand with its options to the program's parser.
  void addTo(CLI::App& app) {
    mCommand = app.add_subcommand(mName, mHelp);
    addOptions(*mCommand);
  }

  /// True when the command line chose this subcommand.
  bool parsed() const { return mCommand != nullptr && mCommand->parsed(); }

  /// Runs the parsed subcommand; returns its exit code.
  virtual int run(std::ostream& out, std::ostream& err) = 0;

protected:
  /// Adds the subcommand's options (and subcommands of its own) to `command`.
  virtual void addOptions(CLI::App& command) = 0;

  /// The subcommand in the parser (after addTo).
  CLI::App& command() const { return *mCommand; }

private:
  std::string mName;
  std::string mHelp;
  CLI::App* mCommand = nullptr;
};

}  // namespace korva::cli
