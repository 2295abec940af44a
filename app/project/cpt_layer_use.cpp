// Which soil layers take their cone resistance from the project's CPT sounding.
#include "app/project/cpt_layer_use.h"

#include <algorithm>

#include "app/controls/grid_table.h"
#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/project/design_methods.h"

namespace korva::app {

namespace {

/// The cone resistance column of a layer's property table, -1 for silt.
int ConeColumn(int soilType) {
  if (soilType == kSoilSand) return sand_column::kQc;
  if (soilType == kSoilClay) return clay_column::kQc;
  return -1;
}

std::string Depth(const TProgramData& project, double x) {
  return FormatShownValue(x) + " " + UnitsLabel("L2", project.UnitSystem);
}

std::string LayerName(const TProgramData& project, const TLayerCone& layer) {
  const int soil = project.Tables().soilType(layer.row);
  const char* name = soil == kSoilClay ? "Clay" : soil == kSoilSilt ? "Silt" : "Sand";
  return "layer " + std::to_string(layer.row + 1) + " (" + name + ", " + FormatShownValue(layer.top) + " to " +
         Depth(project, layer.bottom) + ")";
}

std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : (i + 1 == items.size() ? " and " : ", ")) + items[i];
  }
  return text;
}

/// The methods selected (or used for load transfer) that read cone resistance.
std::vector<std::string> ConeMethods(const TProgramData& project) {
  std::vector<std::string> names;
  for (const TDesignMethod& m : kDesignMethods) {
    if (m.coneBased && (project.MethodSelected(m.code) || project.LoadTransferMethod == m.code)) {
      names.emplace_back(m.summaryName);
    }
  }
  return names;
}

}  // namespace

std::string CptSoundingSourceText(const std::string& fileName, const std::string& soundingId, TCptFileFormat format) {
  std::string text = fileName + (soundingId.empty() ? "" : ", sounding " + soundingId) + " (" +
                     CptFileFormatName(format) + ")";
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

std::string SoundingDescription(const TProgramData& project) {
  const std::vector<TCptPoint>& points = project.CptPoints();
  if (points.empty()) return "The project holds no CPT sounding.";
  double first = points.front().depth;
  double last = points.front().depth;
  for (const TCptPoint& p : points) {
    first = std::min(first, p.depth);
    last = std::max(last, p.depth);
  }
  const std::string source = project.CptSoundingSource.empty() ? "the project's CPT data file" : project.CptSoundingSource;
  return "Sounding: " + source + "; " + std::to_string(points.size()) + " points from " + FormatShownValue(first) +
         " to " + Depth(project, last) + ".";
}

std::vector<TLayerCone> LayerConeSources(const TProgramData& project) {
  const TProjectTables& tables = project.Tables();
  const std::vector<TCptPoint>& points = project.CptPoints();
  double first = 0.0;
  double last = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    first = i == 0 ? points[i].depth : std::min(first, points[i].depth);
    last = i == 0 ? points[i].depth : std::max(last, points[i].depth);
  }
  std::vector<TLayerCone> layers;
  double top = 0.0;
  for (int row = 0; row < tables.layerCount(); ++row) {
    TLayerCone layer;
    layer.row = row;
    layer.top = top;
    layer.bottom = tables.bottomDepth(row);
    top = layer.bottom;
    const int column = ConeColumn(tables.soilType(row));
    if (column >= 0) {
      const TColumn& qc = tables.layerData(row).column(column);
      const bool typedTop = qc.getFloat(0) != 0.0;
      const bool typedBottom = qc.getFloat(1) != 0.0;
      layer.source = typedTop && typedBottom   ? TConeSource::Typed
                     : typedTop || typedBottom ? TConeSource::Mixed
                                               : TConeSource::Sounding;
    }
    layer.covered = !points.empty() && first < layer.bottom && last > layer.top;
    layers.push_back(layer);
  }
  return layers;
}

std::string ConeSourceText(const TProgramData& project, TConeSource source) {
  const bool sounding = project.CptPointCount() > 0;
  switch (source) {
    case TConeSource::None: return {};
    case TConeSource::Typed: return "typed";
    case TConeSource::Mixed: return sounding ? "typed at one end" : "typed at one end only";
    case TConeSource::Sounding: return sounding ? "from the sounding" : "from the blow count";
  }
  return {};
}

std::vector<std::string> SoundingUseStatement(const TProgramData& project) {
  std::vector<std::string> lines;
  const std::vector<TCptPoint>& points = project.CptPoints();
  if (points.empty()) {
    lines.push_back("The project holds no CPT sounding.");
    return lines;
  }
  std::vector<std::string> reading;
  std::vector<std::string> typed;
  for (const TLayerCone& layer : LayerConeSources(project)) {
    if (layer.source == TConeSource::Sounding || layer.source == TConeSource::Mixed) {
      reading.push_back(LayerName(project, layer) + (layer.source == TConeSource::Mixed ? " at one end" : ""));
    } else if (layer.source == TConeSource::Typed && layer.covered) {
      typed.push_back(LayerName(project, layer));
    }
  }
  if (reading.empty()) {
    lines.push_back("No layer uses the sounding: a layer takes its cone resistance from the sounding only where its "
                    "qc is 0.");
  } else {
    lines.push_back("The sounding gives the cone resistance of " + Listed(reading) + ".");
  }
  if (!typed.empty()) {
    lines.push_back("The sounding reaches " + Listed(typed) + ", which keep" + (typed.size() == 1 ? "s" : "") +
                    " the qc typed in the layer window.");
  }
  if (ConeMethods(project).empty()) {
    std::vector<std::string> all;
    for (const TDesignMethod& m : kDesignMethods) {
      if (m.coneBased) all.emplace_back(m.summaryName);
    }
    lines.push_back("No selected method reads cone resistance (" + Listed(all) + " do).");
  }
  return lines;
}

std::vector<int> UseSoundingForLayers(TProgramData& project) {
  std::vector<int> changed;
  TProjectTables& tables = project.Tables();
  for (const TLayerCone& layer : LayerConeSources(project)) {
    if (!layer.covered || layer.source == TConeSource::Sounding || layer.source == TConeSource::None) continue;
    TColumn& qc = tables.layerData(layer.row).column(ConeColumn(tables.soilType(layer.row)));
    qc.setFloat(0, 0.0);
    qc.setFloat(1, 0.0);
    changed.push_back(layer.row);
  }
  if (!changed.empty()) tables.SetModified(true);
  return changed;
}

}  // namespace korva::app
