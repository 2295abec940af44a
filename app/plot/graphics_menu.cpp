// The Graphics menu of the main window and its four result toolbar buttons.
#include "app/plot/graphics_menu.h"

namespace korva::app {

const std::array<TGraphicsItemText, kGraphicsItemCount> kGraphicsItems = {{
    {TGraphicsItem::UnitSkinFriction, "&Unit Skin Friction vs Depth", nullptr},
    {TGraphicsItem::SkinFriction, "Accumulated &Skin Friction vs Depth", nullptr},
    {TGraphicsItem::TipResistance, "&Tip Resistance vs Depth", nullptr},
    {TGraphicsItem::TotalCapacity, "Total &Capacity vs Depth", "Total Capacity"},
    {TGraphicsItem::LoadDistribution, "Load &Distribution", nullptr},
    {TGraphicsItem::CombinedPlot, "Combined &Plot", "Combined Plot"},
    {TGraphicsItem::AxialLoadSettlement, "&Axial Load vs Settlement", "Load vs. Settlement"},
    {TGraphicsItem::TzCurves, "Internally-Generated t-&z Curves", "t-z Curves"},
    {TGraphicsItem::ExtraTzCurves, "&Extra t-z curves at User Specified Depths", nullptr},
    {TGraphicsItem::QwCurve, "Internally-Generated &Q-w Curve", nullptr},
    {TGraphicsItem::ExportToExcel, "E&xport Plots to Excel", nullptr},
}};

bool ResultButtonsEnabled(const TGraphicsMenuState& state) {
  return state.resultsLoaded && state.plotDataFileExists;
}

bool GraphicsItemEnabled(TGraphicsItem item, const TGraphicsMenuState& state) {
  if (!ResultButtonsEnabled(state)) return false;
  switch (item) {
    case TGraphicsItem::ExtraTzCurves:
      return state.printExtraTz;
    case TGraphicsItem::TipResistance:
    case TGraphicsItem::QwCurve:
      // A pile in tension has no tip resistance: its plots would show self weight as if it were.
      return !state.tension;
    case TGraphicsItem::UnitSkinFriction:
    case TGraphicsItem::SkinFriction:
    case TGraphicsItem::TotalCapacity:
    case TGraphicsItem::LoadDistribution:
    case TGraphicsItem::CombinedPlot:
    case TGraphicsItem::AxialLoadSettlement:
    case TGraphicsItem::TzCurves:
    case TGraphicsItem::ExportToExcel:
      return true;
  }
  return false;
}

TGraphPlot* GraphicsItemPlot(TResultPlots& plots, TGraphicsItem item) {
  switch (item) {
    case TGraphicsItem::UnitSkinFriction: return &plots.pltUSkin;
    case TGraphicsItem::SkinFriction: return &plots.pltSkin;
    case TGraphicsItem::TipResistance: return &plots.pltTip;
    case TGraphicsItem::TotalCapacity: return &plots.pltTotal;
    case TGraphicsItem::LoadDistribution: return &plots.pltLoad;
    case TGraphicsItem::CombinedPlot: return &plots.pltCombine;
    case TGraphicsItem::AxialLoadSettlement: return &plots.pltAxial;
    case TGraphicsItem::TzCurves: return &plots.pltTZcurves;
    case TGraphicsItem::ExtraTzCurves: return &plots.pltExtraTZ;
    case TGraphicsItem::QwCurve: return &plots.pltQw;
    case TGraphicsItem::ExportToExcel: return nullptr;
  }
  return nullptr;
}

}  // namespace korva::app
