// Helpers of the golden-file tests: fixed runs of the engine and line-by-line comparison.
#include "tests/engine/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/io/run_names.h"

namespace korva::test {

// Returns a reference to one function-local flag, so whatever sets it and ExpectMatchesGolden read
// the same value; it starts false, and comparisons then fail on a mismatch instead of rewriting
// the expected file.
bool& UpdateGoldenFiles() {
  static bool update = false;
  return update;
}

std::filesystem::path SourceDir() { return KORVA_SOURCE_DIR; }

TempDir::TempDir() {
  // The counter together with the process id makes each TempDir name distinct, for example
  // korva_test_4242_0 and then korva_test_4242_1; the id keeps test processes that run at the same
  // time apart in the shared temporary folder.
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("korva_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // A folder left by an earlier process with the same id and count is removed first, so the test
  // always starts in an empty folder.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from throwing out of the destructor when the folder
  // cannot be deleted.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps every CR byte, so ReadLines strips line ends itself and behaves the same on
  // every platform; a file that cannot be opened gives no characters and so reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    // Only one trailing CR is removed, so both CR LF and LF files give the same lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

namespace {

// The folder of the input file differs from machine to machine.
std::string Masked(const std::string& line) {
  static const std::string kFolderLine = "     Path to file locations      : ";
  // rfind at position 0 is a prefix test; the rest of the line after the label becomes "<folder>".
  return line.rfind(kFolderLine, 0) == 0 ? kFolderLine + "<folder>" : line;
}

}  // namespace

void ExpectMatchesGolden(const std::filesystem::path& actual, const std::filesystem::path& expected) {
  std::vector<std::string> got = ReadLines(actual);
  // Both sides are masked, so a golden file holding a real folder still compares equal with one
  // written under update mode.
  for (std::string& line : got) line = Masked(line);
  // In update mode the masked lines are written with CR LF ends and the function returns without
  // comparing, so the test passes.
  if (UpdateGoldenFiles()) {
    std::filesystem::create_directories(expected.parent_path());
    std::ofstream out(expected, std::ios::binary);
    for (const std::string& line : got) out << line << "\r\n";
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(expected)) << "missing golden file " << expected
                                                 << " (run the tests with --update-golden)";
  std::vector<std::string> want = ReadLines(expected);
  for (std::string& line : want) line = Masked(line);
  // The shared lines are compared first, so a file that differs both in length and in content
  // reports its first differing line; FAIL returns from the function, so only one difference is
  // reported.
  const std::size_t n = std::min(got.size(), want.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (got[i] != want[i]) {
      // The unmasked actual file is kept next to the golden file under the name with ".actual"
      // added, overwriting any earlier copy.
      std::filesystem::copy_file(actual, std::filesystem::path(expected).concat(".actual"),
                                 std::filesystem::copy_options::overwrite_existing);
      FAIL() << expected.filename() << " line " << i + 1 << " differs\n expected: [" << want[i]
             << "]\n   actual: [" << got[i] << "]";
    }
  }
  // Reached only when every shared line matched, for example 10 lines against 12.
  if (got.size() != want.size()) {
    std::filesystem::copy_file(actual, std::filesystem::path(expected).concat(".actual"),
                               std::filesystem::copy_options::overwrite_existing);
    FAIL() << expected.filename() << ": expected " << want.size() << " lines, got " << got.size();
  }
}

// dir is declared first in TextRun, so the folder exists before this body runs; the project is
// always named pile.kv7d, which is why the report is read from pile.kv7o in the same folder.
TextRun::TextRun(const std::string& text) {
  const auto path = dir.path() / "pile.kv7d";
  std::ofstream(path, std::ios::binary) << text;
  result = RunProject(path, dir.path(), &console);
  report = ReadLines(dir.path() / "pile.kv7o");
}

// Matches whole lines exactly, not substrings.
bool TextRun::ReportHas(const std::string& line) const {
  return std::find(report.begin(), report.end(), line) != report.end();
}

bool TextRun::ConsoleHas(const std::string& line) const {
  return std::find(console.begin(), console.end(), line) != console.end();
}

}  // namespace korva::test
