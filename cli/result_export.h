// Machine-readable results of a run: one JSON document or a folder of CSV tables.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/design/design_step.h"
#include "common/typed_number.h"
#include "engine/driver/run_analysis.h"

namespace korva::cli {

/// Writes every result of `result` (capacity rows per method with unit skin friction and
/// plug flag, t-z curves, the tip curve, load distributions, load settlement, extra t-z
/// curves) with the units named, and the design step's JSON when it made a check, to the JSON
/// file `path`. Returns false with `error` set when the file cannot be written.
bool WriteJsonResults(const RunResult& result, const std::filesystem::path& project,
                      const std::filesystem::path& path, std::string& error,
                      const app::TDesignStep* design = nullptr, const std::string& loadTestJson = {});

/// Writes the same results as CSV tables into folder `dir` (created when missing):
/// capacity.csv, tz_curves.csv, tip_curve.csv, load_distribution.csv,
/// load_settlement.csv and extra_tz_curves.csv; with a design step that made a check also
/// required_penetration.csv; with a load test (`loadTestJson` the "loadTest" object,
/// `loadTestCsv` its comparison table) also load_test.csv.
bool WriteCsvResults(const RunResult& result, const std::filesystem::path& dir, std::string& error,
                     const app::TDesignStep* design = nullptr, const std::string& loadTestCsv = {});

/// The names of every table WriteCsvResults may write, for the checks before a run.
std::vector<std::string> CsvResultNames();

/// Version of the layout of the run JSON (key `schemaVersion`; docs/schemas/run.schema.json).
inline constexpr int kRunSchemaVersion = 1;

/// Numbers in CSV tables (common/typed_number.h).
using korva::NumberText;

/// Applies TypedNumber (common/typed_number.h) to every floating-point number of a JSON document.
void TypeNumbers(nlohmann::json& doc);

}  // namespace korva::cli
