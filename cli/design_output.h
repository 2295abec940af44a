// The command line's adapter of the design step: the run's capacity tables as printed.
#pragma once

#include <vector>

#include "app/design/required_penetration.h"
#include "engine/driver/run_analysis.h"

namespace korva::cli {

/// Returns the capacity tables of a run as printed (penetration with two decimals, forces
/// with one), so that the check can be repeated by hand from the report.
std::vector<app::TMethodCapacity> PrintedCapacities(const RunDetails& details);

}  // namespace korva::cli
