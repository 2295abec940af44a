// The calculation package: a PDF with the title block, the input summary, the design-load
// table, the result graphs drawn by the program's own plot renderer and the full report as
// an appendix, for the desktop's File > Export PDF and "korva run --pdf".
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/design/design_options.h"
#include "app/design/package_request.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"

namespace korva::app {

/// Returns a date as "YYYY-MM-DD".
std::string PackageDate(int year, int month, int day);

/// Raised when a calculation package cannot be drawn or written, or the files of the run it
/// is drawn from cannot be read; what() is the message for the user, naming the file.
class EPackageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Writes the package of a project whose results are loaded in `plots` (their design guides
/// are set for the check and left so). `reportLines` are the lines of the report. The file
/// is written through a temporary file that replaces `pdf` only when complete. Needs a
/// QGuiApplication. Throws EPackageError when the file cannot be written.
void WriteCalculationPackage(const TProgramData& project, TResultPlots& plots,
                             const std::vector<std::string>& reportLines, const TDesignOptions& design,
                             const TPackageInfo& info, const std::filesystem::path& pdf);

/// Reads a completed run's files and writes its package. Creates a QGuiApplication on the
/// offscreen platform when the process has no application object, so no display is needed.
/// Throws EPackageError when a file cannot be read or the package cannot be written.
void WriteCalculationPackageFromFiles(const TPackageFiles& files, const TDesignOptions& design,
                                      const TPackageInfo& info, const std::filesystem::path& pdf);

/// Reads a text file as lines without their line ends; false when it cannot be read.
bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines);

}  // namespace korva::app
