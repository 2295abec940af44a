// Reading cone soundings from GEF files.
#include "app/project/cpt_import_gef.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "app/project/cpt_import_support.h"
#include "common/platform/path_text.h"

namespace korva::app {

namespace {

using cpt_detail::Failure;
using cpt_detail::OneSounding;
using cpt_detail::LineMessage;
using cpt_detail::ParseNumber;
using cpt_detail::Quoted;
using cpt_detail::TCptColumnLayout;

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

/// What the header (the lines up to #EOH=) says about the file.
struct TGefHeader {
  TCptSounding sounding;               ///< its name and location so far
  std::map<int, TGefColumn> columns;   ///< by column number (from 1)
  std::optional<int> columnCount;      ///< #COLUMN=
  std::optional<int> lastScan;         ///< #LASTSCAN=
  std::optional<char> columnSeparator;
  std::optional<char> recordSeparator;
  std::string xy;  ///< #XYID= as text
  std::string z;   ///< #ZID= as text
  int eohLine = 0;

  /// The description of the column in record field `field` (from 0).
  const TGefColumn& columnOfField(int field) const { return columns.at(field + 1); }
};

/// Reads one header line (not #EOH=) into `header`; returns the fault, if any.
std::string ReadGefHeaderLine(const THeaderLine& line, int lineNumber, TGefHeader& header) {
  const std::string& key = line.keyword;
  const std::vector<std::string> items = SplitList(line.value);
  if (key == "COLUMN") {
    header.columnCount = ParseCount(items[0]);
    if (!header.columnCount || *header.columnCount < 1 || *header.columnCount > kMaxGefColumns) {
      return LineMessage(lineNumber,
                         "#COLUMN= needs a number of columns from 1 to " + std::to_string(kMaxGefColumns) + ".");
    }
  } else if (key == "COLUMNINFO") {
    const std::optional<int> number = ParseCount(items[0]);
    const std::optional<int> quantity = items.size() >= 4 ? ParseCount(items[3]) : std::nullopt;
    if (!number || !quantity || *number < 1 || *number > kMaxGefColumns) {
      return LineMessage(lineNumber, "#COLUMNINFO= needs a column number, unit, name and quantity number.");
    }
    TGefColumn& column = header.columns[*number];
    column.number = *number;
    column.unit = items[1];
    column.name = items[2];
    column.quantity = *quantity;
    column.line = lineNumber;
  } else if (key == "COLUMNVOID") {
    const std::optional<int> number = ParseCount(items[0]);
    const std::optional<double> value = items.size() >= 2 ? ParseNumber(items[1]) : std::nullopt;
    if (!number || !value || *number < 1 || *number > kMaxGefColumns) {
      return LineMessage(lineNumber, "#COLUMNVOID= needs a column number and a void value.");
    }
    header.columns[*number].voidValue = *value;
  } else if (key == "COLUMNSEPARATOR") {
    header.columnSeparator = Separator(line.value);
  } else if (key == "RECORDSEPARATOR") {
    header.recordSeparator = Separator(line.value);
  } else if (key == "LASTSCAN") {
    header.lastScan = ParseCount(items[0]);
    if (!header.lastScan) return LineMessage(lineNumber, "#LASTSCAN= needs a number of records.");
  } else if (key == "TESTID") {
    // Some files repeat #TESTID with a sequence number; the first is the test's name.
    if (header.sounding.id.empty()) header.sounding.id = line.value;
  } else if (key == "XYID" && items.size() >= 3) {
    header.xy = "X " + items[1] + ", Y " + items[2] + " (system " + items[0] + ")";
  } else if (key == "ZID" && items.size() >= 2) {
    header.z = "ground level " + items[1] + " m (datum " + items[0] + ")";
  }
  return {};
}

/// Reads the header up to #EOH=; returns the fault, if any.
std::string ReadGefHeader(const std::vector<std::string_view>& lines, const std::string& fallbackId,
                          TGefHeader& header) {
  std::size_t index = 0;
  while (index < lines.size() && TrimCptField(lines[index]).empty()) ++index;
  if (index == lines.size()) return "The file is empty.";
  const std::optional<THeaderLine> first = SplitHeaderLine(lines[index]);
  if (!first || first->keyword != "GEFID") {
    return LineMessage(static_cast<int>(index) + 1, "a GEF file opens with #GEFID=.");
  }
  for (; index < lines.size(); ++index) {
    const int lineNumber = static_cast<int>(index) + 1;
    if (TrimCptField(lines[index]).empty()) continue;
    const std::optional<THeaderLine> line = SplitHeaderLine(lines[index]);
    if (!line) return LineMessage(lineNumber, "a header line must start with # (the header ends at #EOH=).");
    if (line->keyword == "EOH") {
      header.eohLine = lineNumber;
      break;
    }
    std::string fault = ReadGefHeaderLine(*line, lineNumber, header);
    if (!fault.empty()) return fault;
  }
  if (header.eohLine == 0) return LineMessage(static_cast<int>(lines.size()), "the header has no #EOH= line.");
  if (header.sounding.id.empty()) header.sounding.id = fallbackId;
  const std::string& xy = header.xy;
  const std::string& z = header.z;
  header.sounding.location = xy.empty() ? z : z.empty() ? xy : xy + "; " + z;
  return {};
}

/// Lists the header's columns in the sounding and finds the columns of the quantities read
/// and their units; returns the fault, if any.
std::string ResolveGefColumns(TGefHeader& header, TCptColumnLayout& layout) {
  TCptSounding& sounding = header.sounding;
  // Which column holds which quantity; the first column of a quantity counts.
  const auto columnOf = [&](int quantity) -> const TGefColumn* {
    for (const auto& [number, column] : header.columns) {
      if (column.quantity == quantity && !column.name.empty()) return &column;
    }
    return nullptr;
  };
  for (const auto& [number, column] : header.columns) {
    if (column.line == 0) continue;
    if (header.columnCount && number > *header.columnCount) {
      return LineMessage(column.line, "column " + std::to_string(number) + " lies beyond the " +
                                          std::to_string(*header.columnCount) + " columns of #COLUMN=.");
    }
    // The quantity is named beside the column's own name unless that name already says it.
    const std::string quantity = QuantityName(column.quantity);
    const bool named = quantity.empty() || column.name == quantity;
    sounding.columns.push_back({named ? column.name : column.name + " (" + quantity + ")", column.unit});
  }
  const TGefColumn* depthColumn = columnOf(gef_quantity::kPenetrationLength);
  const TGefColumn* qcColumn = columnOf(gef_quantity::kConeResistance);
  if (depthColumn == nullptr) {
    return LineMessage(header.eohLine, "the header names no column of penetration length (quantity 1).");
  }
  if (qcColumn == nullptr) {
    return LineMessage(header.eohLine, "the header names no column of cone resistance (quantity 2).");
  }
  const std::optional<TCptUnit> depthUnit = CptLengthUnit(depthColumn->unit);
  if (!depthUnit) {
    return LineMessage(depthColumn->line, "unknown unit " + Quoted(depthColumn->unit) +
                                              " of the penetration length (m, cm, mm, ft or in).");
  }
  const std::optional<TCptUnit> qcUnit = CptStressUnit(qcColumn->unit);
  if (!qcUnit) {
    return LineMessage(qcColumn->line, "unknown unit " + Quoted(qcColumn->unit) +
                                           " of the cone resistance (MPa, kPa, bar, tsf, ksf, ...).");
  }
  const auto field = [](const TGefColumn* column) { return column == nullptr ? -1 : column->number - 1; };
  layout.depth = field(depthColumn);
  layout.qc = field(qcColumn);
  layout.depthUnit = *depthUnit;
  layout.qcUnit = *qcUnit;
  // Sleeve friction, pore pressure and corrected depth are optional: a column whose unit is
  // not understood is left out rather than read with a wrong scale.
  if (const TGefColumn* fs = columnOf(gef_quantity::kSleeveFriction)) {
    layout.fsUnit = CptStressUnit(fs->unit);
    if (layout.fsUnit) layout.fs = field(fs);
  }
  if (const TGefColumn* u2 = columnOf(gef_quantity::kPorePressureU2)) {
    layout.u2Unit = CptStressUnit(u2->unit);
    if (layout.u2Unit) layout.u2 = field(u2);
  }
  if (const TGefColumn* corrected = columnOf(gef_quantity::kCorrectedDepth)) {
    if (const std::optional<TCptUnit> unit = CptLengthUnit(corrected->unit)) {
      layout.corrected = field(corrected);
      layout.correctedFactor = cpt_detail::LengthFactor(*unit, *depthUnit);
    }
  }
  layout.setUnitsOf(sounding);
  return {};
}

/// Reads one record (the values of one reading) into the sounding; returns the fault, if any.
std::string ReadGefRecord(std::string_view record, int lineNumber, const TGefHeader& header,
                          const TCptColumnLayout& layout, TCptSounding& sounding) {
  const std::vector<std::string_view> fields = SplitFields(record, header.columnSeparator);
  if (static_cast<int>(fields.size()) < layout.fieldsNeeded()) {
    const TGefColumn& missing = header.columnOfField(layout.firstMissing(fields.size()));
    return LineMessage(lineNumber, "the record has " + std::to_string(fields.size()) + " values; column " +
                                       std::to_string(missing.number) + " (" + missing.name + ") is missing.");
  }
  std::string fault;
  const auto value = [&](int field) -> double {
    if (field < 0 || !fault.empty()) return cpt_detail::kNoValue;
    const TGefColumn& column = header.columnOfField(field);
    const std::string_view text = fields[static_cast<std::size_t>(field)];
    const std::optional<double> number = ParseNumber(text);
    if (!number) {
      fault = "column " + std::to_string(column.number) + " (" + column.name + "): " + Quoted(text) +
              " is not a number.";
      return cpt_detail::kNoValue;
    }
    return IsVoid(*number, column.voidValue) ? cpt_detail::kNoValue : *number;
  };
  TCptReading reading;
  reading.line = lineNumber;
  reading.penetration = value(layout.depth);
  reading.qc = value(layout.qc);
  reading.fs = value(layout.fs);
  reading.u2 = value(layout.u2);
  reading.corrected = value(layout.corrected) * layout.correctedFactor;
  if (!fault.empty()) return LineMessage(lineNumber, fault);
  if (!std::isnan(reading.penetration)) sounding.readings.push_back(reading);
  return {};
}

/// Reads the data block after #EOH=: one record per line, or several separated by the record
/// separator. Returns the fault, if any.
std::string ReadGefRecords(const std::vector<std::string_view>& lines, const TGefHeader& header,
                           const TCptColumnLayout& layout, TCptSounding& sounding) {
  int records = 0;
  for (std::size_t index = static_cast<std::size_t>(header.eohLine); index < lines.size(); ++index) {
    const int lineNumber = static_cast<int>(index) + 1;
    std::string_view rest = lines[index];
    while (true) {
      std::string_view record = rest;
      bool more = false;
      if (header.recordSeparator) {
        const std::size_t at = rest.find(*header.recordSeparator);
        if (at != std::string_view::npos) {
          record = rest.substr(0, at);
          rest = rest.substr(at + 1);
          more = true;
        }
      }
      if (!TrimCptField(record).empty()) {
        ++records;
        std::string fault = ReadGefRecord(record, lineNumber, header, layout, sounding);
        if (!fault.empty()) return fault;
      }
      if (!more) break;
    }
  }
  if (header.lastScan && records < *header.lastScan) {
    return LineMessage(static_cast<int>(lines.size()), "the file ends after " + std::to_string(records) + " of the " +
                                                           std::to_string(*header.lastScan) +
                                                           " records #LASTSCAN= announces; it may be truncated.");
  }
  return {};
}

}  // namespace

TCptFile ReadGefCpt(std::string_view text, const std::string& fallbackId) {
  constexpr TCptFileFormat kFormat = TCptFileFormat::Gef;
  const std::vector<std::string_view> lines = SplitCptLines(text);
  TGefHeader header;
  std::string fault = ReadGefHeader(lines, fallbackId, header);
  TCptColumnLayout layout;
  if (fault.empty()) fault = ResolveGefColumns(header, layout);
  if (fault.empty()) fault = ReadGefRecords(lines, header, layout, header.sounding);
  if (!fault.empty()) return Failure(kFormat, std::move(fault));
  return OneSounding(kFormat, std::move(header.sounding));
}

TCptFile ReadGefCptFile(const std::filesystem::path& path) {
  std::string text;
  std::string message;
  if (!LoadCptText(path, text, message)) return Failure(TCptFileFormat::Gef, message);
  return ReadGefCpt(text, platform::PathText(path.stem()));
}

}  // namespace korva::app
