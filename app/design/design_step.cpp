// The design step of a run.
#include "app/design/design_step.h"

#include <nlohmann/json.hpp>

#include "app/controls/number_text.h"
#include "common/platform/path_text.h"
#include "common/typed_number.h"

namespace korva::app {
namespace {

// Parses "SKIN,TIP" or a single factor; returns false for anything else.
bool ParseFactors(const std::string& text, double& skin, double& tip) {
  const std::size_t comma = text.find(',');
  const std::optional<double> first = ParseDecimal(text.substr(0, comma));
  if (!first) return false;
  skin = tip = *first;
  if (comma == std::string::npos) return true;
  const std::optional<double> second = ParseDecimal(text.substr(comma + 1));
  if (!second) return false;
  tip = *second;
  return true;
}

const char* StatusName(TRequiredStatus status) {
  switch (status) {
    case TRequiredStatus::Reached:
      return "reached";
    case TRequiredStatus::NotReached:
      return "not reached within the pile length";
    case TRequiredStatus::NoFactors:
      return "resistance factors not entered";
  }
  return "";
}

}  // namespace

std::string DesignArgumentsError(const TDesignArguments& arguments) {
  if (arguments.load) {
    if (std::string e = DesignLoadError(*arguments.load); !e.empty()) return "--design-load: " + e;
  }
  if (arguments.factorOfSafety) {
    if (std::string e = FactorOfSafetyError(*arguments.factorOfSafety); !e.empty()) {
      return "--factor-of-safety: " + e;
    }
  }
  if (!arguments.resistanceFactors.empty()) {
    if (arguments.factorOfSafety) return "give either --factor-of-safety or --resistance-factors, not both";
    double skin = 0.0;
    double tip = 0.0;
    if (!ParseFactors(arguments.resistanceFactors, skin, tip)) {
      return "--resistance-factors: give SKIN,TIP or one factor for both, such as 0.45,0.45";
    }
    for (double f : {skin, tip}) {
      if (std::string e = ResistanceFactorError(f); !e.empty()) return "--resistance-factors: " + e;
    }
  }
  return {};
}

std::string MissingDesignLoadError(const TDesignEntries& entries, const std::filesystem::path& designFile) {
  if (entries.arguments.resistanceFactors.empty() || entries.arguments.load || entries.options.compressionLoad ||
      entries.options.tensionLoad) {
    return {};
  }
  return "--resistance-factors needs a design load: give --design-load or set one in " +
         platform::PathText(designFile);
}

void ApplyDesignArguments(const TDesignArguments& arguments, int unitSystem, bool tension, TDesignOptions& options) {
  if (arguments.load) {
    // The stored loads keep their unit; a load given here is in the run's unit, so the
    // other direction's load is converted along when the units differ.
    if (options.loadUnitSystem != unitSystem) {
      const std::optional<double> other = DesignLoadIn(options, !tension, unitSystem);
      (tension ? options.compressionLoad : options.tensionLoad) = other;
      options.loadUnitSystem = unitSystem;
    }
    (tension ? options.tensionLoad : options.compressionLoad) = *arguments.load;
  }
  if (arguments.factorOfSafety) {
    options.approach = TSafetyApproach::FactorOfSafety;
    (tension ? options.tensionFactorOfSafety : options.compressionFactorOfSafety) = *arguments.factorOfSafety;
  }
  double skin = 0.0;
  double tip = 0.0;
  if (!arguments.resistanceFactors.empty() && ParseFactors(arguments.resistanceFactors, skin, tip)) {
    options.approach = TSafetyApproach::ResistanceFactors;
    for (TResistanceFactors& f : options.factors) {
      if (tension) {
        f.uplift = skin;
      } else {
        f.skin = skin;
        f.tip = tip;
      }
    }
  }
}

std::string DesignJson(const TDesignCheck& check) {
  const bool english = check.unitSystem == 1;
  nlohmann::json methods = nlohmann::json::array();
  for (const TRequiredPenetration& r : check.methods) {
    const bool reached = r.status == TRequiredStatus::Reached;
    nlohmann::json entry = {{"code", r.methodCode},
                            {"name", r.methodName},
                            {"status", StatusName(r.status)},
                            {"factors", r.factors.text},
                            {"requiredPenetration", reached ? nlohmann::json(r.penetration) : nullptr},
                            {"ultimateCapacity", reached ? nlohmann::json(r.ultimateCapacity) : nullptr},
                            {"factoredCapacity", reached ? nlohmann::json(r.factoredCapacity) : nullptr},
                            {"fallsBelowLoadAgainAt", r.fallsBelowAt ? nlohmann::json(*r.fallsBelowAt) : nullptr}};
    if (r.factors.valid) {
      if (r.factors.resistanceFactors) {
        entry[check.tension ? "phiUplift" : "phiSkin"] = r.factors.skin;
        if (!check.tension) entry["phiTip"] = r.factors.tip;
      } else {
        entry["factorOfSafety"] = r.factors.factorOfSafety;
      }
    }
    methods.push_back(entry);
  }
  const nlohmann::json doc = {
      {"loading", check.tension ? "tension" : "compression"},
      {"load", check.load},
      {"units", {{"load", english ? "kips" : "kN"}, {"penetration", english ? "ft" : "m"}}},
      {"approach", check.approach == TSafetyApproach::FactorOfSafety ? "factorOfSafety" : "resistanceFactors"},
      {"interpolation", "linear between printed capacity rows"},
      {"methods", methods}};
  return doc.dump();
}

std::string DesignCsv(const TDesignCheck& check) {
  const bool english = check.unitSystem == 1;
  const std::string len = english ? "ft" : "m";
  const std::string force = english ? "kips" : "kN";
  std::string text = "method,loading,design_load_" + force + ",required_penetration_" + len + ",ultimate_capacity_" +
                     force + ",factored_capacity_" + force + ",factors,status,falls_below_load_again_at_" + len +
                     "\n";
  for (const TRequiredPenetration& r : check.methods) {
    const bool reached = r.status == TRequiredStatus::Reached;
    text += r.methodName + "," + (check.tension ? "tension" : "compression") + "," + NumberText(check.load) + "," +
            (reached ? NumberText(r.penetration) : "") + "," + (reached ? NumberText(r.ultimateCapacity) : "") +
            "," + (reached ? NumberText(r.factoredCapacity) : "") + ",\"" + r.factors.text + "\"," +
            StatusName(r.status) + "," + (r.fallsBelowAt ? NumberText(*r.fallsBelowAt) : "") + "\n";
  }
  return text;
}

TDesignStep DesignStep(const TDesignEntries& entries, int unitSystem, bool tension,
                       const std::vector<TMethodCapacity>& capacities) {
  TDesignStep step;
  step.options = entries.options;
  ApplyDesignArguments(entries.arguments, unitSystem, tension, step.options);
  step.check = CheckDesign(capacities, step.options, unitSystem, tension);
  if (step.check) {
    step.tableLines = DesignTableLines(*step.check);
    step.json = DesignJson(*step.check);
    step.csv = DesignCsv(*step.check);
  }
  return step;
}

}  // namespace korva::app
