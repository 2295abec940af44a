// The command line of "korva run".
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>
#include <string>

#include "cli/run_command.h"
#include "cli/subcommand.h"
#include "common/platform/path_text.h"

namespace korva::cli {

/// "run": one project, or the files of a run-names file.
class RunSubcommand : public Subcommand {
public:
  RunSubcommand()
      : Subcommand("run",
                   "Analyse PROJECT.kv7d (its CPT data file PROJECT.cpt is read when present), or the files\n"
                   "named in a run-names file with --names. Exit code 0: analysis completed; 1: analysis\n"
                   "stopped (the report says why); 2: usage or file error.") {}

  int run(std::ostream& out, std::ostream& err) override {
    // "--load-test P.kv7d" with no file of its own: the project was taken as the option's value.
    if (mLoadTestOption->count() > 0 && mProject.empty() && mNames.empty() &&
        std::filesystem::path(mLoadTestFile).extension() == ".kv7d") {
      mProject = mLoadTestFile;
      mLoadTestFile.clear();
    }
    if (mProject.empty() == mNames.empty()) {
      err << "korva run: give either a project file or --names FILE\n" << command().help();
      return kExitUsage;
    }
    // Paths arrive as UTF-8 text on every system.
    using platform::PathFromText;
    mOptions.project = PathFromText(mProject);
    mOptions.outDir = PathFromText(mOutDir);
    mOptions.namesFile = PathFromText(mNames);
    mOptions.jsonFile = PathFromText(mJsonFile);
    mOptions.csvDir = PathFromText(mCsvDir);
    if (mDesignLoadOption->count() > 0) mOptions.design.load = mDesignLoad;
    if (mFactorOfSafetyOption->count() > 0) mOptions.design.factorOfSafety = mFactorOfSafety;
    if (mLoadTestOption->count() > 0) mOptions.loadTest = PathFromText(mLoadTestFile);
    return RunCommand(mOptions, out, err);
  }

protected:
  void addOptions(CLI::App& run) override {
    run.add_option("project", mProject, "Project (input data) file, extension .kv7d");
    run.add_option("--out", mOutDir, "Folder for the report and plot data file (default: beside the project)");
    run.add_option("--names", mNames, "Run-names file: version, input, report, plot and CPT paths, one per line");
    run.add_flag("-v,--verbose", mOptions.verbose, "Show the engine's console lines");
    run.add_option("--json", mJsonFile, "Also write every result (capacity, t-z, Q-w, load distribution, "
                                        "load settlement) with units to this JSON file");
    run.add_option("--csv", mCsvDir, "Also write every result as CSV tables into this folder");
    mDesignLoadOption = run.add_option(
        "--design-load", mDesignLoad,
        "Design load for the run's loading direction in the project's force unit (kips or kN); "
        "prints the required penetration per method (default: from PROJECT.kvdesign)");
    mFactorOfSafetyOption =
        run.add_option("--factor-of-safety", mFactorOfSafety, "Global factor of safety (at least 1)");
    run.add_option("--resistance-factors", mOptions.design.resistanceFactors,
                   "Resistance factors SKIN,TIP (or one for both) in (0, 1] for every method; "
                   "in tension the uplift factor");
    run.add_option("--pdf", mOptions.pdfFile, "Also write the calculation package to this PDF file");
    run.add_option("--paper", mOptions.paper, "Paper of the calculation package: a4 (default) or letter");
    mLoadTestOption =
        run.add_option("--load-test", mLoadTestFile,
                       "Compare with a static load test: the interpreted capacities against every method "
                       "(default file PROJECT.kvloadtest); also in --json and --csv")
            ->expected(0, 1);
  }

private:
  RunOptions mOptions;
  std::string mProject;
  std::string mOutDir;
  std::string mNames;
  std::string mJsonFile;
  std::string mCsvDir;
  double mDesignLoad = 0.0;
  double mFactorOfSafety = 0.0;
  std::string mLoadTestFile;
  CLI::Option* mDesignLoadOption = nullptr;
  CLI::Option* mFactorOfSafetyOption = nullptr;
  CLI::Option* mLoadTestOption = nullptr;
};

}  // namespace korva::cli
