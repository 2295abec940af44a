// Many load tests together: per method and criterion the number of tests, the mean and
// coefficient of variation of measured/predicted (the method's bias, usable as a model
// factor on its capacity), and a plot of predicted against measured capacity.
#pragma once

#include <string>
#include <vector>

#include "app/loadtest/interpretation.h"

namespace korva::app {

/// One method's prediction of one test against one interpreted capacity (kN).
struct TLoadTestPair {
  std::string project;
  int code = 0;
  std::string method;
  TCriterion criterion = TCriterion::Davisson;
  double predicted = 0.0;
  double measured = 0.0;
  bool extrapolated = false;
};

/// The statistics of one method and criterion.
struct TLoadTestBias {
  int code = 0;
  std::string method;
  TCriterion criterion = TCriterion::Davisson;
  int count = 0;
  double mean = 0.0;  ///< of measured / predicted
  double cov = 0.0;   ///< sample standard deviation / mean; 0 for a single test
};

/// Mean and coefficient of variation (sample standard deviation, n - 1) of measured /
/// predicted per method (in method code order) and criterion (kCriteria order), from the
/// pairs with a positive prediction.
std::vector<TLoadTestBias> SummarizeLoadTests(const std::vector<TLoadTestPair>& pairs);

/// The summary as JSON ("schemaVersion": 1): the statistics of every criterion, the bias of
/// `criterion` per method as a model factor {"mean", "cov"} keyed by method name, the
/// pairs, and the projects that gave none with why.
std::string LoadTestSummaryJson(const std::vector<TLoadTestPair>& pairs, TCriterion criterion,
                                const std::vector<std::string>& skipped);

/// The statistics as CSV: method, criterion, count, mean, cov.
std::string LoadTestSummaryCsv(const std::vector<TLoadTestPair>& pairs);

/// An SVG drawing of predicted (x) against measured (y) capacity for `criterion`, a marker
/// per test in the colour of its method, the 1:1 line and a legend with each method's count
/// and mean.
std::string LoadTestSummarySvg(const std::vector<TLoadTestPair>& pairs, TCriterion criterion);

}  // namespace korva::app
