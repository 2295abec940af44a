// Graphs of the project's CPT data: its readings as a curve of cone resistance over depth.
#pragma once

#include <vector>

#include "app/plot/graph_plot.h"
#include "app/project/project_tables.h"

namespace korva::app {

/// Returns the CPT readings as curve points in their order: X the cone resistance qc (ksf or
/// kPa), Y the depth (ft or m), for a depth plot with its X axis on top.
std::vector<TFloatPoint> CptCurvePoints(const std::vector<TCptPoint>& points);

}  // namespace korva::app
