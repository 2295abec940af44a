// A load test beside the predictions: the capacity of every selected method at the tested
// penetration against each interpreted capacity, with the ratio measured/predicted, and
// the same as JSON, CSV and the lines printed on a terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/loadtest/interpretation.h"
#include "app/loadtest/load_test.h"

namespace korva::app {

class TProgramData;

/// The capacity table of one method as a run gives it, in the project's units (ft or m,
/// kips or kN): one entry per printed penetration.
struct TPredictedCapacity {
  int code = 0;
  std::string name;
  std::vector<double> penetration;
  std::vector<double> capacity;
};

/// The pile of a project as the interpretation needs it, in SI: the outer diameter (for a
/// noncircular pile the diameter of a circle of its perimeter), the total length, the
/// cross-section area (the constant section area when given, else that of the ring or
/// disc of the circular section) and the modulus; the test's own values replace them.
/// `notes` receives a line for each value that had to be derived.
TInterpretationPile InterpretationPileOf(const TProgramData& project, const TLoadTest& test,
                                         std::vector<std::string>& notes);

/// One method against the test.
struct TMethodComparison {
  int code = 0;
  std::string name;
  std::optional<double> predicted;  ///< project force unit; empty: not computed there
  /// measured / predicted per criterion in kCriteria order; empty where the criterion was
  /// not reached or no prediction exists.
  std::vector<std::optional<double>> ratios;
};

/// A test compared with a run.
struct TLoadTestComparison {
  int unitSystem = 1;       ///< of the predictions and of the loads shown: 1 kips, ft; 2 kN, m
  double penetration = 0.0; ///< ft or m, where the methods are read
  TInterpretationPile pile;
  std::vector<TInterpretedCapacity> interpretations;  ///< SI (kN, mm)
  std::vector<TMethodComparison> methods;
  std::vector<std::string> notes;
};

/// The capacity of a table at `penetration` (linear between printed penetrations), or
/// nothing when the table does not reach it.
std::optional<double> CapacityAtPenetration(const TPredictedCapacity& table, double penetration);

/// Compares a test (accepted by LoadTestError) with the run's capacity tables. The tested
/// penetration is the test's own, else the deepest printed penetration of the run.
TLoadTestComparison CompareLoadTest(const TLoadTest& test, const TInterpretationPile& pile,
                                    const std::vector<TPredictedCapacity>& predictions, int unitSystem,
                                    std::vector<std::string> notes = {});

/// A load in kN in the comparison's force unit, and the unit's name.
double LoadInUnits(double kilonewtons, int unitSystem);
const char* ForceUnitName(int unitSystem);

/// The comparison as the "loadTest" object of the run's JSON (camelCase keys, with the
/// test's curve and the units named; "schemaVersion": 1).
std::string LoadTestJsonText(const TLoadTest& test, const TLoadTestComparison& comparison);

/// The comparison table as CSV: one row per method and criterion.
std::string LoadTestCsvText(const TLoadTestComparison& comparison);

/// The lines printed on a terminal: the interpretations, then the table of methods.
std::vector<std::string> LoadTestTableLines(const TLoadTestComparison& comparison);

}  // namespace korva::app
