// "korva batch": many projects analysed in parallel threads, with a summary table.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "engine/driver/run_analysis.h"

namespace korva::cli {

struct BatchOptions {
  /// Project files, or folders whose .kv7d files (directly in them) are analysed.
  std::vector<std::filesystem::path> inputs;
  /// Parallel runs; 0 means one per processor core.
  int jobs = 0;
  /// The summary CSV; empty means "korva_batch_summary.csv" beside the first project.
  std::filesystem::path summary;
  /// Show a progress line on `err` (the command turns it on for a terminal).
  bool progress = false;
  /// Fixed clock for reproducible reports; empty for the local time.
  Clock clock;
};

/// Returns the projects named by `inputs`: files as given, folders expanded to their
/// .kv7d files in name order. A folder's *.kv7d entries that are not regular files (a
/// folder, a FIFO, a link leading nowhere) are left out and added to `skipped` when given.
std::vector<std::filesystem::path> ExpandProjects(const std::vector<std::filesystem::path>& inputs,
                                                  std::vector<std::filesystem::path>* skipped = nullptr);

/// Runs every project (each writes its report and plot data beside itself), writes the
/// summary CSV and prints where it is. Returns 0 only when every project ran with status
/// 0; 1 when any stopped; 2 when no project was found or the summary cannot be written.
int BatchCommand(const BatchOptions& options, std::ostream& out, std::ostream& err);

/// Returns `field` quoted for a CSV file when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& field);

}  // namespace korva::cli
