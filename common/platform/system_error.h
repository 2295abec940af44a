// The system's own words for a failed Windows call, for the messages of the writers.
#pragma once

#include <string>

namespace korva::platform {

/// The text Windows gives for the error code (in English where the system has it), without
/// its trailing line end or full stop; empty when the system has no text for the code.
/// Defined in the Windows build only.
std::string WindowsErrorText(unsigned long code);

}  // namespace korva::platform
