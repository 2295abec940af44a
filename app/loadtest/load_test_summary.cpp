// Many load tests together: statistics of measured/predicted and the plot.
#include "app/loadtest/load_test_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace korva::app {

namespace {

int CriterionIndex(TCriterion criterion) {
  for (int k = 0; k < static_cast<int>(std::size(kCriteria)); ++k) {
    if (kCriteria[k] == criterion) return k;
  }
  return 0;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Colours of the methods by code, distinct on screen and in print.
const char* MethodColour(int code) {
  static constexpr const char* kColours[] = {"#000000", "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                             "#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#17becf"};
  return kColours[static_cast<std::size_t>(std::clamp(code, 0, 9))];
}

// A "nice" upper bound of an axis: 1, 2 or 5 times a power of ten, at least `value`.
double NiceCeiling(double value) {
  if (!(value > 0.0)) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (step * power >= value) return step * power;
  }
  return 10.0 * power;
}

}  // namespace

std::vector<TLoadTestBias> SummarizeLoadTests(const std::vector<TLoadTestPair>& pairs) {
  // Keyed by method code, then criterion, so the table comes out in a fixed order.
  std::map<std::pair<int, int>, std::vector<const TLoadTestPair*>> groups;
  for (const TLoadTestPair& p : pairs) {
    if (!(p.predicted > 0.0) || !std::isfinite(p.measured)) continue;
    groups[{p.code, CriterionIndex(p.criterion)}].push_back(&p);
  }
  std::vector<TLoadTestBias> table;
  for (const auto& [key, members] : groups) {
    TLoadTestBias b;
    b.code = key.first;
    b.method = members.front()->method;
    b.criterion = kCriteria[key.second];
    b.count = static_cast<int>(members.size());
    double sum = 0.0;
    for (const TLoadTestPair* p : members) sum += p->measured / p->predicted;
    b.mean = sum / b.count;
    if (b.count > 1 && b.mean != 0.0) {
      double squares = 0.0;
      for (const TLoadTestPair* p : members) {
        const double d = p->measured / p->predicted - b.mean;
        squares += d * d;
      }
      b.cov = std::sqrt(squares / (b.count - 1)) / b.mean;
    }
    table.push_back(b);
  }
  return table;
}

std::string LoadTestSummaryJson(const std::vector<TLoadTestPair>& pairs, TCriterion criterion,
                                const std::vector<std::string>& skipped) {
  nlohmann::json doc;
  doc["schemaVersion"] = 1;
  doc["units"] = {{"load", "kN"}};
  doc["criterion"] = CriterionKey(criterion);
  nlohmann::json statistics = nlohmann::json::array();
  nlohmann::json bias = nlohmann::json::object();
  for (const TLoadTestBias& b : SummarizeLoadTests(pairs)) {
    statistics.push_back({{"code", b.code}, {"method", b.method}, {"criterion", CriterionKey(b.criterion)},
                          {"count", b.count}, {"mean", b.mean}, {"cov", b.cov}});
    if (b.criterion == criterion) bias[b.method] = {{"mean", b.mean}, {"cov", b.cov}, {"count", b.count}};
  }
  doc["statistics"] = statistics;
  // The model factors a study takes: measured = factor x predicted.
  doc["bias"] = bias;
  nlohmann::json list = nlohmann::json::array();
  for (const TLoadTestPair& p : pairs) {
    list.push_back({{"project", p.project}, {"code", p.code}, {"method", p.method},
                    {"criterion", CriterionKey(p.criterion)}, {"predicted", p.predicted},
                    {"measured", p.measured}, {"extrapolated", p.extrapolated}});
  }
  doc["pairs"] = list;
  doc["skipped"] = skipped;
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string LoadTestSummaryCsv(const std::vector<TLoadTestPair>& pairs) {
  std::string text = "method,criterion,count,mean,cov\n";
  for (const TLoadTestBias& b : SummarizeLoadTests(pairs)) {
    std::string name = b.method;
    if (name.find_first_of(",\"") != std::string::npos) name = "\"" + name + "\"";
    text += name + "," + CriterionKey(b.criterion) + "," + std::to_string(b.count) + "," + Fixed(b.mean, 6) + "," +
            Fixed(b.cov, 6) + "\n";
  }
  return text;
}

std::string LoadTestSummarySvg(const std::vector<TLoadTestPair>& pairs, TCriterion criterion) {
  constexpr double kWidth = 640.0, kHeight = 640.0, kLeft = 80.0, kRight = 200.0, kTop = 50.0, kBottom = 70.0;
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  double largest = 0.0;
  for (const TLoadTestPair& p : pairs) {
    if (p.criterion != criterion || !(p.predicted > 0.0)) continue;
    largest = std::max({largest, p.predicted, p.measured});
  }
  const double top = NiceCeiling(largest * 1.05);
  const auto X = [&](double v) { return kLeft + v / top * plotWidth; };
  const auto Y = [&](double v) { return kTop + plotHeight - v / top * plotHeight; };
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Fixed(kWidth, 0) + "\" height=\"" + Fixed(kHeight, 0) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Fixed(kLeft + plotWidth / 2, 1) + "\" y=\"28\" text-anchor=\"middle\" font-size=\"15\">Measured (" +
         XmlText(CriterionName(criterion)) + ") against predicted capacity</text>\n";
  for (int k = 0; k <= 5; ++k) {
    const double v = top * k / 5.0;
    svg += "<line x1=\"" + Fixed(X(v), 1) + "\" y1=\"" + Fixed(kTop, 1) + "\" x2=\"" + Fixed(X(v), 1) + "\" y2=\"" +
           Fixed(kTop + plotHeight, 1) + "\" stroke=\"#dddddd\"/>\n";
    svg += "<line x1=\"" + Fixed(kLeft, 1) + "\" y1=\"" + Fixed(Y(v), 1) + "\" x2=\"" + Fixed(kLeft + plotWidth, 1) +
           "\" y2=\"" + Fixed(Y(v), 1) + "\" stroke=\"#dddddd\"/>\n";
    svg += "<text x=\"" + Fixed(X(v), 1) + "\" y=\"" + Fixed(kTop + plotHeight + 18, 1) + "\" text-anchor=\"middle\">" +
           Fixed(v, 0) + "</text>\n";
    svg += "<text x=\"" + Fixed(kLeft - 6, 1) + "\" y=\"" + Fixed(Y(v) + 4, 1) + "\" text-anchor=\"end\">" + Fixed(v, 0) +
           "</text>\n";
  }
  svg += "<rect x=\"" + Fixed(kLeft, 1) + "\" y=\"" + Fixed(kTop, 1) + "\" width=\"" + Fixed(plotWidth, 1) + "\" height=\"" +
         Fixed(plotHeight, 1) + "\" fill=\"none\" stroke=\"black\"/>\n";
  svg += "<line x1=\"" + Fixed(X(0), 1) + "\" y1=\"" + Fixed(Y(0), 1) + "\" x2=\"" + Fixed(X(top), 1) + "\" y2=\"" +
         Fixed(Y(top), 1) + "\" stroke=\"black\" stroke-dasharray=\"6 4\"/>\n";
  svg += "<text x=\"" + Fixed(X(top) - 4, 1) + "\" y=\"" + Fixed(Y(top) + 16, 1) + "\" text-anchor=\"end\">1:1</text>\n";
  svg += "<text x=\"" + Fixed(kLeft + plotWidth / 2, 1) + "\" y=\"" + Fixed(kHeight - 25, 1) +
         "\" text-anchor=\"middle\">Predicted capacity (kN)</text>\n";
  svg += "<text transform=\"translate(22 " + Fixed(kTop + plotHeight / 2, 1) +
         ") rotate(-90)\" text-anchor=\"middle\">Measured capacity (kN)</text>\n";
  for (const TLoadTestPair& p : pairs) {
    if (p.criterion != criterion || !(p.predicted > 0.0)) continue;
    svg += "<circle cx=\"" + Fixed(X(p.predicted), 1) + "\" cy=\"" + Fixed(Y(p.measured), 1) + "\" r=\"4\" fill=\"" +
           (p.extrapolated ? "white" : MethodColour(p.code)) + "\" stroke=\"" + MethodColour(p.code) + "\"><title>" +
           XmlText(p.project + ": " + p.method) + "</title></circle>\n";
  }
  double y = kTop + 10;
  for (const TLoadTestBias& b : SummarizeLoadTests(pairs)) {
    if (b.criterion != criterion) continue;
    svg += "<circle cx=\"" + Fixed(kWidth - kRight + 20, 1) + "\" cy=\"" + Fixed(y - 4, 1) + "\" r=\"4\" fill=\"" +
           MethodColour(b.code) + "\"/>\n";
    svg += "<text x=\"" + Fixed(kWidth - kRight + 30, 1) + "\" y=\"" + Fixed(y, 1) + "\">" + XmlText(b.method) + "</text>\n";
    svg += "<text x=\"" + Fixed(kWidth - kRight + 30, 1) + "\" y=\"" + Fixed(y + 15, 1) + "\" font-size=\"10\">n " +
           std::to_string(b.count) + ", mean " + Fixed(b.mean, 2) + ", COV " + Fixed(b.cov, 2) + "</text>\n";
    y += 36;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace korva::app
