// Graph model of the result plots: curves of points, soil layer bands and the display
// attributes a plot window reads when it draws.
#include "app/plot/graph_plot.h"

#include <algorithm>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"

namespace korva::app {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// Replaces the first kind of `kinds` that occurs in text (all its occurrences) by its name;
// the last kind is the bare letter and is replaced when none of the others occurs.
void ExpandFirstKind(std::string& text, const std::vector<std::pair<std::string_view, int>>& kinds,
                     int units) {
  for (const auto& [placeholder, kind] : kinds) {
    const bool last = placeholder.size() == 1;
    if (!last && text.find(placeholder) == std::string::npos) continue;
    ReplaceAll(text, placeholder, kUnitNames[static_cast<std::size_t>(units - 1)][static_cast<std::size_t>(kind)]);
    return;
  }
}

void ResizeLines(TGraphPlot& plot, std::vector<std::unique_ptr<TLine>>& lines, int n) {
  n = std::max(n, 0);
  while (static_cast<int>(lines.size()) > n) lines.pop_back();
  while (static_cast<int>(lines.size()) < n) {
    lines.push_back(std::make_unique<TLine>(plot, plot.lineCount() + 1.0, plot.pointCount()));
  }
}

}  // namespace

TLine::TLine(TGraphPlot& owner, double number, int pointCount) : Number(number), mOwner(&owner) {
  SetPointCount(pointCount);
}

void TLine::SetPointCount(int n) { Points.resize(static_cast<std::size_t>(std::max(n, 0))); }

std::string TLine::DisplayName() const {
  if (!Name.empty()) return Name;
  return mOwner->CurveName + FormatGeneral(Number);
}

void TGraphPlot::SetLineCount(int n) { ResizeLines(*this, Lines, n); }

void TGraphPlot::SetPointCount(int n) {
  for (auto& line : Lines) line->SetPointCount(n);
}

void TGraphPlot::SetLayerCount(int n) { ResizeLines(*this, LayerLines, n); }

void TGraphPlot::SetLayerPointCount(int n) {
  for (auto& layer : LayerLines) layer->SetPointCount(n);
}

void TGraphPlot::SetUnits(int units) { mUnits = std::clamp(units, kEnglishUnits, kNeutralUnits); }

std::string ExpandUnitLabel(std::string_view unitTemplate, int units) {
  units = std::clamp(units, kEnglishUnits, kNeutralUnits);
  std::string text(unitTemplate);
  if (units == kNeutralUnits) return text;
  // Unit-kind indexes of the name table: F 0, F1 1, F2 2, L 3, L1 4, L2 5.
  ExpandFirstKind(text, {{"F2", 2}, {"F1", 1}, {"F", 0}}, units);
  ExpandFirstKind(text, {{"L2", 5}, {"L1", 4}, {"L", 3}}, units);
  return text;
}

std::string AxisTitleText(std::string_view caption, std::string_view unitTemplate, int units) {
  std::string text(caption);
  if (!unitTemplate.empty()) text += " (" + ExpandUnitLabel(unitTemplate, units) + ")";
  return text;
}

}  // namespace korva::app
