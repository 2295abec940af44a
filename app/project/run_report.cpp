// What the desktop program reads back from the engine's report after a run that stopped.
#include "app/project/run_report.h"

#include <algorithm>

namespace korva::app {

namespace {

std::string Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return std::string(line.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> RunStopLines(const std::string& reportText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < reportText.size()) {
    std::size_t end = reportText.find('\n', start);
    if (end == std::string::npos) end = reportText.size();
    lines.push_back(Trimmed(std::string_view(reportText).substr(start, end - start)));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The stop block follows the last pair of empty lines.
  std::size_t from = lines.size();
  for (std::size_t i = lines.size(); i >= 2; --i) {
    if (lines[i - 1].empty() && lines[i - 2].empty()) {
      from = i;
      break;
    }
  }
  std::vector<std::string> block;
  if (from < lines.size()) {
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (!lines[i].empty()) block.push_back(lines[i]);
    }
    return block;
  }
  for (auto it = lines.rbegin(); it != lines.rend() && block.size() < 5; ++it) {
    if (!it->empty()) block.insert(block.begin(), *it);
  }
  return block;
}

std::vector<std::string> RunWarningLines(const std::string& reportText) {
  std::vector<std::string> warnings;
  std::size_t start = 0;
  while (start < reportText.size()) {
    std::size_t end = reportText.find('\n', start);
    if (end == std::string::npos) end = reportText.size();
    std::string line = Trimmed(std::string_view(reportText).substr(start, end - start));
    if (line.rfind("WARNING - ", 0) == 0 && std::find(warnings.begin(), warnings.end(), line) == warnings.end()) {
      warnings.push_back(std::move(line));
    }
    start = end + 1;
  }
  return warnings;
}

}  // namespace korva::app
