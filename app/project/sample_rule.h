// Which values of a project one sample of a probabilistic study changes, and how.
#pragma once

#include <span>
#include <vector>

#include "app/project/program_data.h"
#include "app/project/project_tables.h"

namespace korva::app {

/// The column number that stands for a layer's cone resistance as a whole.
inline constexpr int kLayerConeResistance = -1;

/// One uncertain input of a study: a real-number column of a layer's table (the column of
/// the layer's soil type), or kLayerConeResistance: the layer's qc values (sand and clay
/// layers have them) and the CPT points from the layer's top down to its bottom (the last
/// layer's bottom included).
struct TSampleTarget {
  int layer = 0;  ///< from 0, top down
  int column = kLayerConeResistance;
};

/// A sample multiplies each target's base values, the layer's top and bottom values (and,
/// for the cone resistance, the CPT points within the layer), by one factor, so the shape
/// of the profile within the layer is kept. The base values are those of the project the
/// rule was made from; a sample never compounds on an earlier one.
class TSampleRule {
 public:
  /// Keeps the base values of `targets`. Throws std::invalid_argument for a layer the
  /// project does not have, a column its soil type does not have, or one that holds no
  /// real numbers.
  TSampleRule(const TProgramData& project, std::vector<TSampleTarget> targets);

  /// Sets every target of `project` (the project the rule was made from, or a copy) to its
  /// base values times its factor, `factors` holding one factor per target.
  void Apply(TProgramData& project, std::span<const double> factors) const;

  /// True when a sample changes the CPT points.
  bool changesCpt() const { return changesCpt_; }
  std::size_t targetCount() const { return targets_.size(); }

 private:
  struct Base {
    double top = 0.0;
    double bottom = 0.0;
    int qcColumn = -1;  // for the cone resistance: the layer's qc column, -1 for silt
    double from = 0.0;  // depths of the CPT points the cone resistance covers
    double to = 0.0;
    bool last = false;
  };
  std::vector<TSampleTarget> targets_;
  std::vector<Base> base_;
  std::vector<TCptPoint> baseCpt_;
  bool changesCpt_ = false;
};

}  // namespace korva::app
