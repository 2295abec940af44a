// The calculation package (PDF) is drawn with Qt Gui. Linking Qt into korva would make
// every run pay for loading it (about 11 M instructions, more than a typical analysis), so
// the package lives in a plug-in beside the program, loaded only when --pdf asks for it.
#pragma once

#include <filesystem>
#include <string>

#include "app/design/design_options.h"
#include "app/design/package_request.h"

namespace korva::cli {

/// File name of the plug-in, looked for in the folder of the running program.
inline constexpr const char* kPdfPluginName = "korva_pdf_plugin.so";

/// Entry point the plug-in exports (C linkage, so that it is found by name).
using WritePackageEntry = bool (*)(const app::TPackageFiles* files, const app::TDesignOptions* design,
                                   const app::TPackageInfo* info, const std::filesystem::path* pdf,
                                   std::string* error);
inline constexpr const char* kPdfPluginEntry = "KorvaWriteCalculationPackage";

/// Loads the plug-in and writes the package; false with `error` set when the plug-in is
/// missing or the package cannot be written.
bool WriteCalculationPackageWithPlugin(const app::TPackageFiles& files, const app::TDesignOptions& design,
                                       const app::TPackageInfo& info, const std::filesystem::path& pdf,
                                       std::string& error);

}  // namespace korva::cli
