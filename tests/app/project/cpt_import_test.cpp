// Importing cone soundings from GEF, AGS4 and CSV: public files checked row by row against
// the file, hand-written edge cases, faults named by line, units and the reduction.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/controls/unit_templates.h"
#include "app/project/cpt_import.h"
#include "app/project/cpt_import_ags.h"
#include "app/project/cpt_import_csv.h"
#include "app/project/cpt_import_gef.h"

namespace korva::app {
namespace {

const std::filesystem::path kData = std::filesystem::path(KORVA_SOURCE_DIR) / "tests/data/cpt_import";
// Metres to feet and kPa to ksf by the project's own unit factors.
const double kFeetPerMetre = ConversionFactor(kSiUnits, kEnglishUnits, "L2");
const double kKsfPerKpa = ConversionFactor(kSiUnits, kEnglishUnits, "F1/L2^2");

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CptImportGef, PublicFileRowsMatchTheFile) {
  const TCptFile file = ReadCptImportFile(kData / "pygef_cpt_excerpt.gef");
  ASSERT_TRUE(file.ok) << file.message;
  ASSERT_EQ(file.format, TCptFileFormat::Gef);
  ASSERT_EQ(file.soundings.size(), 1u);
  const TCptSounding& s = file.soundings[0];
  EXPECT_EQ(s.id, "CPTU17.8 + 83BITE");  // the first #TESTID; the file repeats it as "4"
  EXPECT_TRUE(Contains(s.location, "79578.38")) << s.location;
  EXPECT_TRUE(Contains(s.location, "-0.09")) << s.location;
  EXPECT_TRUE(s.hasCorrectedDepth);
  ASSERT_TRUE(s.fsUnit && s.u2Unit);
  ASSERT_EQ(s.readings.size(), 30u);
  // Line 83 holds depth 0.00 with every other value void; line 88 "00.09;  1.557; ... 0.015".
  EXPECT_TRUE(std::isnan(s.readings[0].qc));
  EXPECT_EQ(s.readings[5].line, 88);
  EXPECT_DOUBLE_EQ(s.readings[5].penetration, 0.09);
  EXPECT_DOUBLE_EQ(s.readings[5].qc, 1.557);
  EXPECT_DOUBLE_EQ(s.readings[5].fs, 0.015);
  EXPECT_DOUBLE_EQ(s.readings[5].u2, 0.020);
  EXPECT_DOUBLE_EQ(s.readings[5].corrected, 0.090);

  const TCptPoints si = SoundingPoints(s, TCptDepthReference::Penetration, kSiUnits);
  ASSERT_TRUE(si.ok) << si.message;
  ASSERT_EQ(si.points.size(), 29u);  // the void first record is left out
  EXPECT_NEAR(si.points.front().depth, 0.01, 1e-12);
  EXPECT_NEAR(si.points.front().qc, 13.0, 1e-9);   // 0.013 MPa
  EXPECT_NEAR(si.points.back().depth, 0.57, 1e-12);
  EXPECT_NEAR(si.points.back().qc, 4942.0, 1e-9);  // 4.942 MPa
  const TCptPoints english = SoundingPoints(s, TCptDepthReference::Corrected, kEnglishUnits);
  ASSERT_TRUE(english.ok) << english.message;
  // Converted values go into the table as if typed, to seven significant digits.
  EXPECT_EQ(english.points.back().depth, 1.870079);   // 0.570 m = 1.8700787 ft
  EXPECT_EQ(english.points.back().qc, 103.2158);   // 4942 kPa = 103.215816 ksf
}

TEST(CptImportGef, SecondPublicFileWithSpacedKeywords) {
  const TCptFile file = ReadGefCptFile(kData / "pygef_cpt4_excerpt.gef");
  ASSERT_TRUE(file.ok) << file.message;
  const TCptSounding& s = file.soundings[0];
  EXPECT_EQ(s.id, "CPT-01");
  EXPECT_FALSE(s.hasCorrectedDepth);
  ASSERT_EQ(s.readings.size(), 25u);
  // "0.00;0.0000000000;..." is a reading of zero, not a void; "0.10;1.2132319212;0.0192786902".
  EXPECT_DOUBLE_EQ(s.readings[0].qc, 0.0);
  EXPECT_DOUBLE_EQ(s.readings[10].penetration, 0.10);
  EXPECT_DOUBLE_EQ(s.readings[10].qc, 1.2132319212);
  EXPECT_DOUBLE_EQ(s.readings[10].fs, 0.0192786902);
  const TCptPoints points = SoundingPoints(s, TCptDepthReference::Corrected, kSiUnits);
  EXPECT_FALSE(points.ok);
  EXPECT_TRUE(Contains(points.message, "no corrected depth")) << points.message;
}

TEST(CptImport, NegativeConeResistancesAreKeptAndCounted) {
  const TCptFile file = ReadGefCpt("#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n"
                                   "0.1 -0.012\n0.2 -0.003\n0.3 0.5\n",
                                   "x");
  const TCptPoints points = SoundingPoints(file.soundings[0], TCptDepthReference::Penetration, kSiUnits);
  ASSERT_TRUE(points.ok);
  EXPECT_DOUBLE_EQ(points.points[0].qc, -12.0);
  EXPECT_EQ(points.negativeCount, 2u);
  EXPECT_EQ(DescribeCptPoints(points, kSiUnits),
            "3 points from 0.1 to 0.3 m, qc in kPa. 2 of the readings have a negative cone resistance.");
}

TEST(CptImportGef, PublicFilesThatMustNotImport) {
  // 6 records where #LASTSCAN announces 1004: a cut-off file imports nothing.
  TCptFile file = ReadGefCptFile(kData / "pygef_cpt_voids.gef");
  EXPECT_FALSE(file.ok);
  EXPECT_TRUE(file.soundings.empty());
  EXPECT_EQ(file.message, "Line 36: the file ends after 6 of the 1004 records #LASTSCAN= announces; it may be "
                          "truncated.");
  // A cone resistance in kN is not a stress.
  file = ReadGefCptFile(kData / "pygef_cpt_pre_excavated.gef");
  EXPECT_FALSE(file.ok);
  EXPECT_EQ(file.message, "Line 4: unknown unit \"kN\" of the cone resistance (MPa, kPa, bar, tsf, ksf, ...).");
}

TEST(CptImportGef, VoidValuesCrLfAndCorrectedDepth) {
  const TCptFile file = ReadCptImportFile(kData / "hand_voids_crlf.gef");
  ASSERT_TRUE(file.ok) << file.message;
  const TCptSounding& s = file.soundings[0];
  EXPECT_EQ(s.id, "HAND-01");
  EXPECT_EQ(s.location, "ground level 1.25 m (datum 31000)");
  ASSERT_EQ(s.readings.size(), 6u);
  EXPECT_TRUE(std::isnan(s.readings[2].fs));
  EXPECT_EQ(s.readings[3].line, 18);  // after the blank line
  const TCptPoints byPenetration = SoundingPoints(s, TCptDepthReference::Penetration, kSiUnits);
  ASSERT_TRUE(byPenetration.ok);
  ASSERT_EQ(byPenetration.points.size(), 5u);  // the void qc at 1.50 m is left out
  EXPECT_EQ(byPenetration.voidCount, 1u);
  EXPECT_NE(DescribeCptPoints(byPenetration, kSiUnits).find("1 reading was dropped: void depth or cone resistance."),
            std::string::npos);
  EXPECT_DOUBLE_EQ(byPenetration.points[1].depth, 2.0);
  EXPECT_DOUBLE_EQ(byPenetration.points[1].qc, 3250.0);
  const TCptPoints byCorrected = SoundingPoints(s, TCptDepthReference::Corrected, kSiUnits);
  ASSERT_TRUE(byCorrected.ok);
  ASSERT_EQ(byCorrected.points.size(), 4u);  // and the void corrected depth at 2.50 m
  EXPECT_DOUBLE_EQ(byCorrected.points[2].depth, 2.97);
}

TEST(CptImportAgs, PublicFileSoundingsStartBelowGroundAndKeepTheirGaps) {
  const TCptFile file = ReadCptImportFile(kData / "borssele_wfs1_2a_excerpt.ags");
  ASSERT_TRUE(file.ok) << file.message;
  ASSERT_EQ(file.format, TCptFileFormat::Ags);
  ASSERT_EQ(file.soundings.size(), 2u);
  const TCptSounding& first = file.soundings[0];
  EXPECT_EQ(first.id, "BH-WFS1-2A/CPT01");
  EXPECT_EQ(file.soundings[1].id, "BH-WFS1-2A/CPT02");
  EXPECT_EQ(first.location, "E 502763.64, N 5732537.58");
  EXPECT_EQ(first.qcUnit.name, "MN/m2");
  ASSERT_EQ(first.readings.size(), 27u);
  // Line 37: "BH-WFS1-2A","CPT01","10.06","10.612","60.529","102.2"
  EXPECT_EQ(first.readings[3].line, 37);
  EXPECT_DOUBLE_EQ(first.readings[3].penetration, 10.06);
  EXPECT_DOUBLE_EQ(first.readings[3].qc, 10.612);
  EXPECT_DOUBLE_EQ(first.readings[3].fs, 60.529);
  EXPECT_DOUBLE_EQ(first.readings[3].u2, 102.2);
  EXPECT_TRUE(std::isnan(first.readings[21].fs));  // 12.76 m: friction left empty
  const TCptPoints points = SoundingPoints(first, TCptDepthReference::Penetration, kSiUnits);
  ASSERT_TRUE(points.ok) << points.message;
  EXPECT_DOUBLE_EQ(points.points.front().depth, 10.0);
  EXPECT_NEAR(points.points.front().qc, 2955.0, 1e-9);
  EXPECT_DOUBLE_EQ(points.points[20].depth, 10.40);
  EXPECT_DOUBLE_EQ(points.points[21].depth, 12.76);
  EXPECT_NEAR(points.points[21].qc, 37569.0, 1e-9);
  const TCptSounding& second = file.soundings[1];
  ASSERT_EQ(second.readings.size(), 6u);
  EXPECT_DOUBLE_EQ(second.readings[0].penetration, 14.00);
  EXPECT_DOUBLE_EQ(second.readings[5].qc, 24.662);
}

TEST(CptImportAgs, QuotedNamesSeveralSoundingsAndChoosingOne) {
  const TCptFile file = ReadAgsCptFile(kData / "hand_two_locations_quoted.ags");
  ASSERT_TRUE(file.ok) << file.message;
  ASSERT_EQ(file.soundings.size(), 3u);
  EXPECT_EQ(file.soundings[0].id, "CPT \"A\", north/1");
  EXPECT_EQ(file.soundings[1].id, "CPT-B/1");
  EXPECT_EQ(file.soundings[2].id, "CPT \"A\", north/2");
  EXPECT_EQ(file.soundings[0].location, "E 1000.00, N 2000.00; ground level -12.50");
  EXPECT_TRUE(file.soundings[1].location.empty());
  const TCptPoints points = SoundingPoints(file.soundings[0], TCptDepthReference::Penetration, kSiUnits);
  ASSERT_EQ(points.points.size(), 2u);  // the empty cone resistance at 1.00 m is void
  EXPECT_DOUBLE_EQ(points.points[1].qc, 2500.0);

  struct Case {
    const char* id;
    int index;  // -1: no single sounding fits
  };
  for (const Case c : {Case{"CPT-B/1", 1}, Case{"CPT-B", 1}, Case{"2", 2}, Case{"1", -1}, Case{"CPT \"A\", north", -1},
                       Case{"none", -1}, Case{"", -1}}) {
    SCOPED_TRACE(c.id);
    std::string message;
    const std::optional<std::size_t> found = FindCptSounding(file, c.id, message);
    if (c.index < 0) {
      EXPECT_FALSE(found);
      EXPECT_FALSE(message.empty());
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(*found, static_cast<std::size_t>(c.index));
    }
  }
}

TEST(CptImportCsv, DecimalCommaQuotedFieldsAndGuessedColumns) {
  const TCsvTable table = ReadCsvTableFile(kData / "hand_decimal_comma.csv");
  ASSERT_TRUE(table.ok) << table.message;
  EXPECT_EQ(table.separator, ';');
  ASSERT_EQ(table.rowCount(), 4u);
  EXPECT_EQ(table.row(0)[3], "start; soft");
  const TCsvColumns guess = GuessCsvColumns(table);
  EXPECT_EQ(guess.depth, 0);
  EXPECT_EQ(guess.qc, 1);
  EXPECT_EQ(guess.fs, 2);
  EXPECT_EQ(guess.depthUnit, "m");
  EXPECT_EQ(guess.qcUnit, "MPa");
  EXPECT_EQ(guess.fsUnit, "kPa");
  const TCptFile file = BuildCsvSounding(table, guess, "hand");
  ASSERT_TRUE(file.ok) << file.message;
  const TCptPoints points = SoundingPoints(file.soundings[0], TCptDepthReference::Penetration, kSiUnits);
  ASSERT_EQ(points.points.size(), 3u);
  EXPECT_DOUBLE_EQ(points.points[0].depth, 0.2);
  EXPECT_DOUBLE_EQ(points.points[0].qc, 1500.0);
  EXPECT_DOUBLE_EQ(points.points[2].qc, 2750.0);
  // The user's choice of columns and units counts over the guess.
  TCsvColumns chosen = guess;
  chosen.depthUnit = "ft";
  chosen.qcUnit = "tsf";
  const TCptFile asEnglish = BuildCsvSounding(table, chosen, "hand");
  const TCptPoints english = SoundingPoints(asEnglish.soundings[0], TCptDepthReference::Penetration, kEnglishUnits);
  EXPECT_DOUBLE_EQ(english.points[0].depth, 0.2);
  EXPECT_DOUBLE_EQ(english.points[0].qc, 3.0);  // 1.5 tsf = 3 ksf
}

TEST(CptImport, FaultsNameTheLineAndImportNothing) {
  struct Case {
    const char* name;
    TCptFileFormat format;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"no GEFID", TCptFileFormat::Gef, "#TESTID= X\n#EOH=\n", "Line 1: a GEF file opens with #GEFID=."},
      {"no EOH", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n", "Line 2: the header has no #EOH= line."},
      {"no qc column", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n#EOH=\n1 2\n",
       "Line 3: the header names no column of cone resistance (quantity 2)."},
      {"unknown depth unit", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMNINFO= 1, yd, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n",
       "Line 2: unknown unit \"yd\" of the penetration length (m, cm, mm, ft or in)."},
      {"bad number", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n1 2\n2 1.2x\n",
       "Line 6: column 2 (qc): \"1.2x\" is not a number."},
      {"missing column", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n1\n",
       "Line 5: the record has 1 values; column 2 (qc) is missing."},
      {"bad COLUMNINFO", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMNINFO= one, m\n#EOH=\n",
       "Line 2: #COLUMNINFO= needs a column number, unit, name and quantity number."},
      {"COLUMN out of range", TCptFileFormat::Gef, "#GEFID= 1\n#COLUMN= 1001\n#EOH=\n",
       "Line 2: #COLUMN= needs a number of columns from 1 to 1000."},
      {"column beyond COLUMN", TCptFileFormat::Gef,
       "#GEFID= 1\n#COLUMN= 2\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 3, MPa, qc, 2\n#EOH=\n",
       "Line 4: column 3 lies beyond the 2 columns of #COLUMN=."},
      // Of two missing columns the first is named, whichever quantity it holds.
      {"first missing column", TCptFileFormat::Gef,
       "#GEFID= 1\n#COLUMNINFO= 3, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n1\n",
       "Line 5: the record has 1 values; column 2 (qc) is missing."},
      {"bad number after record separator", TCptFileFormat::Gef,
       "#GEFID= 1\n#RECORDSEPARATOR= !\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n1 2!2 y!\n",
       "Line 6: column 2 (qc): \"y\" is not a number."},
      {"header line without #", TCptFileFormat::Gef, "#GEFID= 1\nCOLUMN= 2\n",
       "Line 2: a header line must start with # (the header ends at #EOH=)."},
      {"AGS not opened by GROUP", TCptFileFormat::Ags, "\"HEADING\",\"LOCA_ID\"\n",
       "Line 1: an AGS4 file begins with a \"GROUP\" line; this one begins with \"HEADING\"."},
      {"AGS GROUP without name", TCptFileFormat::Ags, "\"GROUP\"\n", "Line 1: GROUP without a name."},
      {"AGS UNIT before HEADING", TCptFileFormat::Ags, "\"GROUP\",\"SCPT\"\n\"UNIT\",\"m\"\n",
       "Line 2: the SCPT group has no HEADING line before its UNIT line."},
      {"AGS unknown descriptor", TCptFileFormat::Ags, "\"GROUP\",\"SCPT\"\n\"NOTE\",\"m\"\n",
       "Line 2: unknown data descriptor \"NOTE\" (GROUP, HEADING, UNIT, TYPE or DATA)."},
      {"AGS without SCPT", TCptFileFormat::Ags, "\"GROUP\",\"PROJ\"\n\"HEADING\",\"PROJ_ID\"\n\"UNIT\",\"\"\n\"TYPE\",\"ID\"\n",
       "Line 4: the file holds no SCPT group (static cone penetration data)."},
      {"AGS open quote", TCptFileFormat::Ags, "\"GROUP\",\"SCPT\"\n\"HEADING\",\"LOCA_ID\n",
       "Line 2: field 2 opens a quote that is not closed."},
      {"AGS field count", TCptFileFormat::Ags,
       "\"GROUP\",\"SCPT\"\n\"HEADING\",\"LOCA_ID\",\"SCPT_DPTH\",\"SCPT_RES\"\n\"UNIT\",\"\",\"m\",\"MPa\"\n"
       "\"TYPE\",\"ID\",\"2DP\",\"2DP\"\n\"DATA\",\"A\",\"1.0\"\n",
       "Line 5: the DATA line has 2 fields; the HEADING line of SCPT has 3."},
      {"AGS unknown unit", TCptFileFormat::Ags,
       "\"GROUP\",\"SCPT\"\n\"HEADING\",\"LOCA_ID\",\"SCPT_DPTH\",\"SCPT_RES\"\n\"UNIT\",\"\",\"m\",\"MN\"\n"
       "\"TYPE\",\"ID\",\"2DP\",\"2DP\"\n\"DATA\",\"A\",\"1.0\",\"2\"\n",
       "Line 3: unknown unit \"MN\" of SCPT_RES (MN/m2, MPa, kPa, bar, tsf, ksf, ...)."},
      {"AGS without TYPE", TCptFileFormat::Ags,
       "\"GROUP\",\"SCPT\"\n\"HEADING\",\"LOCA_ID\",\"SCPT_DPTH\",\"SCPT_RES\"\n\"UNIT\",\"\",\"m\",\"MPa\"\n"
       "\"DATA\",\"A\",\"1.0\",\"2\"\n",
       "Line 4: the SCPT group has no TYPE line before its data."},
      {"AGS empty depth", TCptFileFormat::Ags,
       "\"GROUP\",\"SCPT\"\n\"HEADING\",\"LOCA_ID\",\"SCPT_DPTH\",\"SCPT_RES\"\n\"UNIT\",\"\",\"m\",\"MPa\"\n"
       "\"TYPE\",\"ID\",\"2DP\",\"2DP\"\n\"DATA\",\"A\",\"\",\"2\"\n",
       "Line 5: SCPT_DPTH is empty."},
      {"AGS without SCPT_RES", TCptFileFormat::Ags,
       "\"GROUP\",\"SCPT\"\n\"HEADING\",\"LOCA_ID\",\"SCPT_DPTH\"\n\"UNIT\",\"\",\"m\"\n\"TYPE\",\"ID\",\"2DP\"\n"
       "\"DATA\",\"A\",\"1\"\n",
       "Line 2: the SCPT group has no SCPT_RES column."},
      {"CSV bad number", TCptFileFormat::Csv, "depth [m],qc [MPa]\n1,2\n2,x3\n",
       "Line 3: \"qc [MPa]\": \"x3\" is not a number."},
      {"CSV short row", TCptFileFormat::Csv, "depth [m],qc [MPa]\n1\n", "Line 2: the row has 1 fields; column \"qc [MPa]\" is missing."},
      // A CSV row short of several columns names the last column read.
      {"CSV row short of two", TCptFileFormat::Csv, "depth [m],qc [MPa],fs [kPa]\n1\n",
       "Line 2: the row has 1 fields; column \"fs [kPa]\" is missing."},
      {"CSV unknown unit", TCptFileFormat::Csv, "depth [m],qc [t]\n1,2\n",
       "Unknown cone resistance unit \"\" (MPa, kPa, bar, kg/cm2, tsf, ksf, psf or psi)."},
      {"CSV no depth column", TCptFileFormat::Csv, "a,qc [MPa]\n1,2\n",
       "Line 1: choose the column of depth among the header's columns."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCptFile file;
    switch (c.format) {
      case TCptFileFormat::Gef:
        file = ReadGefCpt(c.text, "x");
        break;
      case TCptFileFormat::Ags:
        file = ReadAgsCpt(c.text);
        break;
      case TCptFileFormat::Csv: {
        const TCsvTable table = ReadCsvTable(c.text);
        file = BuildCsvSounding(table, GuessCsvColumns(table), "x");
        break;
      }
    }
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.soundings.empty());
    EXPECT_EQ(file.message, c.message);
  }
}

TEST(CptImport, DepthsThatDoNotIncreaseAndValuesOutOfRangeAreRefused) {
  const TCptFile file = ReadGefCpt("#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n"
                                   "1.0 2\n1.5 3\n1.5 4\n",
                                   "x");
  ASSERT_TRUE(file.ok) << file.message;
  const TCptPoints points = SoundingPoints(file.soundings[0], TCptDepthReference::Penetration, kSiUnits);
  EXPECT_FALSE(points.ok);
  EXPECT_TRUE(points.points.empty());
  EXPECT_EQ(points.message, "Line 7: the depth 1.5 does not increase on the depth 1.5 of line 6.");

  const TCptFile huge = ReadGefCpt("#GEFID= 1\n#COLUMNINFO= 1, m, z, 1\n#COLUMNINFO= 2, MPa, qc, 2\n#EOH=\n"
                                   "1.0 2\n1.5 1e300\n",
                                   "x");
  ASSERT_TRUE(huge.ok) << huge.message;
  const TCptPoints refused = SoundingPoints(huge.soundings[0], TCptDepthReference::Penetration, kSiUnits);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Line 6: the depth 1.5 or the cone resistance 1E300 is out of range.");
}

TEST(CptImport, UnitsReachTheProjectUnitsWithoutDetours) {
  struct Case {
    const char* depthUnit;
    const char* qcUnit;
    int system;
    double depth;  // of 2 in the file's unit
    double qc;     // of 3 in the file's unit
  };
  for (const Case c : {Case{"m", "MPa", kSiUnits, 2.0, 3000.0}, Case{"cm", "bar", kSiUnits, 0.02, 300.0},
                       Case{"ft", "ksf", kEnglishUnits, 2.0, 3.0}, Case{"in", "psf", kEnglishUnits, 2.0 / 12.0, 0.003},
                       Case{"ft", "tsf", kEnglishUnits, 2.0, 6.0}, Case{"ft", "psi", kEnglishUnits, 2.0, 0.432},
                       Case{"ft", "ksf", kSiUnits, 2.0 * 0.3048, 3.0 / kKsfPerKpa},
                       Case{"m", "kPa", kEnglishUnits, 2.0 * kFeetPerMetre, 3.0 * kKsfPerKpa}}) {
    SCOPED_TRACE(std::string(c.depthUnit) + " " + c.qcUnit);
    TCptSounding sounding;
    sounding.id = "u";
    sounding.depthUnit = *CptLengthUnit(c.depthUnit);
    sounding.qcUnit = *CptStressUnit(c.qcUnit);
    sounding.readings.push_back({.penetration = 2.0, .corrected = NAN, .qc = 3.0, .fs = NAN, .u2 = NAN, .line = 1});
    const TCptPoints points = SoundingPoints(sounding, TCptDepthReference::Penetration, c.system);
    ASSERT_TRUE(points.ok);
    // Seven significant digits, as the CPT data file keeps them.
    EXPECT_NEAR(points.points[0].depth, c.depth, 5e-7 * c.depth);
    EXPECT_NEAR(points.points[0].qc, c.qc, 5e-7 * c.qc);
  }
  EXPECT_TRUE(CptStressUnit("mpa").has_value());
  EXPECT_TRUE(CptStressUnit("MN/m\xC2\xB2").has_value());
  EXPECT_FALSE(CptStressUnit("kN").has_value());
  EXPECT_FALSE(CptLengthUnit("MPa").has_value());
}

TEST(CptImport, LongSoundingsAreAveragedOverEqualDepthIntervals) {
  // 10 000 readings, 0.01 m apart from 5.00 m, qc rising with depth: each of the 1000
  // intervals averages 10 readings, and the mean of a straight line lies on it.
  std::vector<TCptPoint> points;
  for (int i = 0; i < 10000; ++i) points.push_back({.depth = 5.0 + 0.01 * i, .qc = 2.0 * (5.0 + 0.01 * i)});
  const std::vector<TCptPoint> reduced = ReduceCptPoints(points, 1000);
  ASSERT_EQ(reduced.size(), 1000u);
  EXPECT_NEAR(reduced.front().depth, 5.045, 1e-9);
  EXPECT_NEAR(reduced.back().depth, 104.945, 1e-9);
  for (std::size_t i = 0; i < reduced.size(); ++i) {
    EXPECT_NEAR(reduced[i].qc, 2.0 * reduced[i].depth, 1e-9);
    if (i > 0) {
      EXPECT_GT(reduced[i].depth, reduced[i - 1].depth);
    }
  }

  // Two stretches with a gap between them: no point falls into the gap.
  std::vector<TCptPoint> gapped;
  for (int i = 0; i <= 1000; ++i) gapped.push_back({.depth = 10.0 + 0.001 * i, .qc = 1.0});
  for (int i = 0; i <= 1000; ++i) gapped.push_back({.depth = 20.0 + 0.001 * i, .qc = 2.0});
  const std::vector<TCptPoint> kept = ReduceCptPoints(gapped, 1000);
  EXPECT_LE(kept.size(), 1000u);
  EXPECT_GE(kept.front().depth, 10.0);
  for (const TCptPoint& p : kept) EXPECT_TRUE(p.depth <= 11.0 || p.depth >= 20.0) << p.depth;
  EXPECT_EQ(ReduceCptPoints(gapped, 5000).size(), gapped.size());

  TCptSounding sounding;
  sounding.id = "long";
  sounding.depthUnit = *CptLengthUnit("m");
  sounding.qcUnit = *CptStressUnit("MPa");
  for (int i = 0; i < 1004; ++i) {
    sounding.readings.push_back({.penetration = 0.02 * (i + 1), .corrected = NAN, .qc = 1.0, .fs = NAN, .u2 = NAN, .line = i + 1});
  }
  const TCptPoints result = SoundingPoints(sounding, TCptDepthReference::Penetration, kSiUnits);
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.reduced);
  EXPECT_EQ(result.readingCount, 1004u);
  EXPECT_LE(result.points.size(), kCptImportMaxPoints);
  EXPECT_TRUE(Contains(DescribeCptPoints(result, kSiUnits), "1004 readings were averaged over 1000 equal depth intervals"));
}

TEST(CptImport, InfoListsSoundingsColumnsAndUnits) {
  const TCptFile file = ReadCptImportFile(kData / "borssele_wfs1_2a_excerpt.ags");
  const std::string info = DescribeCptFile(file);
  EXPECT_TRUE(Contains(info, "Format: AGS4\nSoundings: 2\n")) << info;
  EXPECT_TRUE(Contains(info, "Sounding BH-WFS1-2A/CPT02\n")) << info;
  EXPECT_TRUE(Contains(info, "  Readings: 6, penetration 14 to 14.1 m\n")) << info;
  EXPECT_TRUE(Contains(info, "  Depth: m; qc: MN/m2; fs: kN/m2; u2: kN/m2\n")) << info;
  EXPECT_TRUE(Contains(info, "    SCPT_RES [MN/m2]\n")) << info;
}

}  // namespace
}  // namespace korva::app
