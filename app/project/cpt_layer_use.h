// Which soil layers take their cone resistance from the project's CPT sounding, and making
// the layers a sounding covers do so. A layer reads the sounding where its own cone
// resistance is 0 (the stored meaning of 0, kept by every project file).
#pragma once

#include <string>
#include <vector>

#include "app/project/cpt_sounding.h"
#include "app/project/program_data.h"

namespace korva::app {

/// Where a layer's cone resistance comes from.
enum class TConeSource {
  None,      ///< a silt layer: no cone resistance column
  Typed,     ///< entered at the top and the bottom
  Sounding,  ///< 0 at both ends: read from the sounding (or the blow count without one)
  Mixed,     ///< entered at one end only: the other end reads the sounding
};

struct TLayerCone {
  int row = 0;          ///< layer, from 0
  double top = 0.0;     ///< ft or m
  double bottom = 0.0;  ///< ft or m
  TConeSource source = TConeSource::None;
  bool covered = false;  ///< the sounding's depth range overlaps the layer's
};

/// The source of an imported sounding as the project keeps it: "a2_cpt1.gef, sounding CPT1
/// (GEF)"; control characters become blanks.
std::string CptSoundingSourceText(const std::string& fileName, const std::string& soundingId, TCptFileFormat format);

/// One line on the project's sounding: its source (or the CPT data file when it has none),
/// the number of points and their depth range; or that the project holds none.
std::string SoundingDescription(const TProgramData& project);

/// Per layer of the project: its depths, the source of its cone resistance and whether the
/// project's sounding reaches into it.
std::vector<TLayerCone> LayerConeSources(const TProgramData& project);

/// The short text of a layer's cone resistance in the layer window: "typed", "from the
/// sounding", "from the sounding at one end", "from the blow count" (qc 0 and no sounding)
/// or "" for silt.
std::string ConeSourceText(const TProgramData& project, TConeSource source);

/// What a run will make of the sounding, in the project's terms: which layers read it, which
/// layers it reaches that have their own qc, and whether a selected method reads cone
/// resistance at all. One sentence a line.
std::vector<std::string> SoundingUseStatement(const TProgramData& project);

/// Sets qc to 0 at both ends of every sand or clay layer the sounding reaches that has its
/// own qc, so that the layer reads the sounding. Returns the layers changed (from 0).
std::vector<int> UseSoundingForLayers(TProgramData& project);

}  // namespace korva::app
