// The result plots of an analysis and their loading from the engine's plot data file.
#include "app/plot/result_plots.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
#include "app/plot/plot_data_reader.h"
#include "app/project/cpt_layer_use.h"
#include "app/project/project_tables.h"

namespace korva::app {

namespace {

constexpr int kLoadDistributionCurves = 9;  // one per assumed tip movement
constexpr int kCurvePoints = 10;            // t-z, Q-w and load-settlement curves
constexpr double kMillimetresPerMetre = 1000.0;

void Setup(TGraphPlot& plot, std::string caption, std::string xCaption, std::string xUnits, std::string yCaption,
           std::string yUnits) {
  plot.Caption = std::move(caption);
  plot.XCaption = std::move(xCaption);
  plot.XUnits = std::move(xUnits);
  plot.YCaption = std::move(yCaption);
  plot.YUnits = std::move(yUnits);
  plot.Markers = 1;
  plot.ShowLegend = true;
  plot.ShowLayers = false;
}

void DropSkippedPoints(TGraphPlot& plot) {
  for (int i = 0; i < plot.lineCount(); ++i) {
    std::vector<TFloatPoint>& points = plot.line(i).Points;
    std::erase_if(points, [](const TFloatPoint& p) { return !std::isfinite(p.X) || !std::isfinite(p.Y); });
  }
}

// Makes the lines of a t-z graph from a block of curves as read: `count` lines of ten
// points, each point t (Y) against z (X), and each curve that was read whole named by its
// depth. Nothing changes when the block's count was not read.
void BuildTzCurves(const TPlotDataCurves& curves, TGraphPlot& plot, int units) {
  if (curves.count < 0) return;
  // Movements are shown in inches or millimetres; the file carries metres in SI.
  const double movementScale = units == kSiUnits ? kMillimetresPerMetre : 1.0;
  plot.SetLineCount(0);
  plot.SetLineCount(curves.count);
  plot.SetPointCount(kCurvePoints);
  constexpr std::size_t kCurveValues = 2 * kCurvePoints;
  for (std::size_t v = 0; v < curves.values.size(); ++v) {
    TLine& line = plot.line(static_cast<int>(v / kCurveValues));
    TFloatPoint& point = line.Points[(v % kCurveValues) / 2];
    if (v % 2 == 0) {
      point.Y = curves.values[v];
    } else {
      point.X = curves.values[v] * movementScale;
    }
  }
  const std::size_t whole = curves.values.size() / kCurveValues;
  for (std::size_t i = 0; i < whole; ++i) {
    plot.line(static_cast<int>(i)).Name = FormatGeneral(curves.depths[i]) + (units == kEnglishUnits ? " ft" : " m");
  }
}

// Names each load distribution by the pile-head load of its tip movement, taken from the
// load-settlement curve (point i + 1 belongs to distribution i; point 0 is the origin).
void NameLoadDistributions(TResultPlots& plots, int units) {
  const std::string unit = ExpandUnitLabel("F1", units);
  for (int i = 0; i < plots.pltLoad.lineCount(); ++i) {
    const double headLoad = plots.pltAxial.point(0, i + 1).X;
    plots.pltLoad.line(i).Name = "Head load " + FormatGeneral(headLoad, 4) + " " + unit;
  }
}

}  // namespace

TResultPlots::TResultPlots() {
  Setup(pltUSkin, "Unit Skin Friction vs Depth", "Unit Skin Friction", "F1/L2^2", "Depth", "L2");
  Setup(pltSkin, "Accumulated Skin Friction vs Depth", "Accumulated Skin Friction ", "F1", "Depth ", "L2");
  Setup(pltTip, "Tip Resistance vs Depth", "Tip Resistance ", "F1", "Depth ", "L2");
  Setup(pltTotal, "Total Capacity vs Depth", "Total Capacity ", "F1", "Depth ", "L2");
  // Each curve is the axial load down the pile for one assumed tip movement, named by the load
  // at the pile head that produces it.
  Setup(pltLoad, "Load Distribution", "Axial Load in Pile", "F1", "Depth ", "L2");
  Setup(pltCombine, "Combine Plot", "Axial Capacity", "F1", "Depth", "L2");
  Setup(pltAxial, "Axial Load vs Settlement", "Axial Load ", "F1", "", "");
  // Movements in inches or millimetres (L1), as the settlements are shown.
  Setup(pltTZcurves, "Internally-Generated t-z Curves", "Displacement, z", "L1", "Unit Load Transfer, t", "F/L^2");
  Setup(pltExtraTZ, "Extra t-z curves at User Specified Depths", "Displacement, z", "L1", "Unit Load Transfer, t",
        "F/L^2");
  Setup(pltQw, "Internally-Generated Q-w Curve", "Tip Resistance, Q", "F1", "Tip Movement, w", "L1");
  // Load transfer grows upward from the movement axis, as t-z curves are read; only the depth
  // and settlement plots run their Y axis downward.
  pltTZcurves.XOnTop = false;
  pltExtraTZ.XOnTop = false;
}

std::vector<TGraphPlot*> TResultPlots::all() {
  return {&pltUSkin, &pltSkin,     &pltTip,     &pltTotal, &pltLoad,
          &pltCombine, &pltAxial, &pltTZcurves, &pltExtraTZ, &pltQw};
}

void AddLayersGraphPlot(TGraphPlot& plot, const TGridTable& layers) {
  bool hasPoint = false;
  for (int i = 0; i < plot.lineCount(); ++i) hasPoint = hasPoint || plot.line(i).pointCount() > 0;
  if (!hasPoint) return;
  plot.SetLayerCount(0);
  plot.SetLayerCount(layers.rowCount());
  plot.SetLayerPointCount(1);
  for (int i = 0; i < layers.rowCount(); ++i) {
    TLine& band = plot.layer(i);
    TFloatPoint& point = band.point(0);
    band.Name = "LAYER " + std::to_string(i + 1);
    const int soil = layers.column(layer_column::kSoilType).getInteger(i);
    if (soil == kSoilSand) {
      band.Name = " SAND ";
      point.X = 7.0;  // dotted fill
    } else if (soil == kSoilClay) {
      band.Name = " CLAY ";
      point.X = 1.0;  // diagonal-line fill
    }
    point.Y = layers.column(layer_column::kBottomDepth).getFloat(i);
  }
}

TPlotDataExpectations PlotDataExpectations(const TProgramData& project, const TResultPlots& plots) {
  TPlotDataExpectations expected;
  for (int code : kMethodCurveOrder) {
    if (!project.MethodSelected(code)) continue;
    expected.methodCodes.push_back(code);
    expected.methodNames.push_back(MethodShortName(code));
  }
  expected.tension = project.IsTension();
  expected.extraTzCurves = project.PrintsExtraTz();
  expected.tzCaption = plots.pltTZcurves.Caption;
  expected.extraTzCaption = plots.pltExtraTZ.Caption;
  return expected;
}

void BuildResultPlots(const TPlotDataResults& results, TResultPlots& plots, TProgramData& project) {
  using Stage = TPlotDataResults::Stage;
  plots.ResultsLoaded = false;
  plots.SkippedValues = results.skippedValues;
  // A warning belongs to the results it was made for.
  plots.pltTotal.Warnings.clear();
  if (results.stage < Stage::kMethodCount) return;
  const bool tension = project.IsTension();
  const int methods = results.methodCount;
  plots.pltSkin.SetLineCount(methods);
  for (TGraphPlot* plot : {&plots.pltUSkin, &plots.pltTip, &plots.pltTotal}) plot->SetLineCount(methods);
  plots.pltAxial.SetLineCount(1);
  plots.pltLoad.SetLineCount(kLoadDistributionCurves);
  plots.pltQw.SetLineCount(1);
  plots.pltCombine.SetLineCount(3);
  // Compression settlements grow downward from the axis; uplift grows upward.
  plots.pltAxial.XOnTop = !tension;
  plots.pltQw.XOnTop = !tension;

  if (results.stage < Stage::kDepthCount) return;
  const int depthPoints = results.depthPoints;
  for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal, &plots.pltLoad,
                           &plots.pltCombine}) {
    plot->SetPointCount(depthPoints);
  }
  plots.pltAxial.SetPointCount(kCurvePoints);
  plots.pltQw.SetPointCount(kCurvePoints);
  project.PlotDepthCount = depthPoints;

  if (results.stage < Stage::kUnits) return;
  const int units = results.units;
  for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal, &plots.pltAxial,
                           &plots.pltQw, &plots.pltLoad, &plots.pltCombine, &plots.pltTZcurves}) {
    plot->SetUnits(units);
  }
  const bool english = units == kEnglishUnits;
  // Settlements are a few millimetres: SI runs show them in mm (the file keeps metres).
  const double movementScale = english ? 1.0 : kMillimetresPerMetre;
  const std::string movementUnit = english ? "in." : "mm";
  plots.pltAxial.YCaption = (tension ? "Uplift, " : "Settlement, ") + movementUnit;
  // The title carries the unit itself.
  plots.pltAxial.YUnits.clear();

  if (results.stage < Stage::kControllingRead) return;
  int curve = 0;
  for (int code : kMethodCurveOrder) {
    if (!project.MethodSelected(code)) continue;
    plots.pltSkin.line(curve).Name = MethodShortName(code);
    ++curve;
  }
  if (results.stage < Stage::kControlling) return;
  const int controlling = results.controllingIndex;
  plots.ControllingIndex = controlling;
  plots.pltAxial.line(0).Name = MethodShortName(results.controllingCode);
  plots.pltQw.line(0).Name = "Pile tip, " + MethodShortName(results.controllingCode);
  for (int i = 0; i < methods; ++i) {
    const std::string name = plots.pltSkin.line(i).DisplayName();
    for (TGraphPlot* plot : {&plots.pltUSkin, &plots.pltTip, &plots.pltTotal}) plot->line(i).Name = name;
  }
  plots.pltCombine.line(0).Name = "Skin Friction";
  plots.pltCombine.line(1).Name = tension ? "Self Weight" : "Tip Resistance";
  plots.pltCombine.line(2).Name = "Total Capacity";

  const std::size_t rows = results.capacities.size() / kCapacityRowValues;
  for (std::size_t r = 0; r < rows; ++r) {
    const double* row = results.capacities.data() + r * kCapacityRowValues;
    const int i = static_cast<int>(r / static_cast<std::size_t>(depthPoints));
    const int j = static_cast<int>(r % static_cast<std::size_t>(depthPoints));
    const double depth = row[0];
    plots.pltSkin.point(i, j) = {row[1], depth};
    plots.pltTip.point(i, j) = {row[2], depth};
    plots.pltTotal.point(i, j) = {row[3], depth};
    plots.pltUSkin.point(i, j) = {row[4], depth};
    if (i != controlling) continue;
    const auto k = static_cast<std::size_t>(j);
    project.ResultDepths[k] = depth;
    project.ResultSkinFriction[k] = row[4];
    project.ResultTipResistance[k] = row[2];
  }
  if (results.stage < Stage::kTzCurves) return;
  plots.pltCombine.line(0).Points = plots.pltSkin.line(controlling).Points;
  plots.pltCombine.line(1).Points = plots.pltTip.line(controlling).Points;
  plots.pltCombine.line(2).Points = plots.pltTotal.line(controlling).Points;

  BuildTzCurves(results.tzCurves, plots.pltTZcurves, units);

  if (results.stage < Stage::kDistributions) return;
  for (std::size_t v = 0; v < results.distributions.size(); ++v) {
    const std::size_t r = v / kDistributionRowValues;
    const int i = static_cast<int>(r / static_cast<std::size_t>(depthPoints));
    const int j = static_cast<int>(r % static_cast<std::size_t>(depthPoints));
    TFloatPoint& point = plots.pltLoad.point(i, j);
    if (v % kDistributionRowValues == 0) point.Y = results.distributions[v];  // the depth
    if (v % kDistributionRowValues == 1) point.X = results.distributions[v];  // the load
    // the segment's movement is not plotted
  }

  if (results.stage < Stage::kSettlement) return;
  plots.pltAxial.point(0, 0) = {};
  plots.pltQw.point(0, 0) = {};
  for (std::size_t v = 0; v < results.settlement.size(); ++v) {
    const int j = static_cast<int>(v / kSettlementRowValues) + 1;
    const double value = results.settlement[v];
    switch (v % kSettlementRowValues) {
      case 0: plots.pltAxial.point(0, j).X = value; break;                  // top load
      case 1: plots.pltAxial.point(0, j).Y = value * movementScale; break;  // top movement
      case 2: plots.pltQw.point(0, j).X = value; break;                     // tip load
      default: plots.pltQw.point(0, j).Y = value * movementScale; break;    // tip movement
    }
  }

  if (results.stage < Stage::kExtraTzCurves) return;
  NameLoadDistributions(plots, units);
  BuildTzCurves(results.extraTzCurves, plots.pltExtraTZ, units);

  if (results.stage < Stage::kComplete) return;
  if (!plots.SkippedValues.empty()) {
    for (TGraphPlot* plot : plots.all()) DropSkippedPoints(*plot);
  }
  for (TGraphPlot* plot : {&plots.pltUSkin, &plots.pltSkin, &plots.pltTip, &plots.pltTotal, &plots.pltLoad,
                           &plots.pltCombine}) {
    AddLayersGraphPlot(*plot, project.Tables().soilLayers);
  }
  plots.pltTotal.Warnings = ProfileEndWarnings(project);
  for (TGraphPlot* plot : plots.all()) plot->SetUnits(units);
  plots.ResultsLoaded = true;
}

std::vector<std::string> ProfileEndWarnings(const TProgramData& project) {
  std::vector<std::string> warnings;
  const TProjectTables& tables = project.Tables();
  const double tip = project.TotalLength - project.StickupLength;
  if (tables.layerCount() == 0 || !(tip > 0.0)) return warnings;
  const char* unit = project.UnitSystem == kSiUnits ? " m" : " ft";
  auto depth = [unit](double value) {
    // Locale-independent: the graph and the PDF read the same text on every machine.
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    return std::string(text.data(), end.ptr) + unit;
  };
  // Half a hundredth: a bottom that shows as the tip's depth does not end above it.
  constexpr double kTolerance = 0.005;
  const double soilBottom = tables.bottomDepth(tables.layerCount() - 1);
  if (soilBottom < tip - kTolerance) {
    warnings.push_back("Soil profile ends at " + depth(soilBottom) + ", above the pile tip at " + depth(tip) + ".");
  }
  const std::vector<TCptPoint>& cpt = project.CptPoints();
  if (!cpt.empty()) {
    bool read = false;
    for (const TLayerCone& layer : LayerConeSources(project)) {
      read = read || layer.source == TConeSource::Sounding || layer.source == TConeSource::Mixed;
    }
    const double end = cpt.back().depth;
    if (read && end < tip - kTolerance) {
      warnings.push_back("CPT sounding ends at " + depth(end) + ", above the pile tip at " + depth(tip) + ".");
    }
  }
  return warnings;
}

bool LoadPlotData(TResultPlots& plots, TProgramData& project, const std::filesystem::path& path,
                  std::string* cause) {
  TPlotDataResults results;
  std::string problem;
  const bool read = ReadPlotData(path, PlotDataExpectations(project, plots), results, problem);
  BuildResultPlots(results, plots, project);
  if (!read) {
    if (cause != nullptr) *cause = problem;
    return false;
  }
  return plots.ResultsLoaded;
}

}  // namespace korva::app
