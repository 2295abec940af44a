// Small helpers shared by the GEF, AGS4 and CSV sounding readers.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/number_text.h"
#include "app/project/cpt_sounding.h"

namespace korva::app::cpt_detail {

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

/// Returns "Line n: " followed by what was wrong.
inline std::string LineMessage(int line, std::string_view what) {
  return "Line " + std::to_string(line) + ": " + std::string(what);
}

/// Reads a field as a decimal number (blanks around it and a leading "+" allowed).
inline std::optional<double> ParseNumber(std::string_view field) {
  field = TrimCptField(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  return ParseDecimal(field);
}

/// Returns the field quoted for a message, cut to 40 characters.
inline std::string Quoted(std::string_view field) {
  field = TrimCptField(field);
  if (field.size() > 40) return "\"" + std::string(field.substr(0, 40)) + "...\"";
  return "\"" + std::string(field) + "\"";
}

/// Returns the failed result of a reader: no sounding and the message.
inline TCptFile Failure(TCptFileFormat format, std::string message) {
  TCptFile file;
  file.format = format;
  file.message = std::move(message);
  return file;
}

/// Returns the successful result of a reader of one sounding.
inline TCptFile OneSounding(TCptFileFormat format, TCptSounding sounding) {
  TCptFile file;
  file.format = format;
  file.ok = true;
  file.soundings.push_back(std::move(sounding));
  return file;
}

/// Returns the factor that turns a length in `from` into the length unit `to`.
double LengthFactor(const TCptUnit& from, const TCptUnit& to);

/// Where the fields of a record hold a sounding's quantities and the units they are in: what
/// each reader's column resolution hands to its record loop. Fields count from 0; -1 marks a
/// quantity the file lacks or whose unit is not understood (it is then not read).
struct TCptColumnLayout {
  int depth = -1;      ///< penetration length, always read
  int qc = -1;         ///< cone resistance, always read
  int fs = -1;         ///< sleeve friction
  int u2 = -1;         ///< pore pressure u2
  int corrected = -1;  ///< corrected depth
  TCptUnit depthUnit;
  TCptUnit qcUnit;
  std::optional<TCptUnit> fsUnit;
  std::optional<TCptUnit> u2Unit;
  double correctedFactor = 1.0;  ///< turns a corrected depth into depthUnit

  /// The fields read, in the order depth, qc, fs, u2, corrected (-1 for those not read).
  std::array<int, 5> fields() const { return {depth, qc, fs, u2, corrected}; }

  /// Returns how many fields a record needs for every quantity read to be present.
  int fieldsNeeded() const {
    const std::array<int, 5> all = fields();
    return *std::max_element(all.begin(), all.end()) + 1;
  }

  /// Returns the first field read that a record of `count` fields lacks, or -1.
  int firstMissing(std::size_t count) const {
    int first = -1;
    for (int field : fields()) {
      if (field < static_cast<int>(count)) continue;
      if (first < 0 || field < first) first = field;
    }
    return first;
  }

  /// Gives a sounding the units of its values.
  void setUnitsOf(TCptSounding& sounding) const {
    sounding.depthUnit = depthUnit;
    sounding.qcUnit = qcUnit;
    sounding.fsUnit = fsUnit;
    sounding.u2Unit = u2Unit;
    sounding.hasCorrectedDepth = corrected >= 0;
  }
};

}  // namespace korva::app::cpt_detail
