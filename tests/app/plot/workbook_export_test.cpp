// Tests of the spreadsheet export: the written .xlsx is opened as the zip archive it is and
// its sheet, shared-string, chart and relationship parts are read back.
#include "app/plot/workbook_export.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <map>
#include <regex>

#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::ScratchFolder;

// One cell of a worksheet: its text (a shared string resolved) and whether it is a number.
struct Cell {
  std::string text;
  bool number = false;
};

std::string Unescape(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> kEntities = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    for (std::size_t pos = 0; (pos = text.find(entity, pos)) != std::string::npos; pos += plain.size()) {
      text.replace(pos, entity.size(), plain);
    }
  }
  return text;
}

// The parts of a written workbook, looked up by sheet name as a spreadsheet program would:
// workbook.xml names the sheets, the relationship parts lead to their files and, for a chart
// sheet, through its drawing to the chart.
class WrittenWorkbook {
public:
  explicit WrittenWorkbook(const std::filesystem::path& path) {
    int code = 0;
    mArchive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!mArchive) return;
    const std::string strings = part("xl/sharedStrings.xml");
    const std::regex item("<si>(.*?)</si>");
    const std::regex run("<t[^>]*>([^<]*)</t>");
    for (auto it = std::sregex_iterator(strings.begin(), strings.end(), item); it != std::sregex_iterator(); ++it) {
      const std::string si = (*it)[1];
      std::string text;
      for (auto t = std::sregex_iterator(si.begin(), si.end(), run); t != std::sregex_iterator(); ++t) text += (*t)[1];
      mStrings.push_back(Unescape(text));
    }
  }
  ~WrittenWorkbook() {
    if (mArchive) zip_discard(mArchive);
  }
  WrittenWorkbook(const WrittenWorkbook&) = delete;
  WrittenWorkbook& operator=(const WrittenWorkbook&) = delete;

  bool opened() const { return mArchive != nullptr; }

  /// Returns a part's text, or an empty text when the archive has no such part.
  std::string part(const std::string& name) const {
    zip_stat_t stat;
    if (!mArchive || zip_stat(mArchive, name.c_str(), 0, &stat) != 0) return {};
    zip_file_t* file = zip_fopen(mArchive, name.c_str(), 0);
    std::string text(static_cast<std::size_t>(stat.size), '\0');
    zip_fread(file, text.data(), stat.size);
    zip_fclose(file);
    return text;
  }

  std::vector<std::string> sheetNames() const {
    std::vector<std::string> names;
    const std::string workbook = part("xl/workbook.xml");
    const std::regex sheet("<sheet name=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(workbook.begin(), workbook.end(), sheet); it != std::sregex_iterator(); ++it) {
      names.push_back((*it)[1]);
    }
    return names;
  }

  /// Returns the file of a worksheet or chart sheet, e.g. "xl/worksheets/sheet2.xml".
  std::string sheetPart(const std::string& name) const {
    const std::string id = Match(part("xl/workbook.xml"), "<sheet name=\"" + name + "\" sheetId=\"[0-9]+\" r:id=\"([^\"]+)\"");
    return "xl/" + Match(part("xl/_rels/workbook.xml.rels"), "Id=\"" + id + "\" Type=\"[^\"]+\" Target=\"([^\"]+)\"");
  }

  /// Returns the chart part shown on a chart sheet.
  std::string chartOf(const std::string& chartSheet) const {
    const std::string sheet = sheetPart(chartSheet);  // xl/chartsheets/sheetN.xml
    const std::size_t slash = sheet.rfind('/');
    const std::string rels = sheet.substr(0, slash) + "/_rels" + sheet.substr(slash) + ".rels";
    const std::string drawing = Resolve(Match(part(rels), "Target=\"([^\"]+)\""));
    const std::size_t dslash = drawing.rfind('/');
    const std::string drawingRels = drawing.substr(0, dslash) + "/_rels" + drawing.substr(dslash) + ".rels";
    return part(Resolve(Match(part(drawingRels), "Target=\"([^\"]+)\"")));
  }

  /// Returns the cells of a worksheet by reference ("B3").
  std::map<std::string, Cell> cells(const std::string& sheet) const {
    std::map<std::string, Cell> result;
    const std::string xml = part(sheetPart(sheet));
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(?:/>|>(?:<v>([^<]*)</v>)?</c>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
      const std::string attributes = (*it)[2];
      const std::string value = (*it)[3];
      Cell c;
      if (attributes.find("t=\"s\"") != std::string::npos) {
        c.text = mStrings.at(std::stoul(value));
      } else {
        c.text = value;
        c.number = !value.empty();
      }
      result[(*it)[1]] = c;
    }
    return result;
  }

  /// Returns the internal link target of each linked cell of a worksheet.
  std::map<std::string, std::string> links(const std::string& sheet) const {
    std::map<std::string, std::string> result;
    const std::string xml = part(sheetPart(sheet));
    const std::regex link("<hyperlink ref=\"([A-Z]+[0-9]+)\" location=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), link); it != std::sregex_iterator(); ++it) {
      result[(*it)[1]] = Unescape((*it)[2]);
    }
    return result;
  }

private:
  static std::string Match(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
  }
  // Targets in xl/<folder>/_rels point up with "../" into xl/.
  static std::string Resolve(const std::string& target) {
    return target.rfind("../", 0) == 0 ? "xl/" + target.substr(3) : target;
  }

  zip_t* mArchive = nullptr;
  std::vector<std::string> mStrings;
};

// A depth plot like the capacity plots: `curves` curves of `points` points, curve i at
// X = (i + 1) * 1.25 * j and Y = 0.5 * j.
std::unique_ptr<TGraphPlot> DepthPlot(const char* caption, int curves, int points) {
  auto plot = std::make_unique<TGraphPlot>();
  plot->Caption = caption;
  plot->XCaption = "Total Capacity ";
  plot->XUnits = "F1";
  plot->YCaption = "Depth ";
  plot->YUnits = "L2";
  plot->SetLineCount(curves);
  plot->SetPointCount(points);
  for (int i = 0; i < curves; ++i) {
    for (int j = 0; j < points; ++j) plot->point(i, j) = {(i + 1) * 1.25 * j, 0.5 * j};
  }
  return plot;
}

// Load-settlement plot: settlement grows upward, so its Y axis is not reversed.
std::unique_ptr<TGraphPlot> SettlementPlot() {
  auto plot = DepthPlot("Axial Load vs Settlement", 1, 10);
  plot->XOnTop = false;
  plot->line(0).Name = "API";
  return plot;
}

// Returns the text after the first `open` up to the next `close`.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t begin = text.find(open);
  if (begin == std::string::npos) return {};
  const std::size_t from = begin + open.size();
  return text.substr(from, text.find(close, from) - from);
}

class WorkbookExport : public ::testing::Test {
protected:
  std::filesystem::path write(const std::vector<const TGraphPlot*>& plots) {
    const std::filesystem::path path = folder / "plots.xlsx";
    std::string error;
    EXPECT_TRUE(WriteResultWorkbook(path, plots, &error)) << error;
    return path;
  }

  ScratchFolder folder;
};

TEST(ExcelColumn, LettersCountWithoutZeroDigit) {
  struct Case {
    int n;
    const char* letters;
  };
  const Case cases[] = {{1, "A"},    {26, "Z"},   {27, "AA"},    {52, "AZ"},    {53, "BA"},
                        {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""},     {-4, ""}};
  for (const Case& c : cases) EXPECT_EQ(GetExcelCol(c.n), c.letters) << "n = " << c.n;
}

TEST_F(WorkbookExport, SheetsFollowLegendInPairsAndLegendListsThem) {
  const auto capacity = DepthPlot("Total Capacity vs Depth", 2, 5);
  const auto settlement = SettlementPlot();
  const WrittenWorkbook book(write({capacity.get(), settlement.get()}));
  ASSERT_TRUE(book.opened());

  EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Legend", "Page_1", "Plot_1", "Page_2", "Plot_2"}));
  EXPECT_NE(book.part(book.sheetPart("Legend")).find("tabSelected=\"1\""), std::string::npos)
      << "the workbook opens on the Legend sheet";

  const auto legend = book.cells("Legend");
  const std::map<std::string, std::string> header = {
      {"B2", "     N    "},
      {"C2", "                             Plot Name                             "},
      {"D2", "  Sheet Name  "},
      {"E2", "  Chart Name  "},
      {"F2", "          Status          "}};
  for (const auto& [ref, text] : header) EXPECT_EQ(legend.at(ref).text, text) << ref;
  const std::vector<std::vector<std::string>> rows = {
      {"1", "Total Capacity vs Depth", "Page_1", "Plot_1", "Complete"},
      {"2", "Axial Load vs Settlement", "Page_2", "Plot_2", "Complete"}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string row = std::to_string(r + 3);
    EXPECT_TRUE(legend.at("B" + row).number) << "the plot number is a number";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string ref = std::string(1, static_cast<char>('B' + c)) + row;
      EXPECT_EQ(legend.at(ref).text, rows[r][c]) << ref;
    }
  }
  EXPECT_EQ(legend.count("B5"), 0u);
  // The sheet names link to their sheets, quoted; the data sheets link back to the Legend.
  EXPECT_EQ(book.links("Legend"), (std::map<std::string, std::string>{{"D3", "'Page_1'!A1"}, {"D4", "'Page_2'!A1"}}));
  for (const char* page : {"Page_1", "Page_2"}) {
    EXPECT_EQ(book.links(page), (std::map<std::string, std::string>{{"G1", "'Legend'!A1"}})) << page;
    EXPECT_EQ(book.cells(page).at("G1").text, "Go to Legend Page") << page;
  }
}

TEST_F(WorkbookExport, DataSheetHoldsEveryCurveAsNumbers) {
  // Three curves of ten points: the block A4:F15, whatever the curves' display flags.
  auto plot = DepthPlot("Total Capacity vs Depth", 3, 10);
  plot->line(0).Name = "FHWA";
  plot->line(1).Visible = false;
  plot->line(2).Active = false;
  plot->point(2, 9) = {0.1, 1.0 / 3.0};
  const WrittenWorkbook book(write({plot.get()}));
  const auto cells = book.cells("Page_1");

  EXPECT_EQ(cells.at("A1").text, "Total Capacity vs Depth");
  EXPECT_EQ(cells.at("A2").text, "X");
  EXPECT_EQ(cells.at("B2").text, "Total Capacity  (kips)");
  EXPECT_EQ(cells.at("A3").text, "Y");
  EXPECT_EQ(cells.at("B3").text, "Depth  (ft)");
  const char* names[] = {"FHWA", "Curve #2", "Curve #3"};
  for (int i = 0; i < 3; ++i) {
    const std::string x = GetExcelCol(2 * i + 1), y = GetExcelCol(2 * i + 2);
    EXPECT_EQ(cells.at(x + "4").text, names[i]);
    EXPECT_EQ(cells.at(x + "5").text, "X");
    EXPECT_EQ(cells.at(y + "5").text, "Y");
    for (int j = 0; j < 10; ++j) {
      const std::string row = std::to_string(6 + j);
      SCOPED_TRACE(x + row);
      ASSERT_TRUE(cells.at(x + row).number && cells.at(y + row).number);
      EXPECT_DOUBLE_EQ(std::stod(cells.at(x + row).text), plot->point(i, j).X);
      EXPECT_DOUBLE_EQ(std::stod(cells.at(y + row).text), plot->point(i, j).Y);
    }
  }
  // Nothing outside the caption, the titles, the link and A4:F15.
  for (const auto& [ref, cell] : cells) {
    const std::size_t digits = ref.find_first_of("0123456789");
    const std::string column = ref.substr(0, digits);
    const int row = std::stoi(ref.substr(digits));
    const bool inBlock = row >= 4 && row <= 15 && column.size() == 1 && column[0] <= 'F';
    EXPECT_TRUE(inBlock || row <= 3) << ref << " lies outside the data block";
  }
  // Caption and titles, the link, three names in row 4 and six columns in rows 5 to 15.
  EXPECT_EQ(cells.size(), 5u + 1u + 3u + 6u * 11u);
}

TEST_F(WorkbookExport, ChartHasOneSeriesPerCurveAndAFramedLegend) {
  auto plot = DepthPlot("Total Capacity vs Depth", 3, 10);
  plot->line(1).Name = "API";
  const WrittenWorkbook book(write({plot.get()}));
  const std::string chart = book.chartOf("Plot_1");
  ASSERT_FALSE(chart.empty());

  EXPECT_NE(chart.find("<c:scatterStyle val=\"lineMarker\"/>"), std::string::npos);
  EXPECT_NE(chart.find("<c:autoTitleDeleted val=\"1\"/>"), std::string::npos) << "no chart title";
  // Each series reads its own X and Y columns; together they cover A6:F15.
  std::vector<std::vector<std::string>> found;
  for (std::size_t at = chart.find("<c:ser>"); at != std::string::npos; at = chart.find("<c:ser>", at + 1)) {
    const std::string ser = chart.substr(at, chart.find("</c:ser>", at) - at);
    found.push_back({Between(ser, "<c:tx><c:v>", "<"), Between(ser, "<c:xVal><c:numRef><c:f>", "<"),
                     Between(ser, "<c:yVal><c:numRef><c:f>", "<")});
  }
  EXPECT_EQ(found, (std::vector<std::vector<std::string>>{
                       {"Curve #1", "Page_1!$A$6:$A$15", "Page_1!$B$6:$B$15"},
                       {"API", "Page_1!$C$6:$C$15", "Page_1!$D$6:$D$15"},
                       {"Curve #3", "Page_1!$E$6:$E$15", "Page_1!$F$6:$F$15"}}));
  // Both axes carry a title and major gridlines.
  for (const char* title : {"<a:t>Total Capacity  (kips)</a:t>", "<a:t>Depth  (ft)</a:t>"}) {
    EXPECT_NE(chart.find(title), std::string::npos) << title;
  }
  const std::regex gridlines("<c:majorGridlines/>");
  EXPECT_EQ(std::distance(std::sregex_iterator(chart.begin(), chart.end(), gridlines), std::sregex_iterator()), 2);
  // The legend's outline and fill sit after its position and layout, as the schema orders them.
  EXPECT_NE(chart.find("<c:legend><c:legendPos val=\"r\"/><c:layout/><c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/>"
                       "</a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"
                       "</c:spPr></c:legend>"),
            std::string::npos)
      << chart.substr(chart.find("<c:legend>"));
}

TEST_F(WorkbookExport, DepthPlotsRunDownward) {
  const auto capacity = DepthPlot("Total Capacity vs Depth", 1, 4);
  const auto settlement = SettlementPlot();
  const WrittenWorkbook book(write({settlement.get(), capacity.get()}));
  struct Case {
    const char* chartSheet;
    const char* orientation;
  };
  for (const Case& c : {Case{"Plot_1", "minMax"}, Case{"Plot_2", "maxMin"}}) {
    const std::string chart = book.chartOf(c.chartSheet);
    // The Y axis is the value axis at the left.
    const std::regex yAxis("<c:valAx><c:axId val=\"[0-9]+\"/><c:scaling><c:orientation val=\"([a-zA-Z]+)\"/>"
                           "</c:scaling><c:axPos val=\"l\"/>");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(chart, match, yAxis)) << c.chartSheet;
    EXPECT_EQ(match[1].str(), c.orientation) << c.chartSheet;
  }
}

TEST_F(WorkbookExport, PlotWithoutPointsGetsDataSheetOnlyAndShortCurvesTheirOwnRange) {
  // No curve at all: nothing to chart. Curves of unequal length: each series ends with its
  // own last point; a value that is not finite leaves its cell blank.
  TGraphPlot empty;
  empty.Caption = "Extra t-z curves at User Specified Depths";
  auto uneven = DepthPlot("Internally-Generated t-z Curves", 2, 6);
  uneven->line(1).SetPointCount(3);
  uneven->point(0, 2).Y = std::nan("");
  const WrittenWorkbook book(write({&empty, uneven.get()}));

  EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Legend", "Page_1", "Page_2", "Plot_2"}));
  const auto legend = book.cells("Legend");
  EXPECT_EQ(legend.at("D3").text, "Page_1");
  EXPECT_EQ(legend.count("E3"), 0u);
  EXPECT_EQ(legend.at("F3").text, "No data");
  EXPECT_EQ(legend.at("F4").text, "Complete");
  EXPECT_EQ(book.cells("Page_1").at("A1").text, "Extra t-z curves at User Specified Depths");

  const auto cells = book.cells("Page_2");
  EXPECT_TRUE(cells.count("A8") == 1 && cells.count("B8") == 0) << "NaN leaves B8 blank";
  EXPECT_EQ(cells.count("C9"), 0u);
  const std::string chart = book.chartOf("Plot_2");
  EXPECT_NE(chart.find("<c:f>Page_2!$B$6:$B$11</c:f>"), std::string::npos);
  EXPECT_NE(chart.find("<c:f>Page_2!$D$6:$D$8</c:f>"), std::string::npos);
}

TEST_F(WorkbookExport, FailuresNameTheReason) {
  const auto plot = DepthPlot("Total Capacity vs Depth", 1, 3);
  std::string error;
  const std::filesystem::path missing = folder / "no such folder" / "plots.xlsx";
  EXPECT_FALSE(WriteResultWorkbook(missing, {plot.get()}, &error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;

  // Two columns per curve: 8193 curves need more than a sheet's 16384 columns.
  TGraphPlot wide;
  wide.Caption = "Wide";
  wide.SetLineCount(8193);
  error.clear();
  const std::filesystem::path path = folder / "wide.xlsx";
  EXPECT_FALSE(WriteResultWorkbook(path, {&wide}, &error));
  EXPECT_NE(error.find("\"Wide\" has 8193 curves"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korva::app
