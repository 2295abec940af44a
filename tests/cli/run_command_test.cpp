// The "korva run" command: outputs, summary and exit codes.
#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace korva::cli {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(KORVA_SOURCE_DIR) / "examples";

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    path = std::filesystem::temp_directory_path() /
           ("korva_cli_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Scratch() { std::filesystem::remove_all(path); }
};

TEST(RunCommand, WritesReportIntoOutFolderAndExitsZero) {
  Scratch out;
  RunOptions options;
  options.project = kExamples / "h-pile/h_pile.kv7d";
  options.outDir = out.path / "results";
  std::ostringstream stdoutText;
  std::ostringstream stderrText;
  EXPECT_EQ(RunCommand(options, stdoutText, stderrText), kExitCompleted);
  EXPECT_TRUE(std::filesystem::exists(out.path / "results" / "h_pile.kv7o"));
  EXPECT_TRUE(std::filesystem::exists(out.path / "results" / "h_pile.kv7p"));
  EXPECT_NE(stdoutText.str().find("Status 0: analysis completed."), std::string::npos);
  EXPECT_NE(stdoutText.str().find("Report: " + (out.path / "results" / "h_pile.kv7o").string()), std::string::npos);
  EXPECT_TRUE(stderrText.str().empty());
}

TEST(RunCommand, ExitCodesForStoppedRunsAndFileErrors) {
  Scratch dir;
  std::ostringstream out;
  std::ostringstream err;
  RunOptions missing;
  missing.project = dir.path / "none.kv7d";
  EXPECT_EQ(RunCommand(missing, out, err), kExitUsage);
  EXPECT_NE(err.str().find("project file not found"), std::string::npos);

  // A garbled project runs and stops with status 1.
  std::ofstream(dir.path / "bad.kv7d") << "t\nd\nj\n1 1 2 x\n";
  RunOptions bad;
  bad.project = dir.path / "bad.kv7d";
  EXPECT_EQ(RunCommand(bad, out, err), kExitStopped);
  EXPECT_NE(out.str().find("Status 1: analysis stopped: ERROR IN INPUT DATA FILE"), std::string::npos);

  RunOptions noNames;
  noNames.namesFile = dir.path / "names.dat";
  EXPECT_EQ(RunCommand(noNames, out, err), kExitUsage);
}

TEST(RunCommand, NamesFileRunsLikeTheLibrary) {
  Scratch dir;
  const auto project = kExamples / "clay-over-sand-pipe/clay_over_sand.kv7d";
  std::ofstream(dir.path / "names.dat") << "2015.7.1\n"
                                        << project.string() << "\n"
                                        << (dir.path / "r.kv7o").string() << "\n"
                                        << (dir.path / "r.kv7p").string() << "\n"
                                        << (dir.path / "r.cpt").string() << "\n";
  RunOptions options;
  options.namesFile = dir.path / "names.dat";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(options, out, err), kExitCompleted) << out.str() << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir.path / "r.kv7o"));
}

TEST(SummaryLine, UnitsFollowTheRun) {
  const MethodSummary api{4, "API RP 2A", 68.0, 251.25, 88.5, 339.75};
  EXPECT_EQ(SummaryLine(api, 1, false),
            "API RP 2A         penetration    68.00 ft  skin friction      251.3 kips  end bearing       88.5 kips"
            "  ultimate capacity      339.8 kips");
  EXPECT_NE(SummaryLine(api, 2, true).find("self weight       88.5 kN"), std::string::npos);
}

}  // namespace
}  // namespace korva::cli
