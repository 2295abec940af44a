// Which values of a project one sample of a probabilistic study changes, and how.
#include "app/project/sample_rule.h"

#include <stdexcept>
#include <string>

namespace korva::app {
namespace {

int QcColumn(int soil) {
  if (soil == kSoilSand) return sand_column::kQc;
  if (soil == kSoilClay) return clay_column::kQc;
  return -1;  // silt has no cone resistance of its own
}

const TColumn& RealColumn(const TProjectTables& tables, int layer, int column) {
  const TGridTable& data = tables.layerData(layer);
  if (column < 0 || column >= data.columnCount() || data.column(column).columnClass() != ColumnClass::Float) {
    throw std::invalid_argument("layer " + std::to_string(layer + 1) + " has no column " + std::to_string(column) +
                                " of real numbers to sample");
  }
  return data.column(column);
}

}  // namespace

TSampleRule::TSampleRule(const TProgramData& project, std::vector<TSampleTarget> targets)
    : targets_(std::move(targets)), baseCpt_(project.CptPoints()) {
  const TProjectTables& tables = project.Tables();
  const int layers = tables.layerCount();
  for (const TSampleTarget& target : targets_) {
    if (target.layer < 0 || target.layer >= layers) {
      throw std::invalid_argument("layer " + std::to_string(target.layer + 1) + " does not exist (the project has " +
                                  std::to_string(layers) + " layers)");
    }
    Base base;
    if (target.column == kLayerConeResistance) {
      base.qcColumn = QcColumn(tables.soilType(target.layer));
      if (base.qcColumn >= 0) {
        const TColumn& qc = RealColumn(tables, target.layer, base.qcColumn);
        base.top = qc.getFloat(0);
        base.bottom = qc.getFloat(1);
      }
      base.from = target.layer == 0 ? 0.0 : tables.bottomDepth(target.layer - 1);
      base.to = tables.bottomDepth(target.layer);
      base.last = target.layer == layers - 1;
      changesCpt_ = true;
    } else {
      const TColumn& column = RealColumn(tables, target.layer, target.column);
      base.top = column.getFloat(0);
      base.bottom = column.getFloat(1);
    }
    base_.push_back(base);
  }
}

void TSampleRule::Apply(TProgramData& project, std::span<const double> factors) const {
  if (factors.size() != targets_.size()) throw std::invalid_argument("one factor per sampled input is needed");
  TProjectTables& tables = project.Tables();
  std::vector<TCptPoint> points;
  if (changesCpt_) points = baseCpt_;
  for (std::size_t k = 0; k < targets_.size(); ++k) {
    const double f = factors[k];
    const TSampleTarget& target = targets_[k];
    const Base& base = base_[k];
    const int column = target.column == kLayerConeResistance ? base.qcColumn : target.column;
    if (column >= 0) {
      TColumn& c = tables.layerData(target.layer).column(column);
      c.setFloat(0, base.top * f);
      c.setFloat(1, base.bottom * f);
    }
    if (target.column != kLayerConeResistance) continue;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double depth = baseCpt_[i].depth;
      if (depth >= base.from && (depth < base.to || base.last)) points[i].qc = baseCpt_[i].qc * f;
    }
  }
  if (changesCpt_) project.SetCptPoints(points);
}

}  // namespace korva::app
