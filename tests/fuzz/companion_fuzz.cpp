// libFuzzer target: the files the front ends read and write beside a project. The first byte
// chooses what the rest is: a design file (.kvdesign), a load-test file (.kvloadtest), a
// load-test table (CSV), or bytes for the safe writer. Each file is written to disk through
// the safe writer and read back through the readers, as the command line does. Any crash,
// sanitizer report or broken promise (a file accepted that does not write and read back, a
// write that does not read back byte for byte, a temporary left behind) stops it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/design/design_options.h"
#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_csv.h"
#include "common/safe_file.h"

namespace {

using namespace korva;
namespace fs = std::filesystem;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("korva_fuzz_companion_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The folder holds exactly the names given: no temporary was left.
void CheckOnly(std::initializer_list<const char*> names) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    (void)entry;
    ++count;
  }
  Check(count == names.size());
  for (const char* name : names) Check(fs::is_regular_file(Folder() / name));
}

void Design(std::string_view bytes) {
  const fs::path path = Folder() / "p.kvdesign";
  std::string error;
  Check(WriteFileSafely(path, bytes, error));
  std::optional<app::TDesignOptions> read;
  try {
    read = app::ReadDesignFile(path);
  } catch (const app::EDesignFile&) {
    return;
  }
  Check(read.has_value());
  for (const std::optional<double>& load : {read->compressionLoad, read->tensionLoad}) {
    if (load) Check(std::isfinite(*load) && *load > 0.0 && *load < app::kMaxDesignLoad);
  }
  // What was accepted writes and reads back.
  try {
    app::WriteDesignFile(path, *read);
    Check(app::ReadDesignFile(path).has_value());
  } catch (const app::EDesignFile&) {
    Check(false);
  }
  CheckOnly({"p.kvdesign"});
}

void LoadTest(std::string_view bytes) {
  const fs::path path = Folder() / "p.kvloadtest";
  std::string error;
  Check(WriteFileSafely(path, bytes, error));
  const app::TLoadTestRead read = app::ReadLoadTestFile(path);
  Check(read.test.has_value() || !read.error.empty());
  if (!read.test) return;
  Check(app::WriteLoadTestFile(path, *read.test, error));
  const app::TLoadTestRead again = app::ReadLoadTestFile(path);
  Check(again.test.has_value() && again.test->points.size() == read.test->points.size());
  CheckOnly({"p.kvloadtest"});
}

void LoadTestTable(std::string_view bytes) {
  app::TLoadTestCsvColumns columns;
  columns.load = "1";
  columns.settlement = "2";
  columns.loadUnit = "kN";
  columns.settlementUnit = "mm";
  const app::TLoadTestImport imported = app::ImportLoadTestCsv(bytes, columns);
  Check(imported.test.has_value() || !imported.message.empty());
}

void Writer(std::string_view bytes) {
  const fs::path path = Folder() / "out.bin";
  std::string error;
  Check(WriteFileSafely(path, bytes, error));
  std::string back;
  Check(ReadRegularFile(path, bytes.size() + 1, back, error) == ReadStatus::Read);
  Check(back == bytes);
  // An output over itself as an input is refused and changes nothing.
  Check(!WriteFileSafely(path, "other", error, {{path, "the input"}}));
  Check(ReadRegularFile(path, bytes.size() + 1, back, error) == ReadStatus::Read && back == bytes);
  CheckOnly({"out.bin"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
  switch (data[0] % 4) {
    case 0:
      Design(bytes);
      break;
    case 1:
      LoadTest(bytes);
      break;
    case 2:
      LoadTestTable(bytes);
      break;
    default:
      Writer(bytes);
      break;
  }
  return 0;
}
