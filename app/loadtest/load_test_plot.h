// The measured load-settlement curve of a project's load test on the result plots, beside
// the load-transfer method's computed curve.
#pragma once

#include <string>

#include "app/loadtest/load_test.h"
#include "app/plot/graph_plot.h"

namespace korva::app {

/// Name of the measured curve in the legend.
inline constexpr const char* kMeasuredCurveName = "Measured (load test)";

/// Appends the test's curve to the axial load-settlement plot (loads in kips or kN,
/// settlements in inches or millimetres, by `unitSystem`), from zero load when the first
/// reading is loaded. An earlier measured curve is replaced.
void AddMeasuredCurve(TGraphPlot& axial, const TLoadTest& test, int unitSystem);

/// Reads the load test beside `projectFile` and appends its curve. Returns an empty text
/// when the curve was added or the project has no test, else why it was left out.
std::string AddMeasuredCurveOfProject(TGraphPlot& axial, const std::string& projectFile, int unitSystem);

}  // namespace korva::app
