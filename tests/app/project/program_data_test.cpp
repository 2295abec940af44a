// Tests of the project model: defaults of a new project, the table definitions, unit
// switching and the checks made before a run.
#include "app/project/program_data.h"

#include <gtest/gtest.h>

namespace korva::app {
namespace {

TEST(ProgramData, NewProjectHasTheDefaultsAndMinimumRows) {
  TProjectTables tables;
  tables.soilLayers.setRowCount(5);
  tables.setUnits(kSiUnits);  // left over from an SI project
  TProgramData project(tables);
  EXPECT_EQ(project.FileName, "NewKORVA.kv7d");
  EXPECT_EQ(project.Title, "New Pile");
  EXPECT_EQ(project.UnitSystem, 1);
  EXPECT_EQ(project.LoadTransferMethod, 4);
  EXPECT_EQ(project.PileType, 1);
  EXPECT_TRUE(project.IsCircular);
  EXPECT_FALSE(project.IsClosedEnd);
  EXPECT_EQ(project.PrintEvery, 1);
  EXPECT_EQ(project.IncrementLength, 1.0);
  EXPECT_EQ(project.TensionReductionFactor, 1.0);
  EXPECT_EQ(project.SelectedMethodCount(), 1);
  EXPECT_TRUE(project.MethodSelected(method::kApi));
  EXPECT_EQ(project.CptPointCount(), 0);
  for (TGridTable* table : tables.all()) {
    SCOPED_TRACE(table->caption());
    EXPECT_EQ(table->rowCount(), table->minRows());
    EXPECT_EQ(table->units(), kEnglishUnits);
  }
  EXPECT_EQ(tables.soilType(0), kSoilSand);
  EXPECT_EQ(tables.soilLayers.column(layer_column::kSideFrictionFactor).getFloat(0), 1.0);
  EXPECT_EQ(tables.layerData(0).caption(), "Sand Layer Data");
  EXPECT_FALSE(tables.IsModified());
}

TEST(ProgramData, TablesCarryTheirCaptionsUnitsAndRowLimits) {
  TProjectTables tables;
  struct Case {
    TGridTable* table;
    const char* caption;
    int minRows;
    int maxRows;
  };
  const Case cases[] = {{&tables.soilLayers, "Soil Properties", 1, 40},
                        {&tables.tblDataSand, "Sand Layer Data", 2, 2},
                        {&tables.tblDataClay, "Clay Layer Data", 2, 2},
                        {&tables.tblDataSilt, "Silt Layer Data", 2, 2},
                        {&tables.TblTZDepth, "Depths for Internally-generated t-z curves", 1, 100},
                        {&tables.sectionAreas, "Cross Section Area", 2, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.table->caption(), c.caption);
    EXPECT_EQ(c.table->minRows(), c.minRows);
    EXPECT_EQ(c.table->maxRows(), c.maxRows);
  }
  EXPECT_EQ(tables.soilLayers.topLeft(), "Layer");
  EXPECT_EQ(tables.tblDataClay.topLeft(), "Location, 1=Top, 2=Bottom");
  EXPECT_EQ(tables.soilLayers.column(1).headerLines(), (std::vector<std::string>{"Depth at Bottom ", "of each Layer"}));
  EXPECT_EQ(tables.soilLayers.column(1).headerLine(1), "of each Layer (ft)  ");
  auto& stress = dynamic_cast<TFloatColumn&>(tables.tblDataClay.column(clay_column::kUndrainedShearStrength));
  EXPECT_EQ(stress.unitsTemplate(), "F/L2^2");
  EXPECT_EQ(dynamic_cast<TFloatColumn&>(tables.sectionAreas.column(1)).unitsTemplate(), "L^2");
  EXPECT_EQ(tables.soilLayers.comments().substr(0, 40), "Max. Side Friction and Max. End Bearing:");
  EXPECT_NE(tables.soilLayers.comments().find("\u00B7 If entries are left as zero"), std::string::npos);
  EXPECT_NE(tables.tblDataClay.comments().find("PI and YSR are required only for Offshore-Pile Design Methods."),
            std::string::npos);

  // A layer turned into clay gets a fresh clay table; silt hides its unused columns.
  tables.soilLayers.column(layer_column::kSoilType).setInteger(0, kSoilClay);
  EXPECT_EQ(tables.layerData(0).caption(), "Clay Layer Data");
  EXPECT_FALSE(tables.tblDataSilt.column(silt_column::kDummy).shown());
  tables.VisibleOffshoreColumns(method::kApi);
  EXPECT_FALSE(tables.layerData(0).column(clay_column::kUserSkinFriction).shown());
  EXPECT_TRUE(tables.layerData(0).column(clay_column::kQc).shown());
  tables.VisibleOffshoreColumns(method::kUserSpecified);
  EXPECT_TRUE(tables.layerData(0).column(clay_column::kUserSkinFriction).shown());
  EXPECT_STREQ(AdhesionMethodText(4), "0 - Estimated by the program");
}

TEST(ProgramData, EnglishToSiAndBackRestoresValuesTaperAngleKeepsItsNumber) {
  TProjectTables tables;
  TProgramData project(tables);
  project.OuterDiameter = 24.0;
  project.InnerDiameter = 23.0;
  project.ElasticModulus = 29000000.0;
  project.TotalLength = 100.0;
  project.StickupLength = 5.0;
  project.CriticalDepth = 20.0;
  project.ConstantSectionArea = 36.9;
  project.TaperAngle = 0.5;
  project.SetCptPoints({{.depth = 3.0, .qc = 12.0}, {.depth = 6.0, .qc = 20.0}});  // ksf at ft
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(0, 60.0);
  tables.layerData(0).column(sand_column::kUnitWeight).setFloat(0, 120.0);

  project.SetUnits(kSiUnits);
  EXPECT_NEAR(project.OuterDiameter, 609.6, 1e-9);
  EXPECT_NEAR(project.TotalLength, 30.48, 1e-9);
  // 29 000 000 psi × 6.894757293 kPa/psi (1 lbf = 4.4482216152605 N, 1 in = 25.4 mm).
  EXPECT_NEAR(project.ElasticModulus, 199947961.50, 0.01);
  EXPECT_NEAR(project.ConstantSectionArea, 36.9 * 0.0254 * 0.0254, 1e-12);
  EXPECT_EQ(project.TaperAngle, 0.5);
  EXPECT_NEAR(project.CptPoints()[0].depth, 0.9144, 1e-9);
  EXPECT_NEAR(project.CptPoints()[0].qc, 12.0 * 47.880259, 1e-3);  // ksf to kPa
  EXPECT_NEAR(tables.bottomDepth(0), 18.288, 1e-9);
  EXPECT_EQ(tables.layerData(0).units(), kSiUnits);

  project.SetUnits(kSiUnits);  // the system in force: nothing changes
  EXPECT_NEAR(project.OuterDiameter, 609.6, 1e-9);

  project.SetUnits(kEnglishUnits);
  const std::pair<double, double> restored[] = {{project.OuterDiameter, 24.0},      {project.InnerDiameter, 23.0},
                                                {project.ElasticModulus, 29000000.0}, {project.TotalLength, 100.0},
                                                {project.StickupLength, 5.0},       {project.CriticalDepth, 20.0},
                                                {project.ConstantSectionArea, 36.9}, {project.CptPoints()[1].qc, 20.0},
                                                {tables.bottomDepth(0), 60.0}};
  for (const auto& [actual, expected] : restored) EXPECT_NEAR(actual, expected, expected * 1e-8);
  EXPECT_NEAR(tables.layerData(0).column(sand_column::kUnitWeight).getFloat(0), 120.0, 1e-6);
  EXPECT_EQ(project.TaperAngle, 0.5);
}

TEST(ProgramData, UnitSystemIsClampedAndTablesFollowEvenWhenTheProjectDoesNot) {
  TProjectTables tables;
  TProgramData project(tables);
  tables.tblDataSand.setUnits(kSiUnits);  // a table out of step with the project
  project.SetUnits(1);
  EXPECT_EQ(tables.tblDataSand.units(), kEnglishUnits);
  project.SetUnits(7);
  EXPECT_EQ(project.UnitSystem, kSiUnits);
  project.SetUnits(0);
  EXPECT_EQ(project.UnitSystem, kEnglishUnits);
}

TEST(ValidateForRun, NewProjectIsRefusedForItsModulus) {
  TProjectTables tables;
  TProgramData project(tables);
  std::vector<std::string> messages;
  EXPECT_FALSE(ValidateForRun(project, &messages));
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Modulus of Elasticity should be greater than zero.\rPlease check input data (Pile Material "
                          "Window)"}));
}

TEST(ValidateForRun, TaperThatClosesThePileBeforeItsTipNamesTheLargestAngle) {
  TProjectTables tables;
  TProgramData project(tables);
  project.ElasticModulus = 1.6e6;
  project.CapacityMethods[method::kFhwa] = 1;
  project.PileType = pile_type::kTimber;
  project.OuterDiameter = 12.0;
  project.TotalLength = 100.0;
  project.TaperAngle = 1.0;
  std::vector<std::string> messages;
  EXPECT_FALSE(ValidateForRun(project, &messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Taper angle is large since it generates a negative diameter at tip of pile.\rTaper angle should be "
            "smaller than 0.287 degrees.\rPlease check input data (Pile Material Window)");

  project.PileType = pile_type::kSteelPipe;  // no taper on a straight pipe
  EXPECT_TRUE(ValidateForRun(project));
  project.PileType = pile_type::kTimber;
  project.CapacityMethods[method::kFhwa] = 0;  // only FHWA uses the taper
  EXPECT_TRUE(ValidateForRun(project));
  project.CapacityMethods[method::kFhwa] = 1;
  project.TaperAngle = 0.28;
  EXPECT_TRUE(ValidateForRun(project));
}

TEST(ValidateForRun, RemoldedStrengthOfZeroRunsUnderTheEnginesRule) {
  // ICP/MTD, Fugro and UWA take the clay friction as 0 where the remolded strength is 0 and
  // the engine says so; the desktop runs such a project like the command line does.
  TProjectTables tables;
  TProgramData project(tables);
  project.ElasticModulus = 29e6;
  tables.soilLayers.setRowCount(3);
  for (int row : {1, 2}) tables.soilLayers.column(layer_column::kSoilType).setInteger(row, kSoilClay);
  for (int method : {method::kApi, method::kIcpMtd, method::kFugro, method::kUwa}) {
    project.CapacityMethods[static_cast<std::size_t>(method)] = 1;
    std::vector<std::string> messages;
    EXPECT_TRUE(ValidateForRun(project, &messages)) << method << ": " << messages.front();
  }
}

}  // namespace
}  // namespace korva::app
