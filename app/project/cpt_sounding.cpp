// Cone soundings: units, conversion into the project's units and reduction to the CPT rows.
#include "app/project/cpt_sounding.h"
#include "app/project/cpt_import_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <iterator>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
#include "common/platform/path_text.h"
#include "common/safe_file.h"

namespace korva::app {

namespace {

// Bounds of a converted depth (ft or m) and cone resistance (ksf or kPa); 1e7 kPa is 10 000 MPa.
constexpr double kMaxAbsDepth = 1e5;
constexpr double kMaxAbsQc = 1e7;

// Larger files are not soundings; refusing them keeps a mistaken choice from filling memory.
constexpr std::uintmax_t kMaxCptFileBytes = 64u * 1024u * 1024u;
// The smallest magnitude other than 0 the engine reads in a CPT data file.
constexpr double kMinCptMagnitude = 1.0e-30;

struct TUnitRow {
  const char* name;
  bool english;
  double toBase;
};

// Lengths into metres or feet.
constexpr TUnitRow kLengthUnits[] = {
    {"m", false, 1.0}, {"cm", false, 0.01}, {"mm", false, 0.001}, {"ft", true, 1.0}, {"in", true, 1.0 / 12.0},
};

// Stresses into kPa or ksf. A short ton per square foot is 2 kips per square foot; a
// kilogram-force per square centimetre is 98.0665 kPa by the standard acceleration.
constexpr TUnitRow kStressUnits[] = {
    {"MPa", false, 1000.0},  {"MN/m2", false, 1000.0}, {"kPa", false, 1.0},   {"kN/m2", false, 1.0},
    {"Pa", false, 0.001},    {"N/m2", false, 0.001},   {"bar", false, 100.0}, {"kg/cm2", false, 98.0665},
    {"kgf/cm2", false, 98.0665}, {"ksf", true, 1.0},   {"psf", true, 0.001},  {"tsf", true, 2.0},
    {"psi", true, 0.144},    {"ksi", true, 144.0},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

template <std::size_t N>
std::optional<TCptUnit> FindUnit(const TUnitRow (&rows)[N], std::string_view name) {
  std::string key(TrimCptField(name));
  // "MN/m²" and "MN/m^2" are the same unit as "MN/m2".
  for (const std::string_view square : {"\xC2\xB2", "^2"}) {
    const std::size_t at = key.find(square);
    if (at != std::string::npos) key.replace(at, square.size(), "2");
  }
  for (const TUnitRow& row : rows) {
    // "mPa" and "MPa" differ only in case; nobody records cone resistance in millipascal.
    if (EqualNoCase(key, row.name)) return TCptUnit{key, row.english, row.toBase};
  }
  return std::nullopt;
}

template <std::size_t N>
std::vector<std::string> Names(const TUnitRow (&rows)[N]) {
  std::vector<std::string> names;
  for (const TUnitRow& row : rows) names.emplace_back(row.name);
  return names;
}

/// Factor from a file unit into the project's unit of the same quantity.
double ToProjectFactor(const TCptUnit& unit, int unitSystem, std::string_view unitTemplate) {
  const int from = unit.english ? kEnglishUnits : kSiUnits;
  return unit.toBase * ConversionFactor(from, unitSystem, unitTemplate);
}

}  // namespace

const char* CptFileFormatName(TCptFileFormat format) {
  switch (format) {
    case TCptFileFormat::Gef:
      return "GEF";
    case TCptFileFormat::Ags:
      return "AGS4";
    case TCptFileFormat::Csv:
      break;
  }
  return "CSV";
}

std::optional<TCptUnit> CptLengthUnit(std::string_view name) { return FindUnit(kLengthUnits, name); }

std::optional<TCptUnit> CptStressUnit(std::string_view name) { return FindUnit(kStressUnits, name); }

const std::vector<std::string>& CptLengthUnitNames() {
  static const std::vector<std::string> names = {"m", "cm", "mm", "ft", "in"};
  return names;
}

const std::vector<std::string>& CptStressUnitNames() {
  static const std::vector<std::string> names = {"MPa", "kPa", "bar", "kg/cm2", "tsf", "ksf", "psf", "psi"};
  return names;
}

std::string ShortCptId(std::string_view id) {
  constexpr std::size_t kShown = 40;
  std::string text;
  for (std::size_t i = 0; i < id.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(id[i]);
    text += c < 0x20 || c == 0x7F ? '?' : id[i];
  }
  if (id.size() > kShown) {
    // Not cut inside a UTF-8 sequence.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    text += "...";
  }
  return text;
}

std::string TextEncodingProblem(std::string_view bytes) {
  // UTF-16 (as spreadsheet programs save "Unicode text"): a byte-order mark, or the pattern
  // of ASCII characters in UTF-16: every other byte NUL and the bytes between them plain
  // text. Binary files (archives, pictures) hold NULs too, but not in that pattern.
  const bool bom = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
  const std::string_view head = bytes.substr(0, 200 & ~std::size_t{1});
  bool utf16 = false;
  if (!bom && head.size() >= 4) {
    for (std::size_t zeroAt : {std::size_t{0}, std::size_t{1}}) {
      bool pattern = true;
      for (std::size_t i = 0; i + 1 < head.size() && pattern; i += 2) {
        const unsigned char zero = static_cast<unsigned char>(head[i + zeroAt]);
        const unsigned char character = static_cast<unsigned char>(head[i + 1 - zeroAt]);
        pattern = zero == 0 && (character == '\t' || character == '\r' || character == '\n' ||
                                (character >= 0x20 && character < 0x7F));
      }
      utf16 = utf16 || pattern;
    }
  }
  if (bom || utf16) return "it is UTF-16 text; save it as UTF-8 (or ANSI) text and import it again";
  return {};
}

bool LoadCptText(const std::filesystem::path& path, std::string& text, std::string& message) {
  // Only a regular file within the cap: a FIFO never hangs the import, /dev/zero is refused.
  std::string bytes;
  if (ReadRegularFile(path, kMaxCptFileBytes, bytes, message) != ReadStatus::Read) return false;
  if (const std::string problem = TextEncodingProblem(bytes); !problem.empty()) {
    message = "Cannot read " + platform::PathText(path) + ": " + problem + ".";
    return false;
  }
  // A binary file (a spreadsheet, an archive, a picture) is named as what it is not, rather
  // than read as a CSV file of one strange column.
  std::size_t control = 0;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0) {
      control = bytes.size();
      break;
    }
    if (u < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') ++control;
  }
  if (!bytes.empty() && control * 20 > bytes.size()) {
    message = "The file " + platform::PathText(path) + " is not a readable GEF, AGS4 or CSV file: it holds binary data.";
    return false;
  }
  text = DecodeText(bytes);
  return true;
}

std::vector<std::string_view> SplitCptLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view TrimCptField(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SplitCptDelimited(std::string_view line, char separator, std::vector<std::string>& fields, std::string& fault) {
  fields.clear();
  const bool blanks = separator == ' ';
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t i = 0;
  if (blanks) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) return true;
  }
  while (true) {
    while (i < line.size() && isBlank(line[i]) && line[i] != separator) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        field += line[i++];
      }
      if (!closed) {
        fault = "field " + std::to_string(fields.size() + 1) + " opens a quote that is not closed.";
        return false;
      }
      while (i < line.size() && isBlank(line[i]) && line[i] != separator) ++i;
      if (i < line.size() && line[i] != separator && !(blanks && isBlank(line[i]))) {
        fault = "text follows the closing quote of field " + std::to_string(fields.size() + 1) + ".";
        return false;
      }
    } else {
      std::size_t end = i;
      while (end < line.size() && (blanks ? !isBlank(line[end]) : line[end] != separator)) ++end;
      field = std::string(TrimCptField(line.substr(i, end - i)));
      i = end;
    }
    fields.push_back(std::move(field));
    if (blanks) {
      while (i < line.size() && isBlank(line[i])) ++i;
      if (i >= line.size()) return true;
      continue;
    }
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

TCptFileFormat DetectCptFileFormat(std::string_view text) {
  // Line by line up to the first that is not blank (a list of every line would cost 16
  // bytes a line of the file).
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = TrimCptField(text.substr(at, end - at));
    at = end + 1;
    if (line.empty()) continue;
    if (line.size() >= 6 && EqualNoCase(line.substr(0, 6), "#GEFID")) return TCptFileFormat::Gef;
    if (line.rfind("\"GROUP\"", 0) == 0) return TCptFileFormat::Ags;
    return TCptFileFormat::Csv;
  }
  return TCptFileFormat::Csv;
}

namespace {
double RoundToCptPrecision(double x) {
  return ParseDecimal(FormatGeneral(x, 7)).value_or(x);
}
}  // namespace

TCptPoints SoundingPoints(const TCptSounding& sounding, TCptDepthReference depth, int unitSystem) {
  TCptPoints result;
  const bool corrected = depth == TCptDepthReference::Corrected;
  if (corrected && !sounding.hasCorrectedDepth) {
    result.message = "The sounding " + ShortCptId(sounding.id) + " has no corrected depth; use the penetration length.";
    return result;
  }
  const double depthFactor = ToProjectFactor(sounding.depthUnit, unitSystem, "L2");
  const double qcFactor = ToProjectFactor(sounding.qcUnit, unitSystem, "F1/L2^2");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double fsFactor = sounding.fsUnit ? ToProjectFactor(*sounding.fsUnit, unitSystem, "F1/L2^2") : nan;
  const double u2Factor = sounding.u2Unit ? ToProjectFactor(*sounding.u2Unit, unitSystem, "F1/L2^2") : nan;
  std::vector<TCptPoint> points;
  points.reserve(sounding.readings.size());
  int previousLine = 0;
  double previousDepth = 0.0;
  for (const TCptReading& reading : sounding.readings) {
    const double value = corrected ? reading.corrected : reading.penetration;
    if (std::isnan(value) || std::isnan(reading.qc)) {
      ++result.voidCount;
      continue;
    }
    if (!points.empty() && !(value > previousDepth)) {
      result.message = "Line " + std::to_string(reading.line) + ": the depth " + FormatGeneral(value) +
                       " does not increase on the depth " + FormatGeneral(previousDepth) + " of line " +
                       std::to_string(previousLine) + ".";
      return result;
    }
    const TCptPoint point{.depth = value * depthFactor,
                          .qc = reading.qc * qcFactor,
                          .fs = reading.fs * fsFactor,
                          .u2 = reading.u2 * u2Factor};
    // No sounding reaches these; such a value is a damaged or misread file, not a reading.
    if (!(std::fabs(point.depth) <= kMaxAbsDepth) || !(std::fabs(point.qc) <= kMaxAbsQc)) {
      result.message = "Line " + std::to_string(reading.line) + ": the depth " + FormatGeneral(value) +
                       " or the cone resistance " + FormatGeneral(reading.qc) + " is out of range.";
      return result;
    }
    // The engine reads no magnitude between 0 and 1e-30 (a damaged number, 1e-320): such a
    // reading is refused here rather than written and refused by the next run.
    const auto tiny = [](double v) { return v != 0.0 && std::fabs(v) < kMinCptMagnitude; };
    if (tiny(point.depth) || tiny(point.qc)) {
      result.message = "Line " + std::to_string(reading.line) + ": the depth " + FormatGeneral(value) +
                       " or the cone resistance " + FormatGeneral(reading.qc) +
                       " is too small to describe a soil; give 0 or a value of at least 1e-30.";
      return result;
    }
    previousDepth = value;
    previousLine = reading.line;
    if (point.qc < 0.0) ++result.negativeCount;
    points.push_back(point);
  }
  if (points.empty()) {
    result.message = "The sounding " + ShortCptId(sounding.id) + " holds no reading with both a depth and a cone resistance.";
    return result;
  }
  result.readingCount = points.size();
  result.reduced = points.size() > kCptImportMaxPoints;
  result.points = result.reduced ? ReduceCptPoints(points, kCptImportMaxPoints) : std::move(points);
  // Into the table as if typed: seven significant digits, the precision of the CPT data
  // file, so that the file written holds exactly the points shown (a converted or averaged
  // reading would otherwise carry fifteen digits of arithmetic into the file).
  for (TCptPoint& point : result.points) {
    point.qc = RoundToCptPrecision(point.qc);
    point.depth = RoundToCptPrecision(point.depth);
    if (std::isfinite(point.fs)) point.fs = RoundToCptPrecision(point.fs);
    if (std::isfinite(point.u2)) point.u2 = RoundToCptPrecision(point.u2);
  }
  result.ok = true;
  return result;
}

std::vector<TCptPoint> ReduceCptPoints(const std::vector<TCptPoint>& points, std::size_t maxPoints) {
  if (points.size() <= maxPoints || maxPoints == 0) return points;
  const double top = points.front().depth;
  const double range = points.back().depth - top;
  std::vector<TCptPoint> reduced;
  reduced.reserve(maxPoints);
  std::size_t current = 0;
  double sumQc = 0.0;
  double sumDepth = 0.0;
  std::size_t count = 0;
  // Sleeve friction and pore pressure are averaged over the readings that give them.
  double sumFs = 0.0;
  double sumU2 = 0.0;
  std::size_t countFs = 0;
  std::size_t countU2 = 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto flush = [&] {
    if (count > 0) {
      reduced.push_back({.depth = sumDepth / static_cast<double>(count),
                         .qc = sumQc / static_cast<double>(count),
                         .fs = countFs > 0 ? sumFs / static_cast<double>(countFs) : nan,
                         .u2 = countU2 > 0 ? sumU2 / static_cast<double>(countU2) : nan});
    }
    sumQc = sumDepth = sumFs = sumU2 = 0.0;
    count = countFs = countU2 = 0;
  };
  for (const TCptPoint& point : points) {
    // Interval k holds depths from top + k·range/n up to the next boundary; the last one
    // also holds the deepest point.
    double position = (point.depth - top) / range * static_cast<double>(maxPoints);
    if (!(position > 0.0)) position = 0.0;
    const std::size_t last = maxPoints - 1;
    const std::size_t interval = position >= static_cast<double>(last) ? last : static_cast<std::size_t>(position);
    if (interval != current) {
      flush();
      current = interval;
    }
    sumQc += point.qc;
    sumDepth += point.depth;
    ++count;
    if (std::isfinite(point.fs)) {
      sumFs += point.fs;
      ++countFs;
    }
    if (std::isfinite(point.u2)) {
      sumU2 += point.u2;
      ++countU2;
    }
  }
  flush();
  return reduced;
}

}  // namespace korva::app

namespace korva::app::cpt_detail {

double LengthFactor(const TCptUnit& from, const TCptUnit& to) {
  const int fromSystem = from.english ? kEnglishUnits : kSiUnits;
  const int toSystem = to.english ? kEnglishUnits : kSiUnits;
  return from.toBase * ConversionFactor(fromSystem, toSystem, "L2") / to.toBase;
}

}  // namespace korva::app::cpt_detail
