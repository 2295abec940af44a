// Cone soundings read from the files engineers receive (GEF, AGS4, CSV): the common sounding
// record, the units their columns may carry, the conversion into the project's units and the
// reduction of long soundings to the rows the CPT data may hold.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/project/project_tables.h"

namespace korva::app {

/// Most points an imported sounding keeps: the CPT data's capacity.
inline constexpr std::size_t kCptImportMaxPoints = kMaxCptPoints;

/// The formats a sounding is imported from.
enum class TCptFileFormat { Gef, Ags, Csv };

/// Returns "GEF", "AGS4" or "CSV".
const char* CptFileFormatName(TCptFileFormat format);

/// Which depth of a reading becomes the depth of a point: the penetration length along the
/// rod or the depth corrected for the rod's inclination.
enum class TCptDepthReference { Penetration, Corrected };

/// A unit a column of a sounding may carry, with the factor into the base unit of its own
/// system: metres or feet for lengths, kPa or ksf for stresses.
struct TCptUnit {
  std::string name;    ///< as the file or the user gives it, e.g. "MPa", "MN/m2", "ft"
  bool english = false;  ///< feet or ksf based (true), metres or kPa based (false)
  double toBase = 1.0;   ///< factor into m or ft, kPa or ksf
};

/// Returns the length unit for a name ("m", "cm", "mm", "ft", "in"; letter case ignored), or
/// nothing for a name that is not a length unit.
std::optional<TCptUnit> CptLengthUnit(std::string_view name);

/// Returns the stress unit for a name ("MPa", "MN/m2", "kPa", "kN/m2", "Pa", "bar", "kg/cm2",
/// "tsf", "ksf", "psf", "psi", "ksi"; letter case ignored), or nothing for any other name.
std::optional<TCptUnit> CptStressUnit(std::string_view name);

/// The length unit names and stress unit names offered for CSV columns, in the order shown.
const std::vector<std::string>& CptLengthUnitNames();
const std::vector<std::string>& CptStressUnitNames();

/// One reading of a sounding, in the file's units. A value the file marks as void (or leaves
/// empty) is NaN; a reading always has a penetration length and a cone resistance.
struct TCptReading {
  double penetration = 0.0;
  double corrected = 0.0;   ///< NaN when the file has no corrected depth for this reading
  double qc = 0.0;
  double fs = 0.0;          ///< sleeve friction, NaN when not given
  double u2 = 0.0;          ///< pore pressure behind the cone, NaN when not given
  int line = 0;             ///< line of the file the reading came from (from 1)
};

/// A column of the file as listed by `korva cpt info`: its name and unit as the file gives them.
struct TCptColumn {
  std::string name;
  std::string unit;
};

/// One cone sounding: its name, where it was made, its readings and the units of its columns.
struct TCptSounding {
  std::string id;          ///< test name (GEF #TESTID, AGS4 LOCA_ID/SCPG_TESN, CSV file name)
  std::string location;    ///< location as the file gives it (coordinates, ground level), may be empty
  TCptUnit depthUnit;      ///< unit of penetration length and corrected depth
  TCptUnit qcUnit;
  std::optional<TCptUnit> fsUnit;  ///< set when the sleeve friction column can be read
  std::optional<TCptUnit> u2Unit;  ///< set when the pore pressure column can be read
  bool hasCorrectedDepth = false;
  std::vector<TCptColumn> columns;  ///< every column of the file, for listing
  std::vector<TCptReading> readings;
};

/// What a reader gives: the soundings of the file, or none and a message naming the line and
/// what was wrong.
struct TCptFile {
  TCptFileFormat format = TCptFileFormat::Gef;
  std::vector<TCptSounding> soundings;
  bool ok = false;
  std::string message;
};

/// Reads a file of at most 64 MB into memory as UTF-8 text (Windows-1252 bytes are converted).
/// Returns false with `message` set when the file cannot be read or is larger.
bool LoadCptText(const std::filesystem::path& path, std::string& text, std::string& message);

/// A sounding's name as messages show it: at most 40 characters (then "..."), control
/// characters as "?", so that a damaged or hostile file cannot flood a message.
std::string ShortCptId(std::string_view id);

/// Why `bytes` cannot be read as text (UTF-16), empty when they can.
std::string TextEncodingProblem(std::string_view bytes);

/// Splits text into lines at LF, CR LF or a lone CR; the line ends are dropped.
std::vector<std::string_view> SplitCptLines(std::string_view text);

/// Returns the text without leading and trailing blanks, tabs and control characters.
std::string_view TrimCptField(std::string_view text);

/// Splits one line of a delimited file into fields at `separator` (a blank separator splits at
/// runs of blanks and tabs). A field may be enclosed in double quotes, inside which the
/// separator is plain text and "" stands for a quote; unquoted fields are trimmed. Returns
/// false with `fault` set for a quote that is not closed or text after a closing quote.
bool SplitCptDelimited(std::string_view line, char separator, std::vector<std::string>& fields, std::string& fault);

/// Returns the format a file's contents show: "#GEFID" opens a GEF file, a first record
/// "GROUP" (quoted) an AGS4 file, anything else is read as CSV.
TCptFileFormat DetectCptFileFormat(std::string_view text);

/// The points of one sounding ready for the CPT data, in the project's units.
struct TCptPoints {
  std::vector<TCptPoint> points;    ///< qc (ksf or kPa) and depth (ft or m), by increasing depth
  std::size_t readingCount = 0;     ///< readings used before reduction
  bool reduced = false;             ///< more than kCptImportMaxPoints readings were averaged
  std::size_t negativeCount = 0;    ///< readings with a cone resistance below zero (zero drift)
  std::size_t voidCount = 0;        ///< readings dropped: no depth or no cone resistance (void)
  bool ok = false;
  std::string message;              ///< why nothing can be imported, when !ok
};

/// Converts a sounding into CPT points of the project's unit system (1 English: depth in ft,
/// qc in ksf; 2 SI: m and kPa): English-based units are scaled to ft and ksf, metric ones to m
/// and kPa, and the other system is reached with the project's own conversion factors, so an
/// import matches what switching the project's units would give. Readings without the chosen
/// depth are skipped. Fails, naming the line, when a depth does not increase on the one
/// before, when the corrected depth is chosen but the file has none, when a converted depth
/// exceeds 100 000 (ft or m) or a cone resistance 10 000 000 (ksf or kPa) in size, or when no
/// reading is left. More than kCptImportMaxPoints readings are reduced by ReduceCptPoints.
TCptPoints SoundingPoints(const TCptSounding& sounding, TCptDepthReference depth, int unitSystem);

/// Reduces points (by strictly increasing depth) to at most maxPoints by splitting the depth range
/// from the first to the last point into maxPoints equal intervals and replacing the points of
/// each interval by their mean depth and mean cone resistance. Intervals without points give no point,
/// so a sounding that starts below the ground line or has gaps keeps its depths. Points already
/// few enough are returned unchanged.
std::vector<TCptPoint> ReduceCptPoints(const std::vector<TCptPoint>& points, std::size_t maxPoints);

}  // namespace korva::app
