// The command line of "korva study".
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "cli/study_command.h"
#include "cli/subcommand.h"
#include "common/platform/path_text.h"

namespace korva::cli {

/// "study": a probabilistic capacity study, run by the Python package.
class StudySubcommand : public Subcommand {
public:
  StudySubcommand()
      : Subcommand("study",
                   "Run a probabilistic capacity study described in STUDY.json (base project, uncertain soil\n"
                   "properties, samples, seed): capacity percentiles against penetration, probabilities and\n"
                   "required penetration, written as CSV, JSON and a plot. Runs the Python package korva.\n"
                   "Exit code 0: done; 1: every run stopped; 2: the study file is at fault.") {}

  int run(std::ostream& /*out*/, std::ostream& err) override {
    mOptions.studyFile = platform::PathFromText(mFile);
    return StudyCommand(mOptions, err);
  }

protected:
  void addOptions(CLI::App& study) override {
    study.add_option("file", mFile, "Study file (JSON)")->required();
    study.add_option("--samples", mOptions.samples, "Number of samples (overrides the study file)");
    study.add_option("--seed", mOptions.seed, "Seed (overrides the study file)");
    study.add_option("--workers", mOptions.workers, "Parallel runs (default: one per core)");
    study.add_option("--csv", mOptions.csvFile, "Percentile table (CSV)");
    study.add_option("--json", mOptions.jsonFile, "All results (JSON)");
    study.add_option("--plot", mOptions.plotFile, "Capacity bands (PNG or SVG)");
  }

private:
  StudyOptions mOptions;
  std::string mFile;
};

}  // namespace korva::cli
