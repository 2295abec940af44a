// Reading cone soundings from AGS4 files.
#include "app/project/cpt_import_ags.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>

#include "app/project/cpt_import_support.h"

namespace korva::app {

namespace {

using cpt_detail::Failure;
using cpt_detail::LineMessage;
using cpt_detail::ParseNumber;
using cpt_detail::Quoted;
using cpt_detail::TCptColumnLayout;

constexpr TCptFileFormat kFormat = TCptFileFormat::Ags;

/// One group as read so far: its name, headings, units and whether its TYPE row was seen.
struct TAgsGroup {
  std::string name;
  std::vector<std::string> headings;
  std::vector<std::string> units;
  bool hasTypes = false;
  int headingLine = 0;
  int unitLine = 0;

  /// Returns the index of a heading, or -1.
  int indexOf(std::string_view heading) const {
    const auto it = std::find(headings.begin(), headings.end(), heading);
    return it == headings.end() ? -1 : static_cast<int>(it - headings.begin());
  }
};

/// The columns of the SCPT group a sounding is built from: the test's name and its readings.
struct TScptColumns {
  int location = -1;
  int test = -1;
  TCptColumnLayout readings;
};

struct TLocation {
  std::string east;
  std::string north;
  std::string groundLevel;
};

std::string LocationText(const TLocation& location) {
  std::string text;
  if (!location.east.empty() || !location.north.empty()) text = "E " + location.east + ", N " + location.north;
  if (!location.groundLevel.empty()) text += (text.empty() ? "" : "; ") + std::string("ground level ") + location.groundLevel;
  return text;
}

/// Checks the SCPT headings and units once the UNIT row is known; returns the fault, if any.
std::string PrepareScpt(const TAgsGroup& group, TScptColumns& columns) {
  TCptColumnLayout& layout = columns.readings;
  columns.location = group.indexOf("LOCA_ID");
  columns.test = group.indexOf("SCPG_TESN");
  layout.depth = group.indexOf("SCPT_DPTH");
  layout.qc = group.indexOf("SCPT_RES");
  layout.fs = group.indexOf("SCPT_FRES");
  layout.u2 = group.indexOf("SCPT_PWP2");
  for (const auto& [index, heading] : {std::pair{columns.location, "LOCA_ID"}, std::pair{layout.depth, "SCPT_DPTH"},
                                       std::pair{layout.qc, "SCPT_RES"}}) {
    if (index < 0) return LineMessage(group.headingLine, std::string("the SCPT group has no ") + heading + " column.");
  }
  const auto unitOf = [&](int index) { return group.units[static_cast<std::size_t>(index)]; };
  const std::optional<TCptUnit> depthUnit = CptLengthUnit(unitOf(layout.depth));
  if (!depthUnit) {
    return LineMessage(group.unitLine, "unknown unit " + Quoted(unitOf(layout.depth)) +
                                           " of SCPT_DPTH (m, cm, mm, ft or in).");
  }
  const std::optional<TCptUnit> qcUnit = CptStressUnit(unitOf(layout.qc));
  if (!qcUnit) {
    return LineMessage(group.unitLine, "unknown unit " + Quoted(unitOf(layout.qc)) +
                                           " of SCPT_RES (MN/m2, MPa, kPa, bar, tsf, ksf, ...).");
  }
  layout.depthUnit = *depthUnit;
  layout.qcUnit = *qcUnit;
  // Friction and pore pressure only accompany the sounding; a unit not understood leaves
  // them out instead of giving them a wrong scale.
  if (layout.fs >= 0) layout.fsUnit = CptStressUnit(unitOf(layout.fs));
  if (!layout.fsUnit) layout.fs = -1;
  if (layout.u2 >= 0) layout.u2Unit = CptStressUnit(unitOf(layout.u2));
  if (!layout.u2Unit) layout.u2 = -1;
  return {};
}

/// Reads an AGS4 file line by line: the GROUP, HEADING, UNIT and TYPE lines describe a group
/// (its header), PrepareScpt resolves the SCPT columns before the group's first DATA line, and
/// the DATA lines of LOCA and SCPT are the records. Each step returns the fault, if any.
class TAgsReader {
 public:
  /// Reads one line that is not blank.
  std::string readLine(std::string_view line, int lineNumber);
  /// The soundings once every line is read, or the fault of a file without any.
  TCptFile finish(int lineCount);

 private:
  std::string readGroupLine(int lineNumber);
  std::string readHeaderLine(const std::string& descriptor, std::span<const std::string> values, int lineNumber);
  void readLocation(std::span<const std::string> values);
  std::string readScptRecord(std::span<const std::string> values, int lineNumber);
  TCptSounding& soundingOf(const std::string& locationId, const std::string& test);

  std::vector<TCptSounding> soundings_;
  std::map<std::string, std::size_t> soundingIndex_;  // LOCA_ID and SCPG_TESN joined
  std::map<std::string, TLocation> locations_;
  TAgsGroup group_;
  TScptColumns scpt_;
  bool scptReady_ = false;
  bool sawScpt_ = false;
  std::vector<std::string> fields_;
  TCptSounding* current_ = nullptr;  // the sounding of the previous DATA line
  std::string currentLocation_;
  std::string currentTest_;
};

std::string TAgsReader::readLine(std::string_view line, int lineNumber) {
  std::string fault;
  if (!SplitAgsLine(line, fields_, fault)) return LineMessage(lineNumber, fault);
  const std::string& descriptor = fields_[0];
  if (descriptor == "GROUP") return readGroupLine(lineNumber);
  if (group_.name.empty()) {
    return LineMessage(lineNumber, "an AGS4 file begins with a \"GROUP\" line; this one begins with " +
                                       Quoted(descriptor) + ".");
  }
  // The values follow the descriptor; the HEADING and UNIT lines are kept, DATA lines only read.
  const std::span<const std::string> values(fields_.data() + 1, fields_.size() - 1);
  if (descriptor != "DATA") return readHeaderLine(descriptor, values, lineNumber);
  if (std::string problem = readHeaderLine(descriptor, values, lineNumber); !problem.empty()) return problem;
  if (group_.name == "LOCA") {
    readLocation(values);
    return {};
  }
  if (group_.name != "SCPT") return {};
  return readScptRecord(values, lineNumber);
}

std::string TAgsReader::readGroupLine(int lineNumber) {
  if (fields_.size() < 2 || fields_[1].empty()) return LineMessage(lineNumber, "GROUP without a name.");
  group_ = TAgsGroup{};
  group_.name = fields_[1];
  scptReady_ = false;
  current_ = nullptr;
  if (group_.name == "SCPT") sawScpt_ = true;
  return {};
}

/// Checks a HEADING, UNIT, TYPE or DATA line against the group's headings and keeps what the
/// HEADING, UNIT and TYPE lines say.
std::string TAgsReader::readHeaderLine(const std::string& descriptor, std::span<const std::string> values,
                                       int lineNumber) {
  if (descriptor == "HEADING") {
    group_.headings.assign(values.begin(), values.end());
    group_.headingLine = lineNumber;
    return {};
  }
  if (descriptor != "UNIT" && descriptor != "TYPE" && descriptor != "DATA") {
    return LineMessage(lineNumber, "unknown data descriptor " + Quoted(descriptor) +
                                       " (GROUP, HEADING, UNIT, TYPE or DATA).");
  }
  if (group_.headingLine == 0) {
    return LineMessage(lineNumber, "the " + group_.name + " group has no HEADING line before its " + descriptor +
                                       " line.");
  }
  if (values.size() != group_.headings.size()) {
    return LineMessage(lineNumber, "the " + descriptor + " line has " + std::to_string(values.size()) +
                                       " fields; the HEADING line of " + group_.name + " has " +
                                       std::to_string(group_.headings.size()) + ".");
  }
  if (descriptor == "UNIT") {
    group_.units.assign(values.begin(), values.end());
    group_.unitLine = lineNumber;
  } else if (descriptor == "TYPE") {
    group_.hasTypes = true;
  }
  return {};
}

void TAgsReader::readLocation(std::span<const std::string> values) {
  const int id = group_.indexOf("LOCA_ID");
  if (id < 0) return;
  TLocation& location = locations_[values[static_cast<std::size_t>(id)]];
  const auto take = [&](const char* heading, std::string& into) {
    const int at = group_.indexOf(heading);
    if (at >= 0) into = values[static_cast<std::size_t>(at)];
  };
  take("LOCA_NATE", location.east);
  take("LOCA_NATN", location.north);
  take("LOCA_GL", location.groundLevel);
}

/// The sounding of a location and test, made at its first DATA line.
TCptSounding& TAgsReader::soundingOf(const std::string& locationId, const std::string& test) {
  // Rows of one sounding follow each other; the key is looked up only when it changes.
  if (current_ != nullptr && locationId == currentLocation_ && test == currentTest_) return *current_;
  currentLocation_ = locationId;
  currentTest_ = test;
  const std::string key = locationId + '\x1f' + test;
  auto found = soundingIndex_.find(key);
  if (found == soundingIndex_.end()) {
    TCptSounding sounding;
    sounding.id = test.empty() ? locationId : locationId + "/" + test;
    scpt_.readings.setUnitsOf(sounding);
    for (std::size_t i = 0; i < group_.headings.size(); ++i) {
      sounding.columns.push_back({group_.headings[i], group_.units[i]});
    }
    found = soundingIndex_.emplace(key, soundings_.size()).first;
    soundings_.push_back(std::move(sounding));
  }
  current_ = &soundings_[found->second];
  return *current_;
}

std::string TAgsReader::readScptRecord(std::span<const std::string> values, int lineNumber) {
  if (!scptReady_) {
    if (group_.unitLine == 0) return LineMessage(lineNumber, "the SCPT group has no UNIT line before its data.");
    if (!group_.hasTypes) return LineMessage(lineNumber, "the SCPT group has no TYPE line before its data.");
    std::string problem = PrepareScpt(group_, scpt_);
    if (!problem.empty()) return problem;
    scptReady_ = true;
  }
  static const std::string kNoTest;
  const std::string& locationId = values[static_cast<std::size_t>(scpt_.location)];
  const std::string& test = scpt_.test >= 0 ? values[static_cast<std::size_t>(scpt_.test)] : kNoTest;
  TCptSounding& sounding = soundingOf(locationId, test);

  std::string fault;
  const auto number = [&](int column, bool required) -> std::optional<double> {
    if (column < 0) return cpt_detail::kNoValue;
    const std::string& field = values[static_cast<std::size_t>(column)];
    if (TrimCptField(field).empty()) {
      if (!required) return cpt_detail::kNoValue;
      fault = group_.headings[static_cast<std::size_t>(column)] + " is empty.";
      return std::nullopt;
    }
    const std::optional<double> value = ParseNumber(field);
    if (!value) fault = group_.headings[static_cast<std::size_t>(column)] + " " + Quoted(field) + " is not a number.";
    return value;
  };
  const TCptColumnLayout& layout = scpt_.readings;
  TCptReading reading;
  reading.line = lineNumber;
  const std::optional<double> depth = number(layout.depth, /*required=*/true);
  const std::optional<double> qc = number(layout.qc, false);
  const std::optional<double> fs = number(layout.fs, false);
  const std::optional<double> u2 = number(layout.u2, false);
  if (!depth || !qc || !fs || !u2) return LineMessage(lineNumber, fault);
  reading.penetration = *depth;
  reading.corrected = cpt_detail::kNoValue;
  reading.qc = *qc;
  reading.fs = *fs;
  reading.u2 = *u2;
  sounding.readings.push_back(reading);
  return {};
}

TCptFile TAgsReader::finish(int lineCount) {
  if (!sawScpt_) {
    return Failure(kFormat, LineMessage(lineCount, "the file holds no SCPT group (static cone penetration data)."));
  }
  if (soundings_.empty()) return Failure(kFormat, LineMessage(lineCount, "the SCPT group holds no DATA line."));
  for (auto& [key, index] : soundingIndex_) {
    TCptSounding& sounding = soundings_[index];
    const auto location = locations_.find(key.substr(0, key.find('\x1f')));
    if (location != locations_.end()) sounding.location = LocationText(location->second);
  }
  TCptFile file;
  file.format = kFormat;
  file.ok = true;
  file.soundings = std::move(soundings_);
  return file;
}

}  // namespace

bool SplitAgsLine(std::string_view line, std::vector<std::string>& fields, std::string& fault) {
  return SplitCptDelimited(line, ',', fields, fault);
}

TCptFile ReadAgsCpt(std::string_view text) {
  const std::vector<std::string_view> lines = SplitCptLines(text);
  TAgsReader reader;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (TrimCptField(lines[index]).empty()) continue;
    std::string fault = reader.readLine(lines[index], static_cast<int>(index) + 1);
    if (!fault.empty()) return Failure(kFormat, std::move(fault));
  }
  return reader.finish(static_cast<int>(lines.size()));
}

TCptFile ReadAgsCptFile(const std::filesystem::path& path) {
  std::string text;
  std::string message;
  if (!LoadCptText(path, text, message)) return Failure(kFormat, message);
  return ReadAgsCpt(text);
}

}  // namespace korva::app
