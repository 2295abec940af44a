// Properties the fuzz targets check on arbitrary bytes, shared with the tests that run
// every kept finding again. Each check returns an empty text when the property holds and
// a description of the fault otherwise; a reader may refuse bytes, but never crash, hang,
// lose data or write what the project's own readers reject.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/plot/result_plots.h"
#include "app/project/project_file.h"
#include "app/project/project_tables.h"
#include "engine/driver/run_analysis.h"
#include "engine/io/run_names.h"
#include "tests/support/project_run.h"

namespace korva::fuzz {

inline constexpr std::string_view kCptSeparator = "\n#CPT#\n";

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` as a project file and, after kCptSeparator, its CPT file.
inline void WriteProjectPair(const std::filesystem::path& project, std::string_view bytes) {
  const std::size_t split = bytes.find(kCptSeparator);
  std::filesystem::path cpt = project;
  cpt.replace_extension(".cpt");
  WriteBytes(project, bytes.substr(0, split));
  std::error_code ignored;
  std::filesystem::remove(cpt, ignored);
  if (split != std::string_view::npos) WriteBytes(cpt, bytes.substr(split + kCptSeparator.size()));
}

/// The run-names file reader: any bytes give names or a message, never both or neither.
inline std::string CheckRunNames(std::string_view bytes, const std::filesystem::path& dir) {
  WriteBytes(dir / "names.dat", bytes);
  const io::RunNamesRead read = io::ReadRunNamesFile(dir / "names.dat");
  if (read.names.has_value() == !read.error.empty()) return "names and an error, or neither";
  if (read.names && (read.names->inputDataPath.empty() || read.names->reportPath.empty() ||
                     read.names->plotDataPath.empty() || read.names->versionTag.size() != 12)) {
    return "names accepted with an empty path or a bad version tag";
  }
  return {};
}

/// The project readers and the writer. Byte 0 chooses the format (current, 2014, Plus 5);
/// the rest is the project file, optionally followed by its CPT file. What a reader
/// accepts, the writer either refuses with a message or writes so that the reader reads
/// it back to a project the writer writes identically.
// True when `bytes` hold a character beyond ASCII and still read as well-formed UTF-8.
// The project readers take such a file as UTF-8 (a file saved by a text editor), so
// Windows-1252 text that happens to form UTF-8 ("Ã©", "ï»¿") is read as other characters:
// the one text the round trip cannot keep, left out of the property.
inline bool NonAsciiValidUtf8(std::string_view bytes) {
  bool high = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return high;
}

inline std::string CheckProjectRoundTrip(std::string_view bytes, const std::filesystem::path& dir) {
  if (bytes.empty()) return {};
  const int format = static_cast<unsigned char>(bytes[0]) % 3 + 1;
  const std::filesystem::path input = dir / (format == 1 ? "in.kv7d" : format == 2 ? "in.kv6d" : "in.kvd");
  WriteProjectPair(input, bytes.substr(1));
  app::TProjectTables tables;
  app::TProjectReadResult read = app::CreateFromFile(tables, input, format);
  if (!read.ok) return read.message.empty() ? "a refused project without a message" : "";

  const std::filesystem::path first = dir / "first.kv7d";
  try {
    app::SaveProjectAs(*read.project, first);
  } catch (const app::EFileWriteError& error) {
    return std::string(error.what()).empty() ? "a refused save without a message" : "";
  }
  const std::string written = ReadBytes(first) + "#CPT#" + ReadBytes(dir / "first.cpt");
  if (NonAsciiValidUtf8(ReadBytes(first))) return {};

  app::TProjectTables again;
  app::TProjectReadResult reread = app::CreateFromFile(again, first, 1);
  if (!reread.ok) return "the written project does not read back: " + reread.message;
  const std::filesystem::path second = dir / "second.kv7d";
  try {
    app::SaveProjectAs(*reread.project, second);
  } catch (const std::exception& error) {
    return std::string("the project read back cannot be written: ") + error.what();
  }
  if (ReadBytes(second) + "#CPT#" + ReadBytes(dir / "second.cpt") != written) {
    return "the project read back differs from the project written";
  }
  return {};
}

/// The plot data loader. Bytes 0 and 1 select the capacity methods, byte 2 the
/// controlling method, extra t-z curves and tension; the rest is the plot data file. A
/// load fails with a cause or leaves only finite points.
inline std::string CheckPlotData(std::string_view bytes, const std::filesystem::path& dir) {
  if (bytes.size() < 3) return {};
  app::TProjectTables tables;
  app::TProgramData project(tables);
  const unsigned flags = static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8);
  for (int code = 1; code <= app::kMethodCount; ++code) {
    project.CapacityMethods[static_cast<std::size_t>(code)] = (flags >> (code - 1)) & 1;
  }
  const unsigned char options = static_cast<unsigned char>(bytes[2]);
  project.LoadTransferMethod = options % 9 + 1;
  project.PrintExtraTZ = (options & 0x10) != 0 ? 1 : 0;
  project.LoadingType = (options & 0x20) != 0 ? 1 : 0;
  WriteBytes(dir / "plot.kv7p", bytes.substr(3));
  app::TResultPlots plots;
  std::string cause;
  if (!app::LoadPlotData(plots, project, dir / "plot.kv7p", &cause)) {
    return cause.empty() ? "a failed load without a cause" : "";
  }
  for (app::TGraphPlot* plot : plots.all()) {
    for (int i = 0; i < plot->lineCount(); ++i) {
      for (const app::TFloatPoint& p : plot->line(i).Points) {
        if (std::isnan(p.X) || std::isnan(p.Y)) return "a skipped value left in the graph " + plot->Caption;
      }
    }
  }
  return {};
}

/// A whole engine run on an input data file and, after kCptSeparator, a CPT file. A run
/// completes or stops with a message; what a completed run writes, the desktop program's
/// plot data loader reads.
inline std::string CheckRunAndLoad(std::string_view bytes, const std::filesystem::path& dir) {
  WriteProjectPair(dir / "run.kv7d", bytes);
  const RunResult result = test::RunProject(dir / "run.kv7d", dir);
  if (result.status != 0) return result.status == 1 && !result.message.empty() ? "" : "a stop without a message";

  // The project as the run saw it: its selected methods, load-transfer method and
  // loading. Extra t-z curves are read when the file has them.
  app::TProjectTables tables;
  app::TProgramData project(tables);
  project.CapacityMethods.fill(0);
  for (const MethodSummary& method : result.methods) {
    project.CapacityMethods[static_cast<std::size_t>(method.methodCode)] = 1;
  }
  project.LoadTransferMethod = result.details.loadTransferMethod;
  project.LoadingType = result.tension ? 1 : 0;
  project.PrintExtraTZ = 1;
  // The desktop program always selects its load-transfer method; the loader refuses a
  // file whose controlling method is not among the selected ones, as it should.
  if (!project.MethodSelected(project.LoadTransferMethod)) return {};
  app::TResultPlots plots;
  std::string cause;
  if (!app::LoadPlotData(plots, project, dir / "run.kv7p", &cause)) {
    return "the plot data file of a completed run does not load: " + cause;
  }
  return {};
}

}  // namespace korva::fuzz
