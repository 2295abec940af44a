// A text picture of everything a project holds (scalars and every table cell, nested tables
// included, each number with all its digits), to tell whether anything changed.
#pragma once

#include <cstdio>
#include <string>

#include "app/project/program_data.h"

namespace korva::ui::testing {

inline std::string FullDigits(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

inline void AppendTable(std::string& out, const app::TGridTable& table, const std::string& name) {
  out += name + " rows " + std::to_string(table.rowCount()) + "\n";
  for (int c = 0; c < table.columnCount(); ++c) {
    const app::TColumn& column = table.column(c);
    for (int r = 0; r < table.rowCount(); ++r) {
      switch (column.columnClass()) {
        case app::ColumnClass::Float:
          out += name + "[" + std::to_string(r) + "," + std::to_string(c) + "] " + FullDigits(column.getFloat(r)) + "\n";
          break;
        case app::ColumnClass::Int:
        case app::ColumnClass::Enum:
          out += name + "[" + std::to_string(r) + "," + std::to_string(c) + "] " +
                 std::to_string(column.getInteger(r)) + "\n";
          break;
        case app::ColumnClass::String:
          out += name + "[" + std::to_string(r) + "," + std::to_string(c) + "] " + column.getText(r) + "\n";
          break;
        case app::ColumnClass::Table:
          if (const app::TGridTable* nested = column.getTable(r)) {
            AppendTable(out, *nested, name + "." + std::to_string(r));
          }
          break;
      }
    }
  }
}

/// Returns one line per value of the project.
inline std::string ProjectSnapshot(const app::TProgramData& p) {
  std::string out;
  const auto real = [&out](const char* name, double x) { out += std::string(name) + " " + FullDigits(x) + "\n"; };
  const auto integer = [&out](const char* name, long long v) { out += std::string(name) + " " + std::to_string(v) + "\n"; };
  integer("UnitSystem", p.UnitSystem);
  out += p.Title + "\n" + p.DesignerName + "\n" + p.JobNumber + "\n" + p.CptSourceFile + "\n";
  integer("PrintEvery", p.PrintEvery);
  real("NoncircularPerimeter", p.NoncircularPerimeter);
  real("ConstantSectionArea", p.ConstantSectionArea);
  real("NoncircularTipArea", p.NoncircularTipArea);
  real("OuterDiameter", p.OuterDiameter);
  real("InnerDiameter", p.InnerDiameter);
  real("ElasticModulus", p.ElasticModulus);
  real("StickupLength", p.StickupLength);
  real("TotalLength", p.TotalLength);
  real("EndSectionLength", p.EndSectionLength);
  real("EndSectionInnerDiameter", p.EndSectionInnerDiameter);
  real("ZeroFrictionLength", p.ZeroFrictionLength);
  real("IncrementLength", p.IncrementLength);
  real("TaperAngle", p.TaperAngle);
  real("TensionReductionFactor", p.TensionReductionFactor);
  real("CriticalDepth", p.CriticalDepth);
  for (const auto& [name, value] :
       {std::pair{"LoadTransferMethod", p.LoadTransferMethod}, std::pair{"PrintExtraTZ", p.PrintExtraTZ},
        std::pair{"PileType", p.PileType}, std::pair{"LoadingType", p.LoadingType},
        std::pair{"ClayCondition", p.ClayCondition}, std::pair{"PlugCondition", p.PlugCondition},
        std::pair{"AreaMode", p.AreaMode}, std::pair{"IsCircular", static_cast<int>(p.IsCircular)},
        std::pair{"IsClosedEnd", static_cast<int>(p.IsClosedEnd)}, std::pair{"TZFactorMode", p.TZFactorMode},
        std::pair{"CriticalDepthMode", p.CriticalDepthMode}, std::pair{"CptDataLines", p.CptDataLines},
        std::pair{"CptColumns", p.CptColumns}, std::pair{"CptHeaderLines", p.CptHeaderLines}}) {
    integer(name, value);
  }
  for (int code = 1; code <= app::kMethodCount; ++code) integer("Method", p.CapacityMethods[static_cast<std::size_t>(code)]);
  for (const app::TCptPoint& point : p.CptPoints()) out += "cpt " + FullDigits(point.qc) + " " + FullDigits(point.depth) + "\n";
  const app::TProjectTables& tables = p.Tables();
  AppendTable(out, tables.soilLayers, "soilLayers");
  AppendTable(out, tables.TblTZDepth, "TblTZDepth");
  AppendTable(out, tables.sectionAreas, "sectionAreas");
  return out;
}

}  // namespace korva::ui::testing
