// Capacity-versus-penetration tables of the report and capacity rows of the plot data.
#include "engine/io/capacity_report.h"

#include <string>

#include "engine/methods/method_table.h"

namespace korva::io {
namespace {

// A run of n spaces, used as the fixed-column spacing before each heading and note line.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

// The rule of asterisks is as long as the method's report title, so the title is boxed above and
// below at the method's own indent.
void WriteCapacityHeading(OutputFile& report, DesignMethod method, bool tension, const UnitLabels& labels) {
  const MethodInfo& info = InfoOf(method);
  const std::string text(info.reportTitle);
  const std::string rule(text.size(), '*');
  report.Empty(3);
  report.Write(Blanks(info.titleIndent) + rule);
  report.Write(Blanks(info.titleIndent) + text);
  report.Write(Blanks(info.titleIndent) + rule);
  report.Empty();
  if (tension) {
    report.Write(Blanks(10) + "   PILE       TOTAL SKIN       SELF      ULTIMATE");
    report.Write(Blanks(10) + "PENETRATION   FRICTION        WEIGHT     CAPACITY");
  } else {
    report.Write(Blanks(10) + "   PILE       TOTAL SKIN       END       ULTIMATE");
    report.Write(Blanks(10) + "PENETRATION   FRICTION       BEARING     CAPACITY");
  }
  // The unit line sets the length label under PENETRATION and the same force label under each of
  // the three force columns.
  report.Write(Blanks(14) + labels.lengthUnit + Blanks(10) + labels.forceUnit + Blanks(11) + labels.forceUnit +
               Blanks(10) + labels.forceUnit);
}

void WriteCapacityRow(OutputFile& report, OutputFile& plot, const CapacityRow& row) {
  // Report columns: penetration F7.2 from column 11, skin friction F8.1 from 24, tip F8.1
  // from 38, the plug mark, total F9.1 from 50.
  const Line table = Line()
                         .X(11)
                         .F(row.penetration, 7, 2)
                         .X(6)
                         .F(row.skinFriction, 8, 1)
                         .X(6)
                         .F(row.tip, 8, 1)
                         .T(row.plugControls ? "*" : " ")
                         .X(3)
                         .F(row.total, 9, 1);
  report.Write(table);
  // The plot data row repeats those four fields, then the unit skin friction F9.3.
  plot.Write(Line()
                 .X(2)
                 .FieldOf(table, 11, 7)
                 .X(2)
                 .FieldOf(table, 24, 8)
                 .X(2)
                 .FieldOf(table, 38, 8)
                 .X(2)
                 .FieldOf(table, 50, 9)
                 .X(2)
                 .F(row.unitFriction, 9, 3));
  // A copied field that held asterisks does not read back as a number. For example, a total of
  // 10000000.0 needs ten columns, but F9.1 gives nine, so it prints as asterisks. In that case the
  // five raw values are passed with their names.
  if (plot.lastLineUnreadable()) {
    plot.NameFields({{"PENETRATION", row.penetration},
                     {"SKIN FRICTION", row.skinFriction},
                     {"END BEARING", row.tip},
                     {"TOTAL CAPACITY", row.total},
                     {"UNIT SKIN FRICTION", row.unitFriction}});
  }
}

// Written once after all methods' tables, not per table.
void WriteCapacityNotes(OutputFile& report, bool tension) {
  report.Empty(2);
  report.Write(Blanks(12) + "NOTES:");
  report.Write(Blanks(12) + "- AN ASTERISK IS PLACED IN THE END-BEARING COLUMN");
  report.Write(Blanks(12) + "  IF THE TIP RESISTANCE IS CONTROLLED BY THE FRICTION");
  report.Write(Blanks(12) + "  OF SOIL PLUG INSIDE AN OPEN-ENDED PIPE PILE.");
  report.Empty();
  // Compression stops after the plug note; only tension adds the buoyancy note, since the
  // self-weight column can print negative there.
  if (!tension) return;
  report.Empty();
  report.Write(Blanks(12) + "- A NEGATIVE SELF-WEIGHT VALUE IS DUE TO THE");
  report.Write(Blanks(12) + "  BOUYANCY EFFECT.");
  report.Empty();
}

}  // namespace korva::io
