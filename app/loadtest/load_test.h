// A static load test of the project's pile: the measured head load-settlement curve (with
// the loads at instrumented depths when the pile carried gauges), when it was tested and a
// note. It is kept beside the project in a companion file (PROJECT.kvloadtest, JSON), so that
// the input data file, which the engine and older programs read, stays exactly as it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korva::app {

/// One reading of the test: the load at the pile head and the head settlement. Loads are
/// held in kN and settlements in mm whatever units they were entered in.
struct TLoadTestPoint {
  double load = 0.0;        ///< kN
  double settlement = 0.0;  ///< mm, downward positive
  /// The pile's load at each instrumented depth of TLoadTest::gaugeDepths (kN); empty
  /// when the pile had no gauges, an empty entry where a gauge gave no reading.
  std::vector<std::optional<double>> depthLoads;
  friend bool operator==(const TLoadTestPoint&, const TLoadTestPoint&) = default;
};

/// Pile properties for the interpretation that replace those taken from the project, in SI
/// (m, m2, kPa); empty: the project's value.
struct TLoadTestPile {
  std::optional<double> diameter;        ///< m, for the settlement criteria
  std::optional<double> length;          ///< m, from the loaded head to the toe
  std::optional<double> area;            ///< m2, of the cross-section (elastic line)
  std::optional<double> elasticModulus;  ///< kPa
  friend bool operator==(const TLoadTestPile&, const TLoadTestPile&) = default;
};

/// A static load test of the project's pile.
struct TLoadTest {
  std::vector<TLoadTestPoint> points;
  /// Depths below the ground of the instrumented sections (m); empty without gauges.
  std::vector<double> gaugeDepths;
  std::string date;                        ///< date of the test as entered (ISO 8601 preferred)
  std::optional<double> daysSinceDriving;  ///< time from the end of driving to the test
  std::string note;
  std::string source;  ///< where the numbers come from (a publication, a test report)
  /// Penetration of the tested pile (m) at which the methods' capacities are compared;
  /// empty: the project's full penetration.
  std::optional<double> penetration;
  TLoadTestPile pile;
  /// The readings (numbered from 1) the Chin-Kondner line is fitted through; empty: those
  /// whose load is at least half the largest load.
  std::optional<int> chinFirstPoint;
  std::optional<int> chinLastPoint;
  /// Units the curve was entered in and is written back in (LoadUnitFactor,
  /// SettlementUnitFactor), so that the file shows the engineer's own numbers.
  std::string loadUnit = "kN";
  std::string settlementUnit = "mm";
  friend bool operator==(const TLoadTest&, const TLoadTest&) = default;
};

/// Returns the first fault of a curve, naming the reading ("row 4: ..."), or an empty text.
/// A curve needs at least three readings, loads that increase from reading to reading,
/// settlements that are not negative, every number finite, and depth loads for every gauge.
/// With `lines` (the line of each reading in the file it came from) the row is followed by
/// its line ("row 4 (line 6): ...").
std::string LoadTestError(const TLoadTest& test, const std::vector<int>& lines = {});

/// Returns the companion file of a project: the project path with the extension ".kvloadtest".
std::filesystem::path LoadTestFilePath(const std::filesystem::path& projectPath);

/// What reading a load-test file gave.
struct TLoadTestRead {
  std::optional<TLoadTest> test;  ///< empty when the file is missing or was refused
  bool exists = false;
  std::string error;  ///< names the file and the item or row at fault; empty otherwise
};

/// Largest load-test file read; a test of a thousand readings is some 100 kB.
inline constexpr std::uintmax_t kMaxLoadTestFileBytes = 4u << 20;

/// Reads a load-test file: a regular file of at most kMaxLoadTestFileBytes holding JSON with
/// the units of its loads and settlements named. A missing file gives no test and no error;
/// anything else that cannot be used gives no test and a message.
TLoadTestRead ReadLoadTestFile(const std::filesystem::path& path);

/// Returns the JSON text of a load-test file, the curve in the units it was entered in.
std::string LoadTestFileText(const TLoadTest& test);

/// Writes a load-test file through a temporary file renamed over it. A test that
/// LoadTestError refuses is not written. Returns false with `error` set on failure; the
/// previous file is then untouched.
bool WriteLoadTestFile(const std::filesystem::path& path, const TLoadTest& test, std::string& error);

/// Units a load or a settlement may be given in: the factor into kN or mm, or nothing for
/// a name that is not a unit of that kind. Loads: kN, MN, N, kips, lb (lbf), tons (short
/// tons force), t (metric tonnes force); settlements: mm, cm, m, in, ft.
std::optional<double> LoadUnitFactor(const std::string& name);
std::optional<double> SettlementUnitFactor(const std::string& name);

}  // namespace korva::app
