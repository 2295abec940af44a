// Reading the engine's plot data file into plain numbers, without graph objects: the
// numbers are parsed straight from the file's text, with no string per line or field.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korva::app {

/// What the project expects of its plot data file, and the names its messages use.
struct TPlotDataExpectations {
  /// Method codes the project selects, in the order of the file's method blocks.
  std::vector<int> methodCodes;
  /// Names of those methods as the graphs show them, for the list of skipped values.
  std::vector<std::string> methodNames;
  /// Uplift: the tip column holds the self weight.
  bool tension = false;
  /// The project asks for extra t-z curves, so the file may end with their block.
  bool extraTzCurves = false;
  /// Captions of the two t-z graphs, for the list of skipped values.
  std::string tzCaption;
  std::string extraTzCaption;
};

/// A block of t-z curves as read: per curve its depth, then ten pairs of load transfer t
/// and movement z, in file order.
struct TPlotDataCurves {
  /// Curves the block announces; -1 while its count has not been read.
  int count = -1;
  /// Depth of each curve whose header was read.
  std::vector<double> depths;
  /// t and z of each point read, in file order (t1 z1 t2 z2 ...), curve after curve.
  std::vector<double> values;
};

/// The numbers of a plot data file, as far as it was read. A value that overflowed its
/// column is NaN. Each block holds its values in file order; a block cut short by an error
/// holds those read before it.
struct TPlotDataResults {
  /// How far the file was read and checked, in file order.
  enum class Stage {
    kNothing,           // not even the method count
    kMethodCount,       // the method count, matching the project
    kDepthCount,        // the depth point count, within the limit
    kUnits,             // the unit system
    kControllingRead,   // the controlling method's code, not among the selected methods
    kControlling,       // the controlling method, selected
    kCapacities,        // into the capacity rows
    kTzCurves,          // into the t-z curves
    kDistributions,     // into the load distributions
    kSettlement,        // into the load-settlement rows
    kExtraTzCurves,     // past the load-settlement rows, into the extra t-z curves
    kComplete,          // everything, the extra t-z curves included
  };
  Stage stage = Stage::kNothing;
  int methodCount = 0;
  int depthPoints = 0;
  /// kSiUnits or kEnglishUnits.
  int units = 0;
  int controllingCode = 0;
  /// Index of the controlling method among the method blocks (-1 when not selected).
  int controllingIndex = -1;
  /// Per method, per row: penetration, skin friction, tip, total, unit skin friction.
  /// Only whole rows are kept.
  std::vector<double> capacities;
  TPlotDataCurves tzCurves;
  /// Per tip movement, per row: depth, load, movement (not plotted), in file order.
  std::vector<double> distributions;
  /// Rows 1 to 9 of the load-settlement curve: top load, top movement, tip load, tip
  /// movement, in file order.
  std::vector<double> settlement;
  /// The extra t-z curves (count -1 when the file has none or the project asks for none).
  TPlotDataCurves extraTzCurves;
  /// Values that overflowed their column: which value, which row and where in the file.
  std::vector<std::string> skippedValues;
};

/// Number of values of a capacity row, of a load distribution row and of a load-settlement
/// row, and the points of a curve.
inline constexpr int kCapacityRowValues = 5;
inline constexpr int kDistributionRowValues = 3;
inline constexpr int kSettlementRowValues = 4;
inline constexpr int kPlotCurvePoints = 10;
inline constexpr int kLoadDistributionCount = 9;

/// Reads the plot data file at `path` into `results`, checking it against `expected`.
/// Returns false at the first problem (a file missing, short or malformed, or counts the
/// project cannot take), with the reason in `cause`; `results` then holds what was read.
bool ReadPlotData(const std::filesystem::path& path, const TPlotDataExpectations& expected,
                  TPlotDataResults& results, std::string& cause);

}  // namespace korva::app
