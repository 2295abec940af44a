// Fuzz target: one complete run on arbitrary bytes. The bytes before the first
// "\n#CPT#\n" are the input data file, the bytes after it the CPT data file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/driver/run_analysis.h"

namespace {

const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("korva_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n#CPT#\n";
  const std::size_t split = all.find(kSeparator);
  const std::filesystem::path& dir = WorkDir();
  korva::io::RunNamesFile names;
  names.versionTag = "2015.7.1    ";
  names.inputDataPath = dir / "fuzz.kv7d";
  names.reportPath = dir / "fuzz.kv7o";
  names.plotDataPath = dir / "fuzz.kv7p";
  names.cptDataPath = dir / "fuzz.cpt";
  Write(names.inputDataPath, all.substr(0, split));
  std::filesystem::remove(names.cptDataPath);
  if (split != std::string_view::npos) Write(names.cptDataPath, all.substr(split + kSeparator.size()));

  const korva::RunResult result =
      korva::RunAnalysis({names, [] { return korva::io::LocalTime{2015, 3, 5, 9, 7, 3}; }, {}});
  // A run either completes or stops with a message; nothing else is acceptable.
  if (result.status != 0 && (result.status != 1 || result.message.empty())) std::abort();
  return 0;
}
