// "korva run" with a design load: the required-penetration table on the console, in JSON and
// CSV, bad entries, and the calculation package (PDF) read back with poppler's tools.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <unistd.h>

#include "app/design/design_options.h"
#include "app/design/design_plots.h"
#include "app/project/project_file.h"
#include "cli/run_command.h"

namespace korva::cli {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(KORVA_SOURCE_DIR) / "examples";

struct Workspace {
  std::filesystem::path dir;
  std::filesystem::path project;
  Workspace() {
    dir = std::filesystem::temp_directory_path() /
          ("korva_design_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    project = dir / "clay_over_sand.kv7d";
    std::filesystem::copy_file(kExamples / "clay-over-sand-pipe/clay_over_sand.kv7d", project);
  }
  ~Workspace() { std::filesystem::remove_all(dir); }
  RunOptions Options() const {
    RunOptions options;
    options.project = project;
    options.clock = [] { return io::LocalTime{2026, 12, 12, 9, 7, 3}; };
    return options;
  }
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DesignRun, PrintsTheTableAndWritesItToJsonAndCsv) {
  Workspace w;
  RunOptions options = w.Options();
  options.design.load = 150.0;
  options.jsonFile = w.dir / "r.json";
  options.csvDir = w.dir / "csv";
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCommand(options, out, err), kExitCompleted) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Design load (compression): 150.0 kips; global factor of safety"), std::string::npos);
  EXPECT_NE(text.find("FS 2.5"), std::string::npos);

  const nlohmann::json doc = nlohmann::json::parse(Slurp(w.dir / "r.json"));
  const nlohmann::json& design = doc.at("design");
  EXPECT_EQ(design.at("loading"), "compression");
  EXPECT_EQ(design.at("load"), 150.0);
  ASSERT_EQ(design.at("methods").size(), doc.at("capacity").size());
  // The required penetration lies where the allowable capacity of the printed rows around it
  // brackets the load; check it against the capacity rows of the same JSON.
  for (std::size_t m = 0; m < design.at("methods").size(); ++m) {
    const nlohmann::json& entry = design.at("methods")[m];
    ASSERT_EQ(entry.at("status"), "reached");
    const double z = entry.at("requiredPenetration").get<double>();
    const nlohmann::json& rows = doc.at("capacity")[m].at("rows");
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const double z0 = rows[i - 1].at("penetration").get<double>();
      const double z1 = rows[i].at("penetration").get<double>();
      if (z <= z0 || z > z1) continue;
      EXPECT_LT(rows[i - 1].at("ultimateCapacity").get<double>() / 2.5, 150.0 + 0.05);
      EXPECT_GE(rows[i].at("ultimateCapacity").get<double>() / 2.5, 150.0 - 0.05);
    }
  }
  // The desktop program and the PDF compute from the plot data file: the same printed rows,
  // so the same required penetrations to the last digit.
  app::TProjectTables tables;
  app::TProjectReadResult read = app::CreateFromFile(tables, w.project, app::project_format::kKorva2015);
  ASSERT_TRUE(read.ok);
  app::TResultPlots plots;
  ASSERT_TRUE(app::LoadPlotData(plots, *read.project, w.dir / "clay_over_sand.kv7p"));
  app::TDesignOptions fromFile;
  fromFile.compressionLoad = 150.0;
  const std::optional<app::TDesignCheck> desktop = app::DesignStepOfPlots(plots, *read.project, fromFile).check;
  ASSERT_TRUE(desktop.has_value());
  ASSERT_EQ(desktop->methods.size(), design.at("methods").size());
  for (std::size_t m = 0; m < desktop->methods.size(); ++m) {
    EXPECT_EQ(desktop->methods[m].penetration, design.at("methods")[m].at("requiredPenetration").get<double>());
  }

  const std::string csv = Slurp(w.dir / "csv" / "required_penetration.csv");
  EXPECT_EQ(csv.rfind("method,loading,design_load_kips,required_penetration_ft,", 0), 0u);
  EXPECT_NE(csv.find("FHWA,compression,150,"), std::string::npos);
}

TEST(DesignRun, CompanionFileGivesResistanceFactorsAndNotReachedLoads) {
  Workspace w;
  app::TDesignOptions design = app::DefaultDesignOptions();
  design.compressionLoad = 5000.0;  // beyond every method's capacity
  design.approach = app::TSafetyApproach::ResistanceFactors;
  app::WriteDesignFile(app::DesignFilePath(w.project), design);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCommand(w.Options(), out, err), kExitCompleted) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("5000.0 kips; resistance factors (LRFD)"), std::string::npos);
  EXPECT_NE(text.find("not reached within the pile length  "), std::string::npos);
  EXPECT_NE(text.find("phi skin 0.35, tip 0.35"), std::string::npos);
  // API RP 2A has no AASHTO default: its factors must be entered.
  EXPECT_NE(text.find("resistance factors not entered"), std::string::npos);
}

TEST(DesignRun, BadEntriesStopBeforeTheRunWithAMessage) {
  struct Case {
    app::TDesignArguments arguments;
    const char* message;
  };
  const Case cases[] = {
      {{0.0, std::nullopt, ""}, "--design-load: The design load must be greater than 0."},
      {{-10.0, std::nullopt, ""}, "--design-load: The design load must be greater than 0."},
      {{100.0, 0.9, ""}, "--factor-of-safety: A factor of safety must be at least 1."},
      {{100.0, std::nullopt, "0.45,1.2"}, "--resistance-factors: A resistance factor must be greater than 0"},
      {{100.0, std::nullopt, "0"}, "--resistance-factors: A resistance factor must be greater than 0"},
      {{100.0, std::nullopt, "abc"}, "--resistance-factors: give SKIN,TIP"},
  };
  for (const Case& c : cases) {
    Workspace w;
    RunOptions options = w.Options();
    options.design = c.arguments;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(w.dir / "clay_over_sand.kv7o"));
  }
  Workspace w;
  std::ofstream(app::DesignFilePath(w.project)) << R"({"compressionLoad": 0})";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(w.Options(), out, err), kExitUsage);
  EXPECT_NE(err.str().find("compressionLoad: The design load must be greater than 0."), std::string::npos);
}

#ifdef KORVA_WITH_PDF
// Runs a command and returns its standard output; empty when it could not be started.
std::string Capture(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) text += buffer.data();
  pclose(pipe);
  return text;
}

bool HavePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0; }

TEST(DesignRun, PdfHasItsPagesTextAndPaperSize) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed";
  Workspace w;
  for (const char* paper : {"a4", "letter"}) {
    SCOPED_TRACE(paper);
    RunOptions options = w.Options();
    options.design.load = 150.0;
    options.pdfFile = w.dir / (std::string(paper) + ".pdf");
    options.paper = paper;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCommand(options, out, err), kExitCompleted) << err.str();
    const std::string info = Capture("pdfinfo '" + options.pdfFile.string() + "'");
    EXPECT_NE(info.find(std::string(paper) == "a4" ? "595 x 842 pts (A4)" : "612 x 792 pts (letter)"),
              std::string::npos)
        << info;
    // Input and design page, 2 pages for 4 method graphs, all methods, t-z/Q-w, load
    // distribution/settlement, and the report appendix.
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    const int pages = std::stoi(info.substr(pagesAt + 6));
    const std::string text = Capture("pdftotext -layout '" + options.pdfFile.string() + "' -");
    EXPECT_NE(text.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
    EXPECT_EQ(text.find("Page " + std::to_string(pages + 1) + " of"), std::string::npos);
    for (const char* expected :
         {"Calculation package: axial capacity of a single driven pile", "Bridge Pier 3", "Job number",
          "KORVA 2015.7.1", "2026-12-12", "Soil layers", "Design load (compression): 150.0 kips",
          "Capacity versus penetration: FHWA", "Capacity versus penetration: API", "required 47.62 ft",
          "Internally-Generated t-z Curves", "Internally-Generated Q-w Curve", "Load Distribution",
          "Axial Load vs Settlement", "Appendix: analysis report", "COMPUTATION RESULT",
          "LOAD VERSUS SETTLEMENT CURVE",
          // Page 1: the sign-off block and every method's capacity at the tip, named as ultimate.
          "Revision", "Prepared by", "Checked by", "Approved by", "Capacity at the pile tip",
          "ULTIMATE (unfactored)", "Revised Lambda", "Skin friction by soil layer", "Share of",
          // Every property of every layer, and what the dashed curves of the design load are.
          "Layer 3: Sand, 35.00 to 80.00 ft", "Ko", "Nq (API)", "Remolded", "Blow Counts", "Water table",
          "Dashed: allowable capacity"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Every report line is in the appendix: its count of pages follows from the report.
    EXPECT_GE(pages, 9);
  }
}

TEST(DesignRun, UnwritablePdfPathGivesAMessageAndNoFile) {
  Workspace w;
  RunOptions options = w.Options();
  options.pdfFile = w.dir / "no-such-folder" / "package.pdf";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find("Cannot write the calculation package"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(w.dir / "no-such-folder"));
  // A failed replacement keeps the old file as it was.
  std::filesystem::create_directories(w.dir / "locked");
  std::ofstream(w.dir / "locked" / "package.pdf") << "old";
  std::filesystem::permissions(w.dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  options.pdfFile = w.dir / "locked" / "package.pdf";
  const bool root = ::geteuid() == 0;
  const int status = RunCommand(options, out, err);
  if (!root) {
    EXPECT_EQ(status, kExitUsage);
    EXPECT_EQ(Slurp(w.dir / "locked" / "package.pdf"), "old");
  }
  std::filesystem::permissions(w.dir / "locked", std::filesystem::perms::owner_all);
}
#endif

}  // namespace
}  // namespace korva::cli
