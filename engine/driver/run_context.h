// All state of one analysis, created fresh for every run and passed to each phase.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/driver/run_analysis.h"
#include "engine/io/output_file.h"
#include "engine/io/report_writer.h"
#include "engine/loadtransfer/load_transfer.h"
#include "engine/loadtransfer/solver.h"
#include "engine/methods/end_bearing.h"
#include "engine/methods/tip_resistance.h"
#include "engine/methods/unit_transfer.h"
#include "engine/model/analysis_input.h"
#include "engine/model/segment_profile.h"

namespace korva {

/// Results of one design method over the pile nodes.
struct MethodRun {
  bool computed = false;
  UnitTransferResult transfer;
  /// Tip value before the layer's reduction factor on end bearing, with its plug flag.
  TipResistance tipResistance;
  /// Printed values per node: skin friction (each step scaled by the layer's friction
  /// factor), tip after the bearing factor, and their sum.
  std::array<double, kMaxPileNodes> skinFriction{};
  std::array<double, kMaxPileNodes> tip{};
  std::array<double, kMaxPileNodes> total{};
};

/// The per-method and load-settlement result stores of a run: close to a megabyte of fixed
/// capacity, of which a typical run uses a tenth. They are allocated without being
/// cleared, and ClearUsedResults clears the part a run uses before anything is computed
/// (the method routines rely on their arrays starting at zero); the capacities stay the
/// checked limits of the profile and of the pile nodes.
struct ResultStores {
  std::array<MethodRun, kMethodCount> methods;
  LoadSettlementResult settlement;
  /// Load-transfer stage of the method chosen for load settlement; its rows are filled
  /// (and counted) before any is read.
  CapacityHandOff handOff;
  /// Load-transfer curves; built afresh (locations cleared) before any is read.
  LoadTransferCurves curves;
  /// Verification curves; each is assigned before it is read.
  std::array<ExtraTzCurve, kMaxExtraTzDepths> extraCurves;
};

/// Hands the stores back to the calling thread's spare (see NewResultStores).
struct ResultStoresDelete {
  void operator()(ResultStores* stores) const;
};

/// Uncleared result stores: plain numbers only, so that obtaining the storage creates them.
/// Each thread keeps the stores of its last run and hands them to its next run: a run
/// clears what it uses, and the allocator is not asked for (and does not map and unmap)
/// the large block on every run of a study.
std::unique_ptr<ResultStores, ResultStoresDelete> NewResultStores();

/// Clears what a run reads of the stores: the values of each method that runs
/// (`methodsRun`, by method index) at the first `entries` increments and nodes, and the
/// load-settlement result with `rows` rows per tip movement. Every method is marked as not
/// computed.
void ClearUsedResults(ResultStores& stores, int entries, int rows, const std::array<bool, kMethodCount>& methodsRun);

struct RunContext {
  io::RunNamesFile names;
  AnalysisInput input;
  CptProfile cpt;
  SoilPointTable soil;
  SegmentProfile profile;
  PileNodes nodes;
  StressState stress;
  io::UnitLabels labels;

  /// The CPT sounding's cone resistance at the top of each increment, for this pass.
  std::array<double, kMaxIncrements> cptAtIncrementTop;
  /// Depth of the first submerged soil point; 99999 while none is found.
  double waterTableDepth = 99999.0;
  int segmentCount = 0;
  int printedRowCount = 0;

  /// Results per method (indexed by the engine's method index less one), the load-transfer
  /// stage and the load settlement, cleared as far as the run uses them.
  std::unique_ptr<ResultStores, ResultStoresDelete> stores = NewResultStores();
  UsaceClassStresses usaceClassStresses;
  bool userMethodComputed = false;
  /// The run ends after the capacity tables (see RunRequest::capacityOnly).
  bool capacityOnly = false;


  MethodRun& method(DesignMethod m) { return stores->methods[static_cast<std::size_t>(MethodIndex(m))]; }
  LoadSettlementResult& settlement() { return stores->settlement; }
  LoadTransferCurves& curves() { return stores->curves; }
  std::array<ExtraTzCurve, kMaxExtraTzDepths>& extraCurves() { return stores->extraCurves; }

  io::OutputFile report;
  io::OutputFile plot;
  ConsoleSink console;
  RunResult result;

  /// False when neither the report nor the plot data is kept: the results are then
  /// handed over from the arrays alone, and no table is formatted.
  bool keepsText() const { return report.keepsText() || plot.keepsText(); }

  void Console(std::string_view line) const {
    if (console) console(line);
  }

  /// Writes a warning line to the report (indented as the report's warnings are) and
  /// keeps it once in the run's warnings, shown once on the console, for the command line,
  /// Python and the desktop program.
  void Warn(const std::string& line) {
    report.Write("          " + line);
    if (std::find(result.warnings.begin(), result.warnings.end(), line) != result.warnings.end()) return;
    result.warnings.push_back(line);
    Console(line);
  }
};

}  // namespace korva
