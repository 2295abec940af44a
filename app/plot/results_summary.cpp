// The results summary of an analysis.
#include "app/plot/results_summary.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/controls/number_text.h"

namespace korva::app {

namespace {

/// Depths of the report and the plot data are printed to 0.01.
constexpr double kPenetrationTolerance = 0.006;

std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::vector<std::string> TResultsSummary::headers() const {
  const std::string force = " (" + ExpandUnitLabel("F1", units) + ")";
  return {"Method",
          "Penetration (" + ExpandUnitLabel("L2", units) + ")",
          "Skin Friction" + force,
          (tension ? "Self Weight" : "End Bearing") + force,
          "Ultimate Capacity" + force,
          "Plug Controls Tip",
          "Load Transfer"};
}

std::vector<std::vector<std::string>> TResultsSummary::cells() const {
  std::vector<std::vector<std::string>> table;
  for (const TMethodSummary& row : rows) {
    std::string plug = "-";
    if (!tension && row.plugControls) plug = *row.plugControls ? "Yes" : "No";
    table.push_back({row.method, Fixed(row.penetration, 2), Fixed(row.skinFriction, 1), Fixed(row.endBearing, 1),
                     Fixed(row.ultimateCapacity, 1), plug, row.controlling ? "Yes" : ""});
  }
  return table;
}

std::vector<TReportTableEnd> ReadReportTableEnds(const std::filesystem::path& report) {
  std::vector<std::string> lines;
  std::ifstream in(report, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return ReportTableEnds(lines);
}

std::vector<TReportTableEnd> ReportTableEnds(const std::vector<std::string>& reportLines) {
  std::vector<TReportTableEnd> tables;
  // After the heading line with "PENETRATION" comes the unit line, then one row per
  // penetration until the first line that is not a row.
  enum class State { Searching, Units, Rows } state = State::Searching;
  std::optional<TReportTableEnd> last;
  for (std::string line : reportLines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (state == State::Searching) {
      if (line.find("PENETRATION") != std::string::npos && line.find("FRICTION") != std::string::npos) {
        state = State::Units;
      }
      continue;
    }
    if (state == State::Units) {
      state = State::Rows;
      last.reset();
      continue;
    }
    std::istringstream words(line);
    std::string penetration, skin, tip, total;
    const bool row = static_cast<bool>(words >> penetration >> skin >> tip >> total);
    const std::optional<double> depth = row ? ParseDecimal(penetration) : std::nullopt;
    if (!depth) {
      if (last) tables.push_back(*last);
      state = State::Searching;
      continue;
    }
    last = TReportTableEnd{*depth, !tip.empty() && tip.back() == '*'};
  }
  if (state == State::Rows && last) tables.push_back(*last);
  return tables;
}

TResultsSummary SummariseResults(const TResultPlots& plots, const TProgramData& project,
                                 const std::filesystem::path& report) {
  return SummariseResults(plots, project, ReadReportTableEnds(report));
}

TResultsSummary SummariseResults(const TResultPlots& plots, const TProgramData& project,
                                 const std::vector<TReportTableEnd>& ends) {
  TResultsSummary summary;
  if (!plots.ResultsLoaded) return summary;
  summary.tension = project.IsTension();
  summary.units = plots.pltSkin.Units();
  const bool flagsMatch = static_cast<int>(ends.size()) == plots.pltSkin.lineCount();
  for (int i = 0; i < plots.pltSkin.lineCount(); ++i) {
    const int last = plots.pltSkin.line(i).pointCount() - 1;
    if (last < 0) continue;
    TMethodSummary row;
    row.method = plots.pltSkin.line(i).DisplayName();
    row.penetration = plots.pltSkin.point(i, last).Y;
    row.skinFriction = plots.pltSkin.point(i, last).X;
    row.endBearing = plots.pltTip.point(i, last).X;
    row.ultimateCapacity = plots.pltTotal.point(i, last).X;
    row.controlling = i == plots.ControllingIndex;
    if (flagsMatch) {
      const TReportTableEnd& end = ends[static_cast<std::size_t>(i)];
      if (std::abs(end.penetration - row.penetration) < kPenetrationTolerance) row.plugControls = end.plugControls;
    }
    summary.rows.push_back(row);
  }
  return summary;
}

}  // namespace korva::app
