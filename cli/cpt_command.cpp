// The "korva cpt" commands: info and import of cone soundings.
#include "cli/cpt_command.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <tuple>

#include "app/controls/number_text.h"
#include "app/project/cpt_import.h"
#include "app/project/cpt_layer_use.h"
#include "app/project/project_file.h"
#include "app/project/project_tables.h"
#include "app/project/text_file.h"
#include "cli/run_command.h"
#include "common/platform/path_text.h"
#include "common/safe_file.h"

namespace korva::cli {

namespace {

using namespace app;

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

/// A CSV column given by header name or by number from 1; -1 when it names none.
int ColumnIndex(const TCsvTable& table, const std::string& given) {
  for (std::size_t i = 0; i < table.header.size(); ++i) {
    if (EqualNoCase(table.header[i], given)) return static_cast<int>(i);
  }
  const std::optional<double> number = ParseDecimal(given);
  if (number && *number >= 1 && *number <= static_cast<double>(table.header.size()) && *number == static_cast<int>(*number)) {
    return static_cast<int>(*number) - 1;
  }
  return -1;
}

/// Reads the file; a CSV table with the columns and units the options give over the guess.
TCptFile ReadForImport(const CptImportOptions& options, std::string& problem) {
  std::string text;
  if (!LoadCptText(options.file, text, problem)) return {};
  if (DetectCptFileFormat(text) != TCptFileFormat::Csv) return ReadCptImportFile(options.file);
  const TCsvTable table = ReadCsvTable(text);
  if (!table.ok) return ReadCptImportFile(options.file);
  TCsvColumns columns = GuessCsvColumns(table);
  for (const auto& [given, column, what] :
       {std::tuple{&options.depthColumn, &columns.depth, "--depth-column"}, std::tuple{&options.qcColumn, &columns.qc, "--qc-column"}}) {
    if (given->empty()) continue;
    *column = ColumnIndex(table, *given);
    if (*column < 0) {
      problem = std::string(what) + " " + *given + ": the header has no such column.";
      return {};
    }
  }
  if (!options.depthUnit.empty()) columns.depthUnit = options.depthUnit;
  if (!options.qcUnit.empty()) columns.qcUnit = options.qcUnit;
  return ReadCptImportFile(options.file, columns);
}

}  // namespace

int CptInfoCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  const TCptFile read = ReadCptImportFile(file);
  if (!read.ok) {
    err << platform::PathText(file) << ": " << read.message << "\n";
    return kExitUsage;
  }
  out << "File: " << platform::PathText(file) << "\n" << DescribeCptFile(read);
  return kExitCompleted;
}

int CptImportCommand(const CptImportOptions& options, std::ostream& out, std::ostream& err) {
  TCptDepthReference depth = TCptDepthReference::Penetration;
  if (options.depth == "corrected") {
    depth = TCptDepthReference::Corrected;
  } else if (options.depth != "penetration") {
    err << "korva cpt import: --depth is penetration or corrected, not " << options.depth << "\n";
    return kExitUsage;
  }
  if (FormatCodeForPath(options.project) != project_format::kKorva2015) {
    err << platform::PathText(options.project) << ": the CPT data goes beside a current project (.kv7d); convert it first "
        << "with korva convert.\n";
    return kExitUsage;
  }

  // The files written must not be the sounding being imported.
  const std::filesystem::path cptPath = CptPathFor(options.project);
  for (const std::filesystem::path& written : {cptPath, options.project}) {
    if (std::string e = OutputOverInput(written, {{options.file, "the sounding file being imported"}}); !e.empty()) {
      err << OneLine(e) << "\n";
      return kExitUsage;
    }
  }

  TProjectTables tables;
  TProjectReadResult read = CreateFromFile(tables, options.project, project_format::kKorva2015);
  if (!read.ok) {
    err << platform::PathText(options.project) << ": " << read.message << "\n";
    return kExitUsage;
  }
  if (!read.notice.empty()) err << read.notice << "\n";
  TProgramData& project = *read.project;

  std::string problem;
  const TCptFile file = ReadForImport(options, problem);
  if (!problem.empty() || !file.ok) {
    err << platform::PathText(options.file) << ": " << (problem.empty() ? file.message : problem) << "\n";
    return kExitUsage;
  }
  const std::optional<std::size_t> index = FindCptSounding(file, options.sounding, problem);
  if (!index) {
    err << platform::PathText(options.file) << ": " << problem << "\n";
    return kExitUsage;
  }
  const TCptSounding& sounding = file.soundings[*index];
  const TCptPoints points = SoundingPoints(sounding, depth, project.UnitSystem);
  if (!points.ok) {
    err << platform::PathText(options.file) << ": " << points.message << "\n";
    return kExitUsage;
  }

  project.SetCptPoints(points.points);
  project.CptSoundingSource = CptSoundingSourceText(options.file.filename().string(), sounding.id, file.format);
  std::vector<int> changed;
  if (options.useForLayers) changed = UseSoundingForLayers(project);
  try {
    // Layers changed: the project and its CPT data go to disk as one unit.
    if (changed.empty()) {
      WriteCptFile(project, cptPath);
    } else {
      WriteProjectFile(project);
    }
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kExitUsage;
  }
  // The import counts only when the project reads back with every point.
  TProjectTables checkTables;
  const TProjectReadResult check = CreateFromFile(checkTables, options.project, project_format::kKorva2015);
  if (!check.ok || check.project->CptPointCount() != static_cast<int>(points.points.size())) {
    err << platform::PathText(cptPath) << ": the written CPT data file does not read back with its "
        << points.points.size() << " points" << (check.ok ? "." : ": " + check.message) << "\n";
    return kExitUsage;
  }
  out << "Imported sounding " << ShortCptId(sounding.id) << " (" << CptFileFormatName(file.format) << ", "
      << (depth == TCptDepthReference::Corrected ? "corrected depth" : "penetration length") << ") into "
      << platform::PathText(cptPath) << ":\n  " << DescribeCptPoints(points, project.UnitSystem) << "\n";
  for (int row : changed) {
    out << "Layer " << row + 1 << ": qc set to 0 at the top and the bottom, so that it is read from the sounding.\n";
  }
  if (!changed.empty()) out << "Project rewritten: " << platform::PathText(options.project) << "\n";
  for (const std::string& line : SoundingUseStatement(project)) out << line << "\n";
  if (!options.useForLayers) {
    for (const TLayerCone& layer : LayerConeSources(project)) {
      if (layer.covered && (layer.source == TConeSource::Typed || layer.source == TConeSource::Mixed)) {
        out << "To make the layers the sounding reaches use it, import again with --use-for-layers.\n";
        break;
      }
    }
  }
  return kExitCompleted;
}

}  // namespace korva::cli
