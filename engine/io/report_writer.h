// Report sections written by the run driver: banner, file block, timestamp, headings and
// the messages of the checks made before computing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/output_file.h"
#include "engine/io/run_names.h"

namespace korva::io {

/// Unit texts of the report, by unit system.
struct UnitLabels {
  std::string lengthUnit;      // "FT." or "M. "
  std::string diameterUnit;    // "IN." or "MM."
  std::string forceUnit;       // "KIP" or "KN."
  std::string stressUnit;      // "KSF" or "KPA"
  std::string unitWeightUnit;  // "LB/CF" or "KN/CM"
  std::string areaUnit;        // "IN2" or "M2 "
  std::string modulusUnit;     // "PSI" or "KPA"
};

/// Returns the English labels for unit system 1 and the SI labels for any other value.
UnitLabels SelectUnitLabels(int unitSystem);

/// Local date and time of an analysis.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

/// Returns the machine's local date and time now.
LocalTime CurrentLocalTime();

/// Returns the lines of the banner (title box with the 12-character version tag),
/// written both to the console and to the report.
std::vector<std::string> BannerLines(std::string_view versionTag);

/// Writes the folder and the bare names of the input, report and plot data files.
void WriteFileBlock(OutputFile& report, const RunNamesFile& names);

/// Writes the "Time and Date of Analysis" block; the date line is left out when the
/// month is not 1 to 12.
void WriteAnalysisTimestamp(OutputFile& report, const LocalTime& time);

/// Writes the page break and the boxed "INPUT INFORMATION" heading.
void WriteInputHeading(OutputFile& report);

/// Writes the page break and the boxed "COMPUTATION RESULT" heading.
void WriteResultHeading(OutputFile& report);

/// Console lines when the last soil point lies above the pile tip plus two diameters.
std::vector<std::string> SoilTooShallowConsoleLines(double requiredSoilDepth, const UnitLabels& labels);

/// Report lines when the profile depth is less than the pile tip plus two diameters.
std::vector<std::string> ProfileTooShallowReportLines(double profileBottomDepth, double requiredSoilDepth,
                                                      const UnitLabels& labels);

/// Lines of the message for more than 500 increments, `count` being the increments.
std::vector<std::string> SegmentLimitLines(long long count);

/// Lines of a message that stops the run: `problem` under an error heading.
std::vector<std::string> RunErrorLines(std::string_view problem);

}  // namespace korva::io
