// Report sections written by the run driver: banner, file block, timestamp, headings and
// the messages of the checks made before computing.
#include "engine/io/report_writer.h"

#include <ctime>
#include <system_error>

#include "common/platform/local_time.h"
#include "common/platform/path_text.h"

namespace korva::io {

using platform::PathText;
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Folder of the input data file as the report shows it: absolute, ending in the
// separator.
std::string FolderOf(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) absolute = file;
  std::string folder = PathText(absolute.parent_path());
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  if (folder.empty() || (folder.back() != '/' && folder.back() != separator)) folder.push_back(separator);
  return folder;
}

void WriteBoxedHeading(OutputFile& report, std::string_view title) {
  report.Empty(3);
  report.Write("1");
  const int width = static_cast<int>(title.size());
  report.Write(Blanks(10) + Repeat('*', width));
  report.Write(Blanks(10) + std::string(title));
  report.Write(Blanks(10) + Repeat('*', width));
}

}  // namespace

UnitLabels SelectUnitLabels(int unitSystem) {
  if (unitSystem == 1) return {"FT.", "IN.", "KIP", "KSF", "LB/CF", "IN2", "PSI"};
  return {"M. ", "MM.", "KN.", "KPA", "KN/CM", "M2 ", "KPA"};
}

LocalTime CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = platform::LocalTimeOf(now);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour, local.tm_min, local.tm_sec};
}

std::vector<std::string> BannerLines(std::string_view versionTag) {
  return {
      Blanks(5) + Repeat('=', 73),
      "",
      Line().X(20).T("  KORVA for Windows, Version ").A(versionTag, 12).str(),
      "",
      Blanks(20) + "   A Program for Analyzing the Axial Capacity ",
      Blanks(20) + "   and Short-term Settlement of Driven Piles ",
      Blanks(20) + "             under Axial Loading. ",
      "",
      Blanks(5) + Repeat('=', 73),
      "",
      "",
  };
}

void WriteFileBlock(OutputFile& report, const RunNamesFile& names) {
  report.Write(Blanks(5) + "Path to file locations      : " + FolderOf(names.inputDataPath));
  report.Write(Blanks(5) + "Name of input data file     : " + PathText(names.inputDataPath.filename()));
  report.Write(Blanks(5) + "Name of output file         : " + PathText(names.reportPath.filename()));
  report.Write(Blanks(5) + "Name of plot output file    : " + PathText(names.plotDataPath.filename()));
  report.Empty();
}

void WriteAnalysisTimestamp(OutputFile& report, const LocalTime& time) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  report.Write(Blanks(5) + Repeat('-', 73));
  report.Write(Blanks(26) + "Time and Date of Analysis");
  report.Write(Blanks(5) + Repeat('-', 73));
  report.Empty();
  if (time.month < 1 || time.month > 12) return;
  report.Write(Line()
                   .X(15)
                   .T("Date:  ")
                   .T(kMonths[time.month - 1])
                   .T(" ")
                   .I(time.day, 2, 2)
                   .T(", ")
                   .I(time.year, 4)
                   .X(5)
                   .T("Time:  ")
                   .I(time.hour, 2, 2)
                   .T(":")
                   .I(time.minute, 2, 2)
                   .T(":")
                   .I(time.second, 2, 2));
}

void WriteInputHeading(OutputFile& report) { WriteBoxedHeading(report, "* INPUT INFORMATION *"); }

void WriteResultHeading(OutputFile& report) { WriteBoxedHeading(report, "* COMPUTATION RESULT *"); }

std::vector<std::string> SoilTooShallowConsoleLines(double requiredSoilDepth, const UnitLabels& labels) {
  return {
      "",
      "",
      "",
      Blanks(10) + "COMPUTATION DOES NOT PROCEED BECAUSE NO SOIL INFORMATION",
      Line().X(10).T("WAS PROVIDED AT THE DEPTH ").F(requiredSoilDepth, 10, 2).X(1).T(labels.lengthUnit).str(),
      Blanks(10) + "PLEASE NOTE THAT SOIL SHOULD EXTEND AT LEAST THE ",
      Blanks(10) + " PILE LENGTH PLUS TWO PILE DIAMETERS",
  };
}

std::vector<std::string> ProfileTooShallowReportLines(double profileBottomDepth, double requiredSoilDepth,
                                                      const UnitLabels& labels) {
  return {
      "",
      "",
      Line()
          .X(10)
          .T("COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE ")
          .F(profileBottomDepth, 7, 2)
          .X(1)
          .T(labels.lengthUnit)
          .str(),
      Line()
          .X(10)
          .T("IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER ")
          .F(requiredSoilDepth, 10, 2)
          .X(1)
          .T(labels.lengthUnit)
          .str(),
  };
}

std::vector<std::string> SegmentLimitLines(long long count) {
  return {
      "",
      "",
      Line().T(" YOUR NUMBERS OF SEGMENT ").I(count, 4).T(" IS LARGER THAN").str(),
      " DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF ",
      " SEGMENT OR CONSULT MARIDON, INC. FOR CHANGING THE DEFAULT VALUE",
  };
}

std::vector<std::string> RunErrorLines(std::string_view problem) {
  return {
      "",
      "",
      Blanks(10) + "*** INPUT ERROR ***",
      Blanks(10) + std::string(problem),
      Blanks(10) + "COMPUTATION DOES NOT PROCEED.",
  };
}

}  // namespace korva::io
