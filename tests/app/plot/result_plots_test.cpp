// Tests of result loading: the example projects are run through the engine and their plot
// data files loaded into the result plots.
#include "app/plot/result_plots.h"
#include "app/plot/layer_skin.h"
#include "app/plot/results_summary.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
#include "app/project/project_file.h"
#include "engine/driver/run_analysis.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::ScratchFolder;

std::filesystem::path Example(const char* relative) {
  return std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / relative;
}

// Number of blank-separated words of a text.
std::size_t WordCount(const std::string& text) {
  std::istringstream in(text);
  std::size_t count = 0;
  for (std::string word; in >> word;) ++count;
  return count;
}

// Appends the solver's blocks (t-z curves, load distributions, load-settlement curve and
// the extra t-z curves) to a plot data file that holds only the capacity blocks, as the
// engine writes it while its load-transfer solver is not in place. A complete file is
// left as it is.
void CompleteSolverBlocks(const std::filesystem::path& path, const TProgramData& project) {
  std::string text = test::ReadBytes(path);
  std::istringstream header(text);
  int methods = 0, rows = 0;
  header >> methods >> rows;
  if (WordCount(text) != 4 + static_cast<std::size_t>(methods) * static_cast<std::size_t>(rows) * 5) return;
  auto tzBlock = [&](const std::vector<double>& depths) {
    text += std::to_string(depths.size()) + "\n";
    for (std::size_t i = 0; i < depths.size(); ++i) {
      text += std::to_string(i + 1) + " 10 " + FormatGeneral(depths[i]) + "\n";
      for (int k = 0; k < 10; ++k) text += std::to_string(k * 0.5) + " " + std::to_string(k * 0.01) + "\n";
    }
  };
  tzBlock({5.0, 12.5});
  for (int t = 1; t <= 9; ++t) {
    for (int r = 0; r < rows; ++r) text += std::to_string(r) + " " + std::to_string(100.0 * t - r) + " 0.01\n";
  }
  for (int t = 1; t <= 9; ++t) {
    text += std::to_string(50.0 * t) + " " + std::to_string(0.1 * t) + " " + std::to_string(10.0 * t) + " " +
            std::to_string(0.09 * t) + "\n";
  }
  if (project.PrintExtraTZ == 1) {
    std::vector<double> depths;
    const TGridTable& extra = project.Tables().TblTZDepth;
    for (int r = 0; r < extra.rowCount(); ++r) depths.push_back(extra.column(0).getFloat(r) - project.StickupLength);
    tzBlock(depths);
  }
  test::WriteBytes(path, text);
}

// Opens an example, lets the test change it, saves it in the scratch folder, runs it and
// returns the plot data file.
struct RunFixture {
  ScratchFolder folder;
  TProjectTables tables;
  std::unique_ptr<TProgramData> project;
  TResultPlots plots;

  std::filesystem::path run(const char* example, const std::function<void(TProgramData&)>& change = {}) {
    project = test::OpenProject(tables, Example(example));
    if (change) change(*project);
    SaveProjectAs(*project, folder / "run.kv7d");
    const RunResult result = test::RunSavedProject(folder / "run.kv7d", folder.path());
    EXPECT_EQ(result.status, 0) << result.message;
    CompleteSolverBlocks(folder / "run.kv7p", *project);
    return folder / "run.kv7p";
  }

  void load(const std::filesystem::path& plotData) {
    std::string cause;
    ASSERT_TRUE(LoadPlotData(plots, *project, plotData, &cause)) << cause;
    EXPECT_TRUE(plots.ResultsLoaded);
  }
};

// The load-settlement block of a plot data file as written: top load, top movement and tip
// movement of the nine assumed tip movements.
struct LoadSettlementWords {
  std::vector<double> topLoad, topMovement, tipMovement;
};
LoadSettlementWords ReadLoadSettlement(const std::filesystem::path& path, const TProgramData& project) {
  std::istringstream in(test::ReadBytes(path));
  std::vector<double> words;
  for (std::string word; in >> word;) words.push_back(*ParseDecimal(word));
  const auto methods = static_cast<std::size_t>(words[0]);
  const auto rows = static_cast<std::size_t>(words[1]);
  std::size_t at = 4 + methods * rows * 5;
  const auto curves = static_cast<std::size_t>(words[at]);
  at += 1 + curves * 23 + 9 * rows * 3;
  LoadSettlementWords block;
  for (int j = 0; j < 9; ++j, at += 4) {
    block.topLoad.push_back(words[at]);
    block.topMovement.push_back(words[at + 1]);
    block.tipMovement.push_back(words[at + 3]);
  }
  (void)project;
  return block;
}

std::vector<std::string> CurveNames(const TGraphPlot& plot) {
  std::vector<std::string> names;
  for (int i = 0; i < plot.lineCount(); ++i) names.push_back(plot.line(i).DisplayName());
  return names;
}

void SelectOnly(TProgramData& p, std::initializer_list<int> codes, int loadTransfer) {
  p.CapacityMethods.fill(0);
  for (int code : codes) p.CapacityMethods[static_cast<std::size_t>(code)] = 1;
  p.LoadTransferMethod = loadTransfer;
}

TEST(LoadPlotData, FhwaAndApiWithApiControlling) {
  RunFixture f;
  f.load(f.run("clay-over-sand-pipe/clay_over_sand.kv7d",
               [](TProgramData& p) { SelectOnly(p, {method::kFhwa, method::kApi}, method::kApi); }));
  const TResultPlots& plots = f.plots;
  EXPECT_EQ(CurveNames(plots.pltSkin), (std::vector<std::string>{"FHWA", "API RP 2A"}));
  EXPECT_EQ(CurveNames(plots.pltTotal), (std::vector<std::string>{"FHWA", "API RP 2A"}));
  EXPECT_EQ(plots.ControllingIndex, 1);
  EXPECT_EQ(plots.pltAxial.line(0).Name, "API RP 2A");
  EXPECT_EQ(CurveNames(plots.pltCombine),
            (std::vector<std::string>{"Skin Friction", "Tip Resistance", "Total Capacity"}));

  const int m = f.project->PlotDepthCount;
  ASSERT_GT(m, 1);
  EXPECT_EQ(plots.pltSkin.pointCount(), m);
  for (int j = 0; j < m; ++j) {
    EXPECT_EQ(plots.pltCombine.point(0, j).X, plots.pltSkin.point(1, j).X);
    EXPECT_EQ(plots.pltCombine.point(2, j).X, plots.pltTotal.point(1, j).X);
    EXPECT_EQ(f.project->ResultDepths[static_cast<std::size_t>(j)], plots.pltUSkin.point(1, j).Y);
    EXPECT_EQ(f.project->ResultSkinFriction[static_cast<std::size_t>(j)], plots.pltUSkin.point(1, j).X);
    EXPECT_EQ(f.project->ResultTipResistance[static_cast<std::size_t>(j)], plots.pltTip.point(1, j).X);
  }
  EXPECT_EQ(plots.pltAxial.YCaption, "Settlement, in.");
  EXPECT_TRUE(plots.pltAxial.YUnits.empty());
  EXPECT_EQ(AxisTitleText(plots.pltQw.YCaption, plots.pltQw.YUnits, 1), "Tip Movement, w (in)");
  EXPECT_TRUE(plots.pltAxial.XOnTop);
  // t-z curves rise from the movement axis; depth and settlement plots run downward.
  EXPECT_FALSE(plots.pltTZcurves.XOnTop);
  EXPECT_FALSE(plots.pltExtraTZ.XOnTop);
  EXPECT_TRUE(plots.pltTotal.XOnTop);
  EXPECT_EQ(plots.pltAxial.pointCount(), 10);
  EXPECT_EQ(plots.pltAxial.point(0, 0).X, 0.0);
  EXPECT_GT(plots.pltAxial.point(0, 9).X, 0.0);
  EXPECT_EQ(plots.pltLoad.lineCount(), 9);
  EXPECT_GT(plots.pltTZcurves.lineCount(), 0);
  EXPECT_EQ(plots.pltTZcurves.line(0).Name.substr(plots.pltTZcurves.line(0).Name.size() - 3), " ft");

  // Clay, clay, sand: bands named and filled by soil, ending at each layer bottom.
  ASSERT_EQ(plots.pltSkin.layerCount(), 3);
  EXPECT_EQ(plots.pltSkin.layer(0).Name, " CLAY ");
  EXPECT_EQ(plots.pltSkin.layerPoint(0, 0).X, 1.0);
  EXPECT_EQ(plots.pltSkin.layer(2).Name, " SAND ");
  EXPECT_EQ(plots.pltSkin.layerPoint(2, 0).X, 7.0);
  EXPECT_EQ(plots.pltSkin.layerPoint(2, 0).Y, 80.0);
  EXPECT_EQ(plots.pltAxial.layerCount(), 0);
  // The profile reaches past the tip: no warning on the capacity graph.
  EXPECT_TRUE(plots.pltTotal.Warnings.empty());
}

TEST(LayerSkinFriction, TheLayersOfABundledRunAddUpToEachMethodsSkinAtTheTip) {
  RunFixture f;
  f.load(f.run("clay-over-sand-pipe/clay_over_sand.kv7d",
               [](TProgramData& p) { SelectOnly(p, {method::kFhwa, method::kApi}, method::kApi); }));
  const TLayerSkinTable table = LayerSkinFriction(f.plots, *f.project);
  ASSERT_EQ(table.methods.size(), 2u);
  for (const TMethodLayerSkin& method : table.methods) {
    SCOPED_TRACE(method.method);
    ASSERT_EQ(method.layers.size(), 3u);  // clay, clay, sand down to the tip
    double sum = 0.0;
    double percent = 0.0;
    for (const TLayerSkin& layer : method.layers) {
      EXPECT_GT(layer.skin, 0.0) << layer.name;
      sum += layer.skin;
      percent += layer.percent;
    }
    // The skin at the tip is the last point of the method's curve, as the summary shows it.
    EXPECT_EQ(method.skinAtTip, f.plots.pltSkin.line(&method - table.methods.data()).Points.back().X);
    EXPECT_GT(method.skinAtTip, 0.0);
    EXPECT_NEAR(sum, method.skinAtTip, 0.05);
    EXPECT_NEAR(percent, 100.0, 0.05);
    EXPECT_EQ(method.layers.back().bottom, method.tip);
  }
}

TEST(ProfileEndWarnings, NamesTheProfileOrTheSoundingThatEndsAboveThePileTip) {
  struct Case {
    const char* name;
    int units;
    double bottom;           // of the last layer
    int soil;                // of both layers
    double soundingEnd;      // 0: no sounding
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"profile past the tip", kSiUnits, 40.0, kSoilSand, 0.0, {}},
      {"profile ends at the tip", kSiUnits, 35.0, kSoilSand, 0.0, {}},
      {"profile short", kSiUnits, 30.0, kSoilSand, 0.0,
       {"Soil profile ends at 30.00 m, above the pile tip at 35.00 m."}},
      {"feet", kEnglishUnits, 30.25, kSoilClay, 0.0,
       {"Soil profile ends at 30.25 ft, above the pile tip at 35.00 ft."}},
      {"sounding short, read by sand", kSiUnits, 40.0, kSoilSand, 20.5,
       {"CPT sounding ends at 20.50 m, above the pile tip at 35.00 m."}},
      {"both short", kSiUnits, 30.0, kSoilClay, 20.0,
       {"Soil profile ends at 30.00 m, above the pile tip at 35.00 m.",
        "CPT sounding ends at 20.00 m, above the pile tip at 35.00 m."}},
      {"sounding short, read by no layer", kSiUnits, 40.0, kSoilSilt, 20.0, {}},
      {"sounding past the tip", kSiUnits, 40.0, kSoilSand, 36.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    TProgramData project(tables);
    project.UnitSystem = c.units;
    project.TotalLength = 36.0;
    project.StickupLength = 1.0;  // tip 35 below the ground
    tables.soilLayers.setRowCount(2);
    tables.soilLayers.column(layer_column::kBottomDepth).setFloat(0, 10.0);
    tables.soilLayers.column(layer_column::kBottomDepth).setFloat(1, c.bottom);
    for (int row = 0; row < 2; ++row) tables.soilLayers.column(layer_column::kSoilType).setInteger(row, c.soil);
    if (c.soundingEnd > 0.0) project.SetCptPoints({{1.0, 2000.0}, {c.soundingEnd, 9000.0}});
    EXPECT_EQ(ProfileEndWarnings(project), c.expected);
  }
}

TEST(LoadPlotData, UserSpecIsAlwaysCurveZero) {
  RunFixture f;
  f.load(f.run("clay-over-sand-pipe/clay_over_sand.kv7d", [](TProgramData& p) {
    SelectOnly(p, {method::kFhwa, method::kUserSpecified, method::kApi}, method::kApi);
  }));
  EXPECT_EQ(CurveNames(f.plots.pltSkin), (std::vector<std::string>{"User-specified", "FHWA", "API RP 2A"}));
  EXPECT_EQ(f.plots.ControllingIndex, 2);
}

TEST(LoadPlotData, TensionRunShowsUpliftAndSelfWeight) {
  RunFixture f;
  f.load(f.run("clay-over-sand-pipe/clay_over_sand.kv7d", [](TProgramData& p) { p.LoadingType = 1; }));
  EXPECT_EQ(f.plots.pltAxial.YCaption, "Uplift, in.");
  EXPECT_FALSE(f.plots.pltAxial.XOnTop);
  EXPECT_FALSE(f.plots.pltQw.XOnTop);
  EXPECT_EQ(f.plots.pltCombine.line(1).Name, "Self Weight");
}

TEST(LoadPlotData, SiRunNamesCurvesInMetresAndReadsTheExtraCurves) {
  RunFixture f;
  f.load(f.run("offshore-pipe-si/offshore_pipe.kv7d"));
  const TResultPlots& plots = f.plots;
  // Settlements and tip movements are shown in millimetres; the file keeps metres.
  EXPECT_EQ(plots.pltAxial.YCaption, "Settlement, mm");
  EXPECT_EQ(AxisTitleText(plots.pltQw.YCaption, plots.pltQw.YUnits, 2), "Tip Movement, w (mm)");
  EXPECT_EQ(AxisTitleText(plots.pltTZcurves.XCaption, plots.pltTZcurves.XUnits, 2), "Displacement, z (mm)");
  const LoadSettlementWords file = ReadLoadSettlement(f.folder / "run.kv7p", *f.project);
  for (int j = 1; j < 10; ++j) {
    const std::size_t k = static_cast<std::size_t>(j - 1);
    EXPECT_DOUBLE_EQ(plots.pltAxial.point(0, j).X, file.topLoad[k]);
    EXPECT_NEAR(plots.pltAxial.point(0, j).Y, file.topMovement[k] * 1000.0, 1e-9);
    EXPECT_NEAR(plots.pltQw.point(0, j).Y, file.tipMovement[k] * 1000.0, 1e-9);
  }
  // Each load distribution is named by its pile-head load.
  ASSERT_EQ(plots.pltLoad.lineCount(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(plots.pltLoad.line(i).Name, "Head load " + FormatGeneral(file.topLoad[static_cast<std::size_t>(i)], 4) + " kN");
  }
  EXPECT_EQ(AxisTitleText(plots.pltLoad.XCaption, plots.pltLoad.XUnits, 2), "Axial Load in Pile (kN)");
  EXPECT_EQ(plots.pltQw.line(0).Name, "Pile tip, API RP 2A");
  EXPECT_EQ(plots.pltSkin.Units(), 2);
  ASSERT_GT(plots.pltTZcurves.lineCount(), 0);
  const std::string& name = plots.pltTZcurves.line(0).Name;
  EXPECT_EQ(name.substr(name.size() - 2), " m");
  ASSERT_EQ(f.project->PrintExtraTZ, 1);
  ASSERT_EQ(plots.pltExtraTZ.lineCount(), 3);
  EXPECT_EQ(plots.pltExtraTZ.line(0).Name, "10 m");
  EXPECT_EQ(plots.pltExtraTZ.pointCount(), 10);
}

TEST(LoadPlotData, SiltLayerBandKeepsItsNumberAndNoFill) {
  RunFixture f;
  f.load(f.run("h-pile/h_pile.kv7d"));
  ASSERT_GE(f.plots.pltTip.layerCount(), 1);
  EXPECT_EQ(f.tables.soilType(0), kSoilSilt);
  EXPECT_EQ(f.plots.pltTip.layer(0).Name, "LAYER 1");
  EXPECT_EQ(f.plots.pltTip.layerPoint(0, 0).X, 0.0);
}

TEST(LoadPlotData, FilesThatDoNotFitTheProjectAreRefused) {
  RunFixture f;
  const std::filesystem::path plotData = f.run("clay-over-sand-pipe/clay_over_sand.kv7d");
  const std::string text = test::ReadBytes(plotData);
  struct Case {
    const char* name;
    std::function<void(TProgramData&)> change;
    std::string fileText;
  };
  const Case cases[] = {
      {"another method selection", [](TProgramData& p) { p.CapacityMethods[method::kNgi] = 1; }, text},
      {"controlling method not selected",
       [](TProgramData& p) {
         p.CapacityMethods[method::kApi] = 0;
         p.CapacityMethods[method::kNgi] = 1;
       },
       text},
      {"truncated", {}, text.substr(0, text.size() / 2)},
      {"more depth points than the results hold", {}, "4 502 1 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectTables tables;
    auto project = test::OpenProject(tables, Example("clay-over-sand-pipe/clay_over_sand.kv7d"));
    if (c.change) c.change(*project);
    test::WriteBytes(f.folder / "case.kv7p", c.fileText);
    TResultPlots plots;
    std::string cause;
    EXPECT_FALSE(LoadPlotData(plots, *project, f.folder / "case.kv7p", &cause));
    EXPECT_FALSE(plots.ResultsLoaded);
    EXPECT_FALSE(cause.empty());
  }
  TResultPlots plots;
  EXPECT_FALSE(LoadPlotData(plots, *f.project, f.folder / "absent.kv7p"));
}

}  // namespace
}  // namespace korva::app

namespace korva::app {
namespace {

// Replaces word `word` (from 0) of line `line` (from 0) of a text file.
void ReplaceWord(const std::filesystem::path& path, std::size_t line, std::size_t word, const std::string& by) {
  std::vector<std::string> lines = test::Lines(test::ReadBytes(path));
  std::istringstream in(lines.at(line));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  words.at(word) = by;
  std::string joined;
  for (const std::string& w : words) joined += "  " + w;
  lines[line] = joined;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  test::WriteBytes(path, text);
}

// Fields the engine could not fit into their column are left out and listed; the other
// results are shown. Any other unreadable word still fails the load.
TEST(LoadPlotData, OverflowedFieldsAreSkippedAndListed) {
  RunFixture f;
  const std::filesystem::path plotData = f.run("clay-over-sand-pipe/clay_over_sand.kv7d",
                                               [](TProgramData& p) { SelectOnly(p, {method::kApi}, method::kApi); });
  ReplaceWord(plotData, 2, 2, "********");   // end bearing of row 2
  ReplaceWord(plotData, 1, 4, "0.723-320");  // unit skin friction of row 1
  f.load(plotData);
  const int m = f.project->PlotDepthCount;
  ASSERT_EQ(f.plots.SkippedValues.size(), 2u);
  EXPECT_EQ(f.plots.SkippedValues[0],
            "the unit skin friction of API RP 2A in row 1 (Line 2 Item 5 of the plot data file) does not fit its column");
  EXPECT_NE(f.plots.SkippedValues[1].find("the end bearing of API RP 2A in row 2 (Line 3 Item 3"), std::string::npos);
  EXPECT_EQ(f.plots.pltTip.line(0).pointCount(), m - 1);
  EXPECT_EQ(f.plots.pltUSkin.line(0).pointCount(), m - 1);
  EXPECT_EQ(f.plots.pltSkin.line(0).pointCount(), m);
  EXPECT_EQ(f.plots.pltCombine.line(1).pointCount(), m - 1);

  ReplaceWord(plotData, 3, 1, "abc");
  std::string cause;
  EXPECT_FALSE(LoadPlotData(f.plots, *f.project, plotData, &cause));
  EXPECT_NE(cause.find("Error on Line 4 Item 2"), std::string::npos) << cause;
}

// Every point and name of every result plot, for comparing two loads.
std::string PlotsText(TResultPlots& plots) {
  std::ostringstream out;
  out.precision(17);
  for (TGraphPlot* plot : plots.all()) {
    out << plot->Caption << " (" << plot->YCaption << ")\n";
    for (int i = 0; i < plot->lineCount(); ++i) {
      out << "  " << plot->line(i).Name << ":";
      for (const TFloatPoint& p : plot->line(i).Points) out << " " << p.X << "," << p.Y;
      out << "\n";
    }
    for (int i = 0; i < plot->layerCount(); ++i) out << "  layer " << plot->layer(i).Name << "\n";
  }
  return out.str();
}

// The file is read in place, word by word: line ends, blanks, tabs, empty lines, control
// characters closing a line and a byte-order mark are taken as the project's word reader
// takes them, so every layout of the same numbers loads the same plots, and a word that is
// no number is placed on the line and item the word reader gives it.
TEST(LoadPlotData, ReadsEveryLayoutOfTheWordsAsTheWordReaderDoes) {
  RunFixture f;
  const std::filesystem::path plotData = f.run("offshore-pipe-si/offshore_pipe.kv7d");
  const std::string original = test::ReadBytes(plotData);
  f.load(plotData);
  const std::string expected = PlotsText(f.plots);
  const auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"LF line ends", replaceAll(original, "\r\n", "\n")},
      {"tabs between the numbers", replaceAll(original, "  ", "\t")},
      {"empty and blank lines between", replaceAll(original, "\r\n", "\r\n\r\n \t\r\n")},
      {"control characters closing each line", replaceAll(original, "\r\n", " \x01\x1f\r\n")},
      {"control characters before each word", replaceAll(original, "  ", " \x02")},
      {"byte-order mark, no final line end", "\xEF\xBB\xBF" + original.substr(0, original.size() - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(f.folder / "layout.kv7p", c.text);
    TResultPlots plots;
    std::string cause;
    ASSERT_TRUE(LoadPlotData(plots, *f.project, f.folder / "layout.kv7p", &cause)) << cause;
    EXPECT_EQ(PlotsText(plots), expected);

    // A word that is no number, in the middle of the capacity rows.
    std::string broken = c.text;
    const std::size_t at = broken.find("0.", broken.size() / 5);
    ASSERT_NE(at, std::string::npos);
    broken.replace(at, 2, "x.");
    TWordReader words = TWordReader::fromText(broken);
    std::string wordReaderCause;
    try {
      for (;;) words.readFloat();
    } catch (const EInOutError& error) {
      wordReaderCause = error.what();
    }
    test::WriteBytes(f.folder / "layout.kv7p", broken);
    EXPECT_FALSE(LoadPlotData(plots, *f.project, f.folder / "layout.kv7p", &cause));
    EXPECT_EQ(cause, wordReaderCause);
  }
}

// A file cut short keeps what was read: the capacity curves of the complete blocks are
// shown as a whole load shows them, and nothing counts as loaded.
TEST(LoadPlotData, AFileCutShortKeepsTheBlocksReadBeforeTheCut) {
  RunFixture f;
  const std::filesystem::path plotData = f.run("clay-over-sand-pipe/clay_over_sand.kv7d");
  f.load(plotData);
  const std::vector<TFloatPoint> skin = f.plots.pltSkin.line(0).Points;
  const std::vector<TFloatPoint> combined = f.plots.pltCombine.line(2).Points;
  const std::vector<std::string> lines = test::Lines(test::ReadBytes(plotData));
  const int rows = f.project->PlotDepthCount * f.project->SelectedMethodCount();
  std::string text;
  for (int i = 0; i <= rows; ++i) text += lines.at(static_cast<std::size_t>(i)) + "\r\n";
  test::WriteBytes(f.folder / "cut.kv7p", text);
  TResultPlots plots;
  std::string cause;
  EXPECT_FALSE(LoadPlotData(plots, *f.project, f.folder / "cut.kv7p", &cause));
  EXPECT_EQ(cause, "This file either invalid or incomplete.");
  EXPECT_FALSE(plots.ResultsLoaded);
  ASSERT_EQ(plots.pltSkin.line(0).Points.size(), skin.size());
  for (std::size_t k = 0; k < skin.size(); ++k) {
    EXPECT_EQ(plots.pltSkin.line(0).Points[k].X, skin[k].X);
    EXPECT_EQ(plots.pltSkin.line(0).Points[k].Y, skin[k].Y);
    EXPECT_EQ(plots.pltCombine.line(2).Points[k].X, combined[k].X);
  }
  EXPECT_EQ(plots.pltSkin.layerCount(), 0);
}

// The reader's own number parsing gives the very double ParseDecimal gives, for the fields
// the engine writes and for any other decimal text: every width, point place, exponent and
// digit count, near the limits of its quick path and beyond them.
TEST(LoadPlotData, ReadsEveryNumberToTheDoubleParseDecimalGives) {
  RunFixture f;
  const std::filesystem::path plotData = f.run("clay-over-sand-pipe/clay_over_sand.kv7d");
  f.load(plotData);
  ASSERT_GT(f.project->PlotDepthCount, 0);
  std::vector<std::string> words = {"0",       "-0",       "-0.000",  "+2",        ".5",   "5.",    "-.5",
                                    "1e22",    "1e23",     "1E-22",   "1e-23",     "0.1234E+02", "-0.9999E-99",
                                    "9007199254740992", "9007199254740993", "12345678901234567890",
                                    "0.00000000000000000000000001", "123456789.123456789", "1e0001",
                                    "4.9e-324", "1.7976931348623157e308", "2.2250738585072014e-308"};
  std::mt19937_64 random(20);
  char text[64];
  for (int i = 0; i < 3000; ++i) {
    const double magnitude = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random),
                                        std::uniform_int_distribution<int>(-80, 80)(random));
    const double value = (i % 3 == 0 ? -1.0 : 1.0) * magnitude;
    const int digits = std::uniform_int_distribution<int>(0, 19)(random);
    const auto format = i % 2 == 0 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto end = std::to_chars(text, text + sizeof text, value, format, digits).ptr;
    words.emplace_back(text, end);
  }
  // One word per capacity row, in the skin friction column.
  std::vector<std::string> lines = test::Lines(test::ReadBytes(plotData));
  const std::size_t rows = static_cast<std::size_t>(f.project->PlotDepthCount);
  std::size_t next = 0;
  TResultPlots plots;
  while (next < words.size()) {
    std::vector<std::string> placed;
    std::string file;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      std::string line = lines[l];
      if (l >= 1 && l <= rows && next < words.size()) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string w; in >> w;) fields.push_back(w);
        fields.at(1) = words[next++];
        placed.push_back(fields[1]);
        line.clear();
        for (const std::string& w : fields) line += "  " + w;
      }
      file += line + "\r\n";
    }
    test::WriteBytes(f.folder / "numbers.kv7p", file);
    std::string cause;
    ASSERT_TRUE(LoadPlotData(plots, *f.project, f.folder / "numbers.kv7p", &cause)) << cause;
    for (std::size_t r = 0; r < placed.size(); ++r) {
      SCOPED_TRACE(placed[r]);
      const std::optional<double> expected = ParseDecimal(placed[r]);
      ASSERT_TRUE(expected.has_value());
      const double read = plots.pltSkin.point(0, static_cast<int>(r)).X;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(*expected));
    }
  }
}

TEST(ResultsSummary, OneRowPerMethodAtTheFullPenetrationWithTheReportsPlugFlags) {
  RunFixture f;
  f.load(f.run("offshore-pipe-si/offshore_pipe.kv7d"));
  const TResultsSummary summary = SummariseResults(f.plots, *f.project, f.folder / "run.kv7o");
  const std::vector<TReportTableEnd> ends = ReadReportTableEnds(f.folder / "run.kv7o");
  ASSERT_EQ(summary.rows.size(), static_cast<std::size_t>(f.project->SelectedMethodCount()));
  ASSERT_EQ(ends.size(), summary.rows.size());
  const int last = f.project->PlotDepthCount - 1;
  for (std::size_t i = 0; i < summary.rows.size(); ++i) {
    const TMethodSummary& row = summary.rows[i];
    SCOPED_TRACE(row.method);
    const int curve = static_cast<int>(i);
    EXPECT_EQ(row.method, f.plots.pltSkin.line(curve).DisplayName());
    EXPECT_EQ(row.penetration, f.plots.pltTotal.point(curve, last).Y);
    EXPECT_EQ(row.skinFriction, f.plots.pltSkin.point(curve, last).X);
    EXPECT_EQ(row.endBearing, f.plots.pltTip.point(curve, last).X);
    EXPECT_EQ(row.ultimateCapacity, f.plots.pltTotal.point(curve, last).X);
    EXPECT_EQ(row.controlling, curve == f.plots.ControllingIndex);
    ASSERT_TRUE(row.plugControls.has_value());
    EXPECT_EQ(*row.plugControls, ends[i].plugControls);
  }
  // The open pipe's API tip is limited by its plug at 60 m (the report's asterisk).
  EXPECT_EQ(summary.rows[0].method, "API RP 2A");
  EXPECT_TRUE(*summary.rows[0].plugControls);

  const std::vector<std::string> headers = summary.headers();
  EXPECT_EQ(headers[1], "Penetration (m)");
  EXPECT_EQ(headers[3], "End Bearing (kN)");
  EXPECT_EQ(headers[4], "Ultimate Capacity (kN)");
  const std::vector<std::vector<std::string>> cells = summary.cells();
  // The report's name, and the load-transfer method marked in a column of its own.
  EXPECT_EQ(headers[6], "Load Transfer");
  EXPECT_EQ(cells[0][0], "API RP 2A");
  EXPECT_EQ(cells[0][1], "60.00");
  EXPECT_EQ(cells[0][5], "Yes");
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i][6], summary.rows[i].controlling ? "Yes" : "");
}

// The engine writes CR LF on every system; a file that passed through a tool writing LF
// (or a project written on another system) reads the same: the project with its CPT data,
// the plot data and the report's tables.
TEST(ResultsSummary, LfAndCrLfFilesReadAlike) {
  RunFixture f;
  const std::filesystem::path plotData = f.run("offshore-pipe-si/offshore_pipe.kv7d");
  f.load(plotData);
  const auto withoutCr = [&](const char* from, const char* to) {
    std::string text = test::ReadBytes(f.folder / from);
    ASSERT_NE(text.find("\r\n"), std::string::npos) << from;
    std::erase(text, '\r');
    test::WriteBytes(f.folder / to, text);
  };
  for (const auto& [from, to] : {std::pair{"run.kv7d", "lf.kv7d"}, std::pair{"run.cpt", "lf.cpt"},
                                 std::pair{"run.kv7p", "lf.kv7p"}, std::pair{"run.kv7o", "lf.kv7o"}}) {
    withoutCr(from, to);
  }
  TProjectTables lfTables;
  const std::unique_ptr<TProgramData> lfProject = test::OpenProject(lfTables, f.folder / "lf.kv7d");
  SaveProjectAs(*lfProject, f.folder / "again.kv7d");
  EXPECT_EQ(test::ReadBytes(f.folder / "again.kv7d"), test::ReadBytes(f.folder / "run.kv7d"));
  EXPECT_EQ(test::ReadBytes(f.folder / "again.cpt"), test::ReadBytes(f.folder / "run.cpt"));

  TResultPlots lfPlots;
  std::string cause;
  ASSERT_TRUE(LoadPlotData(lfPlots, *lfProject, f.folder / "lf.kv7p", &cause)) << cause;
  const auto crlf = SummariseResults(f.plots, *f.project, f.folder / "run.kv7o").cells();
  ASSERT_FALSE(crlf.empty());
  EXPECT_EQ(SummariseResults(lfPlots, *lfProject, f.folder / "lf.kv7o").cells(), crlf);
  EXPECT_EQ(lfPlots.SkippedValues, f.plots.SkippedValues);
}

TEST(ResultsSummary, TensionShowsSelfWeightAndNoPlugAndAMissingReportLeavesFlagsUnknown) {
  RunFixture f;
  f.load(f.run("clay-over-sand-pipe/clay_over_sand.kv7d", [](TProgramData& p) { p.LoadingType = 1; }));
  const TResultsSummary tension = SummariseResults(f.plots, *f.project, f.folder / "run.kv7o");
  ASSERT_FALSE(tension.rows.empty());
  EXPECT_EQ(tension.headers()[3], "Self Weight (kips)");
  for (const std::vector<std::string>& row : tension.cells()) EXPECT_EQ(row[5], "-");

  const TResultsSummary unknown = SummariseResults(f.plots, *f.project, f.folder / "missing.kv7o");
  ASSERT_EQ(unknown.rows.size(), tension.rows.size());
  for (const TMethodSummary& row : unknown.rows) EXPECT_FALSE(row.plugControls.has_value());

  // Nothing loaded, nothing to summarise.
  TResultPlots empty;
  EXPECT_TRUE(SummariseResults(empty, *f.project, f.folder / "run.kv7o").rows.empty());
}

}  // namespace
}  // namespace korva::app
