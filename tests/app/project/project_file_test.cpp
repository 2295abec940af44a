// Tests of the project files: the written layout, the CPT companion file, the two earlier
// formats with their absent-item rules, read errors, saving through a temporary file and
// the Save / Save As decisions.
#include "app/project/project_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/project/text_file.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::Lines;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string ClayOverSand() {
  return ReadBytes(std::filesystem::path(KORVA_SOURCE_DIR) / "examples/clay-over-sand-pipe/clay_over_sand.kv7d");
}

// A KORVA 2014 project: stick-up, t-z factors and method flags, but no adhesion method.
constexpr const char* k2014File =
    "Old 2014 Pile\nDesigner\nJob\n"
    "1 2 4 1\n"
    "0 0 18 17 29000000 70 2\n"
    "0 0\n"
    "0 1 1 0 1 1\n"
    "1 1 0 1 0 0 0 0 0\n"
    "80 0\n"
    "0.0 1 0.8 120 32 20\n"
    "0 0 0.0 12 0.0 0.0 100 0 0 0.9 0.8\n"
    "40 1 0.8 120 34 40\n"
    "0 0 0.0 20 0.0 0.0 200 0 0 0.9 0.8\n"
    "40 2 0.0 55 0.0 0.0\n"
    "0 0 1200 500 1.2 30 0.0 0 0 1 1\n"
    "80 2 0.0 55 0.0 0.0\n"
    "0 0 2000 800 1.2 30 0.0 0 0 1 1\n"
    "0\n0 1\n0 0\n0 0\n1 15\n";

// A KORVA Plus 5 project: no stick-up, method flags, reduction factors or critical depth;
// three words on the units line and one on the section count line.
constexpr const char* kPlus5File =
    "Plus 5 Pile\nDesigner\nJob\n"
    "1 1 4\n"
    "0 0 18 17 29000000 70\n"
    "0 0 0 1\n"
    "1 0 5\n"
    "80 12.5\n"
    "0.0 1 0.8 120 32 20\n"
    "0 0 0.0 12 0.0 0.0 100 50 60\n"
    "40 1 0.8 120 34 40\n"
    "0 0 0.0 20 0.0 0.0 200 70 80\n"
    "40 2 0.0 55 0.0 0.0\n"
    "0 0 1200 500 1.2 30 0.0 90 95\n"
    "80 2 0.0 55 0.0 0.0\n"
    "0 0 2000 800 1.2 30 0.0 90 95\n"
    "0\n0 1\n0 0\n0\n";

TProjectReadResult ReadText(TProjectTables& tables, const ScratchFolder& folder, const std::string& name,
                            const std::string& text, int format) {
  WriteBytes(folder / name, text);
  return CreateFromFile(tables, folder / name, format);
}

TEST(ProjectFileWriter, WritesTheInputDataLayoutWithCrLf) {
  ScratchFolder folder;
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = (folder / "layout.kv7d").string();
  project.PrintEvery = 0;
  project.IncrementLength = 0.0;
  project.NoncircularTipArea = 55.0;  // left from a noncircular section
  project.NoncircularPerimeter = 60.0;
  project.OuterDiameter = 24.0;
  project.InnerDiameter = 23.0;
  project.ElasticModulus = 29000000.0;
  project.TotalLength = 80.0;
  tables.soilLayers.setRowCount(3);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(0, 10.0);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(1, 30.0);
  tables.soilLayers.column(layer_column::kBottomDepth).setFloat(2, 60.5);
  tables.soilLayers.column(layer_column::kSoilType).setInteger(1, kSoilClay);
  tables.soilLayers.column(layer_column::kSoilType).setInteger(2, kSoilSilt);
  tables.layerData(0).column(sand_column::kUserSkinFriction).setFloat(1, 800.0);
  TGridTable& clay = tables.layerData(1);
  clay.column(clay_column::kUnitWeight).setFloat(0, 55.0);
  clay.column(clay_column::kAdhesionMethod).setInteger(0, 2);
  tables.layerData(2).column(silt_column::kDummy).setFloat(0, 7.0);

  WriteProjectFile(project);
  const std::string bytes = ReadBytes(project.FileName);
  EXPECT_EQ(bytes.substr(0, 10), "New Pile\r\n");
  const std::vector<std::string> lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[3], "1 1 6 0 ");
  EXPECT_EQ(lines[4], "0 0 24 23 29000000 80 0");  // circular: no perimeter, no tip area
  EXPECT_EQ(lines[6], "0 1 1 0 4 0");
  EXPECT_EQ(lines[7], "0 0 0 1 0 0 0 0 0 ");
  EXPECT_EQ(lines[8], "60.5 0");
  EXPECT_EQ(lines[9], "0.0 1 0 0 0 0 ");
  EXPECT_EQ(lines[11], "10 1 0 0 0 0 ");
  EXPECT_EQ(lines[12], "0 0 0.0 0 0.0 0.0 0 0 0 1 1 0 ");  // the user's value is erased with API
  EXPECT_EQ(lines[13], "10 2 0.0 55 0.0 0.0 ");
  EXPECT_EQ(lines[14], "0 0 0 0 0 0 0 0 0 1 1 2 ");
  EXPECT_EQ(lines[17], "30 3 0 0 0 0.0 ");
  EXPECT_EQ(lines[18], "0 0 0 0 0.0 0.0 0.0 0.0 0.0 1 1 0 ");
  EXPECT_EQ(lines[19], "60.5 3 0 0 0 0.0 ");
  EXPECT_EQ(lines[21], "0");  // no extra t-z depths: the loading record follows
  EXPECT_EQ(lines[22], "0 1");
  EXPECT_EQ(lines[24], "2 0");
  EXPECT_EQ(lines[25], "0 0");
  EXPECT_EQ(lines[27], "0 0");
  EXPECT_EQ(project.NoncircularTipArea, 0.0);
  EXPECT_EQ(project.PrintEvery, 1);
  EXPECT_EQ(project.IncrementLength, 1.0);
  // A project without cone data still gets its companion file.
  EXPECT_EQ(ReadBytes(folder / "layout.cpt"), " 1 0\r\n");
  EXPECT_EQ(project.CptFileName, (folder / "layout.cpt").string());
}

TEST(ProjectFileWriter, UserValuesSurviveWhileUserSpecIsUsedAnywhere) {
  struct Case {
    const char* name;
    int loadTransfer;
    int userSelected;
    double expected;
  };
  const Case cases[] = {{"API only", method::kApi, 0, 0.0},
                        {"User Spec. for load transfer", method::kUserSpecified, 1, 800.0},
                        {"User Spec. for capacity only", method::kApi, 1, 800.0}};
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    TProgramData project(tables);
    project.FileName = (folder / "user.kv7d").string();
    project.LoadTransferMethod = c.loadTransfer;
    project.CapacityMethods[method::kUserSpecified] = c.userSelected;
    tables.layerData(0).column(sand_column::kUserEndBearing).setFloat(0, 800.0);
    WriteProjectFile(project);
    EXPECT_EQ(tables.layerData(0).column(sand_column::kUserEndBearing).getFloat(0), c.expected);
  }
}

TEST(ProjectFileWriter, CptPointsKeepTheirDigitsInPoundsPerSquareFoot) {
  ScratchFolder folder;
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = (folder / "cone.kv7d").string();
  // qc ksf at ft: seven digits where they say it all, every digit a reading carries
  // otherwise (up to 15), so closely spaced readings never merge.
  project.SetCptPoints({{.depth = 1.0, .qc = 12.3456789}, {.depth = 1.0000004, .qc = 15.0}, {.depth = 1.25, .qc = 15.0}});
  WriteProjectFile(project);
  EXPECT_EQ(ReadBytes(folder / "cone.cpt"),
            " 1 3\r\n  1.000000E+00  1.23456789000000E+04\r\n  1.00000040000000E+00  1.500000E+04\r\n"
            "  1.250000E+00  1.500000E+04\r\n");

  // Opening the project brings its cone data back in ksf, so saving it again keeps them.
  TProjectTables other;
  auto reopened = test::OpenProject(other, folder / "cone.kv7d");
  ASSERT_EQ(reopened->CptPointCount(), 3);
  EXPECT_NEAR(reopened->CptPoints()[0].qc, 12.3456789, 1e-12);
  EXPECT_EQ(reopened->CptPoints()[1].depth, 1.0000004);
  const std::string first = ReadBytes(folder / "cone.cpt");
  WriteProjectFile(*reopened);
  EXPECT_EQ(ReadBytes(folder / "cone.cpt"), first);

  // A companion file in the other unit system is converted into the project's.
  WriteBytes(folder / "cone.cpt", " 2 1\r\n  3.048000E+00  4.788026E+01\r\n");
  auto converted = test::OpenProject(other, folder / "cone.kv7d");
  EXPECT_NEAR(converted->CptPoints()[0].depth, 10.0, 1e-6);
  EXPECT_NEAR(converted->CptPoints()[0].qc, 1.0, 1e-6);
}

TEST(ProjectTexts, InMemoryTextsEqualTheSavedFilesAndReadBack) {
  ScratchFolder folder;
  const std::filesystem::path example =
      std::filesystem::path(KORVA_SOURCE_DIR) / "examples/offshore-pipe-si/offshore_pipe.kv7d";
  TProjectTables tables;
  auto project = test::OpenProject(tables, example);
  project->Title = "Pile \u00C5";  // written in Windows-1252, as saved files are
  const std::string input = InputDataText(*project);
  const std::string cpt = CptDataText(*project);
  SaveProjectAs(*project, folder / "saved.kv7d");
  EXPECT_EQ(input, ReadBytes(folder / "saved.kv7d"));
  EXPECT_EQ(cpt, ReadBytes(folder / "saved.cpt"));

  TProjectTables other;
  TProjectReadResult read = CreateFromText(other, input, &cpt, folder / "again.kv7d");
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.project->Title, "Pile \u00C5");
  EXPECT_EQ(read.project->FileName, (folder / "again.kv7d").string());
  EXPECT_EQ(InputDataText(*read.project), input);
  EXPECT_EQ(CptDataText(*read.project), cpt);
  EXPECT_FALSE(other.IsModified());

  // Bad texts give the reader's messages and a project that asks for a name on saving.
  TProjectTables third;
  TProjectReadResult bad = CreateFromText(third, "Title\r\n\r\n\r\n1 1 x 1\r\n", nullptr, "bad.kv7d");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.message.find("Line 4"), std::string::npos) << bad.message;
  EXPECT_EQ(SaveAction(*bad.project), TSaveAction::SaveAs);
  const std::string badCpt = " 1 5000\r\n";
  TProjectTables fourth;
  TProjectReadResult tooMany = CreateFromText(fourth, input, &badCpt, "many.kv7d");
  EXPECT_FALSE(tooMany.ok);
  EXPECT_NE(tooMany.message.find("5000"), std::string::npos) << tooMany.message;
}

// The Unified example: its tenth selection flag, its load-transfer code 10 and its CPT
// file's piezocone block (net area ratio, fs and u2, "*" for the missing fs of the first
// reading) read and are written back byte for byte; clearing the flag gives the nine-flag
// line of older files, and points without fs or u2 give the CPT file without the block.
TEST(ProjectTexts, UnifiedFlagAndPiezoconeBlockReadAndWriteBack) {
  const std::filesystem::path folder = std::filesystem::path(KORVA_SOURCE_DIR) / "examples/unified-offshore-si";
  const std::string input = ReadBytes(folder / "unified_offshore.kv7d");
  const std::string cpt = ReadBytes(folder / "unified_offshore.cpt");
  TProjectTables tables;
  TProjectReadResult read = CreateFromText(tables, input, &cpt, folder / "unified_offshore.kv7d");
  ASSERT_TRUE(read.ok) << read.message;
  TProgramData& p = *read.project;
  EXPECT_TRUE(p.MethodSelected(method::kUnified));
  EXPECT_EQ(p.LoadTransferMethod, method::kUnified);
  EXPECT_EQ(p.CptNetAreaRatio, 0.75);
  ASSERT_EQ(p.CptPointCount(), 71);
  EXPECT_TRUE(std::isnan(p.CptPoints()[0].fs));
  EXPECT_EQ(p.CptPoints()[1].fs, 41.0);
  EXPECT_NEAR(p.CptPoints()[1].u2, 9.81, 1e-12);
  EXPECT_EQ(InputDataText(p), input);
  EXPECT_EQ(CptDataText(p), cpt);

  p.CapacityMethods[method::kUnified] = 0;
  p.LoadTransferMethod = method::kApi;
  EXPECT_NE(InputDataText(p).find("\r\n0 0 0 1 0 0 1 0 0 \r\n"), std::string::npos);
  std::vector<TCptPoint> plain = p.CptPoints();
  for (TCptPoint& point : plain) point = {.depth = point.depth, .qc = point.qc};
  p.SetCptPoints(plain);
  const std::string without = CptDataText(p);
  EXPECT_EQ(without.find("piezocone"), std::string::npos);
  EXPECT_EQ(without, cpt.substr(0, cpt.find("piezocone")));
}

TEST(ProjectFileWriter, TextIsWrittenInWindows1252) {
  ScratchFolder folder;
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = (folder / "text.kv7d").string();
  project.Title = "Pieu b\u00E9ton \u20AC\u2192";
  WriteProjectFile(project);
  EXPECT_EQ(ReadBytes(project.FileName).substr(0, 15), "Pieu b\xE9ton \x80?\r\n");
  TProjectTables other;
  EXPECT_EQ(test::OpenProject(other, project.FileName)->Title, "Pieu b\u00E9ton \u20AC?");
}

TEST(ProjectFileWriter, FailedSaveLeavesTheOldFileAndReportsTheError) {
  ScratchFolder folder;
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = (folder / "kept.kv7d").string();
  WriteBytes(project.FileName, "old project");
  // A folder in the place of the CPT file makes the save fail before anything is replaced.
  std::filesystem::create_directory(folder / "kept.cpt");
  try {
    WriteProjectFile(project);
    FAIL() << "the save should fail";
  } catch (const EFileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find("kept.cpt"), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadBytes(project.FileName), "old project");
}

TEST(ProjectFileReader, Korva2014FileTakesStickupTzFactorsAndMethodFlags) {
  ScratchFolder folder;
  TProjectTables tables;
  TProjectReadResult read = ReadText(tables, folder, "old.kv6d", k2014File, project_format::kKorva2014);
  ASSERT_TRUE(read.ok) << read.message;
  const TProgramData& p = *read.project;
  EXPECT_TRUE(p.IsClosedEnd);
  EXPECT_EQ(p.StickupLength, 2.0);
  EXPECT_EQ(p.TZFactorMode, 1);
  EXPECT_EQ(p.CapacityMethods, (std::array<int, 11>{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p.CriticalDepthMode, 1);
  EXPECT_EQ(p.CriticalDepth, 15.0);
  EXPECT_EQ(p.AreaMode, 0);
  ASSERT_EQ(tables.layerCount(), 2);
  EXPECT_EQ(tables.soilLayers.column(layer_column::kSideFrictionFactor).getFloat(0), 0.9);
  EXPECT_EQ(tables.layerData(0).column(sand_column::kBlowCount).getInteger(1), 20);
  EXPECT_EQ(tables.layerData(0).column(sand_column::kQc).getFloat(1), 200.0);
  EXPECT_EQ(tables.layerData(1).column(clay_column::kAdhesionMethod).getInteger(0), 0);
  EXPECT_EQ(tables.layerData(1).column(clay_column::kUndrainedShearStrength).getFloat(1), 2000.0);
  EXPECT_EQ(SaveAction(p), TSaveAction::SaveAs);
  EXPECT_EQ(ProposedSaveAsName(p), (folder / "old.kv7d").string());
  EXPECT_FALSE(tables.IsModified());
}

TEST(ProjectFileReader, Plus5FileSelectsEveryMethodButTheUsersOwnUnlessItTransfersLoad) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    std::string text;
    int userFlag;
  };
  const Case cases[] = {{"User Spec. load transfer", kPlus5File, 1},
                        {"FHWA load transfer", Replace(kPlus5File, "1 0 5\n", "1 0 1\n"), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    // Any extension opened through "All Files" reads as the oldest format.
    TProjectReadResult read = ReadText(tables, folder, "old.txt", c.text, project_format::kAllFiles);
    ASSERT_TRUE(read.ok) << read.message;
    const TProgramData& p = *read.project;
    EXPECT_EQ(p.CapacityMethods, (std::array<int, 11>{0, 1, 1, 1, 1, c.userFlag, 1, 1, 1, 1, 0}));
    EXPECT_FALSE(p.IsClosedEnd);  // three words on the units line
    EXPECT_EQ(p.StickupLength, 0.0);
    EXPECT_EQ(p.TotalLength, 70.0);
    EXPECT_EQ(p.IncrementLength, 1.0);
    EXPECT_EQ(p.CriticalDepthMode, 0);
    EXPECT_EQ(tables.soilLayers.column(layer_column::kSideFrictionFactor).getFloat(0), 1.0);
    EXPECT_EQ(tables.layerData(0).column(sand_column::kUserEndBearing).getFloat(1), 80.0);
    EXPECT_EQ(tables.layerData(1).column(clay_column::kUserSkinFriction).getFloat(0), 90.0);
    EXPECT_EQ(tables.sectionAreas.rowCount(), 2);
  }
}

TEST(ProjectFileReader, AreaModeOfOldFilesFollowsTheSectionData) {
  struct Case {
    const char* name;
    std::string constantArea;
    std::string sections;
    int expected;
  };
  const Case cases[] = {{"section rows", "80 12.5", "2\n0 10\n50 20\n", 2},
                        {"constant area only", "80 12.5", "0\n", 1},
                        {"neither", "80 0", "0\n", 0},
                        {"one section row is no table", "80 0", "1\n", 0}};
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = Replace(kPlus5File, "80 12.5", c.constantArea);
    text = text.substr(0, text.size() - 2) + c.sections;
    TProjectTables tables;
    TProjectReadResult read = ReadText(tables, folder, "area.kvd", text, project_format::kKorvaPlus5);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.project->AreaMode, c.expected);
  }
}

TEST(ProjectFileReader, AdhesionMethodIsKeptOnlyByTheCurrentFormat) {
  ScratchFolder folder;
  const std::string text = Replace(ClayOverSand(), "0 0 1000 500 1.5 25 0.0 0 0 1 1 0 ", "0 0 1000 500 1.5 25 0.0 0 0 1 1 2 ");
  TProjectTables tables;
  TProjectReadResult current = ReadText(tables, folder, "adhesion.kv7d", text, project_format::kKorva2015);
  ASSERT_TRUE(current.ok) << current.message;
  EXPECT_EQ(tables.layerData(0).column(clay_column::kAdhesionMethod).getInteger(0), 2);

  // As a 2014 file the adhesion word is taken for the layer's bottom depth, and the rest
  // of the file is read one word off until a word fits nowhere.
  TProjectTables older;
  TProjectReadResult shifted = ReadText(older, folder, "adhesion.kv6d", text, project_format::kKorva2014);
  EXPECT_FALSE(shifted.ok);
  EXPECT_EQ(older.layerData(0).column(clay_column::kAdhesionMethod).getInteger(0), 0);
  EXPECT_EQ(older.bottomDepth(0), 2.0);
}

TEST(ProjectFileReader, ReadErrorsKeepWhatWasReadAndForceSaveAs) {
  const std::string full = ClayOverSand();
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::size_t cut = full.find("12 2 0.0 55");
  const Case cases[] = {
      {"truncated", full.substr(0, cut), "This file either invalid or incomplete."},
      {"not a number", Replace(full, "29000000", "29x6"),
       "Error on Line 5 Item 5\rA floating point number was expected but not found."},
      {"fractional integer", Replace(full, "0 1 1 0 4 0", "0 1 1.5 0 4 0"),
       "Error on Line 7 Item 3\rAn integer was expected but not found."},
      {"too many layers", Replace(full, "1 2 6 1 ", "1 2 82 1 "),
       "This file lists 41 soil layers; a project holds 0 to 40 layers."},
      {"unknown soil type", Replace(full, "12 2 0.0 120", "12 4 0.0 120"),
       "Soil layer 1 has the soil type 4; only 1 (sand), 2 (clay) and 3 (silt) are known."},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    TProjectReadResult read = ReadText(tables, folder, "broken.kv7d", c.text, project_format::kKorva2015);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, c.message);
    EXPECT_EQ(read.project->Title, "Bridge Pier 3 - 18 in Closed-End Pipe Pile");
    EXPECT_TRUE(read.project->ReadFailed);
    EXPECT_EQ(SaveAction(*read.project), TSaveAction::SaveAs);
    for (TGridTable* table : tables.all()) EXPECT_GE(table->rowCount(), table->minRows());
    EXPECT_FALSE(tables.IsModified());
  }
  TProjectTables tables;
  TProjectReadResult missing = CreateFromFile(tables, folder / "absent.kv7d", project_format::kKorva2015);
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.message.empty());
  EXPECT_EQ(missing.project->Title, "New Pile");
}

TEST(ProjectFileReader, SaveGoesThroughSaveAsUnlessTheProjectIsACurrentFile) {
  TProjectTables tables;
  TProgramData project(tables);
  struct Case {
    std::string fileName;
    TSaveAction expected;
    std::string proposed;
  };
  const Case cases[] = {{"NewKORVA.kv7d", TSaveAction::SaveAs, "NewKORVA.kv7d"},
                        {"/p/pile.kv7d", TSaveAction::Write, "/p/pile.kv7d"},
                        {"/p/pile.KV7D", TSaveAction::Write, "/p/pile.KV7D"},
                        {"/p/pile.kv6d", TSaveAction::SaveAs, "/p/pile.kv7d"},
                        {"/p/pile.kvd", TSaveAction::SaveAs, "/p/pile.kv7d"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    project.FileName = c.fileName;
    EXPECT_EQ(SaveAction(project), c.expected);
    EXPECT_EQ(ProposedSaveAsName(project), c.proposed);
  }
  EXPECT_EQ(SaveAsDialogTitle("pile.kv6d"), "Save pile.kv6d As");
  EXPECT_EQ(FormatCodeForPath("a/b.KV6D"), 2);
  EXPECT_EQ(FormatCodeForPath("a/b.kv7d"), 1);
  EXPECT_EQ(FormatCodeForPath("a/b.dat"), 3);
}

TEST(ProjectFileConvert, OldProjectBecomesACurrentProjectInTheChosenUnits) {
  ScratchFolder folder;
  WriteBytes(folder / "old.kvd", kPlus5File);
  std::string message;
  ASSERT_TRUE(ConvertProjectFile(folder / "old.kvd", folder / "new.kv7d", kSiUnits, message)) << message;
  TProjectTables tables;
  auto project = test::OpenProject(tables, folder / "new.kv7d");
  EXPECT_EQ(project->UnitSystem, kSiUnits);
  EXPECT_NEAR(project->TotalLength, 70 * 0.3048, 1e-9);
  EXPECT_EQ(project->CapacityMethods[method::kUserSpecified], 1);
  EXPECT_EQ(ReadBytes(folder / "new.cpt"), " 2 0\r\n");

  WriteBytes(folder / "short.kvd", std::string(kPlus5File).substr(0, 40));
  EXPECT_FALSE(ConvertProjectFile(folder / "short.kvd", folder / "short.kv7d", 0, message));
  EXPECT_NE(message.find("This file either invalid or incomplete."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "short.kv7d"));
}

}  // namespace
}  // namespace korva::app
