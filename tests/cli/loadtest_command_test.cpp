// The "korva loadtest" commands and "korva run --load-test": the curve imported beside the
// project (or refused with nothing written), the comparison in the run's results, and the
// statistics of several tests.
#include "cli/loadtest_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_command.h"

namespace korva::cli {
namespace {

const std::filesystem::path kExample(KORVA_SOURCE_DIR "/examples/load-test");

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    path = std::filesystem::temp_directory_path() /
           ("korva_loadtest_cli_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    for (const char* name : {"pier3_test_pile.kv7d", "pier3_load_test.csv"}) {
      std::filesystem::copy_file(kExample / name, path / name);
    }
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  std::filesystem::path project() const { return path / "pier3_test_pile.kv7d"; }
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LoadTestImportOptions ImportOf(const Scratch& scratch, const std::string& csv) {
  LoadTestImportOptions options;
  options.file = scratch.path / csv;
  options.project = scratch.project();
  options.loadColumn = "Head load";
  options.settlementColumn = "Head settlement";
  return options;
}

TEST(LoadTestCommand, ImportWritesTheCompanionFileAndPrintsTheComparison) {
  Scratch scratch;
  std::ostringstream out, err;
  ASSERT_EQ(LoadTestImportCommand(ImportOf(scratch, "pier3_load_test.csv"), out, err), kExitCompleted) << err.str();
  // The same curve and interpretation as the example's own file.
  EXPECT_EQ(nlohmann::json::parse(Read(scratch.path / "pier3_test_pile.kvloadtest"))["points"],
            nlohmann::json::parse(Read(kExample / "pier3_test_pile.kvloadtest"))["points"]);
  EXPECT_NE(out.str().find("Davisson offset limit        531.2 kips  at 0.860 in"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Load at 10% D                662.3 kips  at 1.800 in"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("API RP 2A               659.7      0.81      1.30      1.00      1.09"), std::string::npos) << out.str();
  // The import ran the project without writing its report.
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "pier3_test_pile.kv7o"));
}

TEST(LoadTestCommand, BadCurvesAreRefusedNamingTheRowAndNothingIsWritten) {
  Scratch scratch;
  const std::filesystem::path target = scratch.path / "pier3_test_pile.kvloadtest";
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Head load [kips],Head settlement [in]\n0,0\n100,0.1\n", "at least three"},
      {"Head load [kips],Head settlement [in]\n0,0\n100,0.1\n90,0.2\n", "row 3 (line 4): the load is not greater"},
      {"Head load [kips],Head settlement [in]\n0,0\n100,-0.1\n200,0.2\n", "row 2 (line 3): the settlement is negative"},
      {"Head load,Head settlement [in]\n0,0\n100,0.1\n200,0.2\n", "the unit of the loads is missing"},
  };
  for (const auto& c : cases) {
    std::ofstream(scratch.path / "bad.csv", std::ios::binary) << c.text;
    std::ostringstream out, err;
    EXPECT_EQ(LoadTestImportCommand(ImportOf(scratch, "bad.csv"), out, err), kExitUsage);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

TEST(LoadTestCommand, RunCarriesTheComparisonIntoJsonAndCsvAndRefusesAMissingTest) {
  Scratch scratch;
  RunOptions options;
  options.project = scratch.project();
  options.loadTest = std::filesystem::path();
  options.jsonFile = scratch.path / "results.json";
  options.csvDir = scratch.path / "csv";
  std::ostringstream out, err;
  // No companion file yet: refused before the run, nothing written.
  EXPECT_EQ(RunCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find("no load test"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "pier3_test_pile.kv7o"));

  std::filesystem::copy_file(kExample / "pier3_test_pile.kvloadtest", scratch.path / "pier3_test_pile.kvloadtest");
  ASSERT_EQ(RunCommand(options, out, err), kExitCompleted) << err.str();
  const nlohmann::json loadTest = nlohmann::json::parse(Read(options.jsonFile))["loadTest"];
  EXPECT_EQ(loadTest["schemaVersion"], 1);
  EXPECT_EQ(loadTest["units"]["load"], "kips");
  EXPECT_NEAR(loadTest["interpretations"][0]["load"].get<double>(), 531.15, 0.01);
  EXPECT_EQ(loadTest["interpretations"][1]["extrapolated"], true);
  EXPECT_EQ(loadTest["methods"].size(), 4u);
  EXPECT_NE(Read(options.csvDir / "load_test.csv").find("API RP 2A,davisson,"), std::string::npos);
}

TEST(LoadTestCommand, SummaryGivesCountMeanAndCovPerMethod) {
  Scratch scratch;
  std::filesystem::copy_file(kExample / "pier3_test_pile.kvloadtest", scratch.path / "pier3_test_pile.kvloadtest");
  // A second copy of the pile measured 10 % stronger: ratios r and 1.1 r.
  std::filesystem::copy_file(scratch.project(), scratch.path / "twin.kv7d");
  nlohmann::json twin = nlohmann::json::parse(Read(kExample / "pier3_test_pile.kvloadtest"));
  for (nlohmann::json& p : twin["points"]) p["load"] = p["load"].get<double>() * 1.1;
  std::ofstream(scratch.path / "twin.kvloadtest") << twin.dump();
  LoadTestSummaryOptions options;
  options.inputs = {scratch.path};
  options.criterion = "maximumLoad";
  options.jsonFile = scratch.path / "summary.json";
  options.plotFile = scratch.path / "summary.svg";
  std::ostringstream out, err;
  ASSERT_EQ(LoadTestSummaryCommand(options, out, err), kExitCompleted) << err.str();
  const nlohmann::json summary = nlohmann::json::parse(Read(options.jsonFile));
  const nlohmann::json& api = summary["bias"]["API RP 2A"];
  EXPECT_EQ(api["count"], 2);
  // Largest loads 720 and 792 kips over one prediction: ratios r and 1.1 r, mean 1.05 r,
  // sample standard deviation 0.05 r sqrt(2).
  EXPECT_NEAR(api["mean"].get<double>(), 1.05 * 720.0 / 659.7, 1e-4);
  EXPECT_NEAR(api["cov"].get<double>(), 0.05 * std::sqrt(2.0) / 1.05, 1e-6);
  EXPECT_NE(Read(options.plotFile).find("1:1"), std::string::npos);

  options.plotFile = scratch.path / "summary.png";
  EXPECT_EQ(LoadTestSummaryCommand(options, out, err), kExitUsage);
}

}  // namespace
}  // namespace korva::cli

#ifdef KORVA_WITH_PDF
namespace korva::cli {
namespace {

TEST(LoadTestCommand, CalculationPackageHasALoadTestPage) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils not installed";
  Scratch scratch;
  std::filesystem::copy_file(kExample / "pier3_test_pile.kvloadtest", scratch.path / "pier3_test_pile.kvloadtest");
  RunOptions options;
  options.project = scratch.project();
  options.pdfFile = scratch.path / "package.pdf";
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand(options, out, err), kExitCompleted) << err.str();
  const std::filesystem::path text = scratch.path / "package.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + options.pdfFile.string() + "' '" + text.string() + "'").c_str()), 0);
  const std::string pdf = Read(text);
  for (const char* expected : {"Load test", "Tested 2026-05-20, 14.0 days after driving; 11 readings.",
                               "Davisson offset limit        531.2 kips", "Measured (load test)"}) {
    EXPECT_NE(pdf.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
}  // namespace korva::cli
#endif
