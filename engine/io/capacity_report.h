// Capacity-versus-penetration tables of the report and capacity rows of the plot data.
#pragma once

#include "engine/io/output_file.h"
#include "engine/io/report_writer.h"
#include "engine/methods/unit_transfer.h"

namespace korva::io {

/// One printed penetration of one method.
struct CapacityRow {
  double penetration = 0.0;   // feet or metres
  double skinFriction = 0.0;  // kips or kN
  double tip = 0.0;           // end bearing, or self weight in tension
  double total = 0.0;         // ultimate capacity
  double unitFriction = 0.0;  // unit skin friction at the tip depth (plot data only)
  bool plugControls = false;  // tip governed by the plug friction of an open pile
};

/// Writes the boxed title of `method` and the column headings (self weight instead of
/// end bearing in tension).
void WriteCapacityHeading(OutputFile& report, DesignMethod method, bool tension, const UnitLabels& labels);

/// Writes one table row of the report (an asterisk before the total marks a plug-controlled
/// tip) and the row's five numbers to the plot data file. The four numbers both files show
/// in the same columns are formatted once.
void WriteCapacityRow(OutputFile& report, OutputFile& plot, const CapacityRow& row);

/// Writes the notes that follow the capacity tables (the plug asterisk; buoyancy of the
/// self weight in tension).
void WriteCapacityNotes(OutputFile& report, bool tension);

}  // namespace korva::io
