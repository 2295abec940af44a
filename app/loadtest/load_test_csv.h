// Importing a load-settlement curve from a CSV or text table: a header row naming the
// columns, then one reading per row; the load and settlement columns and their units are
// chosen as in the cone-sounding import (by header name or number, units named).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/loadtest/load_test.h"

namespace korva::app {

/// The columns of a curve, each by header name or by number from 1, and their units. An
/// empty unit is taken from the header ("Load [kN]", "settlement (in)") when it names one.
struct TLoadTestCsvColumns {
  std::string load;
  std::string settlement;
  std::string loadUnit;
  std::string settlementUnit;
  /// Columns of the pile's load at instrumented depths (load unit), one per gauge depth.
  std::vector<std::string> depthLoadColumns;
  std::vector<double> gaugeDepths;  ///< m below the ground
};

/// What an import gave: the curve, or a message naming the row and line at fault.
struct TLoadTestImport {
  std::optional<TLoadTest> test;
  std::string message;
};

/// Builds a curve from delimited text (ReadCsvTable's rules). Blank rows are skipped; a row
/// without a number in the load or settlement column, a unit that is missing or not a force
/// (load) or length (settlement), and every fault LoadTestError finds refuse the import.
TLoadTestImport ImportLoadTestCsv(std::string_view text, const TLoadTestCsvColumns& columns);

}  // namespace korva::app
