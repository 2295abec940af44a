// The calculation-package plug-in: Qt Gui and the PDF drawing, loaded by korva on --pdf.
#include "cli/pdf_plugin.h"

#include "app/design/pdf/calculation_package.h"

extern "C" __attribute__((visibility("default"))) bool KorvaWriteCalculationPackage(
    const korva::app::TPackageFiles* files, const korva::app::TDesignOptions* design,
    const korva::app::TPackageInfo* info, const std::filesystem::path* pdf, std::string* error) {
  // No exception crosses the plug-in's C boundary: the message goes back as text.
  try {
    korva::app::WriteCalculationPackageFromFiles(*files, *design, *info, *pdf);
    return true;
  } catch (const std::exception& problem) {
    *error = problem.what();
    return false;
  }
}
