// The checks made before a run and the reading of the engine's stop lines from its report.
#include <gtest/gtest.h>

#include <functional>

#include "app/project/cpt_layer_use.h"
#include "app/project/run_input_checks.h"
#include "app/project/run_report.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

/// A circular steel pipe on two sand layers that passes every check.
void Valid(TProgramData& p) {
  TProjectTables& tables = p.Tables();
  tables.soilLayers.setRowCount(2);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(0, 10.0);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(1, 40.0);
  p.OuterDiameter = 18.0;
  p.InnerDiameter = 17.0;
  p.IsCircular = true;
  for (int row : {0, 1}) tables.layerData(row).column(sand_column::kFrictionAngle).setFloat(0, 32.0);
}

TEST(RunInputProblems, NameTheValueAndItsPlace) {
  struct Case {
    const char* name;
    std::function<void(TProgramData&)> change;
    TInputPlace place;
    int row;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"inner diameter above the outer one", [](TProgramData& p) { p.InnerDiameter = 20.0; },
       TInputPlace::CircularInnerDiameter, -1,
       "Circular Pile Properties: the Inner Diameter, ID (20 in) must be less than the Outer Diameter, OD (18 in)."},
      {"inner diameter equal to the outer one", [](TProgramData& p) { p.InnerDiameter = 18.0; },
       TInputPlace::CircularInnerDiameter, -1, nullptr},
      {"no outer diameter", [](TProgramData& p) { p.OuterDiameter = 0.0; }, TInputPlace::CircularOuterDiameter, -1,
       "Circular Pile Properties: the Outer Diameter, OD must be greater than 0."},
      {"noncircular without perimeter",
       [](TProgramData& p) {
         p.IsCircular = false;
         p.NoncircularTipArea = 100.0;
       },
       TInputPlace::NoncircularPerimeter, -1, nullptr},
      {"layer bottoms out of order",
       [](TProgramData& p) { p.Tables().soilLayers.column(layer_column::kBottomDepth).setFloat(1, 8.0); },
       TInputPlace::LayerBottomDepth, 1,
       "Soil Layers, layer 2: the Depth at Bottom (8 ft) must be deeper than the bottom of layer 1 (10 ft)."},
      {"first bottom at the ground line",
       [](TProgramData& p) { p.Tables().soilLayers.column(layer_column::kBottomDepth).setFloat(0, 0.0); },
       TInputPlace::LayerBottomDepth, 0, nullptr},
      {"blow count above its column's range",
       [](TProgramData& p) { p.Tables().layerData(1).column(sand_column::kBlowCount).setInteger(1, 150); },
       TInputPlace::LayerProperty, 1,
       "Layer 2 (Sand), Blow Counts at the bottom: 150 is outside the range 0 to 100."},
      {"user critical depth of 0",
       [](TProgramData& p) {
         p.CapacityMethods[method::kUsace] = 1;
         p.CriticalDepthMode = 2;
         p.CriticalDepth = 0.0;
       },
       TInputPlace::CriticalDepth, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    TProgramData project(tables);
    Valid(project);
    ASSERT_TRUE(RunInputProblems(project).empty());
    c.change(project);
    const std::vector<TInputProblem> problems = RunInputProblems(project);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].place, c.place);
    EXPECT_EQ(problems[0].row, c.row);
    if (c.message != nullptr) {
      EXPECT_EQ(problems[0].message, c.message);
    }
  }
}

TEST(RunInputProblems, SiUnitsNameTheirUnits) {
  TProjectTables tables;
  TProgramData project(tables);
  Valid(project);
  project.SetUnits(kSiUnits);
  project.InnerDiameter = 500.0;
  const std::vector<TInputProblem> problems = RunInputProblems(project);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message,
            "Circular Pile Properties: the Inner Diameter, ID (500 mm) must be less than the Outer Diameter, OD "
            "(457.2 mm).");
}

TEST(RunInputProblems, SandWithNeitherFrictionAngleNorBlowCount) {
  TProjectTables tables;
  TProgramData project(tables);
  Valid(project);
  TGridTable& sand = project.Tables().layerData(1);
  ASSERT_TRUE(RunInputProblems(project).empty());
  sand.column(sand_column::kFrictionAngle).setFloat(0, 0.0);
  sand.column(sand_column::kFrictionAngle).setFloat(1, 0.0);
  sand.column(sand_column::kBlowCount).setInteger(0, 0);
  sand.column(sand_column::kBlowCount).setInteger(1, 0);
  std::vector<TInputProblem> problems = RunInputProblems(project);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].check, TPreRunCheck::SandWithoutStrength);
  EXPECT_EQ(problems[0].place, TInputPlace::LayerProperty);
  EXPECT_EQ(problems[0].row, 1);
  EXPECT_EQ(problems[0].column, sand_column::kFrictionAngle);
  EXPECT_EQ(problems[0].message, "Layer 2 (Sand): enter a Friction Angle or a Blow Count (at the top or the bottom); "
                                 "with neither the friction angle would be taken as 0.");
  // A blow count at one end gives the angle.
  sand.column(sand_column::kBlowCount).setInteger(1, 12);
  EXPECT_TRUE(RunInputProblems(project).empty());
  // Methods that do not read the friction angle of sand (NGI and Fugro with qc) let it run.
  sand.column(sand_column::kBlowCount).setInteger(1, 0);
  project.CapacityMethods.fill(0);
  project.CapacityMethods[method::kNgi] = 1;
  project.LoadTransferMethod = method::kNgi;
  EXPECT_TRUE(RunInputProblems(project).empty());
}

// The pre-run checks against the engine: each example and benchmark project, as it is and
// under the engine's settled rules for missing inputs. Whenever the engine completes a
// project, the desktop refuses it only by a check listed as refusing what the engine runs.
TEST(PreRunChecks, NoneRefusesAProjectTheEngineRunsUnderASettledRule) {
  std::vector<std::filesystem::path> projects = test::ExampleProjects();
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KORVA_SOURCE_DIR) / "bench/data")) {
    if (entry.path().extension() == ".kv7d") projects.push_back(entry.path());
  }
  ASSERT_GE(projects.size(), 5u);
  struct Variant {
    const char* name;
    std::function<void(TProgramData&)> change;
  };
  const auto select = [](TProgramData& p, std::initializer_list<int> codes) {
    for (int code : codes) p.CapacityMethods[static_cast<std::size_t>(code)] = 1;
  };
  const std::vector<Variant> variants = {
      {"as saved", [](TProgramData&) {}},
      {"no remolded shear strength under ICP/MTD, Fugro and UWA",
       [&](TProgramData& p) {
         select(p, {method::kIcpMtd, method::kFugro, method::kUwa});
         for (int row = 0; row < p.Tables().layerCount(); ++row) {
           if (p.Tables().soilType(row) != kSoilClay) continue;
           TColumn& cr = p.Tables().layerData(row).column(clay_column::kRemoldedShearStrength);
           cr.setFloat(0, 0.0);
           cr.setFloat(1, 0.0);
         }
       }},
      {"no cone data for the cone-based methods",
       [&](TProgramData& p) {
         select(p, {method::kNgi, method::kIcpMtd, method::kFugro, method::kUwa});
         p.SetCptPoints({});
         for (int row = 0; row < p.Tables().layerCount(); ++row) {
           const int soil = p.Tables().soilType(row);
           if (soil == kSoilSilt) continue;
           TColumn& qc = p.Tables().layerData(row).column(soil == kSoilSand ? sand_column::kQc : clay_column::kQc);
           qc.setFloat(0, 0.0);
           qc.setFloat(1, 0.0);
         }
       }},
      {"every layer reading the sounding", [](TProgramData& p) { UseSoundingForLayers(p); }},
      {"a sand layer without friction angle or blow count",
       [&](TProgramData& p) {
         select(p, {method::kFhwa});
         for (int row = 0; row < p.Tables().layerCount(); ++row) {
           if (p.Tables().soilType(row) != kSoilSand) continue;
           TGridTable& data = p.Tables().layerData(row);
           for (int end = 0; end < 2; ++end) {
             data.column(sand_column::kFrictionAngle).setFloat(end, 0.0);
             data.column(sand_column::kBlowCount).setInteger(end, 0);
           }
           break;
         }
       }},
  };
  int completed = 0;
  for (const std::filesystem::path& path : projects) {
    for (const Variant& variant : variants) {
      SCOPED_TRACE(path.filename().string() + ", " + variant.name);
      test::ScratchFolder scratch;
      TProjectTables tables;
      std::unique_ptr<TProgramData> project = test::OpenProject(tables, path);
      ASSERT_NE(project, nullptr);
      variant.change(*project);
      project->FileName = (scratch / path.filename().string()).string();
      WriteProjectFile(*project);
      const std::vector<TPreRunCheck> refusals = PreRunRefusals(*project);
      const RunResult run = test::RunSavedProject(project->FileName, scratch.path());
      if (run.status != 0) continue;
      ++completed;
      for (TPreRunCheck check : refusals) {
        const auto info = std::find_if(std::begin(kPreRunChecks), std::end(kPreRunChecks),
                                       [&](const TPreRunCheckInfo& i) { return i.check == check; });
        ASSERT_NE(info, std::end(kPreRunChecks));
        EXPECT_TRUE(info->engineRuns) << "check " << static_cast<int>(check) << " refuses what the engine runs";
      }
    }
  }
  // Most projects and variants run, so the comparison is not empty.
  EXPECT_GE(completed, static_cast<int>(projects.size() * variants.size()) - 2);
}

TEST(RunStopLines, TheBlockAfterTheLastTwoEmptyLines) {
  const std::string report =
      "  KORVA\r\n\r\n\r\n     Date:  December 12, 2026\r\n\r\n\r\n"
      "          *** INPUT ERROR ***\r\n"
      "          THE INSIDE DIAMETER (20) MUST BE LESS THAN THE OUTSIDE DIAMETER (18).\r\n"
      "          COMPUTATION DOES NOT PROCEED.\r\n";
  EXPECT_EQ(RunStopLines(report),
            (std::vector<std::string>{"*** INPUT ERROR ***",
                                      "THE INSIDE DIAMETER (20) MUST BE LESS THAN THE OUTSIDE DIAMETER (18).",
                                      "COMPUTATION DOES NOT PROCEED."}));
  EXPECT_TRUE(RunStopLines("").empty());
  EXPECT_EQ(RunStopLines("a\nb\n\nc\nd\ne\nf\n"), (std::vector<std::string>{"b", "c", "d", "e", "f"}));
}

TEST(RunWarningLines, EachWarningOnceInTheReportsOrder) {
  const std::string report =
      "          WARNING - h/R SHOULD BE GREATER THAN 8.\r\n"
      "  0.0   12.0\r\n"
      "          WARNING - h/R SHOULD BE GREATER THAN 8.\r\n"
      "          WARNING - NGI: NO CONE RESISTANCE IN THE LAYER FROM 0.00 TO 60.00 M; UNIT END BEARING TAKEN AS 0 "
      "THERE.\r\n"
      "          NO WARNING - HERE\r\n";
  EXPECT_EQ(RunWarningLines(report),
            (std::vector<std::string>{
                "WARNING - h/R SHOULD BE GREATER THAN 8.",
                "WARNING - NGI: NO CONE RESISTANCE IN THE LAYER FROM 0.00 TO 60.00 M; UNIT END BEARING TAKEN AS 0 "
                "THERE."}));
  EXPECT_TRUE(RunWarningLines("").empty());
}

}  // namespace
}  // namespace korva::app
