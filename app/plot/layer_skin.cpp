// The skin friction of each soil layer at the pile tip.
#include "app/plot/layer_skin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/project/project_tables.h"

namespace korva::app {

namespace {

std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string SoilName(int soil) {
  switch (soil) {
    case kSoilSand: return "sand";
    case kSoilClay: return "clay";
    case kSoilSilt: return "silt";
    default: return "soil";
  }
}

// The integral of a unit skin friction that runs linearly from fa at za to fb at zb, taken
// from a to b (za <= a <= b <= zb).
double Integral(double za, double fa, double zb, double fb, double a, double b) {
  auto at = [&](double z) { return zb > za ? fa + (fb - fa) * (z - za) / (zb - za) : fa; };
  return 0.5 * (at(a) + at(b)) * (b - a);
}

}  // namespace

std::vector<std::string> TLayerSkinTable::headers() const {
  const std::string depth = " (" + ExpandUnitLabel("L2", units) + ")";
  return {"Method", "Layer", "Top" + depth, "Bottom" + depth, "Skin Friction (" + ExpandUnitLabel("F1", units) + ")",
          "Share of Skin (%)"};
}

std::vector<std::vector<std::string>> TLayerSkinTable::cells() const {
  std::vector<std::vector<std::string>> table;
  for (const TMethodLayerSkin& method : methods) {
    bool first = true;
    for (const TLayerSkin& layer : method.layers) {
      table.push_back({first ? method.method : std::string(), layer.name, Fixed(layer.top, 2), Fixed(layer.bottom, 2),
                       Fixed(layer.skin, 1), Fixed(layer.percent, 1)});
      first = false;
    }
    table.push_back({first ? method.method : std::string(), "Total", "", Fixed(method.tip, 2),
                     Fixed(method.skinAtTip, 1), method.skinAtTip != 0.0 ? "100.0" : Fixed(0.0, 1)});
  }
  return table;
}

TLayerSkinTable LayerSkinFriction(const TResultPlots& plots, const TProgramData& project) {
  TLayerSkinTable table;
  table.units = plots.pltSkin.Units();
  const TProjectTables& tables = project.Tables();
  const int layerCount = tables.layerCount();
  if (!plots.ResultsLoaded || layerCount == 0) return table;
  // Layer tops and bottoms; the last layer reaches on down to whatever depth the pile does.
  std::vector<double> tops;
  std::vector<double> bottoms;
  double top = 0.0;
  for (int row = 0; row < layerCount; ++row) {
    tops.push_back(top);
    top = tables.bottomDepth(row);
    bottoms.push_back(row + 1 == layerCount ? std::numeric_limits<double>::infinity() : top);
  }

  const TGraphPlot& skin = plots.pltSkin;
  const TGraphPlot& unit = plots.pltUSkin;
  for (int m = 0; m < skin.lineCount() && m < unit.lineCount(); ++m) {
    const TLine& q = skin.line(m);
    const TLine& f = unit.line(m);
    const int n = std::min(q.pointCount(), f.pointCount());
    if (n == 0) continue;
    TMethodLayerSkin method;
    method.method = q.DisplayName();
    method.tip = q.point(n - 1).Y;
    method.skinAtTip = q.point(n - 1).X;
    std::vector<double> shares(static_cast<std::size_t>(layerCount), 0.0);
    // The steps between depth points, from the ground (no skin friction yet) to the tip.
    double za = 0.0;
    double qa = 0.0;
    double fa = f.point(0).X;
    for (int j = 0; j < n; ++j) {
      const double zb = q.point(j).Y;
      const double qb = q.point(j).X;
      const double fb = f.point(j).X;
      const double step = qb - qa;
      if (step != 0.0) {
        std::vector<double> weights(shares.size(), 0.0);
        double total = 0.0;
        for (std::size_t k = 0; k < shares.size(); ++k) {
          const double a = std::max(za, tops[k]);
          const double b = std::min(zb, bottoms[k]);
          if (b <= a) continue;
          weights[k] = Integral(za, fa, zb, fb, a, b);
          total += weights[k];
        }
        // No friction to weigh by (or a step of no length): by length, else to the layer of
        // the step's lower end.
        if (!(std::abs(total) > 0.0)) {
          total = 0.0;
          for (std::size_t k = 0; k < shares.size(); ++k) {
            weights[k] = std::max(0.0, std::min(zb, bottoms[k]) - std::max(za, tops[k]));
            total += weights[k];
          }
        }
        if (total > 0.0 || total < 0.0) {
          for (std::size_t k = 0; k < shares.size(); ++k) shares[k] += step * weights[k] / total;
        } else {
          std::size_t k = 0;
          while (k + 1 < shares.size() && zb > bottoms[k]) ++k;
          shares[k] += step;
        }
      }
      za = zb;
      qa = qb;
      fa = fb;
    }
    for (int k = 0; k < layerCount; ++k) {
      const auto index = static_cast<std::size_t>(k);
      if (tops[index] >= method.tip) break;
      TLayerSkin layer;
      layer.layer = k;
      layer.name = "Layer " + std::to_string(k + 1) + " (" + SoilName(tables.soilType(k)) + ")";
      layer.top = tops[index];
      layer.bottom = std::min(bottoms[index], method.tip);
      layer.skin = shares[index];
      layer.percent = method.skinAtTip != 0.0 ? 100.0 * shares[index] / method.skinAtTip : 0.0;
      method.layers.push_back(layer);
    }
    table.methods.push_back(std::move(method));
  }
  return table;
}

}  // namespace korva::app
