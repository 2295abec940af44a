// Loading the calculation-package plug-in from the program's own folder.
#include "cli/pdf_plugin.h"

#include <dlfcn.h>

#include <system_error>

namespace korva::cli {

bool WriteCalculationPackageWithPlugin(const app::TPackageFiles& files, const app::TDesignOptions& design,
                                       const app::TPackageInfo& info, const std::filesystem::path& pdf,
                                       std::string& error) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path plugin = (ec ? std::filesystem::path(".") : self.parent_path()) / kPdfPluginName;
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
