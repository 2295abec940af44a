// The exported entry point of the engine library KORVA2015_DLL.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/driver/run_analysis.h"

// A Windows DLL exports what is marked for export (and then nothing else); an ELF shared
// library what has default visibility (everything else is built hidden).
#ifdef _WIN32
#define KORVA_API extern "C" __declspec(dllexport)
#else
#define KORVA_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

void ConsoleLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

/// Runs one analysis for request code 1, with the files named in "names.dat" in the
/// working directory, and returns its status (0 completed, 1 stopped). Any other code
/// returns 1 and touches no file.
KORVA_API std::int32_t IKORVA(std::int32_t request) noexcept {
  if (request != 1) return 1;
  try {
    const korva::RunResult result = korva::RunFromNamesFile("names.dat", {}, ConsoleLine);
    std::fflush(stdout);
    return result.status;
  } catch (...) {
    return 1;  // the caller only ever sees a status
  }
}

/// The same entry under the name the desktop program looks up.
KORVA_API std::int32_t _IKORVA(std::int32_t request) noexcept { return IKORVA(request); }
