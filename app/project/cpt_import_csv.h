// Reading a cone sounding from a CSV or text table: a header row naming the columns, then
// one reading per row; the user picks the depth and cone-resistance columns and their units.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/project/cpt_sounding.h"

namespace korva::app {

/// One data row of a TCsvTable: its fields as views into the table.
class TCsvRow {
public:
  TCsvRow(std::string_view text, const std::uint32_t* ends, std::size_t count, std::uint32_t start)
      : mText(text), mEnds(ends), mCount(count), mStart(start) {}
  std::size_t size() const { return mCount; }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t begin = i == 0 ? mStart : mEnds[i - 1];
    return mText.substr(begin, mEnds[i] - begin);
  }

private:
  std::string_view mText;
  const std::uint32_t* mEnds;
  std::size_t mCount;
  std::uint32_t mStart;
};

/// A delimited table: the header row and the data rows with their line numbers. The fields
/// of the data rows are kept end to end in one text with the end of each (4 bytes a field),
/// so that a table takes a small multiple of its file's size even when every field is empty.
struct TCsvTable {
  char separator = ',';  ///< ',', ';', tab, or ' ' for runs of blanks
  std::vector<std::string> header;
  bool ok = false;
  std::string message;

  std::size_t rowCount() const { return mRowFirst.size(); }
  TCsvRow row(std::size_t r) const {
    const std::size_t first = mRowFirst[r];
    const std::size_t last = r + 1 < mRowFirst.size() ? mRowFirst[r + 1] : mFieldEnds.size();
    return {mText, mFieldEnds.data() + first, last - first, first == 0 ? 0u : mFieldEnds[first - 1]};
  }
  /// The line of the file (from 1) row `r` was read from.
  int rowLine(std::size_t r) const { return mRowLines[r]; }
  void addRow(const std::vector<std::string>& fields, int line);
  void clearRows();

private:
  std::string mText;                      // every field of every row, end to end
  std::vector<std::uint32_t> mFieldEnds;  // the end of each field in mText
  std::vector<std::uint32_t> mRowFirst;   // the first field of each row in mFieldEnds
  std::vector<int> mRowLines;
};

/// Reads delimited text. The separator is the first of ";", tab and "," the header row (the
/// first line that is not blank) holds, else runs of blanks. Fields may be quoted; blank lines
/// and rows of empty fields are skipped. With ";" or tab as separator a decimal comma in a number becomes a point.
/// Fails, naming the line, for an unclosed quote or a file without a header row.
TCsvTable ReadCsvTable(std::string_view text);

/// The columns (from 0, -1 for none) a sounding is built from, with their unit names.
struct TCsvColumns {
  int depth = -1;
  int qc = -1;
  int fs = -1;
  std::string depthUnit;
  std::string qcUnit;
  std::string fsUnit;
};

/// Proposes the columns by their header names (depth, penetration, z; qc, cone resistance;
/// fs, sleeve friction) and their units by a unit in brackets, e.g. "qc [MPa]". Columns that
/// cannot be told stay -1, units empty.
TCsvColumns GuessCsvColumns(const TCsvTable& table);

/// Builds one sounding named `id` from a table and the chosen columns. Rows with neither a
/// depth nor a cone resistance are skipped and an empty cone resistance is void; a row
/// without the chosen columns, an empty depth beside a value, an unreadable number or a unit
/// that is not a length (depth) or a stress (qc) is a fault naming the line. The friction
/// column is read only when its unit is a known stress.
TCptFile BuildCsvSounding(const TCsvTable& table, const TCsvColumns& columns, const std::string& id);

/// Loads a CSV or text file as a table (ReadCsvTable).
TCsvTable ReadCsvTableFile(const std::filesystem::path& path);

}  // namespace korva::app
