// Export of result plots to a spreadsheet workbook (.xlsx): a "Legend" sheet that lists the
// plots, and for each plot a data sheet with its curves' values and a chart sheet with a
// scatter chart of them.
#include "app/plot/workbook_export.h"

#include <random>

#include "common/safe_file.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace korva::app {

namespace {

// Legend sheet: the header sits in row 2 (index 1), plot k in row k + 2, columns B to F.
constexpr lxw_row_t kLegendHeaderRow = 1;
constexpr lxw_col_t kLegendFirstColumn = 1;
// The header texts carry their own padding, so that the columns open wide enough to read.
constexpr std::array<const char*, 5> kLegendHeader = {
    "     N    ",
    "                             Plot Name                             ",
    "  Sheet Name  ",
    "  Chart Name  ",
    "          Status          ",
};

// Data sheet: caption in row 1, axis titles in rows 2 and 3, curve names in row 4, "X"/"Y"
// in row 5 and the points from row 6 (indexes 3, 4 and 5).
constexpr lxw_row_t kCurveNameRow = 3;
constexpr lxw_row_t kColumnHeadRow = 4;
constexpr lxw_row_t kFirstPointRow = 5;
constexpr lxw_col_t kLegendLinkColumn = 6;  // G1

// Black outline and white fill of a chart legend, which the workbook library cannot set;
// it goes into <c:legend> before <c:txPr>, where the chart schema wants a shape's properties.
constexpr std::string_view kLegendShape =
    "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
    "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>";

// Collects the first failure of the many library calls, so that one check at the end says
// whether the whole workbook was written.
struct Status {
  lxw_error first = LXW_NO_ERROR;
  void operator()(lxw_error e) {
    if (first == LXW_NO_ERROR) first = e;
  }
};

// Link within the workbook to cell A1 of a sheet. The sheet name is quoted: quoting is
// always valid, and not every spreadsheet program follows an unquoted name.
std::string LinkToSheet(const std::string& sheet) { return "internal:'" + sheet + "'!A1"; }

// Width of a Legend column that shows every text of it, in the library's character units
// (the width of a digit): a blank is a little under half a digit wide, and bold text runs
// about a tenth wider than the default font.
double FittedWidth(const std::vector<std::string>& texts) {
  double widest = 0.0;
  for (const std::string& text : texts) {
    double width = 0.0;
    for (const char c : text) width += c == ' ' ? 0.45 : 1.1;
    widest = std::max(widest, width);
  }
  return std::ceil(widest) + 1.0;
}

bool FitsOnSheet(const TGraphPlot& plot, std::string* reason) {
  const long long columns = 2LL * plot.lineCount();
  long long rows = kFirstPointRow;
  for (const auto& line : plot.Lines) rows = std::max<long long>(rows, kFirstPointRow + line->pointCount());
  if (columns <= LXW_COL_MAX && rows <= LXW_ROW_MAX) return true;
  if (reason) {
    *reason = "The plot \"" + plot.Caption + "\" has " + std::to_string(plot.lineCount()) + " curves of up to " +
              std::to_string(rows - kFirstPointRow) + " points, more than one sheet holds.";
  }
  return false;
}

void WriteDataSheet(lxw_worksheet* sheet, const TGraphPlot& plot, const std::string& xTitle,
                    const std::string& yTitle, Status& status) {
  status(worksheet_write_string(sheet, 0, 0, plot.Caption.c_str(), nullptr));
  status(worksheet_write_string(sheet, 1, 0, "X", nullptr));
  status(worksheet_write_string(sheet, 1, 1, xTitle.c_str(), nullptr));
  status(worksheet_write_string(sheet, 2, 0, "Y", nullptr));
  status(worksheet_write_string(sheet, 2, 1, yTitle.c_str(), nullptr));
  status(worksheet_write_url_opt(sheet, 0, kLegendLinkColumn, LinkToSheet(kLegendSheetName).c_str(), nullptr,
                                 kLegendLinkText, nullptr));
  for (int i = 0; i < plot.lineCount(); ++i) {
    const TLine& line = plot.line(i);
    const auto x = static_cast<lxw_col_t>(2 * i);
    status(worksheet_write_string(sheet, kCurveNameRow, x, line.DisplayName().c_str(), nullptr));
    status(worksheet_write_string(sheet, kColumnHeadRow, x, "X", nullptr));
    status(worksheet_write_string(sheet, kColumnHeadRow, x + 1, "Y", nullptr));
    // Numbers, not text: a chart drawn from text cells stays empty. A value that is not
    // finite has no spreadsheet form and leaves its cell blank, a gap in the curve.
    for (int j = 0; j < line.pointCount(); ++j) {
      const TFloatPoint& p = line.point(j);
      const auto row = static_cast<lxw_row_t>(kFirstPointRow + j);
      if (std::isfinite(p.X)) status(worksheet_write_number(sheet, row, x, p.X, nullptr));
      if (std::isfinite(p.Y)) status(worksheet_write_number(sheet, row, x + 1, p.Y, nullptr));
    }
  }
}

lxw_chart* BuildChart(lxw_workbook* workbook, const TGraphPlot& plot, const std::string& dataSheet,
                      const std::string& xTitle, const std::string& yTitle) {
  lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
  for (int i = 0; i < plot.lineCount(); ++i) {
    const TLine& line = plot.line(i);
    // A series needs at least one cell; a curve without points has nothing to draw.
    if (line.pointCount() == 0) continue;
    const auto x = static_cast<lxw_col_t>(2 * i);
    const lxw_row_t last = kFirstPointRow + static_cast<lxw_row_t>(line.pointCount()) - 1;
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, dataSheet.c_str(), kFirstPointRow, x, last, x);
    chart_series_set_values(series, dataSheet.c_str(), kFirstPointRow, x + 1, last, x + 1);
    chart_series_set_name(series, line.DisplayName().c_str());
  }
  chart_title_off(chart);
  if (!xTitle.empty()) chart_axis_set_name(chart->x_axis, xTitle.c_str());
  if (!yTitle.empty()) chart_axis_set_name(chart->y_axis, yTitle.c_str());
  chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
  chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_TRUE);
  // Depth plots run downward as in the plot window; the X axis then crosses at the top.
  if (plot.XOnTop) chart_axis_set_reverse(chart->y_axis);
  chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
  return chart;
}

// Inserts the legend's outline and fill into one chart part; a part without a legend, or
// whose legend already has shape properties, is returned unchanged.
std::string FrameLegend(std::string xml) {
  const std::size_t begin = xml.find("<c:legend>");
  if (begin == std::string::npos) return xml;
  const std::size_t end = xml.find("</c:legend>", begin);
  if (end == std::string::npos) return xml;
  if (xml.find("<c:spPr>", begin) < end) return xml;
  const std::size_t text = xml.find("<c:txPr>", begin);
  xml.insert(text < end ? text : end, kLegendShape);
  return xml;
}

bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& content) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) return false;
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return false;
  content.assign(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(file, content.data(), stat.size);
  zip_fclose(file);
  return read == static_cast<zip_int64_t>(stat.size);
}

// Gives the legend of every chart of a written workbook its black border and white fill.
bool FrameChartLegends(const std::filesystem::path& path, std::string* error) {
  int code = 0;
  zip_t* archive = zip_open(path.string().c_str(), 0, &code);
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    if (error) *error = "The workbook " + path.string() + " could not be reopened: " + zip_error_strerror(&reason);
    zip_error_fini(&reason);
    return false;
  }
  // The archive reads the new parts only when it is closed, so they stay alive until then;
  // a deque never moves its elements.
  std::deque<std::string> parts;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(archive, index, 0);
    if (!name || std::string_view(name).rfind("xl/charts/chart", 0) != 0) continue;
    std::string original;
    if (!ReadEntry(archive, index, original)) continue;
    std::string framed = FrameLegend(original);
    if (framed == original) continue;
    parts.push_back(std::move(framed));
    zip_source_t* source = zip_source_buffer(archive, parts.back().data(), parts.back().size(), 0);
    if (!source) continue;
    if (zip_file_replace(archive, index, source, 0) != 0) zip_source_free(source);
  }
  if (zip_close(archive) != 0) {
    if (error) *error = "The workbook " + path.string() + " could not be completed: " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace

std::string GetExcelCol(int n) {
  std::string letters;
  // Column letters count in base 26 without a zero digit: Z is followed by AA.
  while (n > 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return letters;
}

std::string DataSheetName(int k) { return "Page_" + std::to_string(k); }

std::string ChartSheetName(int k) { return "Plot_" + std::to_string(k); }

bool PlotHasChartData(const TGraphPlot& plot) {
  return std::any_of(plot.Lines.begin(), plot.Lines.end(), [](const auto& line) { return line->pointCount() > 0; });
}

namespace {

// Builds the workbook at `path` (a scratch file of the caller's own).
bool BuildWorkbook(const std::filesystem::path& path, const std::vector<const TGraphPlot*>& plots,
                   std::string* error) {
  for (const TGraphPlot* plot : plots) {
    if (!FitsOnSheet(*plot, error)) return false;
  }
  lxw_workbook* workbook = workbook_new(path.string().c_str());
  if (!workbook) {
    if (error) *error = "The workbook " + path.string() + " could not be created.";
    return false;
  }
  Status status;
  lxw_worksheet* legend = workbook_add_worksheet(workbook, kLegendSheetName);
  lxw_format* header = workbook_add_format(workbook);
  format_set_bold(header);
  format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);

  std::array<std::vector<std::string>, kLegendHeader.size()> columnTexts;
  for (std::size_t c = 0; c < kLegendHeader.size(); ++c) {
    status(worksheet_write_string(legend, kLegendHeaderRow, kLegendFirstColumn + static_cast<lxw_col_t>(c),
                                  kLegendHeader[c], header));
    columnTexts[c].push_back(kLegendHeader[c]);
  }

  for (std::size_t index = 0; index < plots.size(); ++index) {
    const TGraphPlot& plot = *plots[index];
    const int k = static_cast<int>(index) + 1;
    const std::string dataName = DataSheetName(k);
    const bool charted = PlotHasChartData(plot);
    const std::string chartName = charted ? ChartSheetName(k) : std::string();
    const char* state = charted ? kStatusComplete : kStatusNoData;
    const std::string xTitle = AxisTitleText(plot.XCaption, plot.XUnits, plot.Units());
    const std::string yTitle = AxisTitleText(plot.YCaption, plot.YUnits, plot.Units());

    const auto row = static_cast<lxw_row_t>(kLegendHeaderRow + k);
    status(worksheet_write_number(legend, row, kLegendFirstColumn, k, nullptr));
    status(worksheet_write_string(legend, row, kLegendFirstColumn + 1, plot.Caption.c_str(), nullptr));
    status(worksheet_write_url_opt(legend, row, kLegendFirstColumn + 2, LinkToSheet(dataName).c_str(), nullptr,
                                   dataName.c_str(), nullptr));
    if (charted) status(worksheet_write_string(legend, row, kLegendFirstColumn + 3, chartName.c_str(), nullptr));
    status(worksheet_write_string(legend, row, kLegendFirstColumn + 4, state, nullptr));
    columnTexts[1].push_back(plot.Caption);
    columnTexts[4].push_back(state);

    lxw_worksheet* data = workbook_add_worksheet(workbook, dataName.c_str());
    WriteDataSheet(data, plot, xTitle, yTitle, status);
    if (!charted) continue;
    lxw_chartsheet* chartSheet = workbook_add_chartsheet(workbook, chartName.c_str());
    status(chartsheet_set_chart(chartSheet, BuildChart(workbook, plot, dataName, xTitle, yTitle)));
  }

  for (std::size_t c = 0; c < kLegendHeader.size(); ++c) {
    const auto column = kLegendFirstColumn + static_cast<lxw_col_t>(c);
    status(worksheet_set_column(legend, column, column, FittedWidth(columnTexts[c]), nullptr));
  }
  // Printed, the list fits on one page across.
  worksheet_fit_to_pages(legend, 1, 0);
  worksheet_activate(legend);

  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR || status.first != LXW_NO_ERROR) {
    if (error) {
      *error = "The workbook " + path.string() + " could not be written: " +
               lxw_strerror(closed != LXW_NO_ERROR ? closed : status.first);
    }
    return false;
  }
  return FrameChartLegends(path, error);
}

}  // namespace

bool WriteResultWorkbook(const std::filesystem::path& path, const std::vector<const TGraphPlot*>& plots,
                         std::string* error) {
  namespace fs = std::filesystem;
  // libxlsxwriter and libzip write and rewrite a file by name, so the workbook is built in a
  // folder made for it alone (nobody can plant a name there) and then handed whole to the
  // safe writer, which puts it in place through a temporary or refuses.
  std::error_code ec;
  std::random_device random;
  fs::path folder;
  for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
    const fs::path candidate = fs::temp_directory_path(ec) / ("korva-workbook-" + std::to_string(random()));
    if (fs::create_directory(candidate, ec)) folder = candidate;
  }
  if (folder.empty()) {
    if (error) *error = "The workbook " + path.string() + " could not be written: no scratch folder could be made.";
    return false;
  }
  fs::permissions(folder, fs::perms::owner_all, ec);
  const fs::path scratch = folder / "plots.xlsx";
  std::string bytes;
  std::string cause;
  bool built = BuildWorkbook(scratch, plots, error);
  if (built && ReadRegularFile(scratch, std::uintmax_t(1) << 32, bytes, cause) != ReadStatus::Read) {
    built = false;
    if (error) *error = "The workbook " + path.string() + " could not be written: " + cause;
  }
  fs::remove_all(folder, ec);
  if (!built) {
    // The messages of the steps name the scratch file; the user knows the chosen one.
    if (error) {
      const std::string shown = scratch.string();
      for (std::size_t at = error->find(shown); at != std::string::npos; at = error->find(shown, at)) {
        error->replace(at, shown.size(), path.string());
        at += path.string().size();
      }
    }
    return false;
  }
  if (!WriteFileSafely(path, bytes, cause)) {
    if (error) *error = cause;
    return false;
  }
  return true;
}

}  // namespace korva::app
