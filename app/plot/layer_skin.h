// The skin friction of each soil layer at the pile tip: for every method of a run, the share
// of the shaft capacity at the tip that each layer's part of the embedded pile carries, shown
// beside the results summary and in the calculation package.
#pragma once

#include <string>
#include <vector>

#include "app/plot/result_plots.h"
#include "app/project/program_data.h"

namespace korva::app {

/// One layer's part of a method's skin friction at the tip.
struct TLayerSkin {
  int layer = 0;          ///< from 0
  std::string name;       ///< "Layer 1 (clay)"
  double top = 0.0;       ///< depth of the layer's top on the pile (ft or m)
  double bottom = 0.0;    ///< the layer's bottom, or the tip when the tip is inside the layer
  double skin = 0.0;      ///< kips or kN
  double percent = 0.0;   ///< of the method's skin friction at the tip
};

/// One method: its layers from the top down and its skin friction at the tip.
struct TMethodLayerSkin {
  std::string method;
  double tip = 0.0;
  double skinAtTip = 0.0;
  std::vector<TLayerSkin> layers;
};

/// The table of every method.
struct TLayerSkinTable {
  std::vector<TMethodLayerSkin> methods;
  int units = 1;

  /// Column titles with their units ("Skin Friction (kN)").
  std::vector<std::string> headers() const;
  /// One row per layer of each method, the method named on its first row, then the method's
  /// "Total" row; depths to 0.01, forces and percentages to 0.1.
  std::vector<std::vector<std::string>> cells() const;
};

/// Splits each method's skin friction at the deepest point of its curves (the pile tip) among
/// the soil layers of `project`. Between two depth points the increase of the skin capacity
/// curve is divided among the layers the step crosses in proportion to the integral of the
/// unit skin friction (linear between the points) over each layer's part of the step, so the
/// layers add up to the skin capacity at the tip. The last layer reaches down to the tip when
/// the profile ends above it. Empty when no results are loaded or the project has no layer.
TLayerSkinTable LayerSkinFriction(const TResultPlots& plots, const TProgramData& project);

}  // namespace korva::app
