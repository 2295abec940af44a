// The command line of "korva convert".
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "cli/run_command.h"
#include "cli/subcommand.h"
#include "common/platform/path_text.h"

namespace korva::cli {

/// "convert": a project of any format written in the current one.
class ConvertSubcommand : public Subcommand {
public:
  ConvertSubcommand()
      : Subcommand("convert",
                   "Bring a project to the current format: reads IN (.kv7d current, .kv6d 2014, any other\n"
                   "extension the oldest format), optionally switches its units, and writes OUT with its\n"
                   "CPT data file. Exit code 0: written; 2: the project could not be read or written.") {}

  int run(std::ostream& /*out*/, std::ostream& err) override {
    return ConvertCommand(platform::PathFromText(mIn), platform::PathFromText(mOut), mUnits, err);
  }

protected:
  void addOptions(CLI::App& convert) override {
    convert.add_option("in", mIn, "Project file to read")->required();
    convert.add_option("out", mOut, "Project file to write (.kv7d)")->required();
    convert.add_option("--units", mUnits, "Unit system of the written project: english or si");
  }

private:
  std::string mIn;
  std::string mOut;
  std::string mUnits;
};

}  // namespace korva::cli
