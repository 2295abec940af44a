// The "korva run" command: outputs, summary and exit codes.
#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

// A save cut between its renames left a complete journal: korva run and korva batch
// complete it before the run and say so; a journal naming a link is refused and nothing
// runs or moves.
TEST(RunCommand, APendingSaveIsCompletedOrRefusedBeforeTheRun) {
  const std::filesystem::path example = kExamples / "h-pile/h_pile.kv7d";
  std::ifstream in(example, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string stale = "t\nd\nj\n1 1 2 x\n";  // what the run would stop on
  for (const bool planted : {false, true}) {
    for (const bool batch : {false, true}) {
      SCOPED_TRACE(std::string(planted ? "planted link" : "complete journal") + (batch ? ", batch" : ", run"));
      Scratch dir;
      const std::filesystem::path folder = std::filesystem::canonical(dir.path);
      const std::filesystem::path project = folder / "pile.kv7d";
      std::ofstream(project, std::ios::binary) << stale;
      std::ofstream(folder / "pile.cpt", std::ios::binary) << " 1 0\r\n";
      const std::filesystem::path temporaries[] = {folder / "pile.kv7d.saving-00000001",
                                                   folder / "pile.cpt.saving-00000001"};
      if (planted) {
        std::filesystem::create_symlink(example, temporaries[0]);
      } else {
        std::ofstream(temporaries[0], std::ios::binary) << saved;
      }
      std::ofstream(temporaries[1], std::ios::binary) << " 1 0\r\n";
      std::string journal = "KORVA SAVE JOURNAL\n";
      for (const std::filesystem::path& path : {temporaries[0], project, temporaries[1], folder / "pile.cpt"}) {
        journal += std::to_string(path.string().size()) + " " + path.string() + "\n";
      }
      std::ofstream(folder / "pile.kv7d.journal", std::ios::binary) << journal + "END\n";

      // Run from the folder's parent as "./NAME/../NAME/pile.kv7d": any spelling finds it.
      const std::filesystem::path spelt = "." / folder.parent_path().lexically_relative(std::filesystem::current_path()) /
                                          folder.filename() / ".." / folder.filename() / "pile.kv7d";
      std::string notice;
      int status = 0;
      if (batch) {
        const RunResult result = RunProjectBesideItself(spelt, {}, &notice);
        status = result.status;
      } else {
        RunOptions options;
        options.project = spelt;
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunCommand(options, out, err);
        status = code == kExitCompleted ? 0 : code == kExitUsage ? 2 : 1;
        notice = err.str();
      }
      if (planted) {
        EXPECT_EQ(status, batch ? 1 : 2);
        EXPECT_NE(notice.find("which a save does not create (it is a link)"), std::string::npos) << notice;
        std::ifstream kept(project, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), stale);
        EXPECT_FALSE(std::filesystem::exists(folder / "pile.kv7o"));
      } else {
        EXPECT_EQ(status, 0);
        EXPECT_NE(notice.find("it has now been completed"), std::string::npos) << notice;
        EXPECT_FALSE(std::filesystem::exists(folder / "pile.kv7d.journal"));
      }
    }
  }
}

TEST(SummaryLine, UnitsFollowTheRun) {
  const MethodSummary api{4, "API RP 2A", 68.0, 251.25, 88.5, 339.75};
  EXPECT_EQ(SummaryLine(api, 1, false),
            "API RP 2A         penetration    68.00 ft  skin friction      251.3 kips  end bearing       88.5 kips"
            "  ultimate capacity      339.8 kips");
  EXPECT_NE(SummaryLine(api, 2, true).find("self weight       88.5 kN"), std::string::npos);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReplaceLine(std::string text, int number, const std::string& line) {
  std::size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return text.replace(start, end - start, line + "\r");
}

TEST(RunCommand, ProjectNamedLikeItsReportIsNotOverwritten) {
  Scratch dir;
  const std::string project = ReadAll(kExamples / "h-pile/h_pile.kv7d");
  std::ofstream(dir.path / "x.kv7o", std::ios::binary) << project;
  RunOptions options;
  options.project = dir.path / "x.kv7o";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(options, out, err), kExitStopped);
  EXPECT_NE(out.str().find("IS THE INPUT DATA FILE"), std::string::npos) << out.str();
  EXPECT_EQ(ReadAll(dir.path / "x.kv7o"), project);
}

// Values that would not read back are refused with the field named, and nothing is
// written; messages are one line each.
TEST(ConvertCommand, RefusesValuesThatWouldNotReadBack) {
  struct Case {
    const char* name;
    int line;              // line of the clay-over-sand project replaced (0: none)
    const char* record;
    const char* cpt;       // CPT file beside the input (nullptr: none)
    const char* units;
    const char* expected;  // in the message
  };
  const Case cases[] = {
      {"diameter overflowing millimetres", 5, "0 0 1e308 23.5 29000000 70 0", nullptr, "si", "outside diameter"},
      {"CPT depth overflowing feet", 0, "", " 2 1\r\n  1e308  5.0E+03\r\n", "english",
       "depth of CPT point 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    std::string text = ReadAll(kExamples / "clay-over-sand-pipe/clay_over_sand.kv7d");
    if (c.line > 0) text = ReplaceLine(text, c.line, c.record);
    std::ofstream(dir.path / "in.kv7d", std::ios::binary) << text;
    if (c.cpt != nullptr) std::ofstream(dir.path / "in.cpt", std::ios::binary) << c.cpt;
    std::ostringstream err;
    EXPECT_EQ(ConvertCommand(dir.path / "in.kv7d", dir.path / "out.kv7d", c.units, err), kExitUsage);
    EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.kv7d"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.cpt"));
  }

  // The largest double is written with every digit it needs, so it reads back as itself
  // (with ten digits it would round up past the largest double and not read back).
  Scratch dir;
  std::ofstream(dir.path / "in.kv7d", std::ios::binary)
      << ReplaceLine(ReadAll(kExamples / "clay-over-sand-pipe/clay_over_sand.kv7d"), 5,
                     "0 0 1.7976931348623157e308 23.5 29000000 70 0");
  std::ostringstream err;
  ASSERT_EQ(ConvertCommand(dir.path / "in.kv7d", dir.path / "out.kv7d", "", err), 0) << err.str();
  EXPECT_NE(ReadAll(dir.path / "out.kv7d").find("1.7976931348623157E308"), std::string::npos);
}

TEST(ConvertCommand, ReadErrorIsOneLineNamingTheFile) {
  Scratch dir;
  std::ofstream(dir.path / "bad.kv7d", std::ios::binary) << "t\r\nd\r\nj\r\n1 1 x\r\n";
  std::ostringstream err;
  EXPECT_EQ(ConvertCommand(dir.path / "bad.kv7d", dir.path / "out.kv7d", "", err), kExitUsage);
  const std::string message = err.str();
  EXPECT_EQ(message.find('\r'), std::string::npos);
  EXPECT_EQ(message.find('\n'), message.size() - 1);
  EXPECT_NE(message.find("bad.kv7d: Error on Line 4 Item 3 A"), std::string::npos) << message;
}

TEST(OneLine, LineBreaksBecomeBlanksAndControlBytesQuestionMarks) {
  EXPECT_EQ(OneLine("Error on Line 5 Item 3\rA floating"), "Error on Line 5 Item 3 A floating");
  EXPECT_EQ(OneLine(std::string("a\0b\r\nc\n", 7)), "a?b c");
}

}  // namespace
}  // namespace korva::cli
