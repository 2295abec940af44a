// Factored capacity versus penetration and the penetration a pile needs for the design load.
#include "app/design/required_penetration.h"

#include <charconv>
#include <cmath>

#include "app/project/program_data.h"

namespace korva::app {

namespace {

std::string Padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "*";
  std::string s(text, end);
  // No "-0.00" for a value that rounds to zero.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

TAppliedFactors FactorsFor(const TDesignOptions& options, int methodCode, bool tension) {
  TAppliedFactors f;
  if (options.approach == TSafetyApproach::FactorOfSafety) {
    f.valid = true;
    f.factorOfSafety = tension ? options.tensionFactorOfSafety : options.compressionFactorOfSafety;
    f.text = "FS " + FactorText(f.factorOfSafety);
    return f;
  }
  f.resistanceFactors = true;
  if (!IsMethodCode(methodCode)) return f;
  const TResistanceFactors& entered = options.factors[static_cast<std::size_t>(methodCode)];
  if (tension) {
    if (!entered.uplift) return f;
    f.skin = *entered.uplift;
    f.valid = true;
    f.text = "phi uplift " + FactorText(f.skin);
    return f;
  }
  if (!entered.skin || !entered.tip) return f;
  f.skin = *entered.skin;
  f.tip = *entered.tip;
  f.valid = true;
  f.text = "phi skin " + FactorText(f.skin) + ", tip " + FactorText(f.tip);
  return f;
}

double FactoredCapacity(const TCapacityRow& row, const TAppliedFactors& factors, bool tension) {
  if (!factors.resistanceFactors) return row.ultimateCapacity / factors.factorOfSafety;
  if (!tension) return factors.skin * row.skinFriction + factors.tip * row.endBearing;
  const double weight = row.endBearing < 0.0 ? row.endBearing : factors.skin * row.endBearing;
  return factors.skin * row.skinFriction + weight;
}

TRequiredPenetration RequiredPenetration(const TMethodCapacity& method, double load, const TAppliedFactors& factors,
                                         bool tension) {
  TRequiredPenetration r;
  r.methodCode = method.methodCode;
  r.methodName = method.methodName;
  r.factors = factors;
  if (!factors.valid) {
    r.status = TRequiredStatus::NoFactors;
    return r;
  }
  std::vector<double> factored;
  factored.reserve(method.rows.size());
  for (const TCapacityRow& row : method.rows) factored.push_back(FactoredCapacity(row, factors, tension));
  for (std::size_t i = 0; i < factored.size(); ++i) {
    if (i == 0 || factored[i] > r.maximumFactored) {
      r.maximumFactored = factored[i];
      r.maximumFactoredAt = method.rows[i].penetration;
    }
  }

  std::size_t reached = factored.size();
  for (std::size_t i = 0; i < factored.size(); ++i) {
    if (factored[i] >= load) {
      reached = i;
      break;
    }
  }
  if (reached == factored.size()) {
    r.status = TRequiredStatus::NotReached;
    return r;
  }
  r.status = TRequiredStatus::Reached;
  const TCapacityRow& upper = method.rows[reached];
  if (reached == 0 || factored[reached] == load) {
    // The row itself carries the load: no interpolation, so the printed value comes back.
    r.penetration = upper.penetration;
    r.ultimateCapacity = upper.ultimateCapacity;
    r.factoredCapacity = factored[reached];
  } else {
    const TCapacityRow& lower = method.rows[reached - 1];
    const double q0 = factored[reached - 1];
    const double q1 = factored[reached];
    const double t = (load - q0) / (q1 - q0);  // q0 < load < q1, so 0 < t < 1
    r.penetration = lower.penetration + t * (upper.penetration - lower.penetration);
    r.ultimateCapacity = lower.ultimateCapacity + t * (upper.ultimateCapacity - lower.ultimateCapacity);
    r.factoredCapacity = load;
  }
  for (std::size_t j = reached + 1; j < factored.size(); ++j) {
    if (factored[j] < load) {
      r.fallsBelowAt = method.rows[j].penetration;
      break;
    }
  }
  return r;
}

std::optional<TDesignCheck> CheckDesign(const std::vector<TMethodCapacity>& methods, const TDesignOptions& options,
                                        int unitSystem, bool tension) {
  const std::optional<double> load = DesignLoadIn(options, tension, unitSystem);
  if (!load || !DesignLoadError(*load).empty()) return std::nullopt;
  TDesignCheck check;
  check.tension = tension;
  check.unitSystem = unitSystem;
  check.load = *load;
  check.approach = options.approach;
  for (const TMethodCapacity& method : methods) {
    check.methods.push_back(
        RequiredPenetration(method, *load, FactorsFor(options, method.methodCode, tension), tension));
  }
  return check;
}

std::string RequiredPenetrationText(const TRequiredPenetration& r) {
  switch (r.status) {
    case TRequiredStatus::Reached:
      return FixedText(r.penetration, 2);
    case TRequiredStatus::NotReached:
      return "not reached within the pile length";
    case TRequiredStatus::NoFactors:
      return "resistance factors not entered";
  }
  return {};
}

std::vector<std::string> DesignTableLines(const TDesignCheck& check) {
  const bool english = check.unitSystem == kEnglishUnits;
  const std::string length = english ? "ft" : "m";
  const std::string force = english ? "kips" : "kN";
  std::vector<std::string> lines;
  lines.push_back(std::string("Design load (") + (check.tension ? "tension" : "compression") +
                  "): " + FixedText(check.load, 1) + " " + force + "; " +
                  (check.approach == TSafetyApproach::FactorOfSafety ? "global factor of safety"
                                                                     : "resistance factors (LRFD)"));
  const std::string factoredName = check.approach == TSafetyApproach::FactorOfSafety ? "Allowable" : "Factored";
  lines.push_back(Padded("Method", 16, false) + Padded("Required penetration", 36, true) + Padded("Ultimate", 12, true) +
                  Padded(factoredName, 12, true) + "  Factors");
  lines.push_back(Padded("", 16, false) + Padded("(" + length + ")", 36, true) + Padded("(" + force + ")", 12, true) +
                  Padded("(" + force + ")", 12, true));
  bool anyNote = false;
  for (const TRequiredPenetration& r : check.methods) {
    std::string row = Padded(r.methodName, 16, false) + Padded(RequiredPenetrationText(r), 36, true);
    if (r.status == TRequiredStatus::Reached) {
      row += Padded(FixedText(r.ultimateCapacity, 1), 12, true) + Padded(FixedText(r.factoredCapacity, 1), 12, true);
    } else {
      row += Padded("-", 12, true) + Padded("-", 12, true);
    }
    row += "  " + r.factors.text;
    if (r.fallsBelowAt) {
      row += " *";
      anyNote = true;
    }
    lines.push_back(row);
  }
  if (anyNote) {
    for (const TRequiredPenetration& r : check.methods) {
      if (!r.fallsBelowAt) continue;
      lines.push_back("* " + r.methodName + ": the " + (check.approach == TSafetyApproach::FactorOfSafety
                                                             ? "allowable" : "factored") +
                      " capacity falls below the design load again at " + FixedText(*r.fallsBelowAt, 2) + " " +
                      length + ".");
    }
  }
  return lines;
}

}  // namespace korva::app
