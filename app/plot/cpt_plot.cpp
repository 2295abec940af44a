// Graphs of the project's CPT data: its readings as a curve of cone resistance over depth.
#include "app/plot/cpt_plot.h"

namespace korva::app {

std::vector<TFloatPoint> CptCurvePoints(const std::vector<TCptPoint>& points) {
  std::vector<TFloatPoint> curve;
  curve.reserve(points.size());
  for (const TCptPoint& point : points) curve.push_back({.X = point.qc, .Y = point.depth});
  return curve;
}

}  // namespace korva::app
