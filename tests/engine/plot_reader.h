// A reader of the plot data file that follows the desktop program's reading order, to
// show that a run's file holds exactly the blocks and counts the reader expects.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/golden.h"

namespace korva::test {

/// The numbers of a plot data file, consumed block by block.
struct PlotData {
  int methods = 0;
  int rows = 0;
  int unitSystem = 0;
  int loadTransferMethod = 0;
  std::vector<std::vector<double>> capacityRows;  // methods × rows groups of five
  int tzCurves = 0;
  std::vector<double> tzDepths;
  std::vector<std::vector<double>> distribution;  // 9 × rows groups of three
  std::vector<std::vector<double>> settlement;    // 9 groups of four
  int extraCurves = -1;                           // -1 when the project asks for none
  std::vector<double> extraDepths;
  std::string error;  // empty when the file was consumed exactly to its end
};

/// Reads `path` the way the desktop program does; `expectExtra` when the project asks for
/// extra t-z depths.
inline PlotData ReadPlotData(const std::filesystem::path& path, bool expectExtra) {
  PlotData d;
  std::istringstream in(ReadFile(path));
  std::vector<double> numbers;
  for (std::string word; in >> word;) numbers.push_back(std::stod(word));
  std::size_t at = 0;
  auto take = [&](double& value) {
    if (at >= numbers.size()) {
      d.error = "file ends early at number " + std::to_string(at);
      return false;
    }
    value = numbers[at++];
    return true;
  };
  auto group = [&](int n, std::vector<double>& out) {
    out.assign(static_cast<std::size_t>(n), 0.0);
    for (double& v : out) {
      if (!take(v)) return false;
    }
    return true;
  };
  auto curves = [&](int count, std::vector<double>& depths) {
    for (int c = 0; c < count; ++c) {
      double number = 0, points = 0, depth = 0;
      if (!take(number) || !take(points) || !take(depth)) return false;
      depths.push_back(depth);
      std::vector<double> pairs;
      if (!group(20, pairs)) return false;
    }
    return true;
  };
  double v = 0;
  if (!take(v)) return d;
  d.methods = static_cast<int>(v);
  if (!take(v)) return d;
  d.rows = static_cast<int>(v);
  if (!take(v)) return d;
  d.unitSystem = static_cast<int>(v);
  if (!take(v)) return d;
  d.loadTransferMethod = static_cast<int>(v);
  for (int i = 0; i < d.methods * d.rows; ++i) {
    d.capacityRows.emplace_back();
    if (!group(5, d.capacityRows.back())) return d;
  }
  if (!take(v)) return d;
  d.tzCurves = static_cast<int>(v);
  if (!curves(d.tzCurves, d.tzDepths)) return d;
  for (int i = 0; i < 9 * d.rows; ++i) {
    d.distribution.emplace_back();
    if (!group(3, d.distribution.back())) return d;
  }
  for (int i = 0; i < 9; ++i) {
    d.settlement.emplace_back();
    if (!group(4, d.settlement.back())) return d;
  }
  if (expectExtra) {
    if (!take(v)) return d;
    d.extraCurves = static_cast<int>(v);
    if (!curves(d.extraCurves, d.extraDepths)) return d;
  }
  if (at != numbers.size()) d.error = std::to_string(numbers.size() - at) + " numbers left after the last block";
  return d;
}

}  // namespace korva::test
