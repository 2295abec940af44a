// Runs whose files cannot be written, whose outputs would overwrite their inputs, and
// whose results do not fit the columns of the plot data file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/driver/run_analysis.h"
#include "tests/engine/golden.h"
#include "tests/engine/plot_reader.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

using test::ProjectText;
using test::ReadFile;
using test::TempDir;

struct ConsoleRun {
  RunResult result;
  std::vector<std::string> console;
  bool ConsoleContains(const std::string& text) const {
    for (const std::string& line : console) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

ConsoleRun RunWithConsole(const io::RunNamesFile& names) {
  ConsoleRun run;
  run.result = RunAnalysis({names, test::FixedTime, [&](std::string_view l) { run.console.emplace_back(l); }});
  return run;
}

io::RunNamesFile PileNames(const TempDir& dir) {
  ProjectText().Write(dir.path() / "pile.kv7d");
  return test::NamesFor(dir.path() / "pile.kv7d", dir.path());
}

// A full disk: /dev/full accepts the open and fails every write with ENOSPC.
TEST(OutputFailure, FullDiskForTheReportStopsTheRun) {
  TempDir dir;
  io::RunNamesFile names = PileNames(dir);
  names.reportPath = "/dev/full";
  const ConsoleRun run = RunWithConsole(names);
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.message.find("THE OUTPUT FILE /dev/full COULD NOT BE WRITTEN COMPLETELY (NO SPACE LEFT"),
            std::string::npos)
      << run.result.message;
  EXPECT_TRUE(run.ConsoleContains("*** OUTPUT ERROR ***"));
  EXPECT_TRUE(run.result.methods.empty() || run.result.status == 1);
}

TEST(OutputFailure, FullDiskForThePlotDataIsToldInTheReport) {
  TempDir dir;
  io::RunNamesFile names = PileNames(dir);
  names.plotDataPath = "/dev/full";
  const ConsoleRun run = RunWithConsole(names);
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.message.find("THE PLOT DATA FILE /dev/full COULD NOT BE WRITTEN COMPLETELY"), std::string::npos);
  const std::string report = ReadFile(names.reportPath);
  EXPECT_NE(report.find("*** OUTPUT ERROR ***"), std::string::npos);
  EXPECT_NE(report.find("THE PLOT DATA FILE /dev/full COULD NOT BE WRITTEN COMPLETELY"), std::string::npos);
  EXPECT_TRUE(run.ConsoleContains("COULD NOT BE WRITTEN COMPLETELY"));
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Files in `dir` whose name holds ".tmp-": temporaries of the outputs.
std::vector<std::string> Temporaries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// The report and the plot data go to temporary files put in place at the end: a run
// killed midway, or whose disk fills, leaves the previous results whole.
TEST(OutputReplacement, AKilledOrFailedRunLeavesThePreviousResults) {
  const struct {
    const char* name;
    bool kill;          // killed once the computation proceeds
    long sizeLimit;     // bytes any file may grow to (0: no limit)
  } cases[] = {{"killed", true, 0}, {"full disk", false, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const io::RunNamesFile names = PileNames(dir);
    WriteText(names.reportPath, "previous report\r\n");
    WriteText(names.plotDataPath, "previous plot data\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
      if (c.sizeLimit > 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(c.sizeLimit), static_cast<rlim_t>(c.sizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      const RunResult result = RunAnalysis({names, test::FixedTime, [&](std::string_view line) {
                                              if (c.kill && line.find("PROCEEDING") != std::string_view::npos) {
                                                ::_exit(42);
                                              }
                                            }});
      ::_exit(result.status == 1 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.kill ? 42 : 1);
    EXPECT_EQ(ReadFile(names.reportPath), "previous report\r\n");
    EXPECT_EQ(ReadFile(names.plotDataPath), "previous plot data\r\n");
    // A failed run cleans up after itself; only a killed one leaves its temporaries.
    EXPECT_EQ(Temporaries(dir).size(), c.kill ? 2u : 0u);
  }
}

// A completed run replaces the results: through a link into the file it names, keeping
// its permissions, leaving no temporary file; a read-only report is refused as before.
TEST(OutputReplacement, ReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  TempDir dir;
  io::RunNamesFile names = PileNames(dir);
  std::filesystem::create_directory(dir.path() / "real");
  WriteText(dir.path() / "real" / "pile.kv7o", "previous report\r\n");
  ::chmod((dir.path() / "real" / "pile.kv7o").c_str(), 0640);
  std::filesystem::create_symlink(dir.path() / "real" / "pile.kv7o", names.reportPath);
  EXPECT_EQ(RunAnalysis({names, test::FixedTime, {}}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(names.reportPath));
  EXPECT_NE(ReadFile(names.reportPath).find("ULTIMATE"), std::string::npos);
  struct stat report {};
  ASSERT_EQ(::stat(names.reportPath.c_str(), &report), 0);
  EXPECT_EQ(report.st_mode & 07777, 0640u);
  EXPECT_TRUE(Temporaries(dir).empty());

  if (::geteuid() != 0) {  // an administrator may write any file
    ::chmod((dir.path() / "real" / "pile.kv7o").c_str(), 0444);
    const ConsoleRun run = RunWithConsole(names);
    EXPECT_NE(run.result.message.find("CANNOT BE CREATED"), std::string::npos) << run.result.message;
  }
}

// An output named as an input, by any spelling or link, is refused before any file is
// opened for writing.
TEST(OutputOverInput, RefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    void (*point)(io::RunNamesFile& names, const std::filesystem::path& dir);
    const char* expected;
  };
  const Case cases[] = {
      {"report is the input", [](io::RunNamesFile& n, const auto&) { n.reportPath = n.inputDataPath; },
       "IS THE INPUT DATA FILE"},
      {"plot data is the input", [](io::RunNamesFile& n, const auto&) { n.plotDataPath = n.inputDataPath; },
       "IS THE INPUT DATA FILE"},
      {"report is the CPT file", [](io::RunNamesFile& n, const auto&) { n.reportPath = n.cptDataPath; },
       "IS THE CPT DATA FILE"},
      {"another spelling",
       [](io::RunNamesFile& n, const auto& d) { n.reportPath = d / "sub" / ".." / "pile.kv7d"; },
       "IS THE INPUT DATA FILE"},
      {"another spelling through a missing folder",
       [](io::RunNamesFile& n, const auto& d) { n.reportPath = d / "missing" / ".." / "pile.kv7d"; },
       "IS THE INPUT DATA FILE"},
      {"symbolic link",
       [](io::RunNamesFile& n, const auto& d) {
         std::filesystem::create_symlink(n.inputDataPath, d / "link.kv7o");
         n.reportPath = d / "link.kv7o";
       },
       "IS THE INPUT DATA FILE"},
      {"hard link",
       [](io::RunNamesFile& n, const auto& d) {
         std::filesystem::create_hard_link(n.inputDataPath, d / "hard.kv7p");
         n.plotDataPath = d / "hard.kv7p";
       },
       "IS THE INPUT DATA FILE"},
      {"report is the plot data", [](io::RunNamesFile& n, const auto&) { n.plotDataPath = n.reportPath; },
       "ARE THE SAME FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    io::RunNamesFile names = PileNames(dir);
    std::ofstream(names.cptDataPath, std::ios::binary) << " 1 0\r\n";
    const std::string input = ReadFile(names.inputDataPath);
    c.point(names, dir.path());
    const ConsoleRun run = RunWithConsole(names);
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.message.find(c.expected), std::string::npos) << run.result.message;
    EXPECT_TRUE(run.ConsoleContains(c.expected));
    EXPECT_EQ(ReadFile(names.inputDataPath), input);
    EXPECT_EQ(ReadFile(names.cptDataPath), " 1 0\r\n");
  }
}

// A closed pile 250 ft wide in dense sand: an end bearing of millions of kips does not
// fit the F8.1 column of the plot data file. The run completes and the report names the
// values.
TEST(PlotFieldOverflow, IsWarnedInTheReportWithTheValue) {
  TempDir dir;
  ProjectText text;
  text.Set(5, "0 0 3000 0 29000000 50 0").Set(7, "0 2 1 0 4 0").Set(9, "600 0").Set(12, "600 1 0.8 60 35 40 ");
  text.Write(dir.path() / "pile.kv7d");
  const io::RunNamesFile names = test::NamesFor(dir.path() / "pile.kv7d", dir.path());
  const ConsoleRun run = RunWithConsole(names);
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_NE(ReadFile(names.plotDataPath).find("********"), std::string::npos);
  const std::string report = ReadFile(names.reportPath);
  EXPECT_NE(report.find("DO NOT FIT THEIR COLUMN OF THE PLOT DATA FILE"), std::string::npos);
  EXPECT_NE(report.find("LINE 2, FIELD 3, END BEARING "), std::string::npos);
  EXPECT_NE(report.find("WRITTEN AS \"********\""), std::string::npos);
  EXPECT_TRUE(run.ConsoleContains("DO NOT FIT THEIR COLUMN"));
}

TEST(InputRanges, MeaninglessDiametersAreRefusedNamingTheField) {
  const char* const cases[] = {"0 0 1e-100 0 29000000 50 0", "0 0 0.05 0 29000000 50 0",
                               "0 0 24 1e-40 29000000 50 0"};
  for (const char* record : cases) {
    SCOPED_TRACE(record);
    ProjectText text;
    text.Set(5, record);
    test::TextRun run(text.Text());
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.message.find("DIAMETER"), std::string::npos) << run.result.message;
  }
}

// Only regular files are read: a FIFO would block the run, /dev/zero never ends.
TEST(HostileInputs, OnlyRegularFilesOfSaneSizeAreRead) {
  TempDir dir;
  io::RunNamesFile names = PileNames(dir);
  ASSERT_EQ(::mkfifo((dir.path() / "pile.cpt").c_str(), 0600), 0);
  ConsoleRun run = RunWithConsole(names);
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.message.find("CPT DATA FILE"), std::string::npos);
  EXPECT_NE(run.result.message.find("NOT A REGULAR FILE"), std::string::npos);

  names.inputDataPath = "/dev/zero";
  run = RunWithConsole(names);
  EXPECT_NE(run.result.message.find("THE INPUT DATA FILE /dev/zero CANNOT BE OPENED: IT IS NOT A REGULAR FILE."),
            std::string::npos)
      << run.result.message;

  const std::filesystem::path big = dir.path() / "big.kv7d";
  std::filesystem::copy_file(dir.path() / "pile.kv7d", big);
  std::filesystem::resize_file(big, io::kMaxInputFileBytes + 1);
  names.inputDataPath = big;
  run = RunWithConsole(names);
  EXPECT_NE(run.result.message.find("IS NOT READ"), std::string::npos) << run.result.message;
}

// A bad value is quoted as the user wrote it, control bytes shown, on one line.
TEST(HostileInputs, BadValueIsQuotedAsWrittenOnOneLine) {
  struct Case {
    std::string value;
    std::string quoted;
  };
  const Case cases[] = {{"inf", "\"inf\""}, {std::string("2\0x", 3), "\"2\\x00x\""}, {"1\r2", "\"1\\x0D2\""}};
  for (const Case& c : cases) {
    ProjectText text;
    text.Set(5, "0 0 " + c.value + " 0 29000000 50 0");
    test::TextRun run(text.Text());
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.message.find("THE VALUE " + c.quoted + " GIVEN FOR OUTSIDE DIAMETER IS NOT A NUMBER."),
              std::string::npos)
        << run.result.message;
    for (const char ch : run.result.message) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
  }
}

}  // namespace
}  // namespace korva
