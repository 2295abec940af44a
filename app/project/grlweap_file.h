// Input file for the GRLWEAP wave-equation program: the pile, the controlling method's
// resistance profile and fixed defaults for the rest.
#pragma once

#include <string>

#include "app/project/program_data.h"

namespace korva::app {

/// Returns the text of the wave-equation file (lines ended by CR LF) for the project's
/// result arrays, or an empty text when there are no result points. For a circular pile
/// the perimeter OD x 3.1416 is stored into `NoncircularPerimeter`.
std::string GrlweapFileText(TProgramData& project);

/// Sets `GrlweapFileName` to `FileName` with ".gwi" and writes the wave-equation file
/// there (through a temporary file). Writes nothing and returns false when the project
/// holds no result points; raises EFileWriteError when the file cannot be written.
bool WriteGrlweapFile(TProgramData& project);

}  // namespace korva::app
