// Loading the calculation-package plug-in from the program's own folder or the installed
// library folder.
#include "cli/pdf_plugin.h"

#include <dlfcn.h>

#include <system_error>

namespace korva::cli {

bool WriteCalculationPackageWithPlugin(const app::TPackageFiles& files, const app::TDesignOptions& design,
                                       const app::TPackageInfo& info, const std::filesystem::path& pdf,
                                       std::string& error) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Beside the program in the build tree; lib/korva under the prefix once installed.
  const std::filesystem::path folder = ec ? std::filesystem::path(".") : self.parent_path();
  std::filesystem::path plugin = folder / kPdfPluginName;
  if (!std::filesystem::is_regular_file(plugin, ec)) {
    const std::filesystem::path installed = folder.parent_path() / "lib" / "korva" / kPdfPluginName;
    if (std::filesystem::is_regular_file(installed, ec)) plugin = installed;
  }
  // The plug-in stays loaded for the rest of the process: Qt does not support unloading.
  void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = "the calculation package cannot be drawn: " + plugin.string() + " cannot be loaded" +
            (why != nullptr ? std::string(" (") + why + ")" : std::string());
    return false;
  }
  const auto entry = reinterpret_cast<WritePackageEntry>(dlsym(handle, kPdfPluginEntry));
  if (entry == nullptr) {
    error = "the calculation package cannot be drawn: " + plugin.string() + " has no entry point";
    return false;
  }
  return entry(&files, &design, &info, &pdf, &error);
}

}  // namespace korva::cli
