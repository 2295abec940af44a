// The command line of "korva batch".
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_command.h"
#include "cli/subcommand.h"
#include "cli/system_console.h"
#include "common/platform/path_text.h"

namespace korva::cli {

/// "batch": many projects in parallel, with a summary table.
class BatchSubcommand : public Subcommand {
public:
  BatchSubcommand()
      : Subcommand("batch",
                   "Analyse many projects in parallel; each writes its report and plot data beside itself.\n"
                   "A folder means the .kv7d files directly in it. Writes a summary CSV with one row per\n"
                   "project and selected method. Exit code 0 only when every project completed.") {}

  int run(std::ostream& out, std::ostream& err) override {
    for (const std::string& input : mInputs) mOptions.inputs.push_back(platform::PathFromText(input));
    mOptions.summary = platform::PathFromText(mSummary);
    mOptions.progress = StandardErrorIsTerminal();
    return BatchCommand(mOptions, out, err);
  }

protected:
  void addOptions(CLI::App& batch) override {
    batch.add_option("projects", mInputs, "Project files (.kv7d) or folders")->required();
    batch.add_option("-j,--jobs", mOptions.jobs, "Parallel runs (default: one per core)");
    batch.add_option("--summary", mSummary, "Summary CSV (default: korva_batch_summary.csv beside the projects)");
  }

private:
  BatchOptions mOptions;
  std::vector<std::string> mInputs;
  std::string mSummary;
};

}  // namespace korva::cli
