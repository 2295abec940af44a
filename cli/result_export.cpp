// Machine-readable results of a run: one JSON document or a folder of CSV tables.
#include "cli/result_export.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/platform/path_text.h"
#include "common/safe_file.h"
#include "common/typed_number.h"
#include "common/version.h"

namespace korva::cli {
namespace {

struct Units {
  const char* length;      // penetrations and depths
  const char* force;       // loads
  const char* stress;      // unit skin friction
  const char* transfer;    // t of the t-z curves
  const char* movement;    // pile movements
};

Units UnitsOf(int unitSystem) {
  if (unitSystem == 1) return {"ft", "kips", "ksf", "psi", "in"};
  return {"m", "kN", "kPa", "kPa", "m"};
}

nlohmann::json CurveJson(const CurveDetail& curve, const char* x, const char* y) {
  nlohmann::json points = nlohmann::json::array();
  for (const auto& [a, b] : curve.points) points.push_back({{x, a}, {y, b}});
  return {{"number", curve.number}, {"depth", curve.depth}, {"points", points}};
}

// Writes `text` to `path` through the safe writer (common/safe_file.h).
bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
  return WriteFileSafely(path, text, error);
}

std::string CsvCurves(const std::vector<CurveDetail>& curves, const Units& u) {
  std::string text = std::string("curve,depth_") + u.length + ",t_" + u.transfer + ",z_" + u.movement + "\n";
  for (const CurveDetail& c : curves) {
    for (const auto& [t, z] : c.points) {
      text += std::to_string(c.number) + "," + NumberText(c.depth) + "," + NumberText(t) + "," + NumberText(z) + "\n";
    }
  }
  return text;
}

}  // namespace

void TypeNumbers(nlohmann::json& doc) {
  if (doc.is_number_float()) {
    doc = TypedNumber(doc.get<double>());
  } else if (doc.is_structured()) {
    for (nlohmann::json& item : doc) TypeNumbers(item);
  }
}

bool WriteJsonResults(const RunResult& result, const std::filesystem::path& project,
                      const std::filesystem::path& path, std::string& error, const app::TDesignStep* design,
                      const std::string& loadTestJson) {
  const Units u = UnitsOf(result.unitSystem);
  const RunDetails& d = result.details;
  nlohmann::json doc;
  doc["schemaVersion"] = kRunSchemaVersion;
  doc["korvaVersion"] = kVersion;
  doc["project"] = platform::PathText(project);
  doc["status"] = result.status;
  if (!result.message.empty()) doc["message"] = result.message;
  if (!result.warnings.empty()) doc["warnings"] = result.warnings;
  doc["unitSystem"] = result.unitSystem == 1 ? "English" : "SI";
  doc["loading"] = result.tension ? "tension" : "compression";
  doc["units"] = {{"penetration", u.length}, {"depth", u.length},  {"force", u.force},
                  {"unitSkinFriction", u.stress}, {"t", u.transfer}, {"movement", u.movement}};
  doc["loadTransferMethod"] = d.loadTransferMethod;
  nlohmann::json methods = nlohmann::json::array();
  for (const RunDetails::Method& m : d.methods) {
    nlohmann::json rows = nlohmann::json::array();
    for (const CapacityRowDetail& r : m.rows) {
      rows.push_back({{"penetration", r.penetration},
                      {"skinFriction", r.skinFriction},
                      {result.tension ? "selfWeight" : "endBearing", r.endBearing},
                      {"ultimateCapacity", r.ultimateCapacity},
                      {"unitSkinFriction", r.unitSkinFriction},
                      {"plugControls", r.plugFlag == 2}});
    }
    methods.push_back({{"code", m.methodCode}, {"name", m.methodName}, {"rows", rows}});
  }
  doc["capacity"] = methods;
  nlohmann::json tz = nlohmann::json::array();
  for (const CurveDetail& c : d.tzCurves) tz.push_back(CurveJson(c, "t", "z"));
  doc["tzCurves"] = tz;
  nlohmann::json tip = nlohmann::json::array();
  for (const auto& [q, w] : d.tipCurve.points) tip.push_back({{"load", q}, {"movement", w}});
  doc["tipCurve"] = tip;
  nlohmann::json distributions = nlohmann::json::array();
  for (const auto& pass : d.distributions) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : pass) rows.push_back({{"depth", r.depth}, {"load", r.load}, {"movement", r.movement}});
    distributions.push_back(rows);
  }
  doc["loadDistributions"] = distributions;
  nlohmann::json settlement = nlohmann::json::array();
  for (const auto& p : d.settlement) {
    settlement.push_back({{"topLoad", p.topLoad},
                          {"topMovement", p.topMovement},
                          {"tipLoad", p.tipLoad},
                          {"tipMovement", p.tipMovement}});
  }
  doc["loadSettlement"] = settlement;
  nlohmann::json extra = nlohmann::json::array();
  for (const CurveDetail& c : d.extraTzCurves) extra.push_back(CurveJson(c, "t", "z"));
  doc["extraTzCurves"] = extra;
  if (design != nullptr) doc["design"] = nlohmann::json::parse(design->json);
  if (!loadTestJson.empty()) doc["loadTest"] = nlohmann::json::parse(loadTestJson);
  TypeNumbers(doc);
  return WriteText(path, doc.dump(2) + "\n", error);
}

std::vector<std::string> CsvResultNames() {
  return {"required_penetration.csv", "load_test.csv",         "capacity.csv",        "tz_curves.csv",
          "tip_curve.csv",            "load_distribution.csv", "load_settlement.csv", "extra_tz_curves.csv"};
}

bool WriteCsvResults(const RunResult& result, const std::filesystem::path& dir, std::string& error,
                     const app::TDesignStep* design, const std::string& loadTestCsv) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Units u = UnitsOf(result.unitSystem);
  const RunDetails& d = result.details;
  const std::string len = u.length;
  const std::string force = u.force;

  std::string capacity = "method,penetration_" + len + ",skin_friction_" + force + "," +
                         (result.tension ? "self_weight_" : "end_bearing_") + force + ",ultimate_capacity_" +
                         force + ",unit_skin_friction_" + u.stress + ",plug_controls\n";
  for (const RunDetails::Method& m : d.methods) {
    for (const CapacityRowDetail& r : m.rows) {
      capacity += m.methodName + "," + NumberText(r.penetration) + "," + NumberText(r.skinFriction) + "," +
                  NumberText(r.endBearing) + "," + NumberText(r.ultimateCapacity) + "," +
                  NumberText(r.unitSkinFriction) + "," + (r.plugFlag == 2 ? "1" : "0") + "\n";
    }
  }
  std::string tip = "load_" + force + ",movement_" + u.movement + "\n";
  for (const auto& [q, w] : d.tipCurve.points) tip += NumberText(q) + "," + NumberText(w) + "\n";
  std::string distribution = "tip_movement_" + std::string(u.movement) + ",depth_" + len + ",load_" + force +
                             ",movement_" + u.movement + "\n";
  for (std::size_t n = 0; n < d.distributions.size(); ++n) {
    for (const auto& r : d.distributions[n]) {
      distribution += NumberText(d.settlement[n].tipMovement) + "," + NumberText(r.depth) + "," +
                      NumberText(r.load) + "," + NumberText(r.movement) + "\n";
    }
  }
  std::string settlement = "top_load_" + force + ",top_movement_" + u.movement + ",tip_load_" + force +
                           ",tip_movement_" + u.movement + "\n";
  for (const auto& p : d.settlement) {
    settlement += NumberText(p.topLoad) + "," + NumberText(p.topMovement) + "," + NumberText(p.tipLoad) + "," +
                  NumberText(p.tipMovement) + "\n";
  }
  if (design != nullptr && !WriteText(dir / "required_penetration.csv", design->csv, error)) return false;
  if (!loadTestCsv.empty() && !WriteText(dir / "load_test.csv", loadTestCsv, error)) return false;
  return WriteText(dir / "capacity.csv", capacity, error) && WriteText(dir / "tz_curves.csv", CsvCurves(d.tzCurves, u), error) &&
         WriteText(dir / "tip_curve.csv", tip, error) && WriteText(dir / "load_distribution.csv", distribution, error) &&
         WriteText(dir / "load_settlement.csv", settlement, error) &&
         WriteText(dir / "extra_tz_curves.csv", CsvCurves(d.extraTzCurves, u), error);
}

}  // namespace korva::cli
