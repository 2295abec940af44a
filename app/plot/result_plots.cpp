// The result plots of an analysis and their loading from the engine's plot data file.
#include "app/plot/result_plots.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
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

[[noreturn]] void Fail(const std::string& cause) { throw EInOutError(cause); }

int CheckedCount(int value, int maximum, const char* what) {
  if (value < 0 || value > maximum) {
    Fail("The plot data file lists " + std::to_string(value) + " " + what + "; 0 to " + std::to_string(maximum) +
         " can be shown.");
  }
  return value;
}

// A field the engine wrote for a value wider than its column: all asterisks, or a
// fraction with a three-digit exponent that lost its letter E ("0.723-320").
bool OverflowedField(std::string_view word) {
  if (word.empty()) return false;
  if (word.find_first_not_of('*') == std::string_view::npos) return true;
  std::size_t i = word.front() == '-' ? 1 : 0;
  const std::size_t mantissa = i;
  while (i < word.size() && (std::isdigit(static_cast<unsigned char>(word[i])) || word[i] == '.')) ++i;
  if (i == mantissa || i >= word.size() || (word[i] != '+' && word[i] != '-')) return false;
  const std::size_t exponent = ++i;
  while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
  return i == word.size() && i > exponent;
}

// Reads plot values, noting instead of failing on values that overflowed their column;
// a skipped value reads as NaN and its point is dropped after the load.
class TPlotValues {
public:
  TPlotValues(TWordReader& in, std::vector<std::string>& skipped) : mIn(in), mSkipped(skipped) {}

  template <typename Describe>
  double read(Describe describe) {
    std::string where;
    if (const std::optional<double> value = mIn.readFloatOrSkip(OverflowedField, &where)) return *value;
    constexpr std::size_t kListed = 20;
    if (mSkipped.size() < kListed) {
      mSkipped.push_back(describe() + " (" + where + " of the plot data file) does not fit its column");
    } else if (mSkipped.size() == kListed) {
      mSkipped.push_back("further values do not fit their column");
    }
    return std::nan("");
  }

private:
  TWordReader& mIn;
  std::vector<std::string>& mSkipped;
};

void DropSkippedPoints(TGraphPlot& plot) {
  for (int i = 0; i < plot.lineCount(); ++i) {
    std::vector<TFloatPoint>& points = plot.line(i).Points;
    std::erase_if(points, [](const TFloatPoint& p) { return !std::isfinite(p.X) || !std::isfinite(p.Y); });
  }
}

// Reads a block of t-z curves: per curve its number and point count (not used), its depth
// and ten pairs of load transfer t (Y) and movement z (X).
void ReadTzCurves(TWordReader& in, TPlotValues& values, TGraphPlot& plot, int count, int units) {
  // Movements are shown in inches or millimetres; the file carries metres in SI.
  const double movementScale = units == kSiUnits ? kMillimetresPerMetre : 1.0;
  plot.SetLineCount(0);
  plot.SetLineCount(count);
  plot.SetPointCount(kCurvePoints);
  for (int i = 0; i < count; ++i) {
    in.readInteger();
    in.readInteger();
    const double depth = in.readFloat();
    TLine& line = plot.line(i);
    const std::string curve = plot.Caption + ", curve " + std::to_string(i + 1);
    for (std::size_t k = 0; k < line.Points.size(); ++k) {
      TFloatPoint& point = line.Points[k];
      const auto where = [&](const char* what) {
        return [&, what] { return std::string(what) + " of point " + std::to_string(k + 1) + " of " + curve; };
      };
      point.Y = values.read(where("t"));
      point.X = values.read(where("z")) * movementScale;
    }
    line.Name = FormatGeneral(depth) + (units == kEnglishUnits ? " ft" : " m");
  }
}

// Returns the next integer, or nothing when the file has no word left.
std::optional<int> ReadOptionalInteger(TWordReader& in) {
  std::string word;
  try {
    word = in.readWord();
  } catch (const EInOutError&) {
    return std::nullopt;
  }
  const std::optional<double> value = ParseDecimal(word);
  if (!value || *value != std::trunc(*value) || std::abs(*value) > 2147483647.0) {
    Fail("The count of extra t-z curves \"" + word + "\" is not a whole number.");
  }
  return static_cast<int>(*value);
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
  Setup(PltExtraTZ, "Extra t-z curves at User Specified Depths", "Displacement, z", "L1", "Unit Load Transfer, t",
        "F/L^2");
  Setup(PltQw, "Internally-Generated Q-w Curve", "Tip Resistance, Q", "F1", "Tip Movement, w", "L1");
  // Load transfer grows upward from the movement axis, as t-z curves are read; only the depth
  // and settlement plots run their Y axis downward.
  pltTZcurves.XOnTop = false;
  PltExtraTZ.XOnTop = false;
}

std::vector<TGraphPlot*> TResultPlots::all() {
  return {&pltUSkin, &pltSkin,     &pltTip,     &pltTotal, &pltLoad,
          &pltCombine, &pltAxial, &pltTZcurves, &PltExtraTZ, &PltQw};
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

bool LoadPlotData(TResultPlots& plots, TProgramData& project, const std::filesystem::path& path,
                  std::string* cause) {
  plots.ResultsLoaded = false;
  plots.SkippedValues.clear();
  try {
    TWordReader in(path);
    TPlotValues values(in, plots.SkippedValues);
    const bool tension = project.LoadingType == 1;

    const int methods = in.readInteger();
    if (methods != project.SelectedMethodCount()) {
      Fail("The plot data file holds " + std::to_string(methods) + " capacity methods, the project selects " +
           std::to_string(project.SelectedMethodCount()) + ".");
    }
    plots.pltSkin.SetLineCount(methods);
    for (TGraphPlot* plot : {&plots.pltUSkin, &plots.pltTip, &plots.pltTotal}) plot->SetLineCount(methods);
    plots.pltAxial.SetLineCount(1);
    plots.pltLoad.SetLineCount(kLoadDistributionCurves);
    plots.PltQw.SetLineCount(1);
    plots.pltCombine.SetLineCount(3);
    // Compression settlements grow downward from the axis; uplift grows upward.
    plots.pltAxial.XOnTop = !tension;
    plots.PltQw.XOnTop = !tension;

    const int depthPoints = CheckedCount(in.readInteger(), kMaxPlotDepthPoints, "depth points");
    for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal, &plots.pltLoad,
                             &plots.pltCombine}) {
      plot->SetPointCount(depthPoints);
    }
    plots.pltAxial.SetPointCount(kCurvePoints);
    plots.PltQw.SetPointCount(kCurvePoints);
    project.PlotDepthCount = depthPoints;

    const int units = in.readInteger() == kSiUnits ? kSiUnits : kEnglishUnits;
    for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal, &plots.pltAxial,
                             &plots.PltQw, &plots.pltLoad, &plots.pltCombine, &plots.pltTZcurves}) {
      plot->SetUnits(units);
    }
    const bool english = units == kEnglishUnits;
    // Settlements are a few millimetres: SI runs show them in mm (the file keeps metres).
    const double movementScale = english ? 1.0 : kMillimetresPerMetre;
    const std::string movementUnit = english ? "in." : "mm";
    plots.pltAxial.YCaption = (tension ? "Uplift, " : "Settlement, ") + movementUnit;
    // The title carries the unit itself.
    plots.pltAxial.YUnits.clear();

    const int controllingCode = in.readInteger();
    int controlling = -1;
    int curve = 0;
    for (int code : kMethodCurveOrder) {
      if (!project.MethodSelected(code)) continue;
      if (code == controllingCode) controlling = curve;
      plots.pltSkin.line(curve).Name = MethodShortName(code);
      ++curve;
    }
    if (controlling < 0) {
      Fail("The controlling method " + std::to_string(controllingCode) + " of the plot data file is not selected.");
    }
    plots.ControllingIndex = controlling;
    plots.pltAxial.line(0).Name = MethodShortName(controllingCode);
    plots.PltQw.line(0).Name = "Pile tip, " + MethodShortName(controllingCode);
    for (int i = 0; i < methods; ++i) {
      const std::string name = plots.pltSkin.line(i).DisplayName();
      for (TGraphPlot* plot : {&plots.pltUSkin, &plots.pltTip, &plots.pltTotal}) plot->line(i).Name = name;
    }
    plots.pltCombine.line(0).Name = "Skin Friction";
    plots.pltCombine.line(1).Name = tension ? "Self Weight" : "Tip Resistance";
    plots.pltCombine.line(2).Name = "Total Capacity";

    for (int i = 0; i < methods; ++i) {
      for (int j = 0; j < depthPoints; ++j) {
        const auto where = [&](const char* what) {
          return [&, what] {
            return std::string(what) + " of " + plots.pltSkin.line(i).DisplayName() + " in row " +
                   std::to_string(j + 1);
          };
        };
        const double depth = values.read(where("the penetration"));
        const double skin = values.read(where("the skin friction"));
        const double tip = values.read(where(tension ? "the self weight" : "the end bearing"));
        const double total = values.read(where("the total capacity"));
        const double unitSkin = values.read(where("the unit skin friction"));
        plots.pltSkin.point(i, j) = {skin, depth};
        plots.pltTip.point(i, j) = {tip, depth};
        plots.pltTotal.point(i, j) = {total, depth};
        plots.pltUSkin.point(i, j) = {unitSkin, depth};
        if (i != controlling) continue;
        const auto k = static_cast<std::size_t>(j);
        project.ResultDepths[k] = depth;
        project.ResultSkinFriction[k] = unitSkin;
        project.ResultTipResistance[k] = tip;
      }
    }
    plots.pltCombine.line(0).Points = plots.pltSkin.line(controlling).Points;
    plots.pltCombine.line(1).Points = plots.pltTip.line(controlling).Points;
    plots.pltCombine.line(2).Points = plots.pltTotal.line(controlling).Points;

    ReadTzCurves(in, values, plots.pltTZcurves, CheckedCount(in.readInteger(), kMaxTzCurves, "t-z curves"), units);

    for (int i = 0; i < kLoadDistributionCurves; ++i) {
      for (int j = 0; j < depthPoints; ++j) {
        TFloatPoint& point = plots.pltLoad.point(i, j);
        const auto where = [&](const char* what) {
          return [&, what] {
            return std::string(what) + " of load distribution " + std::to_string(i + 1) + " in row " +
                   std::to_string(j + 1);
          };
        };
        point.Y = values.read(where("the depth"));
        point.X = values.read(where("the load"));
        values.read(where("the movement"));  // the segment's movement is not plotted
      }
    }

    plots.pltAxial.point(0, 0) = {};
    plots.PltQw.point(0, 0) = {};
    for (int j = 1; j < kCurvePoints; ++j) {
      TFloatPoint& axial = plots.pltAxial.point(0, j);
      TFloatPoint& tip = plots.PltQw.point(0, j);
      const auto where = [&](const char* what) {
        return [&, what] { return std::string(what) + " of load-settlement row " + std::to_string(j); };
      };
      axial.X = values.read(where("the top load"));
      axial.Y = values.read(where("the top movement")) * movementScale;
      tip.X = values.read(where("the tip load"));
      tip.Y = values.read(where("the tip movement")) * movementScale;
    }
    NameLoadDistributions(plots, units);

    // The engine writes the extra curves only when some requested depth lies in the soil.
    if (project.PrintExtraTZ == 1) {
      if (const std::optional<int> count = ReadOptionalInteger(in)) {
        ReadTzCurves(in, values, plots.PltExtraTZ, CheckedCount(*count, kMaxExtraTzCurves, "extra t-z curves"), units);
      }
    }

    if (!plots.SkippedValues.empty()) {
      for (TGraphPlot* plot : plots.all()) DropSkippedPoints(*plot);
    }
    for (TGraphPlot* plot : {&plots.pltUSkin, &plots.pltSkin, &plots.pltTip, &plots.pltTotal, &plots.pltLoad,
                             &plots.pltCombine}) {
      AddLayersGraphPlot(*plot, project.Tables().soilLayers);
    }
    for (TGraphPlot* plot : plots.all()) plot->SetUnits(units);
  } catch (const std::exception& error) {
    if (cause != nullptr) *cause = error.what();
    return false;
  }
  plots.ResultsLoaded = true;
  return true;
}

}  // namespace korva::app
