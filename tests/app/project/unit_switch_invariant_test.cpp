// A unit system is presentation: switching a project's units (and back) never changes its
// design. Checked over every example and benchmark project, in both directions: the
// engine's capacities for the switched project equal the original's after converting
// units, and switching back gives a file equal to the original, value for value.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/project/project_file.h"
#include "engine/driver/run_analysis.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::ReadBytes;
using test::ScratchFolder;

std::vector<std::filesystem::path> Projects() {
  std::vector<std::filesystem::path> projects = test::ExampleProjects();
  const std::filesystem::path bench = std::filesystem::path(KORVA_SOURCE_DIR) / "bench" / "data";
  for (const char* name : {"typical.kv7d", "largest.kv7d"}) projects.push_back(bench / name);
  return projects;
}

// Opens `source`, switches to each of `units` in turn and saves the project as `target`.
void SwitchAndSave(const std::filesystem::path& source, const std::filesystem::path& target,
                   std::initializer_list<int> units) {
  TProjectTables tables;
  auto project = test::OpenProject(tables, source);
  for (int system : units) project->SetUnits(system);
  SaveProjectAs(*project, target);
}

int UnitsOf(const std::filesystem::path& project) {
  TProjectTables tables;
  return test::OpenProject(tables, project)->UnitSystem;
}

RunResult Analyse(const std::filesystem::path& input, const std::filesystem::path& folder, const std::string& stem) {
  return test::RunSavedProject(input, folder, stem, /*alwaysNameCpt=*/false);
}

TEST(UnitSwitchInvariant, SwitchingThereAndBackGivesTheOriginalValues) {
  ScratchFolder folder;
  for (const auto& source : Projects()) {
    const int own = UnitsOf(source);
    const int other = own == kEnglishUnits ? kSiUnits : kEnglishUnits;
    SCOPED_TRACE(source.filename().string());
    SwitchAndSave(source, folder / "own.kv7d", {});
    // In memory, and through a saved file of the other system as `korva convert` does.
    SwitchAndSave(source, folder / "memory.kv7d", {other, own});
    SwitchAndSave(source, folder / "other.kv7d", {other});
    SwitchAndSave(folder / "other.kv7d", folder / "back.kv7d", {own});
    for (const char* name : {"memory", "back"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(ReadBytes(folder / "own.kv7d"), ReadBytes(folder / (std::string(name) + ".kv7d")));
      EXPECT_EQ(ReadBytes(folder / "own.cpt"), ReadBytes(folder / (std::string(name) + ".cpt")));
    }
  }
}

TEST(UnitSwitchInvariant, ApiTableCodeSurvivesTheSwitch) {
  // 9999 as the maximum side friction means "take the API limit by friction angle": a code
  // that a unit switch must leave as it is (0, "no limit", survives by itself).
  ScratchFolder folder;
  const std::filesystem::path offshore =
      std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "offshore-pipe-si" / "offshore_pipe.kv7d";
  SwitchAndSave(offshore, folder / "english.kv7d", {kEnglishUnits});
  const test::EngineInput english = test::ReadWithEngine(folder / "english.kv7d");
  const test::EngineInput si = test::ReadWithEngine(offshore);
  ASSERT_EQ(english.soil.size(), si.soil.size());
  int codes = 0;
  for (std::size_t i = 0; i < si.soil.size(); ++i) {
    if (si.soil[i].maxUnitFriction != 9999.0) continue;
    ++codes;
    // The engine holds English stresses in ksf: the file's 9999 psf reads as 9.999 ksf.
    EXPECT_EQ(english.soil[i].maxUnitFriction * 1000.0, 9999.0) << "soil point " << i + 1;
  }
  EXPECT_GT(codes, 0);
}

// Capacity rows of every selected method from a plot data file: penetration, skin
// friction, end bearing, total.
std::vector<std::array<double, 4>> CapacityRows(const std::filesystem::path& plot) {
  std::istringstream in(ReadBytes(plot));
  int methods = 0, rows = 0, units = 0, transfer = 0;
  in >> methods >> rows >> units >> transfer;
  std::vector<std::array<double, 4>> out;
  for (int i = 0; i < methods * rows; ++i) {
    std::array<double, 4> row{};
    double unitFriction = 0.0;
    in >> row[0] >> row[1] >> row[2] >> row[3] >> unitFriction;
    out.push_back(row);
  }
  return out;
}

TEST(UnitSwitchInvariant, SwitchedProjectHasTheSameCapacities) {
  ScratchFolder folder;
  for (const auto& source : Projects()) {
    SCOPED_TRACE(source.filename().string());
    const int own = UnitsOf(source);
    const int other = own == kEnglishUnits ? kSiUnits : kEnglishUnits;
    SwitchAndSave(source, folder / "own.kv7d", {});
    SwitchAndSave(source, folder / "other.kv7d", {other});
    const RunResult a = Analyse(folder / "own.kv7d", folder.path(), "own");
    const RunResult b = Analyse(folder / "other.kv7d", folder.path(), "other");
    ASSERT_EQ(a.status, 0) << a.message;
    ASSERT_EQ(b.status, 0) << b.message;

    const auto ownRows = CapacityRows(folder / "own.kv7p");
    const auto otherRows = CapacityRows(folder / "other.kv7p");
    ASSERT_EQ(ownRows.size(), otherRows.size());
    // From the other system back into the project's own: feet or metres, kips or kN.
    const double length = own == kEnglishUnits ? 1.0 / 0.3048 : 0.3048;
    const double force = own == kEnglishUnits ? 1.0 / 4.4482216152605 : 4.4482216152605;
    for (std::size_t r = 0; r < ownRows.size(); ++r) {
      // Penetrations print with two decimals in either system (0.005 m = 0.016 ft).
      EXPECT_NEAR(otherRows[r][0] * length, ownRows[r][0], 0.02) << "penetration, row " << r;
      for (int c = 1; c < 4; ++c) {
        const double expected = ownRows[r][c];
        const double converted = otherRows[r][c] * force;
        // Both tables print 0.1 kip or kN (0.45 kN at most); beyond that only the
        // engine's own constants differ between the systems (atmospheric pressure of
        // the end bearing 2.1168 ksf against 100 kPa, 39.37 in per metre), by under 1 %,
        // and a USACE critical depth that falls on the other side of a node takes 2 %
        // for a row or two. The code 9999 converted as a stress moved API by 71 %.
        EXPECT_LE(std::abs(converted - expected), 0.5 + 0.025 * std::abs(expected))
            << "column " << c << ", row " << r << ": " << expected << " against " << converted;
      }
    }
  }
}

}  // namespace
}  // namespace korva::app
