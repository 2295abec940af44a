// Reading cone soundings from GEF files.
#include "app/project/cpt_import_gef.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "app/project/cpt_import_support.h"
#include "common/platform/path_text.h"

namespace korva::app {

namespace {

using cpt_detail::Failure;
using cpt_detail::OneSounding;
using cpt_detail::LineMessage;
using cpt_detail::ParseNumber;
using cpt_detail::Quoted;

// A GEF file names at most a few dozen columns; a larger number is a damaged header.
constexpr int kMaxGefColumns = 1000;

struct TGefColumn {
  int number = 0;
  std::string unit;
  std::string name;
  int quantity = 0;
  int line = 0;
  std::optional<double> voidValue;
};

/// A header line "#KEYWORD= value, value": the keyword in upper case and the values.
struct THeaderLine {
  std::string keyword;
  std::string value;
};

std::optional<THeaderLine> SplitHeaderLine(std::string_view line) {
  line = TrimCptField(line);
  if (line.empty() || line.front() != '#') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t equals = line.find('=');
  THeaderLine header;
  std::string_view keyword = TrimCptField(line.substr(0, equals));
  header.keyword.reserve(keyword.size());
  for (char c : keyword) header.keyword += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (equals != std::string_view::npos) header.value = std::string(TrimCptField(line.substr(equals + 1)));
  return header;
}

std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    items.emplace_back(TrimCptField(value.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

std::optional<int> ParseCount(std::string_view text) {
  const std::optional<double> value = ParseNumber(text);
  if (!value || *value != std::floor(*value) || *value < 0 || *value > 1e9) return std::nullopt;
  return static_cast<int>(*value);
}

/// The separator a #COLUMNSEPARATOR or #RECORDSEPARATOR value names; none for blanks.
std::optional<char> Separator(const std::string& value) {
  if (value.empty()) return std::nullopt;
  return value.front();
}

std::vector<std::string_view> SplitFields(std::string_view record, std::optional<char> separator) {
  std::vector<std::string_view> fields;
  if (separator && !std::isspace(static_cast<unsigned char>(*separator))) {
    std::size_t start = 0;
    while (true) {
      const std::size_t at = record.find(*separator, start);
      fields.push_back(record.substr(start, at - start));
      if (at == std::string_view::npos) break;
      start = at + 1;
    }
    // A separator after the last value closes it rather than opening an empty one.
    while (!fields.empty() && TrimCptField(fields.back()).empty()) fields.pop_back();
    return fields;
  }
  std::size_t i = 0;
  while (i < record.size()) {
    while (i < record.size() && static_cast<unsigned char>(record[i]) <= ' ') ++i;
    const std::size_t start = i;
    while (i < record.size() && static_cast<unsigned char>(record[i]) > ' ') ++i;
    if (i > start) fields.push_back(record.substr(start, i - start));
  }
  return fields;
}

bool IsVoid(double value, const std::optional<double>& voidValue) {
  if (!voidValue) return false;
  return std::fabs(value - *voidValue) <= 1e-9 * std::max(1.0, std::fabs(*voidValue));
}

const char* QuantityName(int quantity) {
  switch (quantity) {
    case gef_quantity::kPenetrationLength:
      return "penetration length";
    case gef_quantity::kConeResistance:
      return "cone resistance";
    case gef_quantity::kSleeveFriction:
      return "sleeve friction";
    case gef_quantity::kPorePressureU2:
      return "pore pressure u2";
    case gef_quantity::kCorrectedDepth:
      return "corrected depth";
    default:
      return "";
  }
}

}  // namespace

TCptFile ReadGefCpt(std::string_view text, const std::string& fallbackId) {
  constexpr TCptFileFormat kFormat = TCptFileFormat::Gef;
  const std::vector<std::string_view> lines = SplitCptLines(text);

  TCptSounding sounding;
  std::map<int, TGefColumn> columns;
  std::optional<int> columnCount;
  std::optional<int> lastScan;
  std::optional<char> columnSeparator;
  std::optional<char> recordSeparator;
  std::string xy;
  std::string z;
  int eohLine = 0;

  std::size_t index = 0;
  while (index < lines.size() && TrimCptField(lines[index]).empty()) ++index;
  if (index == lines.size()) return Failure(kFormat, "The file is empty.");
  {
    const std::optional<THeaderLine> first = SplitHeaderLine(lines[index]);
    if (!first || first->keyword != "GEFID") {
      return Failure(kFormat, LineMessage(static_cast<int>(index) + 1, "a GEF file opens with #GEFID=."));
    }
  }
  for (; index < lines.size(); ++index) {
    const int lineNumber = static_cast<int>(index) + 1;
    if (TrimCptField(lines[index]).empty()) continue;
    const std::optional<THeaderLine> header = SplitHeaderLine(lines[index]);
    if (!header) {
      return Failure(kFormat, LineMessage(lineNumber, "a header line must start with # (the header ends at #EOH=)."));
    }
    const std::string& key = header->keyword;
    if (key == "EOH") {
      eohLine = lineNumber;
      break;
    }
    const std::vector<std::string> items = SplitList(header->value);
    if (key == "COLUMN") {
      columnCount = ParseCount(items[0]);
      if (!columnCount || *columnCount < 1 || *columnCount > kMaxGefColumns) {
        return Failure(kFormat, LineMessage(lineNumber, "#COLUMN= needs a number of columns from 1 to 1000."));
      }
    } else if (key == "COLUMNINFO") {
      const std::optional<int> number = ParseCount(items[0]);
      const std::optional<int> quantity = items.size() >= 4 ? ParseCount(items[3]) : std::nullopt;
      if (!number || !quantity || *number < 1 || *number > kMaxGefColumns) {
        return Failure(kFormat, LineMessage(lineNumber, "#COLUMNINFO= needs a column number, unit, name and "
                                                        "quantity number."));
      }
      TGefColumn& column = columns[*number];
      column.number = *number;
      column.unit = items[1];
      column.name = items[2];
      column.quantity = *quantity;
      column.line = lineNumber;
    } else if (key == "COLUMNVOID") {
      const std::optional<int> number = ParseCount(items[0]);
      const std::optional<double> value = items.size() >= 2 ? ParseNumber(items[1]) : std::nullopt;
      if (!number || !value || *number < 1 || *number > kMaxGefColumns) {
        return Failure(kFormat, LineMessage(lineNumber, "#COLUMNVOID= needs a column number and a void value."));
      }
      columns[*number].voidValue = *value;
    } else if (key == "COLUMNSEPARATOR") {
      columnSeparator = Separator(header->value);
    } else if (key == "RECORDSEPARATOR") {
      recordSeparator = Separator(header->value);
    } else if (key == "LASTSCAN") {
      lastScan = ParseCount(items[0]);
      if (!lastScan) return Failure(kFormat, LineMessage(lineNumber, "#LASTSCAN= needs a number of records."));
    } else if (key == "TESTID") {
      // Some files repeat #TESTID with a sequence number; the first is the test's name.
      if (sounding.id.empty()) sounding.id = header->value;
    } else if (key == "XYID" && items.size() >= 3) {
      xy = "X " + items[1] + ", Y " + items[2] + " (system " + items[0] + ")";
    } else if (key == "ZID" && items.size() >= 2) {
      z = "ground level " + items[1] + " m (datum " + items[0] + ")";
    }
  }
  if (eohLine == 0) return Failure(kFormat, LineMessage(static_cast<int>(lines.size()), "the header has no #EOH= line."));
  if (sounding.id.empty()) sounding.id = fallbackId;
  sounding.location = xy.empty() ? z : z.empty() ? xy : xy + "; " + z;

  // Which column holds which quantity; the first column of a quantity counts.
  const auto columnOf = [&](int quantity) -> const TGefColumn* {
    for (const auto& [number, column] : columns) {
      if (column.quantity == quantity && !column.name.empty()) return &column;
    }
    return nullptr;
  };
  for (const auto& [number, column] : columns) {
    if (column.line == 0) continue;
    if (columnCount && number > *columnCount) {
      return Failure(kFormat, LineMessage(column.line, "column " + std::to_string(number) + " lies beyond the " +
                                                           std::to_string(*columnCount) + " columns of #COLUMN=."));
    }
    // The quantity is named beside the column's own name unless that name already says it.
    const std::string quantity = QuantityName(column.quantity);
    const bool named = quantity.empty() || column.name == quantity;
    sounding.columns.push_back({named ? column.name : column.name + " (" + quantity + ")", column.unit});
  }
  const TGefColumn* depthColumn = columnOf(gef_quantity::kPenetrationLength);
  const TGefColumn* qcColumn = columnOf(gef_quantity::kConeResistance);
  if (depthColumn == nullptr) {
    return Failure(kFormat, LineMessage(eohLine, "the header names no column of penetration length (quantity 1)."));
  }
  if (qcColumn == nullptr) {
    return Failure(kFormat, LineMessage(eohLine, "the header names no column of cone resistance (quantity 2)."));
  }
  const std::optional<TCptUnit> depthUnit = CptLengthUnit(depthColumn->unit);
  if (!depthUnit) {
    return Failure(kFormat, LineMessage(depthColumn->line, "unknown unit " + Quoted(depthColumn->unit) +
                                                               " of the penetration length (m, cm, mm, ft or in)."));
  }
  const std::optional<TCptUnit> qcUnit = CptStressUnit(qcColumn->unit);
  if (!qcUnit) {
    return Failure(kFormat, LineMessage(qcColumn->line, "unknown unit " + Quoted(qcColumn->unit) +
                                                            " of the cone resistance (MPa, kPa, bar, tsf, ksf, ...)."));
  }
  sounding.depthUnit = *depthUnit;
  sounding.qcUnit = *qcUnit;
  // Sleeve friction, pore pressure and corrected depth are optional: a column whose unit is
  // not understood is left out rather than read with a wrong scale.
  const TGefColumn* fsColumn = columnOf(gef_quantity::kSleeveFriction);
  const TGefColumn* u2Column = columnOf(gef_quantity::kPorePressureU2);
  const TGefColumn* correctedColumn = columnOf(gef_quantity::kCorrectedDepth);
  if (fsColumn != nullptr) sounding.fsUnit = CptStressUnit(fsColumn->unit);
  if (!sounding.fsUnit) fsColumn = nullptr;
  if (u2Column != nullptr) sounding.u2Unit = CptStressUnit(u2Column->unit);
  if (!sounding.u2Unit) u2Column = nullptr;
  double correctedFactor = 1.0;
  if (correctedColumn != nullptr) {
    const std::optional<TCptUnit> unit = CptLengthUnit(correctedColumn->unit);
    if (unit) {
      correctedFactor = cpt_detail::LengthFactor(*unit, *depthUnit);
    } else {
      correctedColumn = nullptr;
    }
  }
  sounding.hasCorrectedDepth = correctedColumn != nullptr;

  const std::vector<const TGefColumn*> used = {depthColumn, qcColumn, fsColumn, u2Column, correctedColumn};
  int needed = 0;
  for (const TGefColumn* column : used) {
    if (column != nullptr) needed = std::max(needed, column->number);
  }
  // The first column a record of n values lacks.
  const auto missingColumn = [&](std::size_t count) {
    const TGefColumn* first = nullptr;
    for (const TGefColumn* column : used) {
      if (column == nullptr || column->number <= static_cast<int>(count)) continue;
      if (first == nullptr || column->number < first->number) first = column;
    }
    return first;
  };

  // The data block: one record per line, or several separated by the record separator.
  int records = 0;
  for (index = static_cast<std::size_t>(eohLine); index < lines.size(); ++index) {
    const int lineNumber = static_cast<int>(index) + 1;
    std::string_view rest = lines[index];
    while (true) {
      std::string_view record = rest;
      bool more = false;
      if (recordSeparator) {
        const std::size_t at = rest.find(*recordSeparator);
        if (at != std::string_view::npos) {
          record = rest.substr(0, at);
          rest = rest.substr(at + 1);
          more = true;
        }
      }
      if (!TrimCptField(record).empty()) {
        ++records;
        const std::vector<std::string_view> fields = SplitFields(record, columnSeparator);
        if (static_cast<int>(fields.size()) < needed) {
          const TGefColumn& missing = *missingColumn(fields.size());
          return Failure(kFormat, LineMessage(lineNumber, "the record has " + std::to_string(fields.size()) +
                                                              " values; column " + std::to_string(missing.number) +
                                                              " (" + missing.name + ") is missing."));
        }
        std::string fault;
        const auto value = [&](const TGefColumn* column) -> double {
          if (column == nullptr || !fault.empty()) return cpt_detail::kNoValue;
          const std::string_view field = fields[static_cast<std::size_t>(column->number - 1)];
          const std::optional<double> number = ParseNumber(field);
          if (!number) {
            fault = "column " + std::to_string(column->number) + " (" + column->name + "): " + Quoted(field) +
                    " is not a number.";
            return cpt_detail::kNoValue;
          }
          return IsVoid(*number, column->voidValue) ? cpt_detail::kNoValue : *number;
        };
        TCptReading reading;
        reading.line = lineNumber;
        reading.penetration = value(depthColumn);
        reading.qc = value(qcColumn);
        reading.fs = value(fsColumn);
        reading.u2 = value(u2Column);
        reading.corrected = value(correctedColumn) * correctedFactor;
        if (!fault.empty()) return Failure(kFormat, LineMessage(lineNumber, fault));
        if (!std::isnan(reading.penetration)) sounding.readings.push_back(reading);
      }
      if (!more) break;
    }
  }
  if (lastScan && records < *lastScan) {
    return Failure(kFormat, LineMessage(static_cast<int>(lines.size()),
                                        "the file ends after " + std::to_string(records) + " of the " +
                                            std::to_string(*lastScan) + " records #LASTSCAN= announces; it "
                                                                        "may be truncated."));
  }
  return OneSounding(kFormat, std::move(sounding));
}

TCptFile ReadGefCptFile(const std::filesystem::path& path) {
  std::string text;
  std::string message;
  if (!LoadCptText(path, text, message)) return Failure(TCptFileFormat::Gef, message);
  return ReadGefCpt(text, platform::PathText(path.stem()));
}

}  // namespace korva::app
