// The Graphics menu of the main window and its four result toolbar buttons: items, captions,
// the plot each one shows and when each is enabled.
#pragma once

#include <array>

#include "app/plot/result_plots.h"

namespace korva::app {

/// The items of the Graphics menu, in menu order.
enum class TGraphicsItem {
  UnitSkinFriction,
  SkinFriction,
  TipResistance,
  TotalCapacity,
  LoadDistribution,
  CombinedPlot,
  AxialLoadSettlement,
  TzCurves,
  ExtraTzCurves,
  QwCurve,
  ExportToExcel,
};

inline constexpr int kGraphicsItemCount = 11;

/// An item's menu caption and, for the four items that also have one, its toolbar button
/// caption (nullptr otherwise).
struct TGraphicsItemText {
  TGraphicsItem item;
  const char* menuCaption;
  const char* toolbarCaption;
};

/// The Graphics menu in order, with the toolbar buttons "Total Capacity", "Combined Plot",
/// "t-z Curves" and "Load vs. Settlement".
extern const std::array<TGraphicsItemText, kGraphicsItemCount> kGraphicsItems;

/// What the enabling of the Graphics menu depends on.
struct TGraphicsMenuState {
  bool resultsLoaded = false;
  /// The plot data file beside the project exists.
  bool plotDataFileExists = false;
  /// The project asks for extra t-z curves (`PrintExtraTZ` = 1).
  bool printExtraTz = false;
  /// Tension loading (`LoadingType` = 1): no tip resistance and no Q-w curve.
  bool tension = false;
};

/// Returns whether a Graphics menu item is enabled: only with loaded results whose plot data
/// file exists; then the extra t-z curves need `PrintExtraTZ`, and tension disables the tip
/// resistance and Q-w items.
bool GraphicsItemEnabled(TGraphicsItem item, const TGraphicsMenuState& state);

/// Returns whether the four result toolbar buttons are enabled (loaded results whose plot data
/// file exists).
bool ResultButtonsEnabled(const TGraphicsMenuState& state);

/// Returns the result plot an item shows, or nullptr for the export item.
TGraphPlot* GraphicsItemPlot(TResultPlots& plots, TGraphicsItem item);

}  // namespace korva::app
