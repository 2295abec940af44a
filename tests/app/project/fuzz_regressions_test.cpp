// Findings of the fuzz targets, kept as files and checked again on every test run: the
// same properties as the fuzz targets (tests/fuzz/fuzz_checks.h), one folder per target.
#include <gtest/gtest.h>

#include "tests/app/project/project_test_support.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/journal_recovery_check.h"

namespace korva::fuzz {
namespace {

using Check = std::string (*)(std::string_view, const std::filesystem::path&);

void CheckFolder(const char* folder, Check check) {
  const std::filesystem::path path = std::filesystem::path(KORVA_SOURCE_DIR) / "tests" / "fuzz" / folder;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    app::test::ScratchFolder scratch;
    EXPECT_EQ(check(ReadBytes(entry.path()), scratch.path()), "");
  }
}

TEST(FuzzFindings, RunNamesFiles) { CheckFolder("regressions-names", CheckRunNames); }
TEST(FuzzFindings, ProjectFilesReadWriteAndReadBack) { CheckFolder("regressions-project", CheckProjectRoundTrip); }
TEST(FuzzFindings, PlotDataFiles) { CheckFolder("regressions-plot", CheckPlotData); }
TEST(FuzzFindings, CompletedRunsLoadInTheDesktopProgram) { CheckFolder("regressions", CheckRunAndLoad); }
TEST(FuzzFindings, JournalRecoveryOnPlantedFiles) { CheckFolder("regressions-journal", CheckJournalRecovery); }

}  // namespace
}  // namespace korva::fuzz
