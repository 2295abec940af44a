// The command line of "korva loadtest import" and "korva loadtest summary".
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "cli/loadtest_command.h"
#include "cli/subcommand.h"

namespace korva::cli {

/// "loadtest" with its "import" and "summary" subcommands.
class LoadTestSubcommand : public Subcommand {
public:
  LoadTestSubcommand()
      : Subcommand("loadtest", "Static load tests of a project's pile: import a measured load-settlement\n"
                               "curve, compare it with the methods, summarise many tests. Exit code 0: done;\n"
                               "1: no test could be compared; 2: a file or entry is at fault.") {}

  int run(std::ostream& out, std::ostream& err) override {
    if (mSummary->parsed()) return LoadTestSummaryCommand(mSummaryOptions, out, err);
    if (mImport->get_option("--days-since-driving")->count() > 0) mImportOptions.daysSinceDriving = mDays;
    if (mImport->get_option("--penetration")->count() > 0) mImportOptions.penetration = mPenetration;
    return LoadTestImportCommand(mImportOptions, out, err);
  }

protected:
  void addOptions(CLI::App& loadTest) override {
    loadTest.require_subcommand(1);
    mImport = loadTest.add_subcommand(
        "import",
        "Read a load-settlement curve from a CSV or text table and write it as the project's load\n"
        "test (PROJECT.kvloadtest); print the interpreted capacities and the comparison with the\n"
        "project's methods. A curve with fewer than three readings, loads that do not increase,\n"
        "a negative settlement or a unit not named is refused, naming the row; nothing is written.");
    mImport->add_option("file", mImportOptions.file, "CSV or text table with a header row")->required();
    mImport->add_option("--project", mImportOptions.project, "Project file (.kv7d) the test belongs to")->required();
    mImport->add_option("--load-column", mImportOptions.loadColumn, "Column of the head load (header name or number; default 1)");
    mImport->add_option("--settlement-column", mImportOptions.settlementColumn,
                        "Column of the head settlement (header name or number; default 2)");
    mImport->add_option("--load-unit", mImportOptions.loadUnit, "Unit of the loads: kN, MN, N, kips, lb, tons, t (default: from the header)");
    mImport->add_option("--settlement-unit", mImportOptions.settlementUnit, "Unit of the settlements: mm, cm, m, in, ft (default: from the header)");
    mImport->add_option("--gauge", mImportOptions.gauges, "Load at an instrumented depth: COLUMN=DEPTH (m below the ground); repeatable");
    mImport->add_option("--date", mImportOptions.date, "Date of the test (YYYY-MM-DD)");
    mImport->add_option("--days-since-driving", mDays, "Days from the end of driving to the test");
    mImport->add_option("--note", mImportOptions.note, "A note kept with the test");
    mImport->add_option("--source", mImportOptions.source, "Where the numbers come from");
    mImport->add_option("--penetration", mPenetration, "Penetration of the tested pile in m (default: the project's)");
    mSummary = loadTest.add_subcommand(
        "summary",
        "Run every project with a load test and give, per method, the number of tests and the mean\n"
        "and COV of measured/predicted capacity (the bias a study can take as a model factor).");
    mSummary->add_option("inputs", mSummaryOptions.inputs, "Projects, .kvloadtest files or folders")->required();
    mSummary->add_option("--criterion", mSummaryOptions.criterion,
                         "Measured capacity of the bias and plot: davisson (default), chinKondner, tenPercentDiameter, maximumLoad");
    mSummary->add_option("--json", mSummaryOptions.jsonFile, "Write the statistics, bias and pairs as JSON");
    mSummary->add_option("--csv", mSummaryOptions.csvFile, "Write the statistics as CSV");
    mSummary->add_option("--plot", mSummaryOptions.plotFile, "Write predicted against measured capacity (SVG)");
  }

private:
  CLI::App* mImport = nullptr;
  CLI::App* mSummary = nullptr;
  LoadTestImportOptions mImportOptions;
  LoadTestSummaryOptions mSummaryOptions;
  double mDays = 0.0;
  double mPenetration = 0.0;
};

}  // namespace korva::cli
