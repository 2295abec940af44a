// Export of result plots to a spreadsheet workbook (.xlsx): a "Legend" sheet that lists the
// plots, and for each plot a data sheet with its curves' values and a chart sheet with a
// scatter chart of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/plot/graph_plot.h"

namespace korva::app {

/// Name of the workbook's first sheet, which lists the exported plots.
inline constexpr const char* kLegendSheetName = "Legend";
/// Text of the link on every data sheet back to the Legend sheet.
inline constexpr const char* kLegendLinkText = "Go to Legend Page";
/// Status of a plot on the Legend sheet once its data sheet and chart sheet are written.
inline constexpr const char* kStatusComplete = "Complete";
/// Status of a plot that has no point to chart: it gets its data sheet but no chart sheet.
inline constexpr const char* kStatusNoData = "No data";

/// Returns the spreadsheet letters of column n: "A" to "Z" for 1 to 26, then two letters
/// ("AA" for 27, "AZ" for 52, "BA" for 53, "ZZ" for 702) and three from 703 ("AAA").
/// Returns an empty text for n below 1.
std::string GetExcelCol(int n);

/// Returns the name of the data sheet of the k-th exported plot (1-based): "Page_k".
std::string DataSheetName(int k);

/// Returns the name of the chart sheet of the k-th exported plot (1-based): "Plot_k".
std::string ChartSheetName(int k);

/// Returns whether a plot has anything to chart: at least one curve with at least one point.
bool PlotHasChartData(const TGraphPlot& plot);

/// Writes the plots, in the given order, into a new workbook at `path`, replacing a file of
/// that name. Sheets in order: "Legend", then "Page_k" and "Plot_k" for the k-th plot.
///
/// Legend: header row 2 (B to F, bold), and in row k + 2 the number k, the plot's Caption,
/// the data sheet's name linked to its cell A1, the chart sheet's name and the status.
/// Data sheet: A1 the Caption, A2:B3 "X"/"Y" with the axis titles, G1 a link back to the
/// Legend; curve i (1-based, every curve whether active or visible) fills columns 2i - 1 and
/// 2i: its display name in row 4, "X" and "Y" in row 5 and its points as numbers from row 6.
/// Chart sheet: a scatter chart with lines and markers, one series per curve, no chart
/// title, axis titles and major gridlines on both axes, the Y axis running downward when
/// `XOnTop` is set (depth plots), and a legend with a black border and white fill.
/// A plot without any point gets its data sheet, no chart sheet and the status "No data".
///
/// Returns false when the workbook cannot be written (folder missing, file locked, a plot
/// too large for a sheet); `error` then receives the reason. The workbook is built in a
/// private scratch folder and put in place by the safe writer (common/safe_file.h), so a
/// failure leaves the file at `path` as it was and no temporary behind.
bool WriteResultWorkbook(const std::filesystem::path& path, const std::vector<const TGraphPlot*>& plots,
                         std::string* error = nullptr);

}  // namespace korva::app
