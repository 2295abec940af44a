// The command line of "korva cpt info" and "korva cpt import".
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "app/project/cpt_sounding.h"
#include "cli/cpt_command.h"
#include "cli/run_command.h"
#include "cli/subcommand.h"
#include "common/platform/path_text.h"

namespace korva::cli {

/// "cpt" with its "info" and "import" subcommands.
class CptSubcommand : public Subcommand {
public:
  CptSubcommand()
      : Subcommand("cpt", "Cone soundings from GEF, AGS4 or CSV files: list them, or import one as a\n"
                          "project's CPT data. Exit code 0: done; 2: the file or project could not be used.") {}

  int run(std::ostream& out, std::ostream& err) override {
    // Paths arrive as UTF-8 text on every system.
    if (mInfo->parsed()) return CptInfoCommand(platform::PathFromText(mInfoFile), out, err);
    CptImportOptions options = mOptions;
    options.file = platform::PathFromText(mImportFile);
    options.project = platform::PathFromText(mImportProject);
    return CptImportCommand(options, out, err);
  }

protected:
  void addOptions(CLI::App& cpt) override {
    cpt.require_subcommand(1);
    mInfo = cpt.add_subcommand("info", "List the soundings of FILE with their columns and units.");
    mInfo->add_option("file", mInfoFile, "GEF (.gef), AGS4 (.ags) or CSV/text file")->required();
    const std::string most = std::to_string(app::kCptImportMaxPoints);
    mImport = cpt.add_subcommand(
        "import",
        "Import one sounding of FILE into the CPT data file (.cpt) of a project, converted into the\n"
        "project's units; more than " + most + " readings are averaged over " + most + " equal depth intervals.");
    mImport->add_option("file", mImportFile, "GEF (.gef), AGS4 (.ags) or CSV/text file")->required();
    mImport->add_option("--project", mImportProject, "Project file (.kv7d) whose CPT data is written")->required();
    mImport->add_option("--sounding", mOptions.sounding, "Sounding to import, as `korva cpt info` names it");
    mImport->add_option("--depth", mOptions.depth, "Depth reference: penetration (default) or corrected");
    mImport->add_option("--depth-column", mOptions.depthColumn, "CSV: depth column, by header name or number from 1");
    mImport->add_option("--qc-column", mOptions.qcColumn, "CSV: cone resistance column, by header name or number");
    mImport->add_option("--depth-unit", mOptions.depthUnit, "CSV: unit of depth (m, cm, mm, ft, in)");
    mImport->add_option("--qc-unit", mOptions.qcUnit, "CSV: unit of cone resistance (MPa, kPa, bar, tsf, ksf, psf, psi)");
    mImport->add_flag("--use-for-layers", mOptions.useForLayers,
                      "Make the sand and clay layers the sounding reaches read it (their qc set to 0, which\n"
                      "means \"from the sounding\"); the project file is rewritten");
  }

private:
  CLI::App* mInfo = nullptr;
  CLI::App* mImport = nullptr;
  std::string mInfoFile;
  std::string mImportFile;
  std::string mImportProject;
  CptImportOptions mOptions;
};

}  // namespace korva::cli
