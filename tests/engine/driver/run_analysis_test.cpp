// Whole runs: golden files of the examples, the checks before computing, bad input, the
// exported entry point, and independence of parallel runs.
#include "engine/driver/run_analysis.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <fstream>
#include <locale>
#include <sstream>
#include <thread>

#include "engine/driver/capacity_pass.h"
#include "tests/engine/golden.h"
#include "tests/engine/plot_reader.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

using test::ProjectText;
using test::ReadFile;
using test::ReadLines;
using test::TempDir;
using test::TextRun;

const std::filesystem::path kExamples = test::SourceDir() / "examples";
const std::filesystem::path kGolden = test::SourceDir() / "tests" / "data";

struct GoldenCase {
  const char* name;
  const char* project;
  bool extraDepths;
};

class ExampleGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ExampleGolden, ReportAndPlotDataMatch) {
  const GoldenCase& c = GetParam();
  TempDir out;
  const std::filesystem::path project = kExamples / c.project;
  const RunResult result = test::RunProject(project, out.path());
  EXPECT_EQ(result.status, 0) << result.message;
  const std::string stem = project.stem().string();
  test::ExpectMatchesGolden(out.path() / (stem + ".kv7o"), kGolden / c.name / (stem + ".kv7o"));
  test::ExpectMatchesGolden(out.path() / (stem + ".kv7p"), kGolden / c.name / (stem + ".kv7p"));
  // The desktop program's reader consumes the plot data exactly to its end.
  EXPECT_EQ(test::ReadPlotData(out.path() / (stem + ".kv7p"), c.extraDepths).error, "");
}

const GoldenCase kGoldenCases[] = {
    {"clay-over-sand-pipe", "clay-over-sand-pipe/clay_over_sand.kv7d", false},
    {"offshore-pipe-si", "offshore-pipe-si/offshore_pipe.kv7d", true},
    {"h-pile", "h-pile/h_pile.kv7d", false},
    {"cpt-import-si", "cpt-import-si/a2_pile_with_cpt.kv7d", true},
    {"unified-offshore-si", "unified-offshore-si/unified_offshore.kv7d", true},
};
INSTANTIATE_TEST_SUITE_P(Examples, ExampleGolden, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) ch = ch == '-' ? '_' : ch;
                           return name;
                         });

TEST(SoilDepthCheck, ProfileExactlyAtTipPlusTwoDiametersIsAccepted) {
  // 50 ft pile of 24 in: the soil must reach 54 ft.
  ProjectText exact;
  exact.Set(9, "54 0").Set(12, "54 1 0.8 60 35 20 ");
  EXPECT_EQ(TextRun(exact.Text()).result.status, 0);

  ProjectText shallow;
  shallow.Set(9, "53.99 0").Set(12, "53.99 1 0.8 60 35 20 ");
  TextRun run(shallow.Text());
  EXPECT_EQ(run.result.status, 1);
  // Banner, file block, timestamp and the message, nothing of the input echo.
  ASSERT_EQ(run.report.size(), 25u);
  EXPECT_EQ(run.report[20], "               Date:  March 05, 2015     Time:  09:07:03");
  EXPECT_EQ(run.report[21], "");
  EXPECT_EQ(run.report[22], "");
  EXPECT_EQ(run.report[23],
            "          COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE   53.99 FT.");
  EXPECT_EQ(run.report[24],
            "          IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER      54.00 FT.");
  EXPECT_TRUE(run.ConsoleHas("          WAS PROVIDED AT THE DEPTH      54.00 FT."));
  EXPECT_TRUE(ReadFile(run.dir.path() / "pile.kv7p").empty());
}

TEST(SegmentLimit, MoreThan500IncrementsStopAfterTheInputEcho) {
  ProjectText p;
  p.Set(7, "0 0.1 1 0 4 0");
  TextRun run(p.Text());
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(run.ReportHas(" YOUR NUMBERS OF SEGMENT  600 IS LARGER THAN"));
  EXPECT_TRUE(run.ConsoleHas(" YOUR NUMBERS OF SEGMENT  600 IS LARGER THAN"));
  EXPECT_TRUE(run.ReportHas("          * COMPUTATION RESULT *"));
  EXPECT_EQ(run.report.back(), " SEGMENT OR CONSULT MARIDON, INC. FOR CHANGING THE DEFAULT VALUE");

  ProjectText five;  // 50 ft by 0.1 ft: exactly 500 increments
  five.Set(5, "0 0 24 0 29000000 40 0").Set(7, "0 0.1 1 0 4 0").Set(9, "50 0").Set(12, "50 1 0.8 60 35 20 ");
  EXPECT_EQ(TextRun(five.Text()).result.status, 0);
}

TEST(SegmentLimit, IncrementLongerThanTheSoilBelowTheTipStops) {
  ProjectText p;
  p.Set(5, "0 0 24 0 29000000 60 0").Set(7, "0 10 1 0 4 0").Set(9, "64 0").Set(12, "64 1 0.8 60 35 20 ");
  TextRun run(p.Text());
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.message.find("INCREMENT OF PILE LENGTH IS TOO LONG"), std::string::npos);
}

TEST(ReportHeader, BannerFileBlockAndTimestamp) {
  TextRun run{ProjectText().Text()};
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  const std::vector<std::string> head(run.report.begin(), run.report.begin() + 21);
  const std::vector<std::string> expected = {
      "     =========================================================================",
      "",
      "                      KORVA for Windows, Version 2015.7.1    ",
      "",
      std::string(20, ' ') + "   A Program for Analyzing the Axial Capacity ",
      std::string(20, ' ') + "   and Short-term Settlement of Driven Piles ",
      std::string(20, ' ') + "             under Axial Loading. ",
      "",
      "     =========================================================================",
      "",
      "",
      "     Path to file locations      : " + run.dir.path().string() + "/",
      "     Name of input data file     : pile.kv7d",
      "     Name of output file         : pile.kv7o",
      "     Name of plot output file    : pile.kv7p",
      "",
      "     -------------------------------------------------------------------------",
      "                          Time and Date of Analysis",
      "     -------------------------------------------------------------------------",
      "",
      "               Date:  March 05, 2015     Time:  09:07:03",
  };
  EXPECT_EQ(head, expected);
  // Every report line ends with CR LF.
  const std::string bytes = ReadFile(run.dir.path() / "pile.kv7o");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
}

TEST(BadInput, MissingFilesAndMalformedCptGiveStatusOne) {
  TempDir dir;
  io::RunNamesFile names = test::NamesFor(dir.path() / "absent.kv7d", dir.path());
  std::vector<std::string> console;
  RunResult r = RunAnalysis({names, test::FixedTime, [&](std::string_view l) { console.emplace_back(l); }});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.message.find("THE INPUT DATA FILE"), std::string::npos);
  EXPECT_NE(ReadFile(names.reportPath).find("CANNOT BE OPENED."), std::string::npos);

  // A report in a folder that does not exist cannot be created: console only.
  names = test::NamesFor(kExamples / "h-pile/h_pile.kv7d", dir.path() / "no" / "such" / "folder");
  r = RunAnalysis({names, test::FixedTime, {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.message.find("THE OUTPUT FILE"), std::string::npos);

  // An absent CPT file is no CPT data; a malformed one stops the run.
  const auto project = dir.path() / "pile.kv7d";
  ProjectText().Write(project);
  EXPECT_EQ(test::RunProject(project, dir.path()).status, 0);
  std::ofstream(dir.path() / "pile.cpt", std::ios::binary) << " 2 5\r\n 0 100\r\n";
  r = test::RunProject(project, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.message.find("CPT DATA FILE"), std::string::npos);
}

TEST(BadInput, TruncatedAndGarbledExamplesNeverCrash) {
  for (const char* example : {"clay-over-sand-pipe/clay_over_sand.kv7d", "offshore-pipe-si/offshore_pipe.kv7d",
                              "h-pile/h_pile.kv7d"}) {
    const std::string text = ReadFile(kExamples / example);
    SCOPED_TRACE(example);
    // Every truncation at a line end is a missing record.
    for (std::size_t cut = text.find('\n'); cut + 1 < text.size(); cut = text.find('\n', cut + 1)) {
      TextRun run(text.substr(0, cut + 1));
      EXPECT_EQ(run.result.status, 1) << cut;
      EXPECT_NE(run.result.message.find("THE FILE ENDS BEFORE"), std::string::npos) << run.result.message;
      EXPECT_TRUE(run.ReportHas("          COMPUTATION DOES NOT PROCEED.")) << cut;
    }
    // Garbling one character at a time after the title records: a clean run or a message.
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) start = text.find('\n', start) + 1;
    for (std::size_t pos = start; pos < text.size(); pos += 7) {
      for (char junk : {'x', '9', '-', ',', '.'}) {
        std::string garbled = text;
        if (garbled[pos] == '\r' || garbled[pos] == '\n') continue;
        garbled[pos] = junk;
        TextRun run(garbled);
        EXPECT_TRUE(run.result.status == 0 || !run.result.message.empty()) << pos << junk;
      }
    }
  }
}

TEST(Independence, ParallelRunsGiveIdenticalFiles) {
  TempDir a;
  TempDir b;
  const auto project = kExamples / "offshore-pipe-si/offshore_pipe.kv7d";
  RunResult ra;
  RunResult rb;
  std::thread ta([&] { ra = test::RunProject(project, a.path()); });
  std::thread tb([&] { rb = test::RunProject(project, b.path()); });
  ta.join();
  tb.join();
  EXPECT_EQ(ra.status, 0);
  EXPECT_EQ(rb.status, 0);
  EXPECT_EQ(ReadFile(a.path() / "offshore_pipe.kv7o"), ReadFile(b.path() / "offshore_pipe.kv7o"));
  EXPECT_EQ(ReadFile(a.path() / "offshore_pipe.kv7p"), ReadFile(b.path() / "offshore_pipe.kv7p"));
}

// Every number of the results, bit for bit: a run that formats no text hands over what a
// run writing its files computes.
void ExpectSameDetails(const RunResult& a, const RunResult& b) {
  ASSERT_EQ(a.details.methods.size(), b.details.methods.size());
  for (std::size_t m = 0; m < a.details.methods.size(); ++m) {
    const auto& ra = a.details.methods[m].rows;
    const auto& rb = b.details.methods[m].rows;
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t i = 0; i < ra.size(); ++i) {
      EXPECT_EQ(ra[i].penetration, rb[i].penetration);
      EXPECT_EQ(ra[i].skinFriction, rb[i].skinFriction);
      EXPECT_EQ(ra[i].endBearing, rb[i].endBearing);
      EXPECT_EQ(ra[i].ultimateCapacity, rb[i].ultimateCapacity);
      EXPECT_EQ(ra[i].unitSkinFriction, rb[i].unitSkinFriction);
      EXPECT_EQ(ra[i].plugFlag, rb[i].plugFlag);
    }
  }
  ASSERT_EQ(a.details.settlement.size(), b.details.settlement.size());
  for (std::size_t n = 0; n < a.details.settlement.size(); ++n) {
    EXPECT_EQ(a.details.settlement[n].topLoad, b.details.settlement[n].topLoad);
    EXPECT_EQ(a.details.settlement[n].topMovement, b.details.settlement[n].topMovement);
  }
  ASSERT_EQ(a.details.tzCurves.size(), b.details.tzCurves.size());
  for (std::size_t c = 0; c < a.details.tzCurves.size(); ++c) {
    EXPECT_EQ(a.details.tzCurves[c].points, b.details.tzCurves[c].points);
  }
  EXPECT_EQ(a.details.tipCurve.points, b.details.tipCurve.points);
  EXPECT_EQ(a.warnings, b.warnings);
}

// The capacity rows of the plot data text (after its header line, in the order of the
// results) hold the results' numbers to their print precision: F7.2, F8.1, F8.1, F9.1, F9.3.
void ExpectDetailsArePrinted(const RunResult& r, const std::string& plotText) {
  std::istringstream in(plotText);
  std::string line;
  std::getline(in, line);  // methods, rows, units, load-transfer method
  for (const RunDetails::Method& method : r.details.methods) {
    for (const CapacityRowDetail& row : method.rows) {
      ASSERT_TRUE(std::getline(in, line));
      std::istringstream fields(line);
      double penetration = 0, skin = 0, end = 0, total = 0, unit = 0;
      fields >> penetration >> skin >> end >> total >> unit;
      ASSERT_FALSE(fields.fail()) << line;
      EXPECT_NEAR(row.penetration, penetration, 0.005 + 1e-9) << line;
      EXPECT_NEAR(row.skinFriction, skin, 0.05 + 1e-9) << line;
      EXPECT_NEAR(row.endBearing, end, 0.05 + 1e-9) << line;
      EXPECT_NEAR(row.ultimateCapacity, total, 0.05 + 1e-9) << line;
      EXPECT_NEAR(row.unitSkinFriction, unit, 0.0005 + 1e-9) << line;
    }
  }
}

TEST(InProcess, TextInputAndMemoryOutputEqualTheFiles) {
  // The offshore example has a CPT data file; the others have none.
  for (const char* example : {"offshore-pipe-si/offshore_pipe.kv7d", "h-pile/h_pile.kv7d"}) {
    SCOPED_TRACE(example);
    TempDir files;
    TempDir empty;
    const auto project = kExamples / example;
    const RunResult fromFiles = test::RunProject(project, files.path());
    ASSERT_EQ(fromFiles.status, 0);

    RunRequest request{test::NamesFor(project, files.path()), test::FixedTime, {}};
    const std::string input = ReadFile(project);
    const auto cptPath = std::filesystem::path(project).replace_extension(".cpt");
    const std::string cpt = std::filesystem::exists(cptPath) ? ReadFile(cptPath) : std::string();
    request.inputText = &input;
    request.cptText = cpt.empty() ? nullptr : &cpt;
    request.reportTarget = OutputTarget::kMemory;
    request.plotTarget = OutputTarget::kMemory;
    // The texts alone are read: the named paths exist nowhere.
    request.names.inputDataPath = empty.path() / project.filename();
    request.names.cptDataPath = empty.path() / cptPath.filename();
    request.names.reportPath = empty.path() / "report.kv7o";
    request.names.plotDataPath = empty.path() / "plot.kv7p";
    RunResult inMemory = RunAnalysis(request);
    ASSERT_EQ(inMemory.status, 0) << inMemory.message;
    EXPECT_EQ(inMemory.plotText, ReadFile(files.path() / project.stem().concat(".kv7p")));
    // The report differs only in the file names of its file block.
    std::string expected = ReadFile(files.path() / project.stem().concat(".kv7o"));
    std::string got = inMemory.reportText;
    const auto body = [](const std::string& report) { return report.substr(report.find("Time and Date")); };
    EXPECT_EQ(body(got), body(expected));
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    ASSERT_EQ(inMemory.details.methods.size(), fromFiles.details.methods.size());
    EXPECT_EQ(inMemory.details.methods[0].rows.back().ultimateCapacity,
              fromFiles.details.methods[0].rows.back().ultimateCapacity);

    // Without a kept report or plot the results are the same and nothing is written.
    request.reportTarget = OutputTarget::kNone;
    request.plotTarget = OutputTarget::kNone;
    const RunResult discarded = RunAnalysis(request);
    EXPECT_EQ(discarded.status, 0);
    EXPECT_TRUE(discarded.reportText.empty() && discarded.plotText.empty());
    EXPECT_EQ(discarded.details.settlement.size(), fromFiles.details.settlement.size());
    EXPECT_EQ(discarded.methods.back().ultimateCapacity, fromFiles.methods.back().ultimateCapacity);
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    ExpectSameDetails(discarded, fromFiles);
    ExpectDetailsArePrinted(discarded, inMemory.plotText);

    // Capacities alone (a study's samples): the same capacity tables, bit for bit, and
    // no load-transfer stage; a kept report never loses its load-transfer sections.
    request.capacityOnly = true;
    const RunResult capacities = RunAnalysis(request);
    ASSERT_EQ(capacities.status, 0) << capacities.message;
    ASSERT_EQ(capacities.details.methods.size(), fromFiles.details.methods.size());
    for (std::size_t m = 0; m < capacities.details.methods.size(); ++m) {
      const auto& got = capacities.details.methods[m].rows;
      const auto& want = fromFiles.details.methods[m].rows;
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ultimateCapacity, want[i].ultimateCapacity);
        EXPECT_EQ(got[i].skinFriction, want[i].skinFriction);
        EXPECT_EQ(got[i].endBearing, want[i].endBearing);
      }
    }
    EXPECT_EQ(capacities.warnings, fromFiles.warnings);
    EXPECT_TRUE(capacities.details.settlement.empty() && capacities.details.tzCurves.empty());
    request.reportTarget = OutputTarget::kMemory;
    EXPECT_EQ(RunAnalysis(request).reportText, inMemory.reportText);
    request.capacityOnly = false;
  }
  // Bad text input stops the run with the reader's message, as a bad file does.
  const std::string garbled = "title\r\n\r\n\r\n1 1 x\r\n";
  RunRequest bad{test::NamesFor(kExamples / "h-pile/h_pile.kv7d", "."), test::FixedTime, {}};
  bad.inputText = &garbled;
  bad.reportTarget = OutputTarget::kMemory;
  bad.plotTarget = OutputTarget::kNone;
  const RunResult stopped = RunAnalysis(bad);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_FALSE(stopped.message.empty());
  EXPECT_NE(stopped.reportText.find(stopped.message.substr(0, 20)), std::string::npos);
}

TEST(Independence, CommaDecimalLocaleChangesNothing) {
  TempDir plain;
  TempDir comma;
  const auto project = kExamples / "clay-over-sand-pipe/clay_over_sand.kv7d";
  test::RunProject(project, plain.path());
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no comma-decimal locale installed";
  std::locale::global(std::locale("de_DE.UTF-8"));
  test::RunProject(project, comma.path());
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(ReadFile(plain.path() / "clay_over_sand.kv7o"), ReadFile(comma.path() / "clay_over_sand.kv7o"));
  EXPECT_EQ(ReadFile(plain.path() / "clay_over_sand.kv7p"), ReadFile(comma.path() / "clay_over_sand.kv7p"));
}

TEST(CapacityRows, PrintEveryNthNodeAndTheFullLength) {
  EXPECT_EQ(PrintedRowCount(23, 5), 6);  // nodes 1, 6, 11, 16, 21 and 23
  EXPECT_EQ(PrintedRowCount(21, 5), 5);  // nodes 1, 6, 11, 16, 21
  EXPECT_EQ(PrintedRowCount(21, 1), 21);
  EXPECT_EQ(PrintedRowCount(1, 5), 1);
}

// The exported entry point, loaded as the desktop program loads it.
class EntryPoint : public testing::Test {
 protected:
  using Entry = std::int32_t (*)(std::int32_t);
  void SetUp() override {
    // Kept mapped after dlclose: LeakSanitizer's exit-time scan walks the
    // thread-local blocks of every module once loaded, and an unmapped one
    // crashes its tracer.
    library_ = dlopen(KORVA_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library_, nullptr) << dlerror();
    ikorva_ = reinterpret_cast<Entry>(dlsym(library_, "IKORVA"));
    underscored_ = reinterpret_cast<Entry>(dlsym(library_, "_IKORVA"));
    ASSERT_NE(ikorva_, nullptr);
    ASSERT_NE(underscored_, nullptr);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    if (library_) dlclose(library_);
  }
  void WriteNames(const std::string& text) { std::ofstream("names.dat", std::ios::binary) << text; }

  TempDir dir_;
  std::filesystem::path previous_;
  void* library_ = nullptr;
  Entry ikorva_ = nullptr;
  Entry underscored_ = nullptr;
};

TEST_F(EntryPoint, OtherRequestCodesTouchNothing) {
  WriteNames("2015.7.1\r\npile.kv7d\r\npile.kv7o\r\npile.kv7p\r\npile.cpt\r\n");
  ProjectText().Write("pile.kv7d");
  EXPECT_EQ(ikorva_(0), 1);
  EXPECT_EQ(underscored_(2), 1);
  EXPECT_FALSE(std::filesystem::exists("pile.kv7o"));
  EXPECT_EQ(underscored_(1), 0);
  EXPECT_TRUE(std::filesystem::exists("pile.kv7o"));
  EXPECT_TRUE(std::filesystem::exists("pile.kv7p"));
}

TEST_F(EntryPoint, IncompleteOrMissingNamesFileFailsWithoutPrompting) {
  EXPECT_EQ(ikorva_(1), 1);  // no names.dat at all
  WriteNames("2015.7.1\r\n");
  EXPECT_EQ(ikorva_(1), 1);
}

}  // namespace
}  // namespace korva
