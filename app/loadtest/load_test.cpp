// A static load test of the project's pile and its companion file.
#include "app/loadtest/load_test.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/loadtest/load_test_io.h"

namespace korva::app {

namespace {

constexpr const char* kFormatName = "KORVA load test";
constexpr int kSchemaVersion = 1;

struct TUnitFactor {
  const char* name;
  double factor;
};

// Forces into kN: a kip is 4.448 221 615 260 5 kN, a short ton force 2 kips, a metric
// tonne force 9.806 65 kN.
constexpr TUnitFactor kLoadUnits[] = {
    {"kN", 1.0},       {"MN", 1000.0},          {"N", 0.001},    {"kips", 4.4482216152605},
    {"kip", 4.4482216152605}, {"lb", 0.0044482216152605}, {"lbf", 0.0044482216152605},
    {"tons", 8.896443230521}, {"ton", 8.896443230521},  {"t", 9.80665}, {"tf", 9.80665},
};

// Lengths into mm.
constexpr TUnitFactor kSettlementUnits[] = {
    {"mm", 1.0}, {"cm", 10.0}, {"m", 1000.0}, {"in", 25.4}, {"ft", 304.8},
};

template <std::size_t N>
std::optional<double> FindFactor(const TUnitFactor (&units)[N], const std::string& name) {
  std::string key;
  for (const char c : name) {
    if (!std::isspace(static_cast<unsigned char>(c))) key += c;
  }
  for (const TUnitFactor& unit : units) {
    // "KN" and "kn" are kN; "MN" and "mN" differ only in case, and no test is in millinewtons.
    const std::string_view unitName = unit.name;
    if (key.size() == unitName.size() &&
        std::equal(key.begin(), key.end(), unitName.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return unit.factor;
    }
  }
  return std::nullopt;
}

struct ELoadTestFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double Number(const nlohmann::json& value, const std::string& what) {
  if (!value.is_number()) throw ELoadTestFile(what + " is not a number");
  const double number = value.get<double>();
  if (!std::isfinite(number)) throw ELoadTestFile(what + " is not a finite number");
  return number;
}

std::optional<double> OptionalNumber(const nlohmann::json& object, const char* key, const std::string& where) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return Number(object.at(key), where + key);
}

std::optional<double> PositiveNumber(const nlohmann::json& object, const char* key, const std::string& where) {
  const std::optional<double> value = OptionalNumber(object, key, where);
  if (value && *value <= 0.0) throw ELoadTestFile(where + key + " must be greater than 0");
  return value;
}

std::string Text(const nlohmann::json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return {};
  if (!object.at(key).is_string()) throw ELoadTestFile(std::string(key) + " is not a text");
  return object.at(key).get<std::string>();
}

std::optional<int> OptionalRow(const nlohmann::json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  if (!object.at(key).is_number_integer()) throw ELoadTestFile(std::string(key) + " is not a whole number");
  return object.at(key).get<int>();
}

nlohmann::json NumberOrNull(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// A value converted back into the units of entry, to 12 significant digits, so that 100 kips
// read as 444.822... kN is written as 100 again.
double InUnit(double value, double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value / factor);
  return std::strtod(text, nullptr);
}

std::string RowText(std::size_t index, const std::vector<int>& lines = {}) {
  std::string text = "row " + std::to_string(index + 1);
  if (index < lines.size()) text += " (line " + std::to_string(lines[index]) + ")";
  return text + ": ";
}

}  // namespace

std::optional<double> LoadUnitFactor(const std::string& name) { return FindFactor(kLoadUnits, name); }

std::optional<double> SettlementUnitFactor(const std::string& name) { return FindFactor(kSettlementUnits, name); }

std::string LoadTestError(const TLoadTest& test, const std::vector<int>& lines) {
  const auto RowText = [&lines](std::size_t index) { return korva::app::RowText(index, lines); };
  for (std::size_t i = 0; i < test.points.size(); ++i) {
    const TLoadTestPoint& p = test.points[i];
    if (!std::isfinite(p.load) || !std::isfinite(p.settlement)) return RowText(i) + "a load or settlement is not a number.";
    if (p.load < 0.0) return RowText(i) + "the load is negative.";
    if (p.settlement < 0.0) return RowText(i) + "the settlement is negative.";
    if (i > 0 && !(p.load > test.points[i - 1].load)) {
      return RowText(i) + "the load is not greater than the load of row " + std::to_string(i) +
             "; a curve's loads must increase.";
    }
    if (!p.depthLoads.empty() && p.depthLoads.size() != test.gaugeDepths.size()) {
      return RowText(i) + "it has " + std::to_string(p.depthLoads.size()) + " loads at depth for " +
             std::to_string(test.gaugeDepths.size()) + " instrumented depths.";
    }
    for (const std::optional<double>& load : p.depthLoads) {
      if (load && !std::isfinite(*load)) return RowText(i) + "a load at depth is not a number.";
    }
  }
  if (test.points.size() < 3) {
    return "the curve has " + std::to_string(test.points.size()) +
           " readings; at least three are needed to interpret it.";
  }
  for (const double depth : test.gaugeDepths) {
    if (!std::isfinite(depth) || depth < 0.0) return "an instrumented depth is negative or not a number.";
  }
  const int n = static_cast<int>(test.points.size());
  if (test.chinFirstPoint && (*test.chinFirstPoint < 1 || *test.chinFirstPoint > n)) {
    return "chinFirstPoint is not a row of the curve (1 to " + std::to_string(n) + ").";
  }
  if (test.chinLastPoint && (*test.chinLastPoint < 1 || *test.chinLastPoint > n)) {
    return "chinLastPoint is not a row of the curve (1 to " + std::to_string(n) + ").";
  }
  if (test.daysSinceDriving && (!std::isfinite(*test.daysSinceDriving) || *test.daysSinceDriving < 0.0)) {
    return "the time since driving is negative.";
  }
  return {};
}

std::filesystem::path LoadTestFilePath(const std::filesystem::path& projectPath) {
  std::filesystem::path path = projectPath;
  path.replace_extension(".kvloadtest");
  return path;
}

TLoadTestRead ReadLoadTestFile(const std::filesystem::path& path) {
  TLoadTestRead read;
  std::string bytes;
  bool missing = false;
  if (!ReadLoadTestBytes(path, kMaxLoadTestFileBytes, bytes, read.error, &missing)) {
    if (missing) read.error.clear();
    read.exists = !missing;
    return read;
  }
  read.exists = true;
  const std::string where = path.string() + ": ";
  try {
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) throw ELoadTestFile("is not a load-test file (JSON)");
    if (doc.contains("schemaVersion")) {
      if (!doc.at("schemaVersion").is_number_integer()) throw ELoadTestFile("schemaVersion is not a whole number");
      if (doc.at("schemaVersion").get<int>() > kSchemaVersion) {
        throw ELoadTestFile("schemaVersion " + std::to_string(doc.at("schemaVersion").get<int>()) +
                            " is newer than this program reads (" + std::to_string(kSchemaVersion) + ")");
      }
    }
    if (!doc.contains("units") || !doc.at("units").is_object()) {
      throw ELoadTestFile("units of the loads and settlements are missing (\"units\": {\"load\": ..., \"settlement\": ...})");
    }
    const nlohmann::json& units = doc.at("units");
    const std::string loadUnit = Text(units, "load");
    const std::string settlementUnit = Text(units, "settlement");
    const std::optional<double> toKn = LoadUnitFactor(loadUnit);
    const std::optional<double> toMm = SettlementUnitFactor(settlementUnit);
    if (!toKn) throw ELoadTestFile("units.load \"" + loadUnit + "\" is missing or not a force unit");
    if (!toMm) throw ELoadTestFile("units.settlement \"" + settlementUnit + "\" is missing or not a length unit");

    TLoadTest test;
    test.loadUnit = loadUnit;
    test.settlementUnit = settlementUnit;
    test.date = Text(doc, "date");
    test.note = Text(doc, "note");
    test.source = Text(doc, "source");
    test.daysSinceDriving = OptionalNumber(doc, "daysSinceDriving", "");
    test.penetration = PositiveNumber(doc, "penetration", "");
    test.chinFirstPoint = OptionalRow(doc, "chinFirstPoint");
    test.chinLastPoint = OptionalRow(doc, "chinLastPoint");
    if (doc.contains("pile") && !doc.at("pile").is_null()) {
      const nlohmann::json& pile = doc.at("pile");
      if (!pile.is_object()) throw ELoadTestFile("pile is not an object");
      test.pile.diameter = PositiveNumber(pile, "diameter", "pile.");
      test.pile.length = PositiveNumber(pile, "length", "pile.");
      test.pile.area = PositiveNumber(pile, "area", "pile.");
      test.pile.elasticModulus = PositiveNumber(pile, "elasticModulus", "pile.");
    }
    if (doc.contains("gaugeDepths") && !doc.at("gaugeDepths").is_null()) {
      const nlohmann::json& depths = doc.at("gaugeDepths");
      if (!depths.is_array()) throw ELoadTestFile("gaugeDepths is not a list");
      for (const nlohmann::json& depth : depths) test.gaugeDepths.push_back(Number(depth, "a gauge depth"));
    }
    if (!doc.contains("points") || !doc.at("points").is_array()) throw ELoadTestFile("points (the curve) are missing");
    const nlohmann::json& points = doc.at("points");
    for (std::size_t i = 0; i < points.size(); ++i) {
      const nlohmann::json& row = points[i];
      const std::string at = RowText(i);
      if (!row.is_object() || !row.contains("load") || !row.contains("settlement")) {
        throw ELoadTestFile(at + "a reading needs a load and a settlement");
      }
      TLoadTestPoint point;
      point.load = Number(row.at("load"), at + "load") * *toKn;
      point.settlement = Number(row.at("settlement"), at + "settlement") * *toMm;
      if (row.contains("depthLoads") && !row.at("depthLoads").is_null()) {
        if (!row.at("depthLoads").is_array()) throw ELoadTestFile(at + "depthLoads is not a list");
        for (const nlohmann::json& value : row.at("depthLoads")) {
          point.depthLoads.push_back(value.is_null() ? std::nullopt
                                                     : std::optional<double>(Number(value, at + "a load at depth") * *toKn));
        }
      }
      test.points.push_back(std::move(point));
    }
    if (std::string e = LoadTestError(test); !e.empty()) throw ELoadTestFile(e);
    read.test = std::move(test);
  } catch (const std::exception& error) {
    read.error = where + error.what();
  }
  return read;
}

std::string LoadTestFileText(const TLoadTest& test) {
  nlohmann::json doc;
  doc["format"] = kFormatName;
  doc["schemaVersion"] = kSchemaVersion;
  const double toKn = LoadUnitFactor(test.loadUnit).value_or(1.0);
  const double toMm = SettlementUnitFactor(test.settlementUnit).value_or(1.0);
  doc["units"] = {{"load", LoadUnitFactor(test.loadUnit) ? test.loadUnit : "kN"},
                  {"settlement", SettlementUnitFactor(test.settlementUnit) ? test.settlementUnit : "mm"}};
  doc["date"] = test.date;
  doc["daysSinceDriving"] = NumberOrNull(test.daysSinceDriving);
  doc["note"] = test.note;
  doc["source"] = test.source;
  doc["penetration"] = NumberOrNull(test.penetration);
  doc["pile"] = {{"diameter", NumberOrNull(test.pile.diameter)},
                 {"length", NumberOrNull(test.pile.length)},
                 {"area", NumberOrNull(test.pile.area)},
                 {"elasticModulus", NumberOrNull(test.pile.elasticModulus)}};
  doc["chinFirstPoint"] = test.chinFirstPoint ? nlohmann::json(*test.chinFirstPoint) : nlohmann::json(nullptr);
  doc["chinLastPoint"] = test.chinLastPoint ? nlohmann::json(*test.chinLastPoint) : nlohmann::json(nullptr);
  doc["gaugeDepths"] = test.gaugeDepths;
  nlohmann::json points = nlohmann::json::array();
  for (const TLoadTestPoint& p : test.points) {
    nlohmann::json row = {{"load", InUnit(p.load, toKn)}, {"settlement", InUnit(p.settlement, toMm)}};
    if (!p.depthLoads.empty()) {
      nlohmann::json loads = nlohmann::json::array();
      for (const std::optional<double>& load : p.depthLoads) {
        loads.push_back(load ? nlohmann::json(InUnit(*load, toKn)) : nlohmann::json(nullptr));
      }
      row["depthLoads"] = loads;
    }
    points.push_back(row);
  }
  doc["points"] = points;
  // Texts that are not UTF-8 are written with replacement characters rather than refused.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteLoadTestFile(const std::filesystem::path& path, const TLoadTest& test, std::string& error) {
  if (std::string e = LoadTestError(test); !e.empty()) {
    error = path.string() + ": not written: " + e;
    return false;
  }
  return WriteLoadTestBytes(path, LoadTestFileText(test), error);
}

}  // namespace korva::app
