// Required penetration for a design load, factored capacity and the design options file.
#include "app/design/required_penetration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/project/program_data.h"

namespace korva::app {
namespace {

// Four printed rows: capacities 0, 100, 300, 500 (skin + end bearing) at 0, 10, 20, 30 ft.
TMethodCapacity Rising() {
  return {method::kApi, "API", {{0.0, 0.0, 0.0, 0.0}, {10.0, 60.0, 40.0, 100.0}, {20.0, 200.0, 100.0, 300.0},
                                {30.0, 380.0, 120.0, 500.0}}};
}

TAppliedFactors Fs(double fs) {
  TDesignOptions options;
  options.compressionFactorOfSafety = fs;
  options.tensionFactorOfSafety = fs;
  return FactorsFor(options, method::kApi, false);
}

TEST(RequiredPenetration, InterpolatesBetweenRowsHitsRowsAndReportsNotReached) {
  struct Case {
    const char* name;
    double load;
    double fs;
    TRequiredStatus status;
    double penetration;
    double ultimate;
  };
  const Case cases[] = {
      // 200 / 1: between 100 at 10 ft and 300 at 20 ft, halfway.
      {"between rows", 200.0, 1.0, TRequiredStatus::Reached, 15.0, 200.0},
      // allowable = ultimate / 2.5: 100 lies between 40 (10 ft) and 120 (20 ft) at 3/4.
      {"between rows with FS", 100.0, 2.5, TRequiredStatus::Reached, 17.5, 250.0},
      // exactly the printed row's capacity: that row, without interpolation.
      {"row exactly at the load", 300.0, 1.0, TRequiredStatus::Reached, 20.0, 300.0},
      {"last row exactly at the load", 500.0, 1.0, TRequiredStatus::Reached, 30.0, 500.0},
      {"just above the last row", 500.01, 1.0, TRequiredStatus::NotReached, 0.0, 0.0},
      {"never reached with FS", 201.0, 2.5, TRequiredStatus::NotReached, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRequiredPenetration r = RequiredPenetration(Rising(), c.load, Fs(c.fs), false);
    EXPECT_EQ(r.status, c.status);
    if (c.status != TRequiredStatus::Reached) {
      EXPECT_EQ(RequiredPenetrationText(r), "not reached within the pile length");
      continue;
    }
    EXPECT_DOUBLE_EQ(r.penetration, c.penetration);
    EXPECT_DOUBLE_EQ(r.ultimateCapacity, c.ultimate);
    EXPECT_DOUBLE_EQ(r.factoredCapacity, c.load);
  }
}

TEST(RequiredPenetration, FirstRowAlreadyCarryingTheLoadIsThatRow) {
  TMethodCapacity m{method::kApi, "API", {{5.0, 30.0, 20.0, 50.0}, {6.0, 40.0, 20.0, 60.0}}};
  const TRequiredPenetration r = RequiredPenetration(m, 10.0, Fs(2.5), false);
  ASSERT_EQ(r.status, TRequiredStatus::Reached);
  EXPECT_DOUBLE_EQ(r.penetration, 5.0);
  EXPECT_DOUBLE_EQ(r.factoredCapacity, 20.0);
}

TEST(RequiredPenetration, TakesTheFirstCrossingAndNotesALaterDrop) {
  // End bearing in a sand layer, then a soft clay below: capacity dips under the load.
  TMethodCapacity m{method::kApi, "API",
                    {{10.0, 50.0, 50.0, 100.0}, {20.0, 80.0, 220.0, 300.0}, {30.0, 100.0, 50.0, 150.0},
                     {40.0, 200.0, 200.0, 400.0}}};
  const TRequiredPenetration r = RequiredPenetration(m, 200.0, Fs(1.0), false);
  ASSERT_EQ(r.status, TRequiredStatus::Reached);
  EXPECT_DOUBLE_EQ(r.penetration, 15.0);
  ASSERT_TRUE(r.fallsBelowAt.has_value());
  EXPECT_DOUBLE_EQ(*r.fallsBelowAt, 30.0);
  EXPECT_DOUBLE_EQ(r.maximumFactored, 400.0);
}

TEST(RequiredPenetration, ResistanceFactorsApplyToSkinAndTipSeparately) {
  TDesignOptions options = DefaultDesignOptions();
  options.approach = TSafetyApproach::ResistanceFactors;
  options.factors[method::kApi] = {0.5, 0.25, std::nullopt};
  const TAppliedFactors f = FactorsFor(options, method::kApi, false);
  ASSERT_TRUE(f.valid);
  // 0.5 x 200 + 0.25 x 100 = 125 at 20 ft; 0.5 x 60 + 0.25 x 40 = 40 at 10 ft.
  EXPECT_DOUBLE_EQ(FactoredCapacity(Rising().rows[2], f, false), 125.0);
  const TRequiredPenetration r = RequiredPenetration(Rising(), 82.5, f, false);
  ASSERT_EQ(r.status, TRequiredStatus::Reached);
  EXPECT_DOUBLE_EQ(r.penetration, 15.0);

  // No uplift factor was entered for API: tension has no factored capacity to compare.
  const TAppliedFactors up = FactorsFor(options, method::kApi, true);
  EXPECT_FALSE(up.valid);
  EXPECT_EQ(RequiredPenetrationText(RequiredPenetration(Rising(), 10.0, up, true)), "resistance factors not entered");
}

TEST(RequiredPenetration, TensionUsesSkinFrictionAndSelfWeight) {
  // Tension rows: skin friction, self weight (negative when buoyancy exceeds it), ultimate.
  TMethodCapacity m{method::kApi, "API",
                    {{0.0, 0.0, 0.0, 0.0}, {10.0, 40.0, -2.0, 38.0}, {20.0, 120.0, 4.0, 124.0}}};
  // FS 3: 38/3 = 12.667 at 10 ft, 124/3 = 41.333 at 20 ft; 30 lies at (30 - 12.667)/28.667.
  const TRequiredPenetration fs = RequiredPenetration(m, 30.0, Fs(3.0), true);
  ASSERT_EQ(fs.status, TRequiredStatus::Reached);
  EXPECT_NEAR(fs.penetration, 10.0 + 10.0 * (30.0 - 38.0 / 3.0) / ((124.0 - 38.0) / 3.0), 1e-12);

  TDesignOptions options;
  options.approach = TSafetyApproach::ResistanceFactors;
  options.factors[method::kApi].uplift = 0.5;
  const TAppliedFactors f = FactorsFor(options, method::kApi, true);
  // A buoyant (negative) weight counts in full, a positive one reduced like the skin friction.
  EXPECT_DOUBLE_EQ(FactoredCapacity(m.rows[1], f, true), 0.5 * 40.0 - 2.0);
  EXPECT_DOUBLE_EQ(FactoredCapacity(m.rows[2], f, true), 0.5 * 124.0);
  EXPECT_EQ(RequiredPenetration(m, 62.5, f, true).status, TRequiredStatus::NotReached);
}

TEST(DesignCheck, UsesTheLoadOfTheRunsDirectionConvertedToItsUnits) {
  TDesignOptions options;
  options.compressionLoad = 100.0;  // kips
  EXPECT_FALSE(CheckDesign({Rising()}, options, kEnglishUnits, /*tension=*/true).has_value());
  const auto si = CheckDesign({Rising()}, options, kSiUnits, false);
  ASSERT_TRUE(si.has_value());
  EXPECT_DOUBLE_EQ(si->load, 100.0 * kKilonewtonsPerKip);
  const std::vector<std::string> lines = DesignTableLines(*si);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Design load (compression): 444.8 kN; global factor of safety");
  EXPECT_NE(lines[3].find("FS 2.5"), std::string::npos);
}

TEST(DesignOptions, BadEntriesGiveMessages) {
  EXPECT_EQ(DesignLoadError(0.0), "The design load must be greater than 0.");
  EXPECT_FALSE(DesignLoadError(-5.0).empty());
  EXPECT_TRUE(DesignLoadError(0.001).empty());
  EXPECT_EQ(ResistanceFactorError(0.0), "A resistance factor must be greater than 0 and not greater than 1.");
  EXPECT_FALSE(ResistanceFactorError(1.01).empty());
  EXPECT_TRUE(ResistanceFactorError(1.0).empty());
  EXPECT_EQ(FactorOfSafetyError(0.99), "A factor of safety must be at least 1.");
  EXPECT_TRUE(FactorOfSafetyError(1.0).empty());
  TDesignOptions options = DefaultDesignOptions();
  options.factors[method::kNgi].tip = 1.5;
  EXPECT_EQ(DesignOptionsError(options), "NGI: A resistance factor must be greater than 0 and not greater than 1.");
}

TEST(DesignOptions, DefaultsComeFromTheAashtoTableWhereTheMethodAppears) {
  const TDesignOptions d = DefaultDesignOptions();
  EXPECT_EQ(d.compressionFactorOfSafety, 2.5);
  EXPECT_EQ(d.tensionFactorOfSafety, 3.0);
  EXPECT_EQ(d.factors[method::kFhwa].skin, 0.35);
  EXPECT_EQ(d.factors[method::kLambda].tip, 0.40);
  EXPECT_FALSE(d.factors[method::kApi].skin.has_value());
  EXPECT_FALSE(d.factors[method::kFhwa].uplift.has_value());
}

class DesignFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("korva_design_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(dir / "p.kvdesign") << text; }
  std::filesystem::path dir;
};

TEST_F(DesignFileTest, RoundTripsAndMissingFileGivesDefaults) {
  EXPECT_EQ(ReadDesignFile(dir / "p.kvdesign"), std::nullopt);

  TDesignOptions options = DefaultDesignOptions();
  options.compressionLoad = 400.0;
  options.tensionLoad = 0.1 + 0.2;  // reads back to the same double
  options.loadUnitSystem = kSiUnits;
  options.approach = TSafetyApproach::ResistanceFactors;
  options.factors[method::kUwa] = {0.5, 0.45, 0.3};
  options.signOff = {"B", {"A. Engineer", "2026-12-01"}, {"C. Checker", "2026-12-03"}, {"", ""}};
  WriteDesignFile(dir / "p.kvdesign", options);
  EXPECT_EQ(ReadDesignFile(dir / "p.kvdesign"), options);
  EXPECT_FALSE(std::filesystem::exists(dir / "p.kvdesign.tmp"));
  EXPECT_EQ(DesignFilePath("/a/b/pile.kv7d"), std::filesystem::path("/a/b/pile.kvdesign"));
}

TEST_F(DesignFileTest, BadFilesAreReportedWithTheItem) {
  struct Case {
    const char* text;
    const char* part;
  };
  const Case cases[] = {
      {"not json", "is not a design options file"},
      {R"({"compressionLoad": -4})", "compressionLoad: The design load must be greater than 0."},
      {R"({"compressionLoad": "400"})", "compressionLoad is not a number"},
      {R"({"factorOfSafety": {"tension": 0.8}})", "A factor of safety must be at least 1."},
      {R"({"resistanceFactors": [{"code": 4, "skin": 1.2}]})", "resistance factors of API"},
      {R"({"resistanceFactors": [{"code": 12}]})", "method code 12 is not 1 to 10"},
      {R"({"loadUnit": "tonnes"})", "loadUnit must be"},
      {R"({"signOff": {"checked": {"date": 20261203}}})", "signOff.checked.date is not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    try {
      ReadDesignFile(dir / "p.kvdesign");
      ADD_FAILURE() << "accepted";
    } catch (const EDesignFile& problem) {
      EXPECT_NE(std::string(problem.what()).find(c.part), std::string::npos) << problem.what();
    }
  }
}

TEST_F(DesignFileTest, UnwritableFolderLeavesNothing) {
  try {
    WriteDesignFile(dir / "missing" / "p.kvdesign", DefaultDesignOptions());
    ADD_FAILURE() << "written";
  } catch (const EDesignFile& problem) {
    EXPECT_NE(std::string(problem.what()).find("Cannot write the design options file"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace korva::app
