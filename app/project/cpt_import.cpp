// Importing a cone sounding from GEF, AGS4 or CSV.
#include "app/project/cpt_import.h"

#include <cmath>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/project/cpt_import_ags.h"
#include "app/project/cpt_import_gef.h"
#include "app/project/cpt_import_support.h"
#include "common/platform/path_text.h"

namespace korva::app {

TCptFile ReadCptImportFile(const std::filesystem::path& path, const std::optional<TCsvColumns>& csvColumns) {
  std::string text;
  std::string message;
  if (!LoadCptText(path, text, message)) return cpt_detail::Failure(TCptFileFormat::Csv, message);
  switch (DetectCptFileFormat(text)) {
    case TCptFileFormat::Gef:
      return ReadGefCpt(text, platform::PathText(path.stem()));
    case TCptFileFormat::Ags:
      return ReadAgsCpt(text);
    case TCptFileFormat::Csv:
      break;
  }
  const TCsvTable table = ReadCsvTable(text);
  if (!table.ok) return cpt_detail::Failure(TCptFileFormat::Csv, table.message);
  const TCsvColumns columns = csvColumns ? *csvColumns : GuessCsvColumns(table);
  return BuildCsvSounding(table, columns, platform::PathText(path.stem()));
}

std::optional<std::size_t> FindCptSounding(const TCptFile& file, std::string_view id, std::string& message) {
  const std::size_t count = file.soundings.size();
  if (id.empty()) {
    if (count == 1) return 0;
    message = "The file holds " + std::to_string(count) + " soundings; choose one by its name.";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (file.soundings[i].id == id) return i;
  }
  // An AGS4 name is "location/test": either part alone will do when it names one sounding.
  std::optional<std::size_t> match;
  int matches = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& name = file.soundings[i].id;
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    if (std::string_view(name).substr(slash + 1) == id || std::string_view(name).substr(0, slash) == id) {
      match = i;
      ++matches;
    }
  }
  if (matches == 1) return match;
  message = matches > 1 ? "More than one sounding is named " + ShortCptId(id) + "; give its full name."
                        : "The file holds no sounding named " + ShortCptId(id) + ".";
  return std::nullopt;
}

std::string DescribeCptFile(const TCptFile& file) {
  std::string text = std::string("Format: ") + CptFileFormatName(file.format) + "\n";
  text += "Soundings: " + std::to_string(file.soundings.size()) + "\n";
  for (const TCptSounding& sounding : file.soundings) {
    text += "\nSounding " + sounding.id + "\n";
    if (!sounding.location.empty()) text += "  Location: " + sounding.location + "\n";
    double top = NAN;
    double bottom = NAN;
    for (const TCptReading& reading : sounding.readings) {
      if (std::isnan(reading.penetration)) continue;
      if (std::isnan(top)) top = reading.penetration;
      bottom = reading.penetration;
    }
    text += "  Readings: " + std::to_string(sounding.readings.size());
    if (!std::isnan(top)) {
      text += ", penetration " + FormatGeneral(top, 6) + " to " + FormatGeneral(bottom, 6) + " " +
              sounding.depthUnit.name;
    }
    text += "\n";
    text += "  Depth: " + sounding.depthUnit.name + (sounding.hasCorrectedDepth ? " (penetration and corrected)" : "") +
            "; qc: " + sounding.qcUnit.name;
    if (sounding.fsUnit) text += "; fs: " + sounding.fsUnit->name;
    if (sounding.u2Unit) text += "; u2: " + sounding.u2Unit->name;
    text += "\n  Columns:\n";
    for (const TCptColumn& column : sounding.columns) {
      text += "    " + column.name + (column.unit.empty() ? "" : " [" + column.unit + "]") + "\n";
    }
  }
  return text;
}

std::string DescribeCptPoints(const TCptPoints& points, int unitSystem) {
  if (!points.ok) return points.message;
  const std::string depthUnit = unitSystem == kEnglishUnits ? "ft" : "m";
  const std::string qcUnit = unitSystem == kEnglishUnits ? "ksf" : "kPa";
  std::string text = std::to_string(points.points.size()) + " points from " +
                     FormatGeneral(points.points.front().depth, 6) + " to " + FormatGeneral(points.points.back().depth, 6) +
                     " " + depthUnit + ", qc in " + qcUnit + ".";
  // A cone resistance below zero is kept as read (a zero drift of the cone); the engineer
  // sees how many there are before accepting them.
  // Readings the file marks void (or leaves without a depth or a cone resistance) are left out.
  if (points.voidCount > 0) {
    text += " " + std::to_string(points.voidCount) + (points.voidCount == 1 ? " reading was" : " readings were") +
            " dropped: void depth or cone resistance.";
  }
  if (points.negativeCount > 0) {
    text += " " + std::to_string(points.negativeCount) + " of the readings have a negative cone resistance.";
  }
  if (points.reduced) {
    text += " The sounding's " + std::to_string(points.readingCount) + " readings were averaged over " +
            std::to_string(kCptImportMaxPoints) + " equal depth intervals, the most the CPT data can hold.";
  }
  return text;
}

}  // namespace korva::app
