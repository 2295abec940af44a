// The checks made before a run and the reading of the engine's stop lines from its report.
#include <gtest/gtest.h>

#include <functional>

#include "app/project/run_input_checks.h"
#include "app/project/run_report.h"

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

}  // namespace
}  // namespace korva::app
