// The design step: overrides applied to the companion file's options, then the check, its
// table, JSON and CSV from one call.
#include "app/design/design_step.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/project/program_data.h"

namespace korva::app {
namespace {

// Capacities 0, 100, 300, 500 at 0, 10, 20, 30 (skin + end bearing).
TMethodCapacity Rising() {
  return {method::kApi, "API", {{0.0, 0.0, 0.0, 0.0}, {10.0, 60.0, 40.0, 100.0}, {20.0, 200.0, 100.0, 300.0},
                                {30.0, 380.0, 120.0, 500.0}}};
}

TEST(DesignStep, OverridesInTheRunsUnitsConvertTheStoredLoadsAndGiveOneConsistentResult) {
  TDesignEntries entries;
  entries.options.compressionLoad = 50.0;  // kips
  entries.options.tensionLoad = 10.0;      // kips
  entries.arguments.load = 300.0;          // kN: the run is in SI units
  entries.arguments.resistanceFactors = "0.5,0.4";
  const TDesignStep step = DesignStep(entries, kSiUnits, /*tension=*/false, {Rising()});

  EXPECT_EQ(step.options.loadUnitSystem, kSiUnits);
  EXPECT_EQ(step.options.compressionLoad, 300.0);
  // The other direction's stored load keeps its value, converted into the new unit.
  ASSERT_TRUE(step.options.tensionLoad.has_value());
  EXPECT_DOUBLE_EQ(*step.options.tensionLoad, 10.0 * kKilonewtonsPerKip);
  EXPECT_EQ(step.options.approach, TSafetyApproach::ResistanceFactors);
  EXPECT_EQ(step.options.factors[method::kApi].skin, 0.5);
  EXPECT_EQ(step.options.factors[method::kApi].tip, 0.4);
  EXPECT_FALSE(step.options.factors[method::kApi].uplift.has_value());

  ASSERT_TRUE(step.check.has_value());
  EXPECT_EQ(step.check->load, 300.0);
  EXPECT_EQ(step.tableLines, DesignTableLines(*step.check));
  const nlohmann::json json = nlohmann::json::parse(step.json);
  EXPECT_EQ(json["load"], 300.0);
  EXPECT_EQ(json["approach"], "resistanceFactors");
  EXPECT_EQ(json["units"]["penetration"], "m");
  EXPECT_EQ(json["methods"][0]["phiSkin"], 0.5);
  EXPECT_EQ(json["methods"][0]["phiTip"], 0.4);
  EXPECT_EQ(step.csv.rfind("method,loading,design_load_kN,required_penetration_m,", 0), 0u);
  EXPECT_NE(step.csv.find("\nAPI,compression,300,"), std::string::npos) << step.csv;
}

TEST(DesignStep, WithoutALoadForTheRunsDirectionKeepsTheOverridesButChecksNothing) {
  TDesignEntries entries;
  entries.options.compressionLoad = 50.0;
  entries.arguments.factorOfSafety = 2.0;
  const TDesignStep step = DesignStep(entries, kEnglishUnits, /*tension=*/true, {Rising()});
  EXPECT_EQ(step.options.tensionFactorOfSafety, 2.0);
  EXPECT_EQ(step.options.compressionFactorOfSafety, kDefaultCompressionFactorOfSafety);
  EXPECT_FALSE(step.check.has_value());
  EXPECT_TRUE(step.tableLines.empty());
  EXPECT_TRUE(step.json.empty());
  EXPECT_TRUE(step.csv.empty());
}

TEST(DesignStep, ResistanceFactorsInTensionSetOnlyTheUpliftFactor) {
  TDesignEntries entries;
  entries.arguments.load = 20.0;
  entries.arguments.resistanceFactors = "0.3";
  const TDesignStep step = DesignStep(entries, kEnglishUnits, /*tension=*/true, {Rising()});
  EXPECT_EQ(step.options.factors[method::kApi].uplift, 0.3);
  EXPECT_EQ(step.options.factors[method::kApi].skin, DefaultDesignOptions().factors[method::kApi].skin);
  ASSERT_TRUE(step.check.has_value());
  EXPECT_EQ(nlohmann::json::parse(step.json)["methods"][0]["phiUplift"], 0.3);
}

TEST(DesignStep, MissingLoadForResistanceFactorsNamesTheCompanionFile) {
  TDesignEntries entries;
  entries.arguments.resistanceFactors = "0.4";
  EXPECT_EQ(MissingDesignLoadError(entries, "p/a.kvdesign"),
            "--resistance-factors needs a design load: give --design-load or set one in p/a.kvdesign");
  entries.options.tensionLoad = 5.0;  // a load of either direction will do
  EXPECT_EQ(MissingDesignLoadError(entries, "p/a.kvdesign"), "");
  EXPECT_EQ(MissingDesignLoadError({}, "p/a.kvdesign"), "");
}

}  // namespace
}  // namespace korva::app
