// The result plots of an analysis and their loading from the engine's plot data file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/grid_table.h"
#include "app/plot/graph_plot.h"
#include "app/plot/plot_data_reader.h"
#include "app/project/program_data.h"

namespace korva::app {

/// Message of a plot data file that cannot be read after a run.
inline constexpr const char* kPlotDataErrorMessage = "An error occurred in running the main program.";

/// Largest counts a plot data file may hold: depth points per method, internally generated
/// t-z curves and extra t-z curves.
inline constexpr int kMaxPlotDepthPoints = kMaxResultPoints;
inline constexpr int kMaxTzCurves = 150;
inline constexpr int kMaxExtraTzCurves = kMaxExtraTzDepths;  // one curve per requested depth

/// The result plots of the main window with their captions, axis titles and unit templates.
class TResultPlots {
public:
  TResultPlots();
  TResultPlots(const TResultPlots&) = delete;
  TResultPlots& operator=(const TResultPlots&) = delete;

  /// Returns every result plot.
  std::vector<TGraphPlot*> all();

  TGraphPlot pltUSkin;
  TGraphPlot pltSkin;
  TGraphPlot pltTip;
  TGraphPlot pltTotal;
  TGraphPlot pltLoad;
  TGraphPlot pltCombine;
  TGraphPlot pltAxial;
  TGraphPlot pltTZcurves;
  TGraphPlot pltExtraTZ;
  TGraphPlot pltQw;
  /// Index of the controlling method's curve among the method curves (-1 before a load).
  int ControllingIndex = -1;
  /// True after a plot data file was read completely.
  bool ResultsLoaded = false;
  /// Values of the last plot data file that the engine could not fit into their columns
  /// (asterisks, or an exponent that lost its letter E): which value, which row and where
  /// in the file. Their points are left out of the graphs; the other results are shown.
  std::vector<std::string> SkippedValues;
};

/// Replaces the plot's layer bands by the soil layers of `layers` (the table `soilLayers`): one
/// band per layer with one point (X the fill pattern: 7 sand, 1 clay, none for silt; Y the
/// layer's bottom depth), named " SAND ", " CLAY " or "LAYER n". Does nothing while the
/// plot has no curve with a point.
void AddLayersGraphPlot(TGraphPlot& plot, const TGridTable& layers);

/// The warnings of the capacity-versus-depth graph when the results stop short of the pile tip
/// (the total length less the stick-up): "Soil profile ends at X m, above the pile tip at Y m."
/// when the bottom of the last soil layer lies above the tip, and "CPT sounding ends at X m,
/// above the pile tip at Y m." when a layer reads its cone resistance from the sounding and
/// the sounding's last point lies above the tip; depths with two decimals in the project's
/// length unit (ft or m). Empty when neither ends above the tip.
std::vector<std::string> ProfileEndWarnings(const TProgramData& project);

/// Reads the engine's plot data file into the result plots, names the method curves in
/// curve order, adds the layer bands and keeps the controlling method's depths, unit skin
/// friction and tip resistance in the project. Returns false when the file is missing,
/// short or malformed, or holds counts the project cannot take: a method count other than
/// the number of selected methods, a controlling method that is not selected, or more than
/// 501 depth points, 150 t-z curves or 100 extra t-z curves. The plots then keep what was
/// read, ResultsLoaded is false, and `cause` (when given) receives the reason; the user is
/// shown kPlotDataErrorMessage after a run and nothing after opening a project. A value
/// that overflowed its column does not fail the load: it is listed in SkippedValues.
bool LoadPlotData(TResultPlots& plots, TProgramData& project, const std::filesystem::path& path,
                  std::string* cause = nullptr);

/// What `project` expects of its plot data file: its selected methods in curve order and
/// the names the result plots give them.
TPlotDataExpectations PlotDataExpectations(const TProgramData& project, const TResultPlots& plots);

/// Makes the result plots from the numbers of a plot data file (LoadPlotData reads, then
/// builds): the method curves, t-z curves, load distributions and load-settlement curves,
/// with the controlling method's values kept in the project and ProfileEndWarnings on the
/// total capacity graph. Results read only in part
/// give the plots as far as they go, with ResultsLoaded false.
void BuildResultPlots(const TPlotDataResults& results, TResultPlots& plots, TProgramData& project);

}  // namespace korva::app
