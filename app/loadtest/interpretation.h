// Capacities interpreted from a measured load-settlement curve: Davisson's offset limit,
// the Chin-Kondner hyperbola, the load at a settlement of 10 % of the pile diameter and the
// largest load applied. Loads in kN, settlements in mm, pile properties in SI.
#pragma once

#include <string>
#include <vector>

#include "app/loadtest/load_test.h"

namespace korva::app {

/// The pile as the interpretation sees it.
struct TInterpretationPile {
  double diameter = 0.0;        ///< m
  double length = 0.0;          ///< m, from the loaded head to the toe
  double area = 0.0;            ///< m2
  double elasticModulus = 0.0;  ///< kPa
};

/// The criteria, in the order every table lists them.
enum class TCriterion { Davisson, ChinKondner, TenPercentDiameter, MaximumLoad };
inline constexpr TCriterion kCriteria[] = {TCriterion::Davisson, TCriterion::ChinKondner,
                                           TCriterion::TenPercentDiameter, TCriterion::MaximumLoad};

/// The key of a criterion in files and on the command line ("davisson", "chinKondner",
/// "tenPercentDiameter", "maximumLoad") and its name in tables.
const char* CriterionKey(TCriterion criterion);
const char* CriterionName(TCriterion criterion);
/// The criterion of a key, or false.
bool CriterionFromKey(const std::string& key, TCriterion& criterion);

/// One interpreted capacity.
struct TInterpretedCapacity {
  TCriterion criterion = TCriterion::MaximumLoad;
  /// True when the measured curve reaches the criterion; otherwise `load` is 0 and `note`
  /// says why. A Chin-Kondner asymptote is never measured: it is reached when the fit is a
  /// rising line, and `extrapolated` says it lies beyond the largest load applied.
  bool reached = false;
  double load = 0.0;        ///< kN
  double settlement = 0.0;  ///< mm at that load (0 for Chin-Kondner)
  bool extrapolated = false;
  std::string note;
  /// Chin-Kondner: the readings (from 1) of the fit, its slope (1/kN) and intercept (mm/kN).
  std::vector<int> pointsUsed;
  double slope = 0.0;
  double intercept = 0.0;
};

/// Davisson's settlement line at a load: elastic shortening PL/AE plus 0.15 in (3.81 mm)
/// plus D/120 (mm).
double DavissonLine(const TInterpretationPile& pile, double load);

/// Interprets a curve that LoadTestError accepts by all four criteria, in kCriteria order.
/// The curve is taken to start at zero load and settlement when its first reading is loaded.
std::vector<TInterpretedCapacity> InterpretLoadTest(const TLoadTest& test, const TInterpretationPile& pile);

}  // namespace korva::app
