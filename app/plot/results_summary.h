// The results summary of an analysis: for each capacity method, the values at the full pile
// penetration, shown in a panel of the main window after every run without opening a graph.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/plot/result_plots.h"

namespace korva::app {

/// One method's values at the deepest penetration of its capacity table.
struct TMethodSummary {
  std::string method;
  double penetration = 0.0;
  double skinFriction = 0.0;
  /// End bearing in compression; the pile's self weight in tension.
  double endBearing = 0.0;
  double ultimateCapacity = 0.0;
  /// True when the tip resistance is limited by the friction of the soil plug inside an
  /// open-ended pipe (the report's asterisk); nothing when the report could not tell.
  std::optional<bool> plugControls;
  /// The method used for the load-transfer analysis.
  bool controlling = false;
};

/// The summary table: one row per selected method, in the order of the capacity tables.
struct TResultsSummary {
  std::vector<TMethodSummary> rows;
  bool tension = false;
  int units = 1;

  /// Column titles with their units ("Ultimate Capacity (kips)").
  std::vector<std::string> headers() const;
  /// The shown text of every cell, row by row: the method's name, values rounded as the report
  /// prints them (penetration to 0.01, forces to 0.1), the plug flag as "Yes", "No" or "-"
  /// (unknown, or a tension run, where no plug acts), and "Yes" for the method of the
  /// load-transfer analysis.
  std::vector<std::vector<std::string>> cells() const;
};

/// Reads, for each capacity table of a report in order, the plug flag of its last row (an
/// asterisk after the end-bearing value) and that row's penetration. Tables are found by
/// their column heading; a report that cannot be read gives no tables.
struct TReportTableEnd {
  double penetration = 0.0;
  bool plugControls = false;
};
std::vector<TReportTableEnd> ReadReportTableEnds(const std::filesystem::path& report);
/// The same from the report's lines (with or without their CR).
std::vector<TReportTableEnd> ReportTableEnds(const std::vector<std::string>& reportLines);

/// Builds the summary from loaded result plots (the last depth point of each method curve).
/// The plug flags come from the report beside them; a flag is left unknown when the report has
/// another number of tables or its last penetration differs from the plot's. Returns an
/// empty summary when no results are loaded.
TResultsSummary SummariseResults(const TResultPlots& plots, const TProgramData& project,
                                 const std::filesystem::path& report);
/// The same with the report's table ends already read.
TResultsSummary SummariseResults(const TResultPlots& plots, const TProgramData& project,
                                 const std::vector<TReportTableEnd>& ends);

}  // namespace korva::app
