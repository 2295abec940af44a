// The INPUT INFORMATION section of the report: the input echoed in engineering terms.
#pragma once

#include "engine/io/output_file.h"
#include "engine/io/report_writer.h"
#include "engine/model/analysis_input.h"

namespace korva::io {

/// Writes the echo of the input between the "INPUT INFORMATION" heading and the
/// "COMPUTATION RESULT" heading (neither is written here): titles, load-transfer and
/// capacity methods, loading, pile type, axial stiffness, pile properties, end section
/// and plug, the soil tables, the reduction factors and the offshore soil data.
/// `input` holds the values after the section rules and the end-section default;
/// `soil` holds the points after the per-point conversion (ksf or kPa). Values too
/// large for their column print as asterisks; nothing else can fail.
void WriteInputEcho(OutputFile& report, const AnalysisInput& input, const SoilPointTable& soil,
                    const UnitLabels& labels);

}  // namespace korva::io
