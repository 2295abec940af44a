// Runs whose inputs cannot be used as entered: each says so once per method and layer,
// in the report, on the console and in the run's warnings, and only for methods shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/golden.h"
#include "tests/engine/project_text.h"

namespace korva {
namespace {

using test::ProjectText;

// An SI closed 762 mm pipe pile, 50 m embedded, in one sand layer 0 to 60 m (γ' = 10
// kN/m³, φ and N as given, qc as given); `methods` the nine selection flags (file codes
// 1 to 9), API RP 2A for load transfer.
ProjectText SiSand(const std::string& methods, double qc, double phi = 35, double blows = 20) {
  ProjectText p;
  p.Set(4, "2 1 2 1 ");
  p.Set(5, "0 0 762 0 210000000 50 0");
  p.Set(7, "0 1 1 0 4 0");
  p.Set(8, methods);
  std::ostringstream top, values;
  top << " 1 0.8 10 " << phi << " 20 ";
  values << "0 0 0.0 " << blows << " 0.0 0.0 " << qc << " 0 0 1 1 0 ";
  p.Set(10, "0.0" + top.str()).Set(11, values.str());
  p.Set(12, "60" + top.str()).Set(13, values.str());
  return p;
}

// A sounding from `from` to `to` m, one reading a metre, qc = 5000 + 100·depth kPa.
std::string Sounding(int from, int to) {
  std::string text = " 2 " + std::to_string(to - from + 1) + "\r\n";
  for (int z = from; z <= to; ++z) text += std::to_string(z) + " " + std::to_string(5000 + 100 * z) + "\r\n";
  return text;
}

struct Project {
  test::TempDir dir;
  RunResult result;
  std::vector<std::string> console;
  std::vector<std::string> report;

  Project(const ProjectText& project, const std::string& cpt = {}) {
    project.Write(dir.path() / "pile.kv7d");
    if (!cpt.empty()) std::ofstream(dir.path() / "pile.cpt", std::ios::binary) << cpt;
    test::ProjectRun run{dir.path() / "pile.kv7d", dir.path()};
    run.console = [this](std::string_view line) { console.emplace_back(line); };
    result = test::RunProject(run);
    report = test::ReadLines(dir.path() / "pile.kv7o");
  }

  int ReportCount(const std::string& text) const {
    return static_cast<int>(std::count_if(report.begin(), report.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // The warning (a part of it) is in the run's warnings once, in the report and on the
  // console.
  bool Warns(const std::string& text) const {
    const auto has = [&](const std::vector<std::string>& lines) {
      return std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    return has(result.warnings) == 1 && has(report) >= 1 && has(console) == 1;
  }
  bool WarnsAbout(const std::string& text) const {
    return std::any_of(result.warnings.begin(), result.warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
  }
};

TEST(InputWarnings, SoundingThatNoLayerOfAShownMethodReads) {
  struct Case {
    const char* what;
    const char* methods;
    double qc;
    int from, to;
    const char* expected;  // empty: no warning about the sounding
  };
  const Case cases[] = {
      {"every layer has its own qc", "0 0 0 0 0 0 1 0 0 ", 10000, 0, 70,
       "WARNING - THE CPT DATA FILE (71 READINGS FROM 0.00 TO 70.00 M) IS NOT USED: EVERY LAYER WHERE ICP/MTD READ "
       "CONE RESISTANCE HAS ITS OWN; A LAYER READS THE SOUNDING WHERE ITS CONE RESISTANCE IS 0."},
      {"no cone-based method shown", "1 0 0 1 0 0 0 0 0 ", 0, 0, 70,
       "WARNING - THE CPT DATA FILE (71 READINGS FROM 0.00 TO 70.00 M) IS NOT USED: NO SELECTED METHOD READS "
       "CONE RESISTANCE."},
      {"the sounding ends at 2 m", "0 0 0 0 0 0 1 0 0 ", 0, 0, 2,
       "WARNING - THE LAYER FROM 0.00 TO 60.00 M READS ITS CONE RESISTANCE FROM THE CPT DATA FILE BELOW ITS LAST "
       "READING AT 2.00 M; THE LAST READING, 5200.00 KPA, IS USED THERE."},
      {"the sounding starts at 5 m", "0 0 0 0 0 1 0 0 0 ", 0, 5, 70,
       "WARNING - THE LAYER FROM 0.00 TO 60.00 M READS ITS CONE RESISTANCE FROM THE CPT DATA FILE ABOVE ITS FIRST "
       "READING AT 5.00 M; THE FIRST READING, 5500.00 KPA, IS USED THERE."},
      {"the sounding covers the layer", "0 0 0 0 0 0 0 1 1 ", 0, 0, 70, ""},
  };
  for (const Case& c : cases) {
    const Project run(SiSand(c.methods, c.qc), Sounding(c.from, c.to));
    ASSERT_EQ(run.result.status, 0) << c.what << ": " << run.result.message;
    if (*c.expected != '\0') {
      EXPECT_TRUE(run.Warns(c.expected)) << c.what;
      EXPECT_EQ(run.ReportCount(c.expected), 1) << c.what;
      EXPECT_EQ(run.result.warnings.size(), 1u) << c.what;
    } else {
      EXPECT_TRUE(run.result.warnings.empty()) << c.what << ": " << run.result.warnings.front();
    }
  }
}

TEST(InputWarnings, ConeBasedMethodWithoutConeData) {
  // No layer qc, no sounding, no blow count: ICP/MTD has nothing to read. Fugro is
  // computed in the same pass but not selected, so it says nothing.
  const Project run(SiSand("0 0 0 1 0 0 1 0 0 ", 0, 35, 0));
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_TRUE(run.Warns("WARNING - ICP/MTD: NO LAYER HAS A CONE RESISTANCE AND THERE IS NO CPT DATA FILE; CONE "
                        "RESISTANCE IS TAKEN AS 2.8*N*PA FROM THE BLOW COUNTS, AND AS 0 WHERE THERE ARE NONE."));
  EXPECT_TRUE(run.Warns("WARNING - ICP/MTD: NO CONE RESISTANCE IN THE LAYER FROM 0.00 TO 60.00 M; UNIT SKIN "
                        "FRICTION AND UNIT END BEARING TAKEN AS 0 THERE."));
  EXPECT_FALSE(run.WarnsAbout("Fugro"));
  EXPECT_FALSE(run.WarnsAbout("API RP 2A"));
  EXPECT_EQ(run.result.warnings.size(), 2u);
  const auto icp = std::find_if(run.result.methods.begin(), run.result.methods.end(),
                                [](const MethodSummary& m) { return m.methodName == "ICP/MTD"; });
  ASSERT_NE(icp, run.result.methods.end());
  EXPECT_EQ(icp->ultimateCapacity, 0.0);

  // With blow counts the cone resistance comes from them: the project-level line stays,
  // the layer line goes.
  const Project withBlows(SiSand("0 0 0 1 0 0 1 0 0 ", 0, 35, 20));
  EXPECT_TRUE(withBlows.WarnsAbout("ICP/MTD: NO LAYER HAS A CONE RESISTANCE"));
  EXPECT_FALSE(withBlows.WarnsAbout("ICP/MTD: NO CONE RESISTANCE IN THE LAYER"));
}

TEST(InputWarnings, SandWithoutFrictionAngleOrBlowCount) {
  // FHWA and API RP 2A read the friction angle of sand; NGI does not (qc given).
  const Project run(SiSand("1 0 0 1 0 1 0 0 0 ", 8000, 0, 0));
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  for (const char* method : {"FHWA", "API RP 2A"}) {
    EXPECT_TRUE(run.Warns(std::string("WARNING - ") + method +
                          ": NO FRICTION ANGLE AND NO BLOW COUNT IN THE SAND LAYER FROM 0.00 TO 60.00 M; FRICTION "
                          "ANGLE TAKEN AS 0 THERE."))
        << method;
  }
  EXPECT_FALSE(run.WarnsAbout("NGI"));
  EXPECT_EQ(run.result.warnings.size(), 2u);

  // Below clay the angle last derived above is carried down (the clay's YSR sits in the
  // blow-count place): the clay-over-sand example without the sand's angles drops FHWA from
  // 652.0 to 460.9 kips, and the warning names the angle used.
  ProjectText clayOverSand;
  {
    std::ifstream in(test::SourceDir() / "examples/clay-over-sand-pipe/clay_over_sand.kv7d", std::ios::binary);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (n <= static_cast<int>(clayOverSand.lines().size())) {
        clayOverSand.Set(n, line);
      } else {
        clayOverSand.lines().push_back(line);
      }
    }
  }
  clayOverSand.Set(18, "35 1 0.8 62.6 0 20 ").Set(20, "80 1 0.8 62.6 0 40 ");
  const Project borrowed(clayOverSand);
  ASSERT_EQ(borrowed.result.status, 0) << borrowed.result.message;
  EXPECT_TRUE(borrowed.Warns("WARNING - FHWA: NO FRICTION ANGLE AND NO BLOW COUNT IN THE SAND LAYER FROM 35.00 TO "
                             "80.00 FT; THE FRICTION ANGLE LAST DERIVED ABOVE, 29.34 DEG, IS USED THERE."));
  EXPECT_NEAR(borrowed.result.methods[0].ultimateCapacity, 460.9, 0.05);

  // A blow count at either end of the layer gives the angle: no warning.
  const Project withBlows(SiSand("1 0 0 1 0 1 0 0 0 ", 8000, 0, 20));
  EXPECT_TRUE(withBlows.result.warnings.empty());
}

TEST(InputWarnings, ClayWithoutUndrainedStrengthAndSandWithoutNq) {
  struct Case {
    const char* what;
    const char* soil;    // the layer's first record after the depth
    const char* values;  // its second record
    const char* expected;
  };
  const Case cases[] = {
      {"clay with no undrained strength and no qc", " 2 0.0 10 0.0 0.0 ", "0 0 0 0 1.5 25 0 0 0 1 1 0 ",
       "WARNING - API RP 2A: NO UNDRAINED SHEAR STRENGTH IN THE LAYER FROM 0.00 TO 60.00 M; UNIT SKIN FRICTION AND "
       "UNIT END BEARING TAKEN AS 0 THERE."},
      {"sand with an angle but Nq 0", " 1 0.8 10 35 0 ", "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 ",
       "WARNING - API RP 2A: NO BEARING CAPACITY FACTOR NQ IN THE LAYER FROM 0.00 TO 60.00 M; UNIT END BEARING TAKEN "
       "AS 0 THERE."},
  };
  for (const Case& c : cases) {
    ProjectText p = SiSand("0 0 0 1 0 0 0 0 0 ", 0);
    p.Set(10, std::string("0.0") + c.soil).Set(11, c.values).Set(12, std::string("60") + c.soil).Set(13, c.values);
    const Project run(p);
    ASSERT_EQ(run.result.status, 0) << c.what << ": " << run.result.message;
    EXPECT_TRUE(run.Warns(c.expected)) << c.what;
    EXPECT_EQ(run.result.warnings.size(), 1u) << c.what;
  }
}

// The Unified method reads the cone in clay, never the undrained strength: a clay layer
// with neither is missing its cone resistance, for both the friction and the end bearing.
TEST(InputWarnings, UnifiedClayWithoutConeResistanceNamesTheCone) {
  ProjectText p = SiSand("0 0 0 0 0 0 0 0 0 1 ", 0);
  p.Set(7, "0 1 1 0 10 0");
  const char* soil = " 2 0.0 10 0.0 0.0 ";
  // No yield stress ratio either: in its place a clay's blow count would give 2.8 N pa.
  const char* values = "0 0 0 0 0 25 0 0 0 1 1 0 ";
  p.Set(10, std::string("0.0") + soil).Set(11, values).Set(12, std::string("60") + soil).Set(13, values);
  const Project run(p);
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_TRUE(run.Warns("WARNING - Unified: NO CONE RESISTANCE IN THE LAYER FROM 0.00 TO 60.00 M; UNIT SKIN FRICTION "
                        "AND UNIT END BEARING TAKEN AS 0 THERE."))
      << testing::PrintToString(run.result.warnings);
  EXPECT_FALSE(run.WarnsAbout("UNDRAINED SHEAR STRENGTH"));
}

}  // namespace
}  // namespace korva
