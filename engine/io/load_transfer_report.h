// Report sections and plot data blocks of the load-transfer stage: t-z and Q-w curves,
// load distributions, the load-settlement curve and the verification curves.
#pragma once

#include "engine/io/output_file.h"
#include "engine/io/report_writer.h"
#include "engine/loadtransfer/load_transfer.h"
#include "engine/loadtransfer/solver.h"

namespace korva::io {

/// Writes the stage box, then the solver's t-z curves at and below the ground to the
/// report and to the plot data file (with their count), and the tip curve to the report.
void WriteLoadTransferCurves(OutputFile& report, OutputFile& plot, const AnalysisInput& input,
                             const LoadTransferCurves& curves, const UnitLabels& labels);

/// Writes the load distributions to the plot data file and the load-settlement curve to
/// the report and the plot data file; adds a warning when segments did not converge.
void WriteLoadSettlement(OutputFile& report, OutputFile& plot, const AnalysisInput& input,
                         const LoadSettlementResult& result, const UnitLabels& labels);

/// Writes the verification curves: every requested depth to the report (a note for
/// depths outside the soil), the count and the curves inside the soil to the plot data.
void WriteExtraTzCurves(OutputFile& report, OutputFile& plot, const AnalysisInput& input,
                        const ExtraTzCurve* curves, int count, const UnitLabels& labels);

}  // namespace korva::io
