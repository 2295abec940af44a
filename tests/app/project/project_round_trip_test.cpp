// Round trips of the example projects: written by the project writer, read by the engine's
// input reader into the same values and by the project loader into an equal project, in
// English and SI units and after switching English -> SI -> English.
#include <gtest/gtest.h>

#include <cmath>

#include "app/project/project_file.h"
#include "engine/driver/run_analysis.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::ExampleProjects;
using test::ReadBytes;
using test::ReadWithEngine;
using test::ScratchFolder;

void ExpectClose(double expected, double actual, double relative, const char* what) {
  EXPECT_NEAR(expected, actual, relative * std::max(1.0, std::abs(expected))) << what;
}

// Compares everything the engine read from two input data files.
void ExpectSameEngineInput(const test::EngineInput& a, const test::EngineInput& b, double relative) {
  const AnalysisInput& x = a.input;
  const AnalysisInput& y = b.input;
  EXPECT_EQ(x.title, y.title);
  EXPECT_EQ(x.designerName, y.designerName);
  EXPECT_EQ(x.jobNumber, y.jobNumber);
  EXPECT_EQ(x.unitSystem, y.unitSystem);
  EXPECT_EQ(x.printEvery, y.printEvery);
  EXPECT_EQ(x.soilPointCount, y.soilPointCount);
  EXPECT_EQ(x.isClosedEnd, y.isClosedEnd);
  EXPECT_EQ(x.pileType, y.pileType);
  EXPECT_EQ(x.loadTransferMethod, y.loadTransferMethod);
  EXPECT_EQ(x.tzFactorMode, y.tzFactorMode);
  EXPECT_EQ(x.capacityMethods, y.capacityMethods);
  EXPECT_EQ(x.printExtraTz, y.printExtraTz);
  EXPECT_EQ(x.loadingType, y.loadingType);
  EXPECT_EQ(x.clayCondition, y.clayCondition);
  EXPECT_EQ(x.plugCondition, y.plugCondition);
  EXPECT_EQ(x.sectionRowCount, y.sectionRowCount);
  EXPECT_EQ(x.areaMode, y.areaMode);
  EXPECT_EQ(x.criticalDepthMode, y.criticalDepthMode);
  EXPECT_EQ(x.noncircular, y.noncircular);
  const std::pair<double, double> reals[] = {
      {x.noncircularPerimeter, y.noncircularPerimeter}, {x.noncircularTipAreaEntered, y.noncircularTipAreaEntered},
      {x.outerDiameter, y.outerDiameter},               {x.innerDiameter, y.innerDiameter},
      {x.elasticModulus, y.elasticModulus},             {x.totalLength, y.totalLength},
      {x.stickupLength, y.stickupLength},               {x.endSectionLength, y.endSectionLength},
      {x.endSectionInnerDiameter, y.endSectionInnerDiameter}, {x.zeroFrictionLength, y.zeroFrictionLength},
      {x.incrementLength, y.incrementLength},           {x.taperAngle, y.taperAngle},
      {x.profileBottomDepth, y.profileBottomDepth},     {x.constantSectionArea, y.constantSectionArea},
      {x.tensionReductionFactor, y.tensionReductionFactor}, {x.criticalDepth, y.criticalDepth}};
  for (const auto& [p, q] : reals) ExpectClose(p, q, relative, "pile or option value");
  ASSERT_EQ(x.extraTzDepths.size(), y.extraTzDepths.size());
  for (std::size_t i = 0; i < x.extraTzDepths.size(); ++i) {
    ExpectClose(x.extraTzDepths[i], y.extraTzDepths[i], relative, "extra t-z depth");
  }
  ASSERT_EQ(x.sectionAreaRows.size(), y.sectionAreaRows.size());
  for (std::size_t i = 0; i < x.sectionAreaRows.size(); ++i) {
    ExpectClose(x.sectionAreaRows[i].distance, y.sectionAreaRows[i].distance, relative, "section distance");
    ExpectClose(x.sectionAreaRows[i].area, y.sectionAreaRows[i].area, relative, "section area");
  }
  ASSERT_EQ(a.soil.size(), b.soil.size());
  for (std::size_t i = 0; i < a.soil.size(); ++i) {
    SCOPED_TRACE("soil point " + std::to_string(i + 1));
    const SoilPoint& p = a.soil[i];
    const SoilPoint& q = b.soil[i];
    EXPECT_EQ(p.soilType, q.soilType);
    const std::pair<double, double> values[] = {
        {p.topDepth, q.topDepth},
        {p.ko, q.ko},
        {p.unitWeight, q.unitWeight},
        {p.frictionAngle, q.frictionAngle},
        {p.nq, q.nq},
        {p.maxUnitFriction, q.maxUnitFriction},
        {p.maxUnitBearing, q.maxUnitBearing},
        {p.undrainedShearStrength, q.undrainedShearStrength},
        {p.remoldedShearStrength, q.remoldedShearStrength},
        {p.blowCountOrYsr, q.blowCountOrYsr},
        {p.plasticityIndex, q.plasticityIndex},
        {p.coneResistance, q.coneResistance},
        {p.userUnitSkinFriction, q.userUnitSkinFriction},
        {p.userUnitEndBearing, q.userUnitEndBearing},
        {p.frictionReductionFactor, q.frictionReductionFactor},
        {p.bearingReductionFactor, q.bearingReductionFactor},
        {p.adhesionMethod, q.adhesionMethod}};
    for (const auto& [u, v] : values) ExpectClose(u, v, relative, "soil value");
  }
}

// Opens `source`, optionally switches its units, saves it as `target` and returns the project.
std::unique_ptr<TProgramData> Resave(TProjectTables& tables, const std::filesystem::path& source,
                                     const std::filesystem::path& target, std::initializer_list<int> unitSwitches) {
  auto project = test::OpenProject(tables, source);
  for (int units : unitSwitches) project->SetUnits(units);
  SaveProjectAs(*project, target);
  return project;
}

TEST(ProjectRoundTrip, ExamplesSavedInTheirOwnUnitsReadByTheEngineAsTheOriginals) {
  ScratchFolder folder;
  for (const auto& example : ExampleProjects()) {
    SCOPED_TRACE(example.filename().string());
    TProjectTables tables;
    Resave(tables, example, folder / "same.kv7d", {});
    ExpectSameEngineInput(ReadWithEngine(example), ReadWithEngine(folder / "same.kv7d"), 1e-12);
  }
}

TEST(ProjectRoundTrip, EnglishToSiToEnglishRestoresWhatTheEngineReads) {
  ScratchFolder folder;
  for (const auto& example : ExampleProjects()) {
    SCOPED_TRACE(example.filename().string());
    TProjectTables tables;
    auto original = test::OpenProject(tables, example);
    const int own = original->UnitSystem;
    const int other = own == kEnglishUnits ? kSiUnits : kEnglishUnits;
    Resave(tables, example, folder / "back.kv7d", {other, own});
    // Table values are written with 8 significant digits, model values with 10.
    ExpectSameEngineInput(ReadWithEngine(example), ReadWithEngine(folder / "back.kv7d"), 2e-8);
  }
}

TEST(ProjectRoundTrip, OtherUnitSystemIsWhatTheEngineReads) {
  ScratchFolder folder;
  for (const auto& example : ExampleProjects()) {
    SCOPED_TRACE(example.filename().string());
    TProjectTables tables;
    auto project = test::OpenProject(tables, example);
    const int other = project->UnitSystem == kEnglishUnits ? kSiUnits : kEnglishUnits;
    project->SetUnits(other);
    SaveProjectAs(*project, folder / "other.kv7d");
    const test::EngineInput read = ReadWithEngine(folder / "other.kv7d");
    EXPECT_EQ(read.input.unitSystem, other);
    ExpectClose(project->TotalLength, read.input.totalLength, 1e-9, "total length");
    ExpectClose(project->ElasticModulus, read.input.elasticModulus, 1e-9, "modulus");
    ExpectClose(project->InnerDiameter, read.input.innerDiameter, 1e-9, "inner diameter");
    ASSERT_EQ(read.soil.size(), static_cast<std::size_t>(2 * tables.layerCount()));
    // Stresses reach the engine in psf (English) and are held there in ksf.
    const double toEngineStress = other == kEnglishUnits ? 1.0 / 1000.0 : 1.0;
    for (int row = 0; row < tables.layerCount(); ++row) {
      const SoilPoint& bottom = read.soil[static_cast<std::size_t>(2 * row + 1)];
      ExpectClose(tables.bottomDepth(row), bottom.topDepth, 1e-7, "layer bottom");
      ExpectClose(tables.layerData(row).column(0).getFloat(1), bottom.unitWeight, 1e-7, "unit weight");
      if (tables.soilType(row) == kSoilClay) {
        ExpectClose(tables.layerData(row).column(clay_column::kUndrainedShearStrength).getFloat(1) * toEngineStress,
                    bottom.undrainedShearStrength, 1e-7, "undrained shear strength");
      }
    }
  }
}

TEST(ProjectRoundTrip, LoaderReadsBackAnEqualProjectInBothUnitSystems) {
  ScratchFolder folder;
  for (const auto& example : ExampleProjects()) {
    for (int units : {kEnglishUnits, kSiUnits}) {
      SCOPED_TRACE(example.filename().string() + " units " + std::to_string(units));
      TProjectTables first;
      auto written = Resave(first, example, folder / "first.kv7d", {units});
      TProjectTables second;
      auto reread = test::OpenProject(second, folder / "first.kv7d");
      EXPECT_EQ(reread->UnitSystem, units);
      EXPECT_EQ(reread->Title, written->Title);
      EXPECT_EQ(reread->IsCircular, written->IsCircular);
      EXPECT_EQ(reread->CapacityMethods, written->CapacityMethods);
      EXPECT_EQ(reread->CptPointCount(), written->CptPointCount());
      EXPECT_EQ(second.layerCount(), first.layerCount());
      // Equal projects write equal files, CPT companion included.
      SaveProjectAs(*reread, folder / "second.kv7d");
      EXPECT_EQ(ReadBytes(folder / "first.kv7d"), ReadBytes(folder / "second.kv7d"));
      EXPECT_EQ(ReadBytes(folder / "first.cpt"), ReadBytes(folder / "second.cpt"));
    }
  }
}

TEST(ProjectRoundTrip, ConvertedExampleRunsToTheSameResultsAsTheOriginal) {
  ScratchFolder folder;
  for (const auto& example : ExampleProjects()) {
    SCOPED_TRACE(example.filename().string());
    std::string message;
    ASSERT_TRUE(ConvertProjectFile(example, folder / "converted.kv7d", 0, message)) << message;

    // Each with the CPT data file beside it, when there is one.
    const RunResult original = test::RunSavedProject(example, folder.path(), "original", /*alwaysNameCpt=*/false);
    const RunResult converted =
        test::RunSavedProject(folder / "converted.kv7d", folder.path(), "converted", /*alwaysNameCpt=*/false);
    ASSERT_EQ(original.status, 0) << original.message;
    ASSERT_EQ(converted.status, 0) << converted.message;
    EXPECT_EQ(ReadBytes(folder / "original.kv7p"), ReadBytes(folder / "converted.kv7p"));
  }
}

}  // namespace
}  // namespace korva::app
