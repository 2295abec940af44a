// Importing a load-settlement curve from a CSV or text table.
#include "app/loadtest/load_test_csv.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/controls/number_text.h"
#include "app/project/cpt_import_csv.h"

namespace korva::app {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A column by header name (case aside, with or without its unit in brackets) or number from 1.
int ColumnIndex(const TCsvTable& table, const std::string& given) {
  for (std::size_t i = 0; i < table.header.size(); ++i) {
    std::string_view name = Trim(table.header[i]);
    if (EqualNoCase(name, Trim(given))) return static_cast<int>(i);
    const std::size_t bracket = name.find_first_of("[(");
    if (bracket != std::string_view::npos && EqualNoCase(Trim(name.substr(0, bracket)), Trim(given))) {
      return static_cast<int>(i);
    }
  }
  const std::optional<double> number = ParseDecimal(Trim(given));
  if (number && *number >= 1 && *number <= static_cast<double>(table.header.size()) &&
      *number == std::floor(*number)) {
    return static_cast<int>(*number) - 1;
  }
  return -1;
}

// The unit written in brackets in a header ("Load [kN]" gives "kN"), or an empty text.
std::string HeaderUnit(std::string_view header) {
  const std::size_t open = header.find_first_of("[(");
  if (open == std::string_view::npos) return {};
  const std::size_t close = header.find_first_of("])", open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(Trim(header.substr(open + 1, close - open - 1)));
}

std::optional<double> Field(const TCsvRow& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return std::nullopt;
  const std::string_view text = Trim(row[static_cast<std::size_t>(column)]);
  if (text.empty()) return std::nullopt;
  return ParseDecimal(text);
}

bool Blank(const TCsvRow& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (!Trim(row[i]).empty()) return false;
  }
  return true;
}

TLoadTestImport Refused(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

TLoadTestImport ImportLoadTestCsv(std::string_view text, const TLoadTestCsvColumns& columns) {
  if (const std::string problem = TextEncodingProblem(text); !problem.empty()) return Refused("the table: " + problem + ".");
  const TCsvTable table = ReadCsvTable(text);
  if (!table.ok) return Refused(table.message);
  const int load = ColumnIndex(table, columns.load);
  const int settlement = ColumnIndex(table, columns.settlement);
  if (columns.load.empty() || load < 0) return Refused("load column \"" + columns.load + "\": the header has no such column.");
  if (columns.settlement.empty() || settlement < 0) {
    return Refused("settlement column \"" + columns.settlement + "\": the header has no such column.");
  }
  const std::string loadUnit = columns.loadUnit.empty() ? HeaderUnit(table.header[static_cast<std::size_t>(load)]) : columns.loadUnit;
  const std::string settlementUnit =
      columns.settlementUnit.empty() ? HeaderUnit(table.header[static_cast<std::size_t>(settlement)]) : columns.settlementUnit;
  if (loadUnit.empty()) return Refused("the unit of the loads is missing: name it (kN, MN, kips, lb, tons, t).");
  if (settlementUnit.empty()) return Refused("the unit of the settlements is missing: name it (mm, cm, m, in, ft).");
  const std::optional<double> toKn = LoadUnitFactor(loadUnit);
  const std::optional<double> toMm = SettlementUnitFactor(settlementUnit);
  if (!toKn) return Refused("\"" + loadUnit + "\" is not a unit of force (kN, MN, N, kips, lb, tons, t).");
  if (!toMm) return Refused("\"" + settlementUnit + "\" is not a unit of length (mm, cm, m, in, ft).");
  if (columns.depthLoadColumns.size() != columns.gaugeDepths.size()) {
    return Refused("each column of loads at depth needs its gauge depth.");
  }
  std::vector<int> gauges;
  for (const std::string& given : columns.depthLoadColumns) {
    const int column = ColumnIndex(table, given);
    if (column < 0) return Refused("load-at-depth column \"" + given + "\": the header has no such column.");
    gauges.push_back(column);
  }

  TLoadTest test;
  test.gaugeDepths = columns.gaugeDepths;
  test.loadUnit = loadUnit;
  test.settlementUnit = settlementUnit;
  std::vector<int> lines;
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    const TCsvRow row = table.row(r);
    if (Blank(row)) continue;
    const int line = table.rowLine(r);
    const std::string at = "row " + std::to_string(test.points.size() + 1) + " (line " + std::to_string(line) + "): ";
    const std::optional<double> q = Field(row, load);
    const std::optional<double> s = Field(row, settlement);
    if (!q) return Refused(at + "the load is missing or not a number.");
    if (!s) return Refused(at + "the settlement is missing or not a number.");
    TLoadTestPoint point;
    point.load = *q * *toKn;
    point.settlement = *s * *toMm;
    for (const int column : gauges) {
      const std::optional<double> value = Field(row, column);
      const bool empty = column >= static_cast<int>(row.size()) || Trim(row[static_cast<std::size_t>(column)]).empty();
      if (!value && !empty) return Refused(at + "a load at depth is not a number.");
      point.depthLoads.push_back(value ? std::optional<double>(*value * *toKn) : std::nullopt);
    }
    test.points.push_back(std::move(point));
    lines.push_back(line);
  }
  if (std::string e = LoadTestError(test, lines); !e.empty()) return Refused(e);
  return {std::move(test), {}};
}

}  // namespace korva::app
