// "korva batch" and the machine-readable results of "korva run".
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/batch_command.h"
#include "cli/result_export.h"
#include "cli/run_command.h"

namespace korva::cli {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(KORVA_SOURCE_DIR) / "examples";

struct Folder {
  std::filesystem::path path;
  explicit Folder(const std::string& name) : path(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BatchCommand, BadProjectFailsAloneAndTheSummaryListsEveryMethod) {
  Folder dir("korva_batch_test");
  for (const char* p : {"clay-over-sand-pipe/clay_over_sand.kv7d", "h-pile/h_pile.kv7d"}) {
    std::filesystem::copy_file(kExamples / p, dir.path / std::filesystem::path(p).filename());
  }
  std::ofstream(dir.path / "broken.kv7d") << "only a title\n";
  std::ofstream(dir.path / "notes.txt") << "not a project\n";
  BatchOptions options;
  options.inputs = {dir.path};
  options.jobs = 2;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(BatchCommand(options, out, err), kExitStopped);
  const auto rows = Lines(dir.path / "korva_batch_summary.csv");
  ASSERT_EQ(rows.size(), 1u + 1u + 4u + 3u);  // header, broken, four methods, three methods
  EXPECT_EQ(rows[1].rfind((dir.path / "broken.kv7d").string() + ",1,", 0), 0u) << rows[1];
  EXPECT_NE(rows[1].find("THE FILE ENDS BEFORE"), std::string::npos);
  EXPECT_NE(rows[2].find(",0,ft-kips,FHWA,68,"), std::string::npos) << rows[2];
  EXPECT_TRUE(std::filesystem::exists(dir.path / "h_pile.kv7o"));
  EXPECT_NE(out.str().find("2 of 3 projects completed, 1 stopped"), std::string::npos);

  // Only good projects: exit code 0; the same results on one thread as on two.
  std::filesystem::remove(dir.path / "broken.kv7d");
  options.jobs = 1;
  options.summary = dir.path / "one.csv";
  EXPECT_EQ(BatchCommand(options, out, err), kExitCompleted);
  auto one = Lines(dir.path / "one.csv");
  options.jobs = 2;
  options.summary = dir.path / "two.csv";
  EXPECT_EQ(BatchCommand(options, out, err), kExitCompleted);
  EXPECT_EQ(one, Lines(dir.path / "two.csv"));

  options.inputs = {dir.path / "none"};
  EXPECT_EQ(BatchCommand(options, out, err), kExitStopped);  // a missing project stops alone
}

TEST(ResultExport, JsonAndCsvCarryEveryResultWithUnits) {
  Folder dir("korva_export_test");
  RunOptions options;
  options.project = kExamples / "offshore-pipe-si/offshore_pipe.kv7d";
  options.outDir = dir.path;
  options.jsonFile = dir.path / "results.json";
  options.csvDir = dir.path / "csv";
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCommand(options, out, err), kExitCompleted) << err.str();
  std::ifstream in(options.jsonFile);
  const nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["unitSystem"], "SI");
  EXPECT_EQ(doc["units"]["force"], "kN");
  EXPECT_EQ(doc["capacity"].size(), 5u);
  EXPECT_EQ(doc["capacity"][0]["name"], "API RP 2A");
  EXPECT_EQ(doc["capacity"][0]["rows"].size(), 61u);  // every second 0.5 m increment to 60 m
  EXPECT_EQ(doc["loadSettlement"].size(), 9u);
  EXPECT_EQ(doc["loadDistributions"].size(), 9u);
  EXPECT_EQ(doc["tipCurve"].size(), 10u);
  EXPECT_EQ(doc["extraTzCurves"].size(), 3u);
  EXPECT_GT(doc["tzCurves"].size(), 0u);
  const auto capacity = Lines(options.csvDir / "capacity.csv");
  EXPECT_EQ(capacity[0], "method,penetration_m,skin_friction_kN,end_bearing_kN,ultimate_capacity_kN,"
                         "unit_skin_friction_kPa,plug_controls");
  EXPECT_EQ(capacity.size(), 1u + 5u * 61u);
  EXPECT_EQ(Lines(options.csvDir / "load_settlement.csv").size(), 10u);
}

TEST(CsvField, QuotesOnlyWhenNeeded) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
}

}  // namespace
}  // namespace korva::cli
