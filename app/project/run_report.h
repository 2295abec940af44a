// What the desktop program reads back from the engine's report: why a run stopped, and the
// warnings of a run that completed.
#pragma once

#include <string>
#include <vector>

namespace korva::app {

/// Returns the lines the engine wrote when it stopped a run: the block after the last two
/// empty lines of the report (the engine starts every stop message that way and writes
/// nothing after it), without leading blanks; the last five non-empty lines when the
/// report has no such block; nothing for an empty report.
std::vector<std::string> RunStopLines(const std::string& reportText);

/// Returns the warnings of a completed run as the engine lists them: every report line that
/// begins (after its indent) with "WARNING - ", each once, in the report's order.
std::vector<std::string> RunWarningLines(const std::string& reportText);

}  // namespace korva::app
