// Design load and safety approach of a project and their companion file.
#include "app/design/design_options.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "app/project/program_data.h"
#include "common/platform/path_text.h"
#include "common/safe_file.h"
#include "common/version.h"

namespace korva::app {

namespace {

constexpr const char* kFormatName = "KORVA design options";
constexpr int kFormatVersion = 2;

// Resistance factors for static analysis methods, AASHTO LRFD Table 10.5.5.2.3-1.
constexpr double kAashtoAlphaMethod = 0.35;
constexpr double kAashtoLambdaMethod = 0.40;

std::optional<double> OptionalNumber(const nlohmann::json& object, const char* key, const std::string& where) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  const nlohmann::json& value = object.at(key);
  if (!value.is_number()) throw EDesignFile(where + key + " is not a number");
  const double number = value.get<double>();
  if (!std::isfinite(number)) throw EDesignFile(where + key + " is not a finite number");
  return number;
}

void Require(const std::string& error, const std::string& where) {
  if (!error.empty()) throw EDesignFile(where + error);
}

nlohmann::json NumberOrNull(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

TDesignOptions DefaultDesignOptions() {
  TDesignOptions options;
  options.factors[method::kFhwa] = {kAashtoAlphaMethod, kAashtoAlphaMethod, std::nullopt};
  options.factors[method::kLambda] = {kAashtoLambdaMethod, kAashtoLambdaMethod, std::nullopt};
  return options;
}

TFactorSource DefaultFactorSource(int methodCode) {
  switch (methodCode) {
    case method::kFhwa:
      return {"Nordlund/Thurman (sand) 0.45; alpha-method (clay) 0.35",
              "AASHTO alpha-method value, the lower of the two; 0.45 may be entered for a profile wholly of sand"};
    case method::kLambda:
      return {"lambda-method 0.40", "AASHTO value"};
    default:
      return {"", "not in the AASHTO table: entered by the engineer"};
  }
}

std::optional<double> DesignLoadIn(const TDesignOptions& options, bool tension, int unitSystem) {
  const std::optional<double>& load = tension ? options.tensionLoad : options.compressionLoad;
  if (!load) return std::nullopt;
  if (options.loadUnitSystem == unitSystem) return *load;
  return unitSystem == kSiUnits ? *load * kKilonewtonsPerKip : *load / kKilonewtonsPerKip;
}

std::string DesignLoadError(double load) {
  if (!std::isfinite(load) || load <= 0.0) return "The design load must be greater than 0.";
  // The design table prints the load with one decimal in a fixed column; a load no pile
  // carries would print as hundreds of digits.
  if (load >= kMaxDesignLoad) {
    return "The design load is too large to print: it must be less than " +
           std::to_string(static_cast<long long>(kMaxDesignLoad)) + ".";
  }
  return {};
}

std::string ResistanceFactorError(double factor) {
  if (!std::isfinite(factor) || factor <= 0.0 || factor > 1.0) {
    return "A resistance factor must be greater than 0 and not greater than 1.";
  }
  return {};
}

std::string FactorOfSafetyError(double factor) {
  if (!std::isfinite(factor) || factor < 1.0) return "A factor of safety must be at least 1.";
  return {};
}

std::string DesignOptionsError(const TDesignOptions& options) {
  if (options.compressionLoad) {
    if (std::string e = DesignLoadError(*options.compressionLoad); !e.empty()) return "Compression load: " + e;
  }
  if (options.tensionLoad) {
    if (std::string e = DesignLoadError(*options.tensionLoad); !e.empty()) return "Tension load: " + e;
  }
  if (std::string e = FactorOfSafetyError(options.compressionFactorOfSafety); !e.empty()) {
    return "Compression factor of safety: " + e;
  }
  if (std::string e = FactorOfSafetyError(options.tensionFactorOfSafety); !e.empty()) {
    return "Tension factor of safety: " + e;
  }
  for (int code = 1; code <= kMethodCount; ++code) {
    const TResistanceFactors& f = options.factors[static_cast<std::size_t>(code)];
    for (const std::optional<double>& factor : {f.skin, f.tip, f.uplift}) {
      if (!factor) continue;
      if (std::string e = ResistanceFactorError(*factor); !e.empty()) return MethodShortName(code) + ": " + e;
    }
  }
  return {};
}

std::filesystem::path DesignFilePath(const std::filesystem::path& projectPath) {
  std::filesystem::path path = projectPath;
  path.replace_extension(".kvdesign");
  return path;
}

std::optional<TDesignOptions> ReadDesignFile(const std::filesystem::path& path) {
  // Only a regular file within the cap: a FIFO never hangs a run, /dev/zero is refused.
  std::string bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(path, kMaxCompanionFileBytes, bytes, error);
  if (status == ReadStatus::Missing) return std::nullopt;
  if (status != ReadStatus::Read) throw EDesignFile(error);
  const std::string where = platform::PathText(path) + ": ";
  try {
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) throw EDesignFile(where + "is not a design options file (JSON)");
    TDesignOptions options = DefaultDesignOptions();
    if (doc.contains("loadUnit")) {
      const nlohmann::json& unit = doc.at("loadUnit");
      if (unit == "kips") {
        options.loadUnitSystem = kEnglishUnits;
      } else if (unit == "kN") {
        options.loadUnitSystem = kSiUnits;
      } else {
        throw EDesignFile(where + "loadUnit must be \"kips\" or \"kN\"");
      }
    }
    options.compressionLoad = OptionalNumber(doc, "compressionLoad", where);
    options.tensionLoad = OptionalNumber(doc, "tensionLoad", where);
    if (options.compressionLoad) Require(DesignLoadError(*options.compressionLoad), where + "compressionLoad: ");
    if (options.tensionLoad) Require(DesignLoadError(*options.tensionLoad), where + "tensionLoad: ");
    if (doc.contains("approach")) {
      const nlohmann::json& approach = doc.at("approach");
      if (approach == "factorOfSafety") {
        options.approach = TSafetyApproach::FactorOfSafety;
      } else if (approach == "resistanceFactors") {
        options.approach = TSafetyApproach::ResistanceFactors;
      } else {
        throw EDesignFile(where + "approach must be \"factorOfSafety\" or \"resistanceFactors\"");
      }
    }
    if (doc.contains("factorOfSafety")) {
      const nlohmann::json& fs = doc.at("factorOfSafety");
      if (!fs.is_object()) throw EDesignFile(where + "factorOfSafety is not an object");
      if (auto v = OptionalNumber(fs, "compression", where + "factorOfSafety.")) {
        Require(FactorOfSafetyError(*v), where + "factorOfSafety.compression: ");
        options.compressionFactorOfSafety = *v;
      }
      if (auto v = OptionalNumber(fs, "tension", where + "factorOfSafety.")) {
        Require(FactorOfSafetyError(*v), where + "factorOfSafety.tension: ");
        options.tensionFactorOfSafety = *v;
      }
    }
    if (doc.contains("resistanceFactors")) {
      const nlohmann::json& list = doc.at("resistanceFactors");
      if (!list.is_array()) throw EDesignFile(where + "resistanceFactors is not a list");
      for (const nlohmann::json& entry : list) {
        if (!entry.is_object() || !entry.contains("code") || !entry.at("code").is_number_integer()) {
          throw EDesignFile(where + "each resistance factor entry needs an integer method code");
        }
        // Read wide, so that 4294967297 is refused rather than cut to 1.
        const nlohmann::json& given = entry.at("code");
        const std::string text = given.dump();
        const long long wide = given.is_number_unsigned() && given.get<unsigned long long>() > 1000u
                                   ? 1000
                                   : given.get<long long>();
        if (wide < 1 || wide > kMethodCount || !IsMethodCode(static_cast<int>(wide))) {
          throw EDesignFile(where + "method code " + text + " is not 1 to " +
                            std::to_string(kMethodCount));
        }
        const int code = static_cast<int>(wide);
        const std::string item = where + "resistance factors of " + MethodShortName(code) + ": ";
        TResistanceFactors f;
        f.skin = OptionalNumber(entry, "skin", item);
        f.tip = OptionalNumber(entry, "tip", item);
        f.uplift = OptionalNumber(entry, "uplift", item);
        for (const std::optional<double>& factor : {f.skin, f.tip, f.uplift}) {
          if (factor) Require(ResistanceFactorError(*factor), item);
        }
        options.factors[static_cast<std::size_t>(code)] = f;
      }
    }
    if (doc.contains("signOff")) {
      const nlohmann::json& block = doc.at("signOff");
      if (!block.is_object()) throw EDesignFile(where + "signOff is not an object");
      auto text = [&where](const nlohmann::json& object, const char* key, const std::string& item) {
        if (!object.contains(key)) return std::string();
        const nlohmann::json& value = object.at(key);
        if (!value.is_string()) throw EDesignFile(where + item + key + " is not a text");
        return value.get<std::string>();
      };
      options.signOff.revision = text(block, "revision", "signOff.");
      for (auto [key, signature] : {std::pair{"prepared", &options.signOff.prepared},
                                    std::pair{"checked", &options.signOff.checked},
                                    std::pair{"approved", &options.signOff.approved}}) {
        if (!block.contains(key)) continue;
        const nlohmann::json& entry = block.at(key);
        if (!entry.is_object()) throw EDesignFile(where + "signOff." + key + " is not an object");
        const std::string item = std::string("signOff.") + key + ".";
        signature->name = text(entry, "name", item);
        signature->date = text(entry, "date", item);
      }
    }
    return options;
  } catch (const EDesignFile&) {
    throw;
  } catch (const std::exception& problem) {
    // A value the JSON library refuses to convert: its text names what it expected.
    throw EDesignFile(problem.what());
  }
}

void WriteDesignFile(const std::filesystem::path& path, const TDesignOptions& options) {
  nlohmann::json doc;
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  doc["schemaVersion"] = kFormatVersion;  // the layout of docs/schemas/design.schema.json
  doc["korvaVersion"] = kVersion;
  doc["loadUnit"] = options.loadUnitSystem == kSiUnits ? "kN" : "kips";
  doc["compressionLoad"] = NumberOrNull(options.compressionLoad);
  doc["tensionLoad"] = NumberOrNull(options.tensionLoad);
  doc["approach"] = options.approach == TSafetyApproach::ResistanceFactors ? "resistanceFactors" : "factorOfSafety";
  doc["factorOfSafety"] = {{"compression", options.compressionFactorOfSafety},
                           {"tension", options.tensionFactorOfSafety}};
  nlohmann::json factors = nlohmann::json::array();
  for (int code = 1; code <= kMethodCount; ++code) {
    const TResistanceFactors& f = options.factors[static_cast<std::size_t>(code)];
    factors.push_back({{"code", code},
                       {"method", MethodShortName(code)},
                       {"skin", NumberOrNull(f.skin)},
                       {"tip", NumberOrNull(f.tip)},
                       {"uplift", NumberOrNull(f.uplift)}});
  }
  doc["resistanceFactors"] = factors;
  const TSignOff& s = options.signOff;
  doc["signOff"] = {{"revision", s.revision},
                    {"prepared", {{"name", s.prepared.name}, {"date", s.prepared.date}}},
                    {"checked", {{"name", s.checked.name}, {"date", s.checked.date}}},
                    {"approved", {{"name", s.approved.name}, {"date", s.approved.date}}}};

  std::string cause;
  if (!WriteFileSafely(path, doc.dump(2) + "\n", cause)) {
    const std::string prefix = "Cannot write " + platform::PathText(path) + ": ";
    if (cause.rfind(prefix, 0) == 0) cause.erase(0, prefix.size());
    throw EDesignFile("Cannot write the design options file " + platform::PathText(path) + ": " + cause);
  }
}

std::string FactorText(double factor) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, std::round(factor * 1000.0) / 1000.0,
                                       std::chars_format::fixed);
  if (ec != std::errc()) return "?";
  std::string s(text, end);
  if (s.find('.') == std::string::npos) s += ".0";
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  return s;
}

}  // namespace korva::app
