// Load tests: the curve's rules, its companion file and CSV import, the interpreted
// capacities against closed-form answers, the comparison and the statistics of many tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/controls/unit_templates.h"
#include "app/loadtest/interpretation.h"
#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_comparison.h"
#include "app/loadtest/load_test_csv.h"
#include "app/loadtest/load_test_plot.h"
#include "app/loadtest/load_test_summary.h"

namespace korva::app {
namespace {

TLoadTest Curve(const std::vector<std::pair<double, double>>& points) {
  TLoadTest test;
  for (const auto& [q, s] : points) test.points.push_back({q, s, {}});
  return test;
}

// D 0.6 m, L 20 m, A 0.01 m2, E 2e8 kPa: elastic line 0.01 mm/kN, offset 3.81 + 5 = 8.81 mm.
constexpr TInterpretationPile kPile{0.6, 20.0, 0.01, 2.0e8};

const TInterpretedCapacity& Of(const std::vector<TInterpretedCapacity>& all, TCriterion c) {
  for (const TInterpretedCapacity& i : all) {
    if (i.criterion == c) return i;
  }
  throw std::runtime_error("criterion missing");
}

class LoadTestFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("korva_loadtest_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::filesystem::path dir;
};

TEST(LoadTestInterpretation, StraightLineCrossesDavissonsLineAtTheComputedLoad) {
  // s = 0.02 Q meets 0.01 Q + 8.81 at Q = 881 kN, between the readings at 800 and 1000 kN.
  TLoadTest test;
  for (double q = 200.0; q <= 1200.0; q += 200.0) test.points.push_back({q, 0.02 * q, {}});
  const auto all = InterpretLoadTest(test, kPile);
  const TInterpretedCapacity& d = Of(all, TCriterion::Davisson);
  ASSERT_TRUE(d.reached);
  EXPECT_NEAR(d.load, 881.0, 1e-9);
  EXPECT_NEAR(d.settlement, 17.62, 1e-9);
  EXPECT_NEAR(DavissonLine(kPile, 881.0), 17.62, 1e-12);
  // 10 % of D is 60 mm; the curve stops at 24 mm and says so.
  const TInterpretedCapacity& t = Of(all, TCriterion::TenPercentDiameter);
  EXPECT_FALSE(t.reached);
  EXPECT_EQ(t.load, 0.0);
  EXPECT_NE(t.note.find("not reached"), std::string::npos);
  EXPECT_EQ(Of(all, TCriterion::MaximumLoad).load, 1200.0);
  // A straight line has no hyperbolic limit: s/Q is constant.
  EXPECT_FALSE(Of(all, TCriterion::ChinKondner).reached);
}

TEST(LoadTestInterpretation, StiffCurveNeverReachesDavissonsLine) {
  const auto all = InterpretLoadTest(Curve({{0, 0}, {500, 5.0}, {1000, 10.0}, {1500, 15.0}}), kPile);
  const TInterpretedCapacity& d = Of(all, TCriterion::Davisson);
  EXPECT_FALSE(d.reached);
  EXPECT_NE(d.note.find("not reached"), std::string::npos);
}

TEST(LoadTestInterpretation, ExactHyperbolaGivesChinKondnerAsymptoteAndTenPercentLoad) {
  // Q = s / (a + b s) with a = 0.005 mm/kN, b = 1/2000 per kN: asymptote 2000 kN.
  const double a = 0.005, b = 1.0 / 2000.0;
  TLoadTest test;
  for (double s : {2.0, 5.0, 10.0, 20.0, 40.0, 70.0}) test.points.push_back({s / (a + b * s), s, {}});
  const auto all = InterpretLoadTest(test, kPile);
  const TInterpretedCapacity& chin = Of(all, TCriterion::ChinKondner);
  ASSERT_TRUE(chin.reached);
  EXPECT_NEAR(chin.load, 2000.0, 1e-6);
  EXPECT_NEAR(chin.slope, b, 1e-15);
  EXPECT_NEAR(chin.intercept, a, 1e-12);
  EXPECT_TRUE(chin.extrapolated);  // beyond the largest load, and said so
  // The readings from half the largest load on: Q(10) = 1333 >= 0.5 x 1866.7.
  EXPECT_EQ(chin.pointsUsed, (std::vector<int>{3, 4, 5, 6}));
  // 60 mm lies between the readings at 40 and 70 mm, on the straight line between them.
  const TInterpretedCapacity& ten = Of(all, TCriterion::TenPercentDiameter);
  ASSERT_TRUE(ten.reached);
  const double q40 = 40.0 / (a + b * 40.0), q70 = 70.0 / (a + b * 70.0);
  EXPECT_NEAR(ten.load, q40 + (q70 - q40) * 20.0 / 30.0, 1e-9);
  // Chosen points are the ones fitted.
  test.chinFirstPoint = 1;
  test.chinLastPoint = 3;
  const auto refitted = InterpretLoadTest(test, kPile);
  const TInterpretedCapacity& chosen = Of(refitted, TCriterion::ChinKondner);
  EXPECT_EQ(chosen.pointsUsed, (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(chosen.load, 2000.0, 1e-6);
}

TEST(LoadTestCurve, BadCurvesAreRefusedNamingTheRow) {
  const struct {
    TLoadTest test;
    const char* message;
  } cases[] = {
      {Curve({{100, 1}, {200, 2}}), "at least three"},
      {Curve({{100, 1}, {200, 2}, {200, 3}}), "row 3: the load is not greater than the load of row 2"},
      {Curve({{100, 1}, {300, 2}, {250, 3}}), "row 3: the load is not greater"},
      {Curve({{100, 1}, {200, -0.5}, {300, 3}}), "row 2: the settlement is negative"},
      {Curve({{100, 1}, {200, NAN}, {300, 3}}), "row 2: a load or settlement is not a number"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(LoadTestError(c.test).find(c.message), std::string::npos) << LoadTestError(c.test);
  }
  EXPECT_EQ(LoadTestError(Curve({{100, 1}, {200, 2}, {300, 3}})), "");
}

TEST_F(LoadTestFiles, CompanionFileRoundTripsAndRefusesBadFilesWithoutWriting) {
  TLoadTest test = Curve({{0, 0}, {450.5, 3.25}, {900, 9.5}, {1200, 22.0}});
  test.date = "2021-06-14";
  test.daysSinceDriving = 21;
  test.note = "Maintained load, 1 h holds — gauges at two depths";
  test.gaugeDepths = {5.0, 15.0};
  for (TLoadTestPoint& p : test.points) p.depthLoads = {p.load * 0.5, std::nullopt};
  test.pile.length = 18.5;
  test.chinFirstPoint = 2;
  const std::filesystem::path path = LoadTestFilePath(dir / "pile.kv7d");
  EXPECT_EQ(path.filename(), "pile.kvloadtest");
  std::string error;
  ASSERT_TRUE(WriteLoadTestFile(path, test, error)) << error;
  TLoadTestRead read = ReadLoadTestFile(path);
  ASSERT_TRUE(read.test) << read.error;
  EXPECT_EQ(*read.test, test);

  // A curve entered in kips and inches is written back in them, as entered.
  TLoadTest english = Curve({{0, 0}, {100 * 4.4482216152605, 0.12 * 25.4}, {200 * 4.4482216152605, 0.25 * 25.4}});
  english.loadUnit = "kips";
  english.settlementUnit = "in";
  ASSERT_TRUE(WriteLoadTestFile(dir / "english.kvloadtest", english, error)) << error;
  std::ifstream written(dir / "english.kvloadtest");
  const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"load\": 200.0,\n      \"settlement\": 0.25\n"), std::string::npos) << text;
  EXPECT_NEAR(ReadLoadTestFile(dir / "english.kvloadtest").test->points[2].load, 200 * 4.4482216152605, 1e-9);

  // A missing file is no test and no fault; a refused curve is not written over a good one.
  EXPECT_FALSE(ReadLoadTestFile(dir / "none.kvloadtest").test);
  EXPECT_EQ(ReadLoadTestFile(dir / "none.kvloadtest").error, "");
  EXPECT_FALSE(WriteLoadTestFile(path, Curve({{1, 1}, {2, 2}}), error));
  EXPECT_NE(error.find("at least three"), std::string::npos);
  EXPECT_EQ(*ReadLoadTestFile(path).test, test);
  EXPECT_FALSE(WriteLoadTestFile(dir / "new.kvloadtest", Curve({{1, 1}, {2, 2}}), error));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.kvloadtest"));

  // Units are converted on reading; keys this program does not know are passed over; missing
  // units, bad rows and newer schemas are refused with the file and the row named.
  const struct {
    const char* text;
    const char* message;
  } files[] = {
      {R"({"units": {"load": "kips", "settlement": "in"}, "extra": 1,
           "points": [{"load": 0, "settlement": 0}, {"load": 100, "settlement": 0.1}, {"load": 200, "settlement": 0.5}]})", ""},
      {R"({"points": [{"load": 0, "settlement": 0}, {"load": 1, "settlement": 1}, {"load": 2, "settlement": 2}]})",
       "units of the loads and settlements are missing"},
      {R"({"units": {"load": "kN"}, "points": []})", "units.settlement"},
      {R"({"units": {"load": "kN", "settlement": "mm"}, "points": [{"load": 0, "settlement": 0},
           {"load": 5, "settlement": "x"}, {"load": 9, "settlement": 2}]})", "row 2: settlement is not a number"},
      {R"({"schemaVersion": 2, "units": {"load": "kN", "settlement": "mm"}, "points": []})", "newer"},
      {"not json", "is not a load-test file"},
  };
  for (const auto& f : files) {
    Write(dir / "t.kvloadtest", f.text);
    const TLoadTestRead r = ReadLoadTestFile(dir / "t.kvloadtest");
    if (*f.message == '\0') {
      ASSERT_TRUE(r.test) << r.error;
      EXPECT_NEAR(r.test->points[2].load, 200 * 4.4482216152605, 1e-9);
      EXPECT_NEAR(r.test->points[2].settlement, 12.7, 1e-12);
    } else {
      EXPECT_FALSE(r.test);
      EXPECT_NE(r.error.find(f.message), std::string::npos) << r.error;
      EXPECT_NE(r.error.find("t.kvloadtest"), std::string::npos);
    }
  }
  // Not a regular file: refused, never read.
  std::filesystem::create_directory(dir / "d.kvloadtest");
  EXPECT_NE(ReadLoadTestFile(dir / "d.kvloadtest").error.find("not a regular file"), std::string::npos);
}

TEST(LoadTestCsv, ChosenColumnsAndUnitsAreConvertedAndFaultsNameTheRowAndLine) {
  const std::string text =
      "Time,Settlement [in],Head load (kips),Gauge 1\n"
      "0,0,0,0\n"
      "\n"
      "5,0.10,100,80\n"
      "10,0.50,200,\n";
  TLoadTestCsvColumns columns;
  columns.load = "Head load";
  columns.settlement = "2";
  columns.depthLoadColumns = {"Gauge 1"};
  columns.gaugeDepths = {10.0};
  const TLoadTestImport imported = ImportLoadTestCsv(text, columns);
  ASSERT_TRUE(imported.test) << imported.message;
  ASSERT_EQ(imported.test->points.size(), 3u);
  EXPECT_NEAR(imported.test->points[1].load, 444.82216152605, 1e-9);
  EXPECT_NEAR(imported.test->points[2].settlement, 12.7, 1e-12);
  EXPECT_EQ(imported.test->points[2].depthLoads.size(), 1u);
  EXPECT_FALSE(imported.test->points[2].depthLoads[0]);

  const struct {
    std::string text;
    std::string loadUnit;
    const char* message;
  } cases[] = {
      {"Q,s\n0,0\n1,1\n2,2\n", "", "the unit of the loads is missing"},
      {"Q,s\n0,0\n1,1\n2,2\n", "kPa", "not a unit of force"},
      {"Q,s\n0,0\n\n1,1\n1,2\n", "kN", "row 3 (line 5): the load is not greater"},
      {"Q,s\n0,0\n1,x\n2,2\n", "kN", "row 2 (line 3): the settlement is missing or not a number"},
      {"Q,s\n0,0\n1,-1\n2,2\n", "kN", "row 2 (line 3): the settlement is negative"},
      {"Q,s\n0,0\n1,1\n", "kN", "at least three"},
  };
  for (const auto& c : cases) {
    TLoadTestCsvColumns plain;
    plain.load = "Q";
    plain.settlement = "s";
    plain.loadUnit = c.loadUnit;
    plain.settlementUnit = "mm";
    const TLoadTestImport r = ImportLoadTestCsv(c.text, plain);
    EXPECT_FALSE(r.test);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

TEST(LoadTestComparison, RatiosAtTheTestedPenetrationInTheProjectsUnits) {
  TLoadTest test;
  for (double q = 200.0; q <= 1200.0; q += 200.0) test.points.push_back({q, 0.02 * q, {}});
  // Kips and feet: Davisson's 881 kN is 198.06 kips; API gives 150 kips at 40 ft (between
  // 100 at 30 ft and 200 at 50 ft); USACE stops short of 40 ft.
  const std::vector<TPredictedCapacity> predictions = {{4, "API RP 2A", {30, 50}, {100, 200}},
                                                       {2, "USACE", {10, 20}, {50, 60}}};
  test.penetration = 40 * 0.3048;
  const TLoadTestComparison c = CompareLoadTest(test, kPile, predictions, 1);
  EXPECT_NEAR(c.penetration, 40.0, 1e-9);
  ASSERT_EQ(c.methods.size(), 2u);
  ASSERT_TRUE(c.methods[0].predicted);
  EXPECT_NEAR(*c.methods[0].predicted, 150.0, 1e-9);
  ASSERT_TRUE(c.methods[0].ratios[0]);
  EXPECT_NEAR(*c.methods[0].ratios[0], 881.0 / 4.4482216152605 / 150.0, 1e-9);
  EXPECT_FALSE(c.methods[0].ratios[2]);  // 10 % D not reached: no ratio
  EXPECT_FALSE(c.methods[1].predicted);
  EXPECT_NE(c.notes.back().find("USACE: no capacity at the tested penetration"), std::string::npos);
  const std::string csv = LoadTestCsvText(c);
  EXPECT_NE(csv.find("API RP 2A,davisson,150,"), std::string::npos) << csv;
  EXPECT_NE(LoadTestJsonText(test, c).find("\"schemaVersion\": 1"), std::string::npos);
}

TEST(LoadTestSummary, MeanAndCovOfMeasuredOverPredictedPerMethod) {
  // Ratios 0.8, 1.0 and 1.2: mean 1, sample standard deviation 0.2.
  const std::vector<TLoadTestPair> pairs = {
      {"a", 4, "API RP 2A", TCriterion::Davisson, 1000, 800, false},
      {"b", 4, "API RP 2A", TCriterion::Davisson, 500, 500, false},
      {"c", 4, "API RP 2A", TCriterion::Davisson, 1000, 1200, false},
      {"a", 1, "FHWA", TCriterion::Davisson, 400, 800, false},
      {"a", 1, "FHWA", TCriterion::MaximumLoad, 400, 900, false},
  };
  const std::vector<TLoadTestBias> table = SummarizeLoadTests(pairs);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].method, "FHWA");  // method code order
  EXPECT_EQ(table[0].cov, 0.0);        // a single test has no spread
  EXPECT_EQ(table[2].count, 3);
  EXPECT_NEAR(table[2].mean, 1.0, 1e-12);
  EXPECT_NEAR(table[2].cov, 0.2, 1e-12);
  const std::string json = LoadTestSummaryJson(pairs, TCriterion::Davisson, {});
  EXPECT_NE(json.find("\"bias\""), std::string::npos);
  const std::string svg = LoadTestSummarySvg(pairs, TCriterion::Davisson);
  EXPECT_NE(svg.find("1:1"), std::string::npos);
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n') > 10, true);
}

}  // namespace
}  // namespace korva::app

namespace korva::app {
namespace {

TEST(LoadTestPlot, MeasuredCurveGoesBesideTheComputedOneInThePlotsUnits) {
  TGraphPlot axial;
  axial.SetLineCount(1);
  axial.line(0).Name = "API RP 2A";
  TLoadTest test = Curve({{444.82216152605, 2.54}, {889.6443230521, 5.08}, {1334.46648457815, 12.7}});
  AddMeasuredCurve(axial, test, kEnglishUnits);
  AddMeasuredCurve(axial, test, kEnglishUnits);  // replaced, not added twice
  ASSERT_EQ(axial.lineCount(), 2);
  const TLine& measured = axial.line(1);
  EXPECT_EQ(measured.Name, kMeasuredCurveName);
  ASSERT_EQ(measured.pointCount(), 4);  // from zero load
  EXPECT_EQ(measured.point(0).X, 0.0);
  EXPECT_NEAR(measured.point(3).X, 300.0, 1e-9);
  EXPECT_NEAR(measured.point(3).Y, 0.5, 1e-12);
  AddMeasuredCurve(axial, test, kSiUnits);
  EXPECT_NEAR(axial.line(1).point(1).X, 444.82216152605, 1e-9);
  EXPECT_NEAR(axial.line(1).point(1).Y, 2.54, 1e-12);
}

}  // namespace
}  // namespace korva::app
