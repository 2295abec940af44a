// korva: runs pile capacity analyses from the command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/batch_command.h"
#include "cli/cpt_subcommand.h"
#include "cli/loadtest_subcommand.h"
#include "cli/run_command.h"
#include "cli/study_command.h"
#include "cli/system_console.h"
#include "common/platform/path_text.h"
#include "common/version.h"

int main(int argc, char** argv) {
  // The arguments as UTF-8 text (on Windows from the UTF-16 command line), and the console
  // set to show UTF-8.
  std::vector<std::string> arguments = korva::cli::ProgramArguments(argc, argv);
  std::vector<char*> argumentPointers;
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);
  using korva::platform::PathFromText;
  CLI::App app{
      "KORVA: axial capacity and short-term settlement of single driven piles.\n"
      "Runs an analysis without the desktop program and writes the report (.kv7o) and the\n"
      "plot data file (.kv7p)."};
  app.require_subcommand(1);
  // Paths such as /tmp/x.kv7d are arguments, never Windows-style options.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("korva ") + korva::kVersion, "Show the version and exit");

  korva::cli::RunOptions options;
  std::string project;
  std::string outDir;
  std::string names;
  CLI::App* run = app.add_subcommand(
      "run",
      "Analyse PROJECT.kv7d (its CPT data file PROJECT.cpt is read when present), or the files\n"
      "named in a run-names file with --names. Exit code 0: analysis completed; 1: analysis\n"
      "stopped (the report says why); 2: usage or file error.");
  run->add_option("project", project, "Project (input data) file, extension .kv7d");
  run->add_option("--out", outDir, "Folder for the report and plot data file (default: beside the project)");
  run->add_option("--names", names, "Run-names file: version, input, report, plot and CPT paths, one per line");
  run->add_flag("-v,--verbose", options.verbose, "Show the engine's console lines");
  std::string jsonFile;
  std::string csvDir;
  run->add_option("--json", jsonFile, "Also write every result (capacity, t-z, Q-w, load distribution, "
                                      "load settlement) with units to this JSON file");
  run->add_option("--csv", csvDir, "Also write every result as CSV tables into this folder");
  double designLoad = 0.0;
  double factorOfSafety = 0.0;
  CLI::Option* designLoadOption = run->add_option(
      "--design-load", designLoad,
      "Design load for the run's loading direction in the project's force unit (kips or kN); "
      "prints the required penetration per method (default: from PROJECT.kvdesign)");
  CLI::Option* factorOfSafetyOption =
      run->add_option("--factor-of-safety", factorOfSafety, "Global factor of safety (at least 1)");
  run->add_option("--resistance-factors", options.design.resistanceFactors,
                  "Resistance factors SKIN,TIP (or one for both) in (0, 1] for every method; "
                  "in tension the uplift factor");
  run->add_option("--pdf", options.pdfFile, "Also write the calculation package to this PDF file");
  run->add_option("--paper", options.paper, "Paper of the calculation package: a4 (default) or letter");
  std::string loadTestFile;
  CLI::Option* loadTestOption =
      run->add_option("--load-test", loadTestFile,
                      "Compare with a static load test: the interpreted capacities against every method "
                      "(default file PROJECT.kvloadtest); also in --json and --csv")
          ->expected(0, 1);

  korva::cli::BatchOptions batchOptions;
  std::vector<std::string> batchInputs;
  std::string summary;
  CLI::App* batch = app.add_subcommand(
      "batch",
      "Analyse many projects in parallel; each writes its report and plot data beside itself.\n"
      "A folder means the .kv7d files directly in it. Writes a summary CSV with one row per\n"
      "project and selected method. Exit code 0 only when every project completed.");
  batch->add_option("projects", batchInputs, "Project files (.kv7d) or folders")->required();
  batch->add_option("-j,--jobs", batchOptions.jobs, "Parallel runs (default: one per core)");
  batch->add_option("--summary", summary, "Summary CSV (default: korva_batch_summary.csv beside the projects)");

  std::string convertIn;
  std::string convertOut;
  std::string units;
  CLI::App* convert = app.add_subcommand(
      "convert",
      "Bring a project to the current format: reads IN (.kv7d current, .kv6d 2014, any other\n"
      "extension the oldest format), optionally switches its units, and writes OUT with its\n"
      "CPT data file. Exit code 0: written; 2: the project could not be read or written.");
  convert->add_option("in", convertIn, "Project file to read")->required();
  convert->add_option("out", convertOut, "Project file to write (.kv7d)")->required();
  convert->add_option("--units", units, "Unit system of the written project: english or si");

  korva::cli::StudyOptions studyOptions;
  std::string studyFile;
  CLI::App* study = app.add_subcommand(
      "study",
      "Run a probabilistic capacity study described in STUDY.json (base project, uncertain soil\n"
      "properties, samples, seed): capacity percentiles against penetration, probabilities and\n"
      "required penetration, written as CSV, JSON and a plot. Runs the Python package korva.\n"
      "Exit code 0: done; 1: every run stopped; 2: the study file is at fault.");
  study->add_option("file", studyFile, "Study file (JSON)")->required();
  study->add_option("--samples", studyOptions.samples, "Number of samples (overrides the study file)");
  study->add_option("--seed", studyOptions.seed, "Seed (overrides the study file)");
  study->add_option("--workers", studyOptions.workers, "Parallel runs (default: one per core)");
  study->add_option("--csv", studyOptions.csvFile, "Percentile table (CSV)");
  study->add_option("--json", studyOptions.jsonFile, "All results (JSON)");
  study->add_option("--plot", studyOptions.plotFile, "Capacity bands (PNG or SVG)");
  const korva::cli::CptSubcommand cpt(app);
  korva::cli::LoadTestSubcommand loadTest(app);

  try {
    app.parse(static_cast<int>(arguments.size()), argumentPointers.data());
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : korva::cli::kExitUsage;
  }
  if (study->parsed()) {
    studyOptions.studyFile = PathFromText(studyFile);
    return korva::cli::StudyCommand(studyOptions, std::cerr);
  }
  if (cpt.parsed()) return cpt.run(std::cout, std::cerr);
  if (loadTest.parsed()) return loadTest.run(std::cout, std::cerr);
  if (convert->parsed()) return korva::cli::ConvertCommand(PathFromText(convertIn), PathFromText(convertOut), units, std::cerr);
  if (batch->parsed()) {
    for (const std::string& input : batchInputs) batchOptions.inputs.push_back(PathFromText(input));
    batchOptions.summary = PathFromText(summary);
    batchOptions.progress = korva::cli::StandardErrorIsTerminal();
    return korva::cli::BatchCommand(batchOptions, std::cout, std::cerr);
  }
  // "--load-test P.kv7d" with no file of its own: the project was taken as the option's value.
  if (loadTestOption->count() > 0 && project.empty() && names.empty() &&
      std::filesystem::path(loadTestFile).extension() == ".kv7d") {
    project = loadTestFile;
    loadTestFile.clear();
  }
  if (project.empty() == names.empty()) {
    std::cerr << "korva run: give either a project file or --names FILE\n" << run->help();
    return korva::cli::kExitUsage;
  }
  options.project = PathFromText(project);
  options.outDir = PathFromText(outDir);
  options.namesFile = PathFromText(names);
  options.jsonFile = PathFromText(jsonFile);
  options.csvDir = PathFromText(csvDir);
  if (designLoadOption->count() > 0) options.design.load = designLoad;
  if (factorOfSafetyOption->count() > 0) options.design.factorOfSafety = factorOfSafety;
  if (loadTestOption->count() > 0) options.loadTest = PathFromText(loadTestFile);
  return korva::cli::RunCommand(options, std::cout, std::cerr);
}
