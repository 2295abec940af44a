// The "korva cpt" commands: listing a file, importing a sounding into a project's CPT data
// file in its units, and leaving the project alone when anything is wrong.
#include "cli/cpt_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/run_command.h"

namespace korva::cli {
namespace {

const std::filesystem::path kSource(KORVA_SOURCE_DIR);
const std::filesystem::path kData = kSource / "tests/data/cpt_import";

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    path = std::filesystem::temp_directory_path() /
           ("korva_cpt_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Scratch() { std::filesystem::remove_all(path); }
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Copies an example project (and its CPT data file, if any) into the scratch folder.
std::filesystem::path CopyProject(const Scratch& scratch, const std::string& example, const std::string& name) {
  const std::filesystem::path folder = kSource / "examples" / example;
  const std::filesystem::path project = scratch.path / (name + ".kv7d");
  std::filesystem::copy_file(folder / (name + ".kv7d"), project);
  if (std::filesystem::exists(folder / (name + ".cpt"))) std::filesystem::copy_file(folder / (name + ".cpt"), scratch.path / (name + ".cpt"));
  return project;
}

TEST(CptCommand, InfoListsSoundingsAndFailsWithTheLine) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(CptInfoCommand(kData / "borssele_wfs1_2a_excerpt.ags", out, err), kExitCompleted);
  EXPECT_NE(out.str().find("Sounding BH-WFS1-2A/CPT01"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Readings: 27, penetration 10 to 12.86 m"), std::string::npos) << out.str();
  EXPECT_TRUE(err.str().empty());

  std::ostringstream out2;
  std::ostringstream err2;
  EXPECT_EQ(CptInfoCommand(kData / "pygef_cpt_voids.gef", out2, err2), kExitUsage);
  EXPECT_NE(err2.str().find("Line 36: the file ends after 6 of the 1004 records"), std::string::npos) << err2.str();
}

TEST(CptCommand, ImportWritesTheCptDataFileInTheProjectUnits) {
  Scratch scratch;
  const std::filesystem::path si = CopyProject(scratch, "offshore-pipe-si", "offshore_pipe");
  const std::string projectBefore = Read(si);
  CptImportOptions options;
  options.file = kData / "borssele_wfs1_2a_excerpt.ags";
  options.project = si;
  options.sounding = "CPT02";
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(CptImportCommand(options, out, err), kExitCompleted) << err.str();
  EXPECT_NE(out.str().find("Imported sounding BH-WFS1-2A/CPT02 (AGS4, penetration length)"), std::string::npos)
      << out.str();
  // SI: depth in m, qc in kPa; the sounding starts 14 m down, where it was pushed.
  const std::string cpt = Read(scratch.path / "offshore_pipe.cpt");
  EXPECT_EQ(cpt.substr(0, cpt.find('\n') + 1), " 2 6\r\n");
  EXPECT_NE(cpt.find("  1.400000E+01  3.626000E+03\r\n"), std::string::npos) << cpt;
  EXPECT_NE(cpt.find("  1.410000E+01  2.466200E+04\r\n"), std::string::npos) << cpt;
  EXPECT_EQ(Read(si), projectBefore);  // the project file itself is not rewritten

  // English: depth in ft, and qc kept in ksf by the project and written in psf.
  const std::filesystem::path english = CopyProject(scratch, "h-pile", "h_pile");
  options.file = kData / "hand_voids_crlf.gef";
  options.project = english;
  options.sounding.clear();
  options.depth = "corrected";
  std::ostringstream out2;
  std::ostringstream err2;
  ASSERT_EQ(CptImportCommand(options, out2, err2), kExitCompleted) << err2.str();
  const std::string englishCpt = Read(scratch.path / "h_pile.cpt");
  // 0.99 m = 3.248031 ft; 2.5 MPa = 2500 kPa = 52.213585 ksf, taken to seven digits as
  // typed: 52.21359 ksf = 52213.59 psf.
  EXPECT_EQ(englishCpt.substr(0, englishCpt.find('\n') + 1), " 1 4\r\n");
  EXPECT_NE(englishCpt.find("  3.248031E+00  5.221359E+04\r\n"), std::string::npos) << englishCpt;
}

TEST(CptCommand, NothingChangesWhenTheImportFails) {
  Scratch scratch;
  const std::filesystem::path project = CopyProject(scratch, "offshore-pipe-si", "offshore_pipe");
  const std::string before = Read(scratch.path / "offshore_pipe.cpt");
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::string sounding;
    std::string depth;
    const char* message;
  };
  const Case cases[] = {
      {"several soundings", kData / "borssele_wfs1_2a_excerpt.ags", "", "penetration", "holds 2 soundings"},
      {"unknown sounding", kData / "borssele_wfs1_2a_excerpt.ags", "CPT09", "penetration", "no sounding named CPT09"},
      {"no corrected depth", kData / "borssele_wfs1_2a_excerpt.ags", "CPT01", "corrected", "has no corrected depth"},
      {"bad depth choice", kData / "borssele_wfs1_2a_excerpt.ags", "CPT01", "vertical", "--depth is penetration or corrected"},
      {"truncated file", kData / "pygef_cpt_voids.gef", "", "penetration", "Line 36:"},
      {"missing file", kData / "none.gef", "", "penetration", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CptImportOptions options;
    options.file = c.file;
    options.project = project;
    options.sounding = c.sounding;
    options.depth = c.depth;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CptImportCommand(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(Read(scratch.path / "offshore_pipe.cpt"), before);
  }
}

TEST(CptCommand, CsvColumnsAndUnitsFromTheCommandLine) {
  Scratch scratch;
  const std::filesystem::path project = CopyProject(scratch, "offshore-pipe-si", "offshore_pipe");
  {
    std::ofstream csv(scratch.path / "plain.csv", std::ios::binary);
    csv << "z,resistance,friction\n1.0,2.0,10\n2.0,3.5,12\n";
  }
  CptImportOptions options;
  options.file = scratch.path / "plain.csv";
  options.project = project;
  std::ostringstream out;
  std::ostringstream err;
  // The header names no cone resistance the guess would find.
  EXPECT_EQ(CptImportCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find("choose the column of cone resistance"), std::string::npos) << err.str();
  options.qcColumn = "2";
  options.depthUnit = "m";
  options.qcUnit = "MPa";
  std::ostringstream out2;
  std::ostringstream err2;
  ASSERT_EQ(CptImportCommand(options, out2, err2), kExitCompleted) << err2.str();
  EXPECT_NE(Read(scratch.path / "offshore_pipe.cpt").find("  2.000000E+00  3.500000E+03\r\n"), std::string::npos);
}

TEST(CptCommand, ExampleProjectReimportsToTheSameFileAndRuns) {
  // The example's CPT data file is the import of the GEF file beside it; importing again
  // gives the same bytes, and the project runs.
  Scratch scratch;
  const std::filesystem::path folder = kSource / "examples/cpt-import-si";
  const std::filesystem::path project = scratch.path / "a2_pile_with_cpt.kv7d";
  std::filesystem::copy_file(folder / "a2_pile_with_cpt.kv7d", project);
  CptImportOptions options;
  options.file = folder / "a2_cpt1.gef";
  options.project = project;
  options.depth = "corrected";
  options.useForLayers = true;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(CptImportCommand(options, out, err), kExitCompleted) << err.str();
  EXPECT_NE(out.str().find("3500 readings were averaged over 1000 equal depth intervals"), std::string::npos);
  // Its layers already read the sounding: nothing to change, and the import says so.
  EXPECT_NE(out.str().find("The sounding gives the cone resistance of layer 1 (Sand, 0 to 15 m), layer 2 (Clay, 15 "
                           "to 30 m) and layer 3 (Sand, 30 to 70 m).\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("qc set to 0"), std::string::npos) << out.str();
  EXPECT_EQ(Read(scratch.path / "a2_pile_with_cpt.cpt"), Read(folder / "a2_pile_with_cpt.cpt"));
  EXPECT_EQ(Read(project), Read(folder / "a2_pile_with_cpt.kv7d"));
  const Clock clock = [] { return io::LocalTime{2026, 12, 12, 9, 0, 0}; };
  EXPECT_EQ(RunProjectBesideItself(project, clock).status, 0);
}

TEST(CptCommand, ImportStatesWhichLayersUseTheSoundingAndOffersToMakeThemUseIt) {
  // The offshore example types qc in every layer: an imported sounding would change nothing.
  Scratch scratch;
  const std::filesystem::path project = CopyProject(scratch, "offshore-pipe-si", "offshore_pipe");
  CptImportOptions options;
  options.file = kSource / "examples/cpt-import-si/a2_cpt1.gef";
  options.project = project;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(CptImportCommand(options, out, err), kExitCompleted) << err.str();
  EXPECT_NE(out.str().find("No layer uses the sounding: a layer takes its cone resistance from the sounding only "
                           "where its qc is 0.\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("import again with --use-for-layers"), std::string::npos) << out.str();
  const Clock clock = [] { return io::LocalTime{2026, 12, 12, 9, 0, 0}; };
  const RunResult unused = RunProjectBesideItself(project, clock);
  ASSERT_EQ(unused.status, 0) << unused.message;
  ASSERT_EQ(unused.warnings.size(), 1u);
  EXPECT_NE(unused.warnings[0].find("IS NOT USED"), std::string::npos) << unused.warnings[0];

  // With --use-for-layers every layer it reaches reads it; the project is rewritten.
  options.useForLayers = true;
  std::ostringstream out2;
  ASSERT_EQ(CptImportCommand(options, out2, err), kExitCompleted) << err.str();
  EXPECT_NE(out2.str().find("Layer 1: qc set to 0 at the top and the bottom"), std::string::npos) << out2.str();
  EXPECT_NE(out2.str().find("Project rewritten: "), std::string::npos) << out2.str();
  EXPECT_NE(out2.str().find("The sounding gives the cone resistance of layer 1 (Sand, 0 to "), std::string::npos)
      << out2.str();
  const RunResult used = RunProjectBesideItself(project, clock);
  ASSERT_EQ(used.status, 0) << used.message;
  EXPECT_TRUE(used.warnings.empty()) << used.warnings.front();
  EXPECT_NE(used.methods[1].ultimateCapacity, unused.methods[1].ultimateCapacity);  // NGI reads the sounding
}

}  // namespace
}  // namespace korva::cli
