// Inputs the fuzzer once found troublesome, run again as whole analyses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/engine/golden.h"

namespace korva {
namespace {

TEST(FuzzRegressions, EveryKeptInputEndsWithAStatusAndFiniteNumbers) {
  const auto folder = test::SourceDir() / "tests" / "fuzz" / "regressions";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = test::ReadFile(entry.path());
    const std::size_t split = bytes.find("\n#CPT#\n");
    test::TempDir dir;
    std::ofstream(dir.path() / "pile.kv7d", std::ios::binary) << bytes.substr(0, split);
    if (split != std::string::npos) std::ofstream(dir.path() / "pile.cpt", std::ios::binary) << bytes.substr(split + 7);
    const RunResult r = test::RunProject(dir.path() / "pile.kv7d", dir.path());
    EXPECT_TRUE(r.status == 0 || (r.status == 1 && !r.message.empty()));
    for (const std::string& line : test::ReadLines(dir.path() / "pile.kv7p")) {
      EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace korva
