// The "korva cpt" commands without their argument parsing: listing the soundings of a GEF,
// AGS4 or CSV file, and importing one into a project's CPT data file.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace korva::cli {

/// What `korva cpt import` was asked to do.
struct CptImportOptions {
  std::filesystem::path file;     ///< the GEF, AGS4 or CSV file
  std::filesystem::path project;  ///< the project (.kv7d) whose CPT data file is written
  std::string sounding;           ///< name of the sounding; empty when the file holds one
  std::string depth = "penetration";  ///< "penetration" or "corrected"
  /// CSV only: the depth and cone-resistance columns (header name or number from 1) and
  /// their units; empty ones are taken from the header where it tells them.
  std::string depthColumn;
  std::string qcColumn;
  std::string depthUnit;
  std::string qcUnit;
  /// Also make the sand and clay layers the sounding reaches read it (qc 0 at both ends),
  /// rewriting the project file with its CPT data file.
  bool useForLayers = false;
};

/// Prints the format, soundings, columns and units of a file to `out`. Returns 0, or 2 with
/// the reader's message (naming the line) on `err`.
int CptInfoCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

/// Reads the project and the sounding, converts the sounding into the project's units
/// (reducing it to 1000 points when longer), and writes the project's CPT data file
/// (the project path with ".cpt") through a temporary file, then reads the project back to
/// check it. The project file itself is rewritten only with `useForLayers`. Returns 0, a
/// summary and which layers will use the sounding on `out`, or 2 with the reason on `err`,
/// leaving the CPT data file as it was.
int CptImportCommand(const CptImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace korva::cli
