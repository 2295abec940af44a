// The sample rule of studies: which values of a project one sample's factors change.
#include "app/project/sample_rule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/project/project_file.h"

namespace korva::app {
namespace {

// The offshore example: sand 0-15 m, clay 15-30 m, sand 30-70 m; CPT points every metre
// from 0 to 70 m.
struct OffshoreProject {
  TProjectTables tables;
  std::unique_ptr<TProgramData> data;
  OffshoreProject() {
    const std::filesystem::path path =
        std::filesystem::path(KORVA_SOURCE_DIR) / "examples/offshore-pipe-si/offshore_pipe.kv7d";
    TProjectReadResult read = CreateFromFile(tables, path, FormatCodeForPath(path));
    EXPECT_TRUE(read.ok) << read.message;
    data = std::move(read.project);
  }
  double value(int layer, int column, int row) const { return tables.layerData(layer).column(column).getFloat(row); }
};

TEST(SampleRule, FactorsMultiplyTheBaseValuesAndTheConeResistanceWithinTheLayer) {
  OffshoreProject p;
  const std::vector<TCptPoint> cpt = p.data->CptPoints();
  ASSERT_EQ(p.tables.layerCount(), 3);
  const double weightTop = p.value(0, sand_column::kUnitWeight, 0);
  const double weightBottom = p.value(0, sand_column::kUnitWeight, 1);
  const double clayQcTop = p.value(1, clay_column::kQc, 0);
  const double lastQcBottom = p.value(2, sand_column::kQc, 1);
  const TSampleRule rule(*p.data, {{0, sand_column::kUnitWeight}, {1, kLayerConeResistance},
                                   {2, kLayerConeResistance}});
  EXPECT_TRUE(rule.changesCpt());
  const std::vector<double> factors = {1.5, 2.0, 0.5};
  for (int repeat = 0; repeat < 2; ++repeat) {  // a second sample does not compound on the first
    rule.Apply(*p.data, factors);
    EXPECT_EQ(p.value(0, sand_column::kUnitWeight, 0), weightTop * 1.5);
    EXPECT_EQ(p.value(0, sand_column::kUnitWeight, 1), weightBottom * 1.5);
    EXPECT_EQ(p.value(1, clay_column::kQc, 0), clayQcTop * 2.0);
    EXPECT_EQ(p.value(2, sand_column::kQc, 1), lastQcBottom * 0.5);
    const std::vector<TCptPoint>& points = p.data->CptPoints();
    ASSERT_EQ(points.size(), cpt.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The clay layer takes its top (15 m) and not its bottom (30 m), which is the last
      // layer's top; the last layer takes its bottom (70 m) too; the first layer no factor.
      const double depth = cpt[i].depth;
      const double f = depth < 15.0 ? 1.0 : depth < 30.0 ? 2.0 : 0.5;
      EXPECT_EQ(points[i].qc, cpt[i].qc * f) << "at " << depth;
      EXPECT_EQ(points[i].depth, depth);
    }
  }
  rule.Apply(*p.data, std::vector<double>{1.0, 1.0, 1.0});
  EXPECT_EQ(p.value(0, sand_column::kUnitWeight, 0), weightTop);
  EXPECT_EQ(p.data->CptPoints().back().qc, cpt.back().qc);
}

TEST(SampleRule, RefusesWhatNoSampleCanChange) {
  OffshoreProject p;
  // A layer the project lacks, a column of whole numbers or codes, a column beyond the table.
  EXPECT_THROW(TSampleRule(*p.data, {{3, sand_column::kUnitWeight}}), std::invalid_argument);
  EXPECT_THROW(TSampleRule(*p.data, {{0, sand_column::kBlowCount}}), std::invalid_argument);
  EXPECT_THROW(TSampleRule(*p.data, {{1, clay_column::kAdhesionMethod}}), std::invalid_argument);
  EXPECT_THROW(TSampleRule(*p.data, {{0, 99}}), std::invalid_argument);
  const TSampleRule rule(*p.data, {{0, sand_column::kUnitWeight}});
  EXPECT_FALSE(rule.changesCpt());
  EXPECT_THROW(rule.Apply(*p.data, std::vector<double>{1.0, 2.0}), std::invalid_argument);
}

}  // namespace
}  // namespace korva::app
