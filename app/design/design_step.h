// The design step of a run: the design entries (the project's companion file and the
// overrides of a command line or a script), the run's unit system and loading direction and
// its printed capacity tables give the design-load check, its table, its JSON and its CSV.
// Every front end calls DesignStep once; none of them repeats a part of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/design/design_options.h"
#include "app/design/required_penetration.h"

namespace korva::app {

/// Design entries given besides the companion file (command line or script); each
/// overrides the file.
struct TDesignArguments {
  /// Design load of the run's loading direction, in the run's force unit.
  std::optional<double> load;
  /// Global factor of safety for the run's loading direction (selects that approach).
  std::optional<double> factorOfSafety;
  /// "SKIN,TIP" or "PHI" (both): resistance factors for every method (selects that approach;
  /// in tension the first value is the uplift factor).
  std::string resistanceFactors;
};

/// Every design entry of a run: the options of the companion file and the overrides.
struct TDesignEntries {
  TDesignOptions options;
  TDesignArguments arguments;
};

/// Checks the overrides; returns an empty text or the message to show (naming the option).
std::string DesignArgumentsError(const TDesignArguments& arguments);

/// Returns the message when resistance factors are given without any design load (neither
/// among the overrides nor in the companion file `designFile`), or an empty text.
std::string MissingDesignLoadError(const TDesignEntries& entries, const std::filesystem::path& designFile);

/// Applies the overrides to options read from the companion file, for a run in
/// `unitSystem` with the given loading direction.
void ApplyDesignArguments(const TDesignArguments& arguments, int unitSystem, bool tension, TDesignOptions& options);

/// Returns the check as the text of a JSON object (load, units, approach, one entry per method).
std::string DesignJson(const TDesignCheck& check);

/// Returns the check as CSV text with a header line.
std::string DesignCsv(const TDesignCheck& check);

/// What the design step gives.
struct TDesignStep {
  /// The options with the overrides applied (what the calculation package prints).
  TDesignOptions options;
  /// The check; nothing when the options hold no load for the run's loading direction.
  std::optional<TDesignCheck> check;
  /// With a check: the design table (DesignTableLines), the JSON object and the CSV table.
  std::vector<std::string> tableLines;
  std::string json;
  std::string csv;
};

/// The design step of a run in `unitSystem` (1 English, 2 SI) with the given loading
/// direction; `capacities` are the run's capacity tables as printed.
TDesignStep DesignStep(const TDesignEntries& entries, int unitSystem, bool tension,
                       const std::vector<TMethodCapacity>& capacities);

}  // namespace korva::app
