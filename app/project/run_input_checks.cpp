// Checks of the project's input made before a run.
#include "app/project/run_input_checks.h"

#include <algorithm>

#include "app/controls/grid_table.h"
#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"

namespace korva::app {

namespace {

std::string Shown(double x) { return FormatShownValue(x); }

/// A value with its unit, such as "17 in".
std::string WithUnit(double x, const char* unitTemplate, int system) {
  return Shown(x) + " " + UnitsLabel(unitTemplate, system);
}

std::string SoilName(int soilType) {
  switch (soilType) {
    case kSoilClay: return "Clay";
    case kSoilSilt: return "Silt";
    default: return "Sand";
  }
}

/// Caption of a property column: its header lines joined by blanks.
std::string ColumnName(const TColumn& column) {
  std::string name;
  for (const std::string& line : column.headerLines()) {
    if (line.empty() || line.front() == '(') continue;  // "(optional)" says nothing here
    if (!name.empty() && name.back() != ' ') name += ' ';
    name += line;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void CheckSection(const TProgramData& p, std::vector<TInputProblem>& problems) {
  const int units = p.UnitSystem;
  if (p.IsCircular) {
    if (!(p.OuterDiameter > 0.0)) {
      problems.push_back({TInputPlace::CircularOuterDiameter, -1, -1, -1,
                          "Circular Pile Properties: the Outer Diameter, OD must be greater than 0.",
                          TPreRunCheck::OuterDiameter});
    } else if (p.InnerDiameter >= p.OuterDiameter) {
      problems.push_back({TInputPlace::CircularInnerDiameter, -1, -1, -1,
                          "Circular Pile Properties: the Inner Diameter, ID (" + WithUnit(p.InnerDiameter, "L1", units) +
                              ") must be less than the Outer Diameter, OD (" + WithUnit(p.OuterDiameter, "L1", units) +
                              ").",
                          TPreRunCheck::InnerDiameter});
    }
    return;
  }
  if (!(p.NoncircularPerimeter > 0.0)) {
    problems.push_back({TInputPlace::NoncircularPerimeter, -1, -1, -1,
                        "Noncircular Pile Properties: the Perimeter must be greater than 0.",
                        TPreRunCheck::NoncircularPerimeter});
  }
  if (!(p.NoncircularTipArea > 0.0)) {
    problems.push_back({TInputPlace::NoncircularTipArea, -1, -1, -1,
                        "Noncircular Pile Properties: the Tip Area must be greater than 0.",
                        TPreRunCheck::NoncircularTipArea});
  }
}

void CheckLayers(const TProgramData& p, std::vector<TInputProblem>& problems) {
  const TProjectTables& tables = p.Tables();
  for (int row = 0; row < tables.layerCount(); ++row) {
    const double bottom = tables.bottomDepth(row);
    const std::string layer = "Soil Layers, layer " + std::to_string(row + 1) + ": the Depth at Bottom (" +
                              WithUnit(bottom, "L2", p.UnitSystem) + ")";
    if (row == 0 && !(bottom > 0.0)) {
      problems.push_back({TInputPlace::LayerBottomDepth, row, -1, -1, layer + " must lie below the ground line.",
                          TPreRunCheck::LayerBottomDepth});
    } else if (row > 0 && !(bottom > tables.bottomDepth(row - 1))) {
      problems.push_back({TInputPlace::LayerBottomDepth, row, -1, -1,
                          layer + " must be deeper than the bottom of layer " + std::to_string(row) + " (" +
                              WithUnit(tables.bottomDepth(row - 1), "L2", p.UnitSystem) + ").",
                          TPreRunCheck::LayerBottomDepth});
    }
  }
  for (int row = 0; row < tables.layerCount(); ++row) {
    const TGridTable& data = tables.layerData(row);
    for (int c = 0; c < data.columnCount(); ++c) {
      const auto* ranged = dynamic_cast<const TIntColumn*>(&data.column(c));
      if (ranged == nullptr || !ranged->shown()) continue;
      for (int location = 0; location < data.rowCount(); ++location) {
        const int value = ranged->getInteger(location);
        if (value >= ranged->minimum() && value <= ranged->maximum()) continue;
        problems.push_back({TInputPlace::LayerProperty, row, c, location,
                            "Layer " + std::to_string(row + 1) + " (" + SoilName(tables.soilType(row)) + "), " +
                                ColumnName(*ranged) + (location == 0 ? " at the top" : " at the bottom") + ": " +
                                std::to_string(value) + " is outside the range " + std::to_string(ranged->minimum()) +
                                " to " + std::to_string(ranged->maximum()) + ".",
                            TPreRunCheck::LayerIntegerRange});
      }
    }
  }
}

/// True when a selected method (or the load-transfer method) reads the friction angle of sand.
bool ReadsSandFrictionAngle(const TProgramData& p) {
  for (const TDesignMethod& m : kDesignMethods) {
    if (m.readsSandFrictionAngle && (p.MethodSelected(m.code) || p.LoadTransferMethod == m.code)) return true;
  }
  return false;
}

// A sand layer with neither a friction angle nor a blow count at either end: the engine would
// take the angle as 0 (or borrow one from above) for every method that reads it.
void CheckSandStrength(const TProgramData& p, std::vector<TInputProblem>& problems) {
  if (!ReadsSandFrictionAngle(p)) return;
  const TProjectTables& tables = p.Tables();
  for (int row = 0; row < tables.layerCount(); ++row) {
    if (tables.soilType(row) != kSoilSand) continue;
    const TGridTable& data = tables.layerData(row);
    const TColumn& angle = data.column(sand_column::kFrictionAngle);
    const TColumn& blows = data.column(sand_column::kBlowCount);
    if (angle.getFloat(0) > 0.0 || angle.getFloat(1) > 0.0 || blows.getInteger(0) > 0 || blows.getInteger(1) > 0) {
      continue;
    }
    problems.push_back({TInputPlace::LayerProperty, row, sand_column::kFrictionAngle, 0,
                        "Layer " + std::to_string(row + 1) +
                            " (Sand): enter a Friction Angle or a Blow Count (at the top or the bottom); with "
                            "neither the friction angle would be taken as 0.",
                        TPreRunCheck::SandWithoutStrength});
  }
}

}  // namespace

std::vector<TInputProblem> RunInputProblems(const TProgramData& project) {
  std::vector<TInputProblem> problems;
  CheckSection(project, problems);
  CheckLayers(project, problems);
  CheckSandStrength(project, problems);
  if (project.MethodSelected(method::kUsace) && project.HasUserCriticalDepth() && !(project.CriticalDepth > 0.0)) {
    problems.push_back({TInputPlace::CriticalDepth, -1, -1, -1,
                        "Computation Methods: the user-specified critical depth for sand must be greater than 0.",
                        TPreRunCheck::CriticalDepth});
  }
  return problems;
}

std::vector<TPreRunCheck> PreRunRefusals(const TProgramData& project) {
  std::vector<TPreRunCheck> checks;
  const auto add = [&](TPreRunCheck check) {
    if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
  };
  for (const std::string& message : ValidationMessages(project)) {
    add(message.rfind("Taper angle", 0) == 0 ? TPreRunCheck::TaperAngle : TPreRunCheck::ElasticModulus);
  }
  for (const TInputProblem& problem : RunInputProblems(project)) add(problem.check);
  return checks;
}

}  // namespace korva::app
