// What the calculation package of one completed run is made from: its files, the title-block
// data and the paper. Plain data, so the command line can ask for a package without seeing
// the drawing code (which needs Qt Gui and lives in its own plug-in).
#pragma once

#include <filesystem>
#include <string>

namespace korva::app {

enum class TPaperSize { A4, Letter };

/// The title-block data that does not come from the project.
struct TPackageInfo {
  std::string programVersion;
  std::string date;  ///< as printed, "2026-12-12"
  TPaperSize paper = TPaperSize::A4;
};

/// The files of one completed run.
struct TPackageFiles {
  std::filesystem::path project;   ///< input data file (.kv7d), with its .cpt beside it
  std::filesystem::path report;    ///< report (.kv7o)
  std::filesystem::path plotData;  ///< plot data file (.kv7p)
};

}  // namespace korva::app
