// The calculation package: a PDF with the title block, the input summary, the design-load
// table, the result graphs drawn by the program's own plot renderer and the full report as
// an appendix, for the desktop's File > Export PDF and "korva run --pdf".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/design/design_options.h"
#include "app/design/package_request.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"

namespace korva::app {

/// Returns a date as "YYYY-MM-DD".
std::string PackageDate(int year, int month, int day);

/// Writes the package of a project whose results are loaded in `plots` (their design guides
/// are set for the check and left so). `reportLines` are the lines of the report. The file
/// is written through a temporary file that replaces `pdf` only when complete. Needs a
/// QGuiApplication. Returns false with `error` set when the file cannot be written.
bool WriteCalculationPackage(const TProgramData& project, TResultPlots& plots,
                             const std::vector<std::string>& reportLines, const TDesignOptions& design,
                             const TPackageInfo& info, const std::filesystem::path& pdf, std::string& error);

/// Reads a completed run's files and writes its package. Creates a QGuiApplication on the
/// offscreen platform when the process has no application object, so no display is needed.
bool WriteCalculationPackageFromFiles(const TPackageFiles& files, const TDesignOptions& design,
                                      const TPackageInfo& info, const std::filesystem::path& pdf,
                                      std::string& error);

/// Reads a text file as lines without their line ends; false when it cannot be read.
bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines);

}  // namespace korva::app
