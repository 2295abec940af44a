// A load test beside the predictions.
#include "app/loadtest/load_test_comparison.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/controls/unit_templates.h"
#include "app/project/program_data.h"

namespace korva::app {

namespace {

constexpr double kKilonewtonsPerKip = 4.4482216152605;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerInch = 0.0254;
constexpr double kKilopascalsPerPsi = 6.894757293168361;
constexpr double kPi = 3.14159265358979323846;

nlohmann::json NumberOrNull(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Padded(std::string text, std::size_t width, bool right = true) {
  if (text.size() >= width) return text;
  return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

std::string CsvNumber(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

double LoadInUnits(double kilonewtons, int unitSystem) {
  return unitSystem == kEnglishUnits ? kilonewtons / kKilonewtonsPerKip : kilonewtons;
}

const char* ForceUnitName(int unitSystem) { return unitSystem == kEnglishUnits ? "kips" : "kN"; }

TInterpretationPile InterpretationPileOf(const TProgramData& p, const TLoadTest& test, std::vector<std::string>& notes) {
  const bool english = p.UnitSystem == kEnglishUnits;
  const double small = english ? kMetresPerInch : 0.001;  // in or mm to m
  const double large = english ? kMetresPerFoot : 1.0;    // ft or m to m
  const double area = english ? kMetresPerInch * kMetresPerInch : 1.0;  // in2 or m2 to m2
  TInterpretationPile pile;
  if (p.IsCircular) {
    pile.diameter = p.OuterDiameter * small;
  } else {
    pile.diameter = p.NoncircularPerimeter * small / kPi;
    if (!test.pile.diameter) notes.push_back("diameter of the noncircular pile: that of a circle of its perimeter");
  }
  pile.length = p.TotalLength * large;
  if (p.ConstantSectionArea > 0.0) {
    pile.area = p.ConstantSectionArea * area;
  } else if (p.IsCircular) {
    const double outer = p.OuterDiameter * small;
    const double inner = std::max(0.0, p.InnerDiameter * small);
    pile.area = kPi / 4.0 * (outer * outer - inner * inner);
    if (!test.pile.area) notes.push_back("cross-section area: that of the circular section at the head");
  }
  pile.elasticModulus = p.ElasticModulus * (english ? kKilopascalsPerPsi : 1.0);
  if (test.pile.diameter) pile.diameter = *test.pile.diameter;
  if (test.pile.length) pile.length = *test.pile.length;
  if (test.pile.area) pile.area = *test.pile.area;
  if (test.pile.elasticModulus) pile.elasticModulus = *test.pile.elasticModulus;
  return pile;
}

std::optional<double> CapacityAtPenetration(const TPredictedCapacity& table, double penetration) {
  const std::size_t n = std::min(table.penetration.size(), table.capacity.size());
  constexpr double kTolerance = 1e-6;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::abs(table.penetration[i] - penetration) <= kTolerance) return table.capacity[i];
    if (i + 1 < n && table.penetration[i] < penetration && penetration < table.penetration[i + 1]) {
      const double t = (penetration - table.penetration[i]) / (table.penetration[i + 1] - table.penetration[i]);
      return table.capacity[i] + t * (table.capacity[i + 1] - table.capacity[i]);
    }
  }
  return std::nullopt;
}

TLoadTestComparison CompareLoadTest(const TLoadTest& test, const TInterpretationPile& pile,
                                    const std::vector<TPredictedCapacity>& predictions, int unitSystem,
                                    std::vector<std::string> notes) {
  TLoadTestComparison c;
  c.unitSystem = unitSystem;
  c.pile = pile;
  c.notes = std::move(notes);
  c.interpretations = InterpretLoadTest(test, pile);
  if (test.penetration) {
    c.penetration = *test.penetration / (unitSystem == kEnglishUnits ? kMetresPerFoot : 1.0);
  } else {
    for (const TPredictedCapacity& table : predictions) {
      if (!table.penetration.empty()) c.penetration = std::max(c.penetration, table.penetration.back());
    }
  }
  for (const TPredictedCapacity& table : predictions) {
    TMethodComparison m;
    m.code = table.code;
    m.name = table.name;
    m.predicted = CapacityAtPenetration(table, c.penetration);
    for (const TInterpretedCapacity& interpreted : c.interpretations) {
      std::optional<double> ratio;
      if (interpreted.reached && m.predicted && *m.predicted > 0.0) {
        ratio = LoadInUnits(interpreted.load, unitSystem) / *m.predicted;
      }
      m.ratios.push_back(ratio);
    }
    if (!m.predicted) {
      c.notes.push_back(m.name + ": no capacity at the tested penetration " + Fixed(c.penetration, 2) +
                        (unitSystem == kEnglishUnits ? " ft" : " m"));
    }
    c.methods.push_back(std::move(m));
  }
  return c;
}

std::string LoadTestJsonText(const TLoadTest& test, const TLoadTestComparison& c) {
  const bool english = c.unitSystem == kEnglishUnits;
  const double settlementFactor = english ? 1.0 / 25.4 : 1.0;  // mm to in
  nlohmann::json doc;
  doc["schemaVersion"] = 1;
  doc["units"] = {{"load", ForceUnitName(c.unitSystem)},
                  {"settlement", english ? "in" : "mm"},
                  {"penetration", english ? "ft" : "m"}};
  doc["date"] = test.date;
  doc["daysSinceDriving"] = NumberOrNull(test.daysSinceDriving);
  doc["note"] = test.note;
  doc["source"] = test.source;
  doc["penetration"] = c.penetration;
  doc["pile"] = {{"diameterM", c.pile.diameter},
                 {"lengthM", c.pile.length},
                 {"areaM2", c.pile.area},
                 {"elasticModulusKPa", c.pile.elasticModulus}};
  nlohmann::json curve = nlohmann::json::array();
  for (const TLoadTestPoint& p : test.points) {
    curve.push_back({{"load", LoadInUnits(p.load, c.unitSystem)}, {"settlement", p.settlement * settlementFactor}});
  }
  doc["curve"] = curve;
  nlohmann::json interpretations = nlohmann::json::array();
  for (const TInterpretedCapacity& i : c.interpretations) {
    nlohmann::json item = {{"criterion", CriterionKey(i.criterion)},
                           {"name", CriterionName(i.criterion)},
                           {"reached", i.reached},
                           {"load", i.reached ? nlohmann::json(LoadInUnits(i.load, c.unitSystem)) : nlohmann::json(nullptr)},
                           {"settlement", i.reached && i.criterion != TCriterion::ChinKondner
                                              ? nlohmann::json(i.settlement * settlementFactor)
                                              : nlohmann::json(nullptr)},
                           {"extrapolated", i.extrapolated},
                           {"note", i.note}};
    if (i.criterion == TCriterion::ChinKondner) item["pointsUsed"] = i.pointsUsed;
    interpretations.push_back(item);
  }
  doc["interpretations"] = interpretations;
  nlohmann::json methods = nlohmann::json::array();
  for (const TMethodComparison& m : c.methods) {
    nlohmann::json ratios = nlohmann::json::object();
    for (std::size_t k = 0; k < m.ratios.size() && k < c.interpretations.size(); ++k) {
      ratios[CriterionKey(c.interpretations[k].criterion)] = NumberOrNull(m.ratios[k]);
    }
    methods.push_back({{"code", m.code}, {"name", m.name}, {"predicted", NumberOrNull(m.predicted)},
                       {"measuredOverPredicted", ratios}});
  }
  doc["methods"] = methods;
  doc["notes"] = c.notes;
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LoadTestCsvText(const TLoadTestComparison& c) {
  const std::string force = ForceUnitName(c.unitSystem);
  std::string text = "method,criterion,predicted_" + force + ",measured_" + force + ",measured_over_predicted,reached,extrapolated\n";
  for (const TMethodComparison& m : c.methods) {
    for (std::size_t k = 0; k < c.interpretations.size(); ++k) {
      const TInterpretedCapacity& i = c.interpretations[k];
      text += CsvField(m.name) + "," + CriterionKey(i.criterion) + "," + (m.predicted ? CsvNumber(*m.predicted) : "") + "," +
              (i.reached ? CsvNumber(LoadInUnits(i.load, c.unitSystem)) : "") + "," +
              (k < m.ratios.size() && m.ratios[k] ? CsvNumber(*m.ratios[k]) : "") + "," + (i.reached ? "1" : "0") +
              "," + (i.extrapolated ? "1" : "0") + "\n";
    }
  }
  return text;
}

std::vector<std::string> LoadTestTableLines(const TLoadTestComparison& c) {
  const bool english = c.unitSystem == kEnglishUnits;
  const std::string force = ForceUnitName(c.unitSystem);
  std::vector<std::string> lines;
  lines.push_back("Load test: interpreted capacities (" + force + ")");
  for (const TInterpretedCapacity& i : c.interpretations) {
    std::string line = "  " + Padded(CriterionName(i.criterion), 24, false);
    if (i.reached) {
      line += Padded(Fixed(LoadInUnits(i.load, c.unitSystem), 1), 10) + " " + force;
      if (i.criterion == TCriterion::ChinKondner) {
        line += "  points";
        for (const int k : i.pointsUsed) line += " " + std::to_string(k);
      } else {
        line += "  at " + Fixed(english ? i.settlement / 25.4 : i.settlement, english ? 3 : 1) + (english ? " in" : " mm");
      }
      if (i.extrapolated) line += "  (extrapolated)";
    } else {
      line += "  " + i.note;
    }
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back("Measured / predicted at penetration " + Fixed(c.penetration, 2) + (english ? " ft" : " m"));
  std::string header = "  " + Padded("Method", 18, false) + Padded("Predicted", 11);
  for (const TInterpretedCapacity& i : c.interpretations) {
    header += Padded(i.criterion == TCriterion::Davisson            ? "Davisson"
                     : i.criterion == TCriterion::ChinKondner       ? "Chin"
                     : i.criterion == TCriterion::TenPercentDiameter ? "10% D"
                                                                     : "Largest",
                     10);
  }
  lines.push_back(header);
  for (const TMethodComparison& m : c.methods) {
    std::string line = "  " + Padded(m.name, 18, false) + Padded(m.predicted ? Fixed(*m.predicted, 1) : "-", 11);
    for (const std::optional<double>& ratio : m.ratios) line += Padded(ratio ? Fixed(*ratio, 2) : "-", 10);
    lines.push_back(line);
  }
  for (const std::string& note : c.notes) lines.push_back("  Note: " + note);
  return lines;
}

}  // namespace korva::app
