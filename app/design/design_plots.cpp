// The design check on the result plots.
#include "app/design/design_plots.h"

#include <algorithm>

namespace korva::app {

std::vector<TMethodCapacity> CapacitiesFromPlots(const TResultPlots& plots, const TProgramData& project) {
  std::vector<TMethodCapacity> methods;
  int curve = 0;
  for (int code : kMethodCurveOrder) {
    if (!project.MethodSelected(code)) continue;
    if (curve >= plots.pltTotal.lineCount()) break;
    TMethodCapacity m;
    m.methodCode = code;
    m.methodName = MethodShortName(code);
    const TLine& total = plots.pltTotal.line(curve);
    const TLine& skin = plots.pltSkin.line(curve);
    const TLine& tip = plots.pltTip.line(curve);
    for (int j = 0; j < total.pointCount(); ++j) {
      m.rows.push_back({total.point(j).Y, skin.point(j).X, tip.point(j).X, total.point(j).X});
    }
    methods.push_back(std::move(m));
    ++curve;
  }
  return methods;
}

TDesignStep DesignStepOfPlots(const TResultPlots& plots, const TProgramData& project, const TDesignOptions& options) {
  if (!plots.ResultsLoaded) return {options, std::nullopt, {}, {}, {}};
  return DesignStep({options, {}}, plots.pltTotal.Units(), project.IsTension(),
                    CapacitiesFromPlots(plots, project));
}

std::string DesignLoadLabel(const TDesignCheck& check) {
  return "Design load " + FixedText(check.load, 1) + (check.unitSystem == kEnglishUnits ? " kips" : " kN") +
         (check.approach == TSafetyApproach::FactorOfSafety ? " (vs. allowable capacity)"
                                                            : " (vs. factored resistance)");
}

std::string DesignCurvesNote(const TDesignCheck& check) {
  return check.approach == TSafetyApproach::FactorOfSafety
             ? "Dashed: allowable capacity = ultimate / factor of safety"
             : "Dashed: factored resistance (resistance factors)";
}

std::vector<TFloatPoint> FactoredCurve(const TResultPlots& plots, int curve, const TRequiredPenetration& r,
                                       bool tension) {
  std::vector<TFloatPoint> points;
  if (!r.factors.valid || curve >= plots.pltTotal.lineCount() || curve >= plots.pltSkin.lineCount() ||
      curve >= plots.pltTip.lineCount()) {
    return points;
  }
  const TLine& total = plots.pltTotal.line(curve);
  const TLine& skin = plots.pltSkin.line(curve);
  const TLine& tip = plots.pltTip.line(curve);
  const int count = std::min({total.pointCount(), skin.pointCount(), tip.pointCount()});
  for (int j = 0; j < count; ++j) {
    const TCapacityRow row{total.point(j).Y, skin.point(j).X, tip.point(j).X, total.point(j).X};
    points.push_back({FactoredCapacity(row, r.factors, tension), row.penetration});
  }
  return points;
}

void ApplyDesignGuides(TResultPlots& plots, const std::optional<TDesignCheck>& check) {
  plots.pltTotal.Guides.clear();
  plots.pltCombine.Guides.clear();
  if (!check) return;
  const std::string length = check->unitSystem == kEnglishUnits ? " ft" : " m";
  TPlotGuide all{check->load, DesignLoadLabel(*check), {}, {}, DesignCurvesNote(*check)};
  TPlotGuide controlling = all;
  for (std::size_t i = 0; i < check->methods.size(); ++i) {
    const TRequiredPenetration& r = check->methods[i];
    // The load is compared with these curves, so the marks sit on them.
    std::vector<TFloatPoint> factored = FactoredCurve(plots, static_cast<int>(i), r, check->tension);
    if (!factored.empty()) {
      all.curves.push_back({static_cast<int>(i), factored});
      // The combined graph draws the controlling method only; its total capacity is curve 2.
      if (static_cast<int>(i) == plots.ControllingIndex) controlling.curves.push_back({2, std::move(factored)});
    }
    if (r.status != TRequiredStatus::Reached) continue;
    const TGuideMark mark{{check->load, r.penetration}, r.methodName + " required " + FixedText(r.penetration, 2) + length};
    all.marks.push_back(mark);
    if (static_cast<int>(i) == plots.ControllingIndex) controlling.marks.push_back(mark);
  }
  plots.pltTotal.Guides.push_back(std::move(all));
  plots.pltCombine.Guides.push_back(std::move(controlling));
}

}  // namespace korva::app
