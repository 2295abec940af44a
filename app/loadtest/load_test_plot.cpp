// The measured load-settlement curve on the result plots.
#include "app/loadtest/load_test_plot.h"

#include "app/controls/unit_templates.h"

namespace korva::app {

namespace {

constexpr double kKilonewtonsPerKip = 4.4482216152605;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

void AddMeasuredCurve(TGraphPlot& axial, const TLoadTest& test, int unitSystem) {
  int index = -1;
  for (int i = 0; i < axial.lineCount(); ++i) {
    if (axial.line(i).Name == kMeasuredCurveName) index = i;
  }
  if (index < 0) {
    index = axial.lineCount();
    axial.SetLineCount(index + 1);
  }
  TLine& line = axial.line(index);
  line.Name = kMeasuredCurveName;
  line.Points.clear();
  const bool english = unitSystem == kEnglishUnits;
  if (!test.points.empty() && test.points.front().load > 0.0) line.Points.push_back({0.0, 0.0});
  for (const TLoadTestPoint& p : test.points) {
    line.Points.push_back({english ? p.load / kKilonewtonsPerKip : p.load,
                           english ? p.settlement / kMillimetresPerInch : p.settlement});
  }
}

std::string AddMeasuredCurveOfProject(TGraphPlot& axial, const std::string& projectFile, int unitSystem) {
  const TLoadTestRead read = ReadLoadTestFile(LoadTestFilePath(projectFile));
  if (!read.test) return read.error;
  AddMeasuredCurve(axial, *read.test, unitSystem);
  return {};
}

}  // namespace korva::app
