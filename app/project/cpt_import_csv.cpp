// Reading a cone sounding from a CSV or text table.
#include "app/project/cpt_import_csv.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "app/project/cpt_import_support.h"

namespace korva::app {

namespace {

using cpt_detail::Failure;
using cpt_detail::OneSounding;
using cpt_detail::LineMessage;
using cpt_detail::ParseNumber;
using cpt_detail::Quoted;

constexpr TCptFileFormat kFormat = TCptFileFormat::Csv;

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

/// The unit written in brackets in a header, e.g. "qc [MPa]" or "Depth (m)"; empty if none.
std::string BracketUnit(std::string_view header) {
  for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
    const std::size_t start = header.rfind(open);
    const std::size_t end = header.find(close, start == std::string_view::npos ? 0 : start);
    if (start != std::string_view::npos && end != std::string_view::npos && end > start) {
      return std::string(TrimCptField(header.substr(start + 1, end - start - 1)));
    }
  }
  return {};
}

/// The first column whose lower-case name starts with or contains one of the keys.
int FindColumn(const std::vector<std::string>& header, std::initializer_list<const char*> starts,
               std::initializer_list<const char*> contains) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lower(header[i]);
    for (const char* key : starts) {
      if (name.rfind(key, 0) == 0) return static_cast<int>(i);
    }
    for (const char* key : contains) {
      if (name.find(key) != std::string::npos) return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

void TCsvTable::addRow(const std::vector<std::string>& fields, int line) {
  mRowFirst.push_back(static_cast<std::uint32_t>(mFieldEnds.size()));
  mRowLines.push_back(line);
  for (const std::string& field : fields) {
    mText += field;
    mFieldEnds.push_back(static_cast<std::uint32_t>(mText.size()));
  }
}

void TCsvTable::clearRows() {
  mText.clear();
  mFieldEnds.clear();
  mRowFirst.clear();
  mRowLines.clear();
}

TCsvTable ReadCsvTable(std::string_view text) {
  TCsvTable table;
  // Lines are taken one at a time (a list of them would cost 16 bytes a line).
  std::size_t at = 0;
  int lineNumber = 0;
  const auto nextLine = [&](std::string_view& line) {
    if (at >= text.size()) return false;
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    line = text.substr(at, end - at);
    at = end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    ++lineNumber;
    return true;
  };
  std::string_view headerLine;
  bool found = false;
  while (nextLine(headerLine)) {
    if (!TrimCptField(headerLine).empty()) {
      found = true;
      break;
    }
  }
  if (!found) {
    table.message = "The file is empty; a CSV sounding starts with a header row naming its columns.";
    return table;
  }
  table.separator = headerLine.find(';') != std::string_view::npos    ? ';'
                    : headerLine.find('\t') != std::string_view::npos ? '\t'
                    : headerLine.find(',') != std::string_view::npos  ? ','
                                                                      : ' ';
  const bool decimalComma = table.separator == ';' || table.separator == '\t';
  std::string fault;
  if (!SplitCptDelimited(headerLine, table.separator, table.header, fault)) {
    table.message = LineMessage(lineNumber, fault);
    return table;
  }
  std::vector<std::string> fields;
  std::string_view line;
  while (nextLine(line)) {
    if (TrimCptField(line).empty()) continue;
    if (!SplitCptDelimited(line, table.separator, fields, fault)) {
      table.message = LineMessage(lineNumber, fault);
      table.clearRows();
      return table;
    }
    // A row of empty fields carries nothing: it is skipped like a blank line, so that a
    // file of separators alone takes no memory beyond its text.
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) continue;
    if (decimalComma) {
      for (std::string& field : fields) {
        if (field.find('.') == std::string::npos && std::count(field.begin(), field.end(), ',') == 1) {
          std::replace(field.begin(), field.end(), ',', '.');
        }
      }
    }
    table.addRow(fields, lineNumber);
  }
  table.ok = true;
  return table;
}

TCsvColumns GuessCsvColumns(const TCsvTable& table) {
  TCsvColumns columns;
  columns.depth = FindColumn(table.header, {"z", "d "}, {"depth", "penetration", "diepte", "sondeerlengte"});
  columns.qc = FindColumn(table.header, {"qc"}, {"cone resistance", "cone_resistance", "conusweerstand", "q_c"});
  columns.fs = FindColumn(table.header, {"fs"}, {"sleeve", "friction", "wrijving", "f_s"});
  if (columns.fs == columns.qc || columns.fs == columns.depth) columns.fs = -1;
  const auto unitOf = [&](int column, bool length) -> std::string {
    if (column < 0) return {};
    const std::string unit = BracketUnit(table.header[static_cast<std::size_t>(column)]);
    const bool known = length ? CptLengthUnit(unit).has_value() : CptStressUnit(unit).has_value();
    return known ? unit : std::string();
  };
  columns.depthUnit = unitOf(columns.depth, true);
  columns.qcUnit = unitOf(columns.qc, false);
  columns.fsUnit = unitOf(columns.fs, false);
  return columns;
}

namespace {

/// Checks the chosen columns against the table and their units; returns the fault, if any.
std::string ResolveCsvColumns(const TCsvTable& table, const TCsvColumns& columns, int headerLine,
                              cpt_detail::TCptColumnLayout& layout) {
  const int count = static_cast<int>(table.header.size());
  if (columns.depth < 0 || columns.depth >= count) {
    return LineMessage(headerLine, "choose the column of depth among the header's columns.");
  }
  if (columns.qc < 0 || columns.qc >= count) {
    return LineMessage(headerLine, "choose the column of cone resistance among the header's columns.");
  }
  const std::optional<TCptUnit> depthUnit = CptLengthUnit(columns.depthUnit);
  if (!depthUnit) return "Unknown depth unit " + Quoted(columns.depthUnit) + " (m, cm, mm, ft or in).";
  const std::optional<TCptUnit> qcUnit = CptStressUnit(columns.qcUnit);
  if (!qcUnit) {
    return "Unknown cone resistance unit " + Quoted(columns.qcUnit) + " (MPa, kPa, bar, kg/cm2, tsf, ksf, psf or psi).";
  }
  layout.depth = columns.depth;
  layout.qc = columns.qc;
  layout.depthUnit = *depthUnit;
  layout.qcUnit = *qcUnit;
  // Sleeve friction only accompanies the sounding: without a known unit it is left out.
  if (columns.fs >= 0 && columns.fs < count) layout.fsUnit = CptStressUnit(columns.fsUnit);
  if (layout.fsUnit) layout.fs = columns.fs;
  return {};
}

/// Reads one row of data into the sounding (a row with neither depth nor cone resistance is
/// skipped); returns the fault, if any.
std::string ReadCsvRow(const TCsvTable& table, std::size_t r, const cpt_detail::TCptColumnLayout& layout,
                       TCptSounding& sounding) {
  const TCsvRow row = table.row(r);
  const int line = table.rowLine(r);
  const int needed = layout.fieldsNeeded() - 1;
  if (static_cast<int>(row.size()) <= needed) {
    return LineMessage(line, "the row has " + std::to_string(row.size()) + " fields; column " +
                                 Quoted(table.header[static_cast<std::size_t>(needed)]) + " is missing.");
  }
  const std::string_view depthField = TrimCptField(row[static_cast<std::size_t>(layout.depth)]);
  const std::string_view qcField = TrimCptField(row[static_cast<std::size_t>(layout.qc)]);
  if (depthField.empty() && qcField.empty()) return {};
  if (depthField.empty()) return LineMessage(line, "the depth is empty beside a cone resistance.");
  std::string fault;
  const auto number = [&](int column) -> double {
    if (column < 0) return cpt_detail::kNoValue;
    const std::string_view field = TrimCptField(row[static_cast<std::size_t>(column)]);
    if (field.empty() || !fault.empty()) return cpt_detail::kNoValue;
    const std::optional<double> value = ParseNumber(field);
    if (!value) {
      fault = Quoted(table.header[static_cast<std::size_t>(column)]) + ": " + Quoted(field) + " is not a number.";
      return cpt_detail::kNoValue;
    }
    return *value;
  };
  TCptReading reading;
  reading.line = line;
  reading.penetration = number(layout.depth);
  reading.corrected = cpt_detail::kNoValue;
  reading.qc = number(layout.qc);
  reading.fs = number(layout.fs);
  reading.u2 = cpt_detail::kNoValue;
  if (!fault.empty()) return LineMessage(line, fault);
  sounding.readings.push_back(reading);
  return {};
}

}  // namespace

TCptFile BuildCsvSounding(const TCsvTable& table, const TCsvColumns& columns, const std::string& id) {
  if (!table.ok) return Failure(kFormat, table.message);
  const int headerLine = table.rowCount() == 0 ? 1 : table.rowLine(0) - 1;
  cpt_detail::TCptColumnLayout layout;
  std::string fault = ResolveCsvColumns(table, columns, headerLine, layout);
  if (!fault.empty()) return Failure(kFormat, std::move(fault));

  TCptSounding sounding;
  sounding.id = id;
  layout.setUnitsOf(sounding);
  for (const std::string& name : table.header) sounding.columns.push_back({name, BracketUnit(name)});
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    fault = ReadCsvRow(table, r, layout, sounding);
    if (!fault.empty()) return Failure(kFormat, std::move(fault));
  }
  if (sounding.readings.empty()) {
    return Failure(kFormat, LineMessage(headerLine, "the table holds no row of data below its header."));
  }
  return OneSounding(kFormat, std::move(sounding));
}

TCsvTable ReadCsvTableFile(const std::filesystem::path& path) {
  std::string text;
  TCsvTable table;
  if (!LoadCptText(path, text, table.message)) return table;
  return ReadCsvTable(text);
}

}  // namespace korva::app
