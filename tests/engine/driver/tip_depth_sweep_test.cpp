// Every example analysed with its tip at a series of depths from just below the ground
// line to the full length: no number may come out as NaN, infinity or a field of
// asterisks, in English or SI units.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tests/engine/golden.h"
#include "tests/engine/plot_reader.h"

namespace korva {
namespace {

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A numeric field that overflowed or held a non-finite value prints as asterisks next to
// numbers; box rules and titles hold no digits beside a run of asterisks.
bool HasBadNumber(const std::string& line) {
  bool digit = false;
  for (char c : line) digit = digit || std::isdigit(static_cast<unsigned char>(c));
  const bool stars = line.find("**") != std::string::npos && line.find("* ") == std::string::npos &&
                     line.find_first_not_of(" *") != std::string::npos;
  return (digit && stars) || line.find("nan") != std::string::npos || line.find("inf") != std::string::npos;
}

TEST(TipDepthSweep, NoNonFiniteOrOverflowingNumbers) {
  const struct {
    const char* project;
    bool extra;
  } kExamples[] = {{"clay-over-sand-pipe/clay_over_sand.kv7d", false},
                   {"offshore-pipe-si/offshore_pipe.kv7d", true},
                   {"h-pile/h_pile.kv7d", false}};
  for (const auto& example : kExamples) {
    const auto source = test::SourceDir() / "examples" / example.project;
    std::vector<std::string> lines = Split(test::ReadFile(source));
    std::istringstream pile(lines[4]);
    std::vector<double> values;
    for (double v; pile >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), 7u);
    const double stickup = values[6];
    const double embedded = values[5] - stickup;
    for (int step = 1; step <= 8; ++step) {
      const double tip = embedded * step / 8.0;
      SCOPED_TRACE(std::string(example.project) + " tip at " + std::to_string(tip));
      std::ostringstream record;
      for (int i = 0; i < 7; ++i) record << (i ? " " : "") << (i == 5 ? stickup + tip : values[i]);
      lines[4] = record.str();
      test::TempDir dir;
      std::string text;
      for (const std::string& line : lines) text += line + "\r\n";
      const auto project = dir.path() / source.filename();
      std::ofstream(project, std::ios::binary) << text;
      std::error_code noCpt;  // only the offshore example has a CPT data file
      std::filesystem::copy_file(std::filesystem::path(source).replace_extension(".cpt"),
                                 std::filesystem::path(project).replace_extension(".cpt"), noCpt);
      const RunResult r = test::RunProject(project, dir.path());
      ASSERT_EQ(r.status, 0) << r.message;
      for (const std::string& line : test::ReadLines(dir.path() / source.filename().replace_extension(".kv7o"))) {
        EXPECT_FALSE(HasBadNumber(line)) << line;
      }
      const auto plot = dir.path() / source.filename().replace_extension(".kv7p");
      for (const std::string& line : test::ReadLines(plot)) EXPECT_FALSE(HasBadNumber(line)) << line;
      EXPECT_EQ(test::ReadPlotData(plot, example.extra).error, "");
    }
  }
}

}  // namespace
}  // namespace korva
