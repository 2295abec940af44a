// All state of one analysis, created fresh for every run and passed to each phase.
#pragma once

#include "engine/driver/run_analysis.h"
#include "engine/io/output_file.h"
#include "engine/io/report_writer.h"
#include "engine/model/analysis_input.h"
#include "engine/model/segment_profile.h"

namespace korva {

struct RunContext {
  io::RunNamesFile names;
  AnalysisInput input;
  CptProfile cpt;
  SoilPointTable soil;
  SegmentProfile profile;
  PileNodes nodes;
  StressState stress;
  io::UnitLabels labels;

  /// Depth of the first submerged soil point; 99999 while none is found.
  double waterTableDepth = 99999.0;
  int segmentCount = 0;
  int printedRowCount = 0;

  io::OutputFile report;
  io::OutputFile plot;
  ConsoleSink console;
  RunResult result;

  void Console(std::string_view line) const {
    if (console) console(line);
  }
};

}  // namespace korva
