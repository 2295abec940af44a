// The design check on the result plots: capacity tables taken from the loaded plots, and
// the design load with the required penetrations drawn on the capacity-versus-depth graphs.
#pragma once

#include <optional>
#include <vector>

#include "app/design/design_step.h"
#include "app/design/required_penetration.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"

namespace korva::app {

/// Returns the capacity table of every method curve of loaded result plots, in curve order
/// (the values are those of the plot data file, which are the printed rows).
std::vector<TMethodCapacity> CapacitiesFromPlots(const TResultPlots& plots, const TProgramData& project);

/// Returns the design step of loaded result plots (the options as entered, without
/// overrides); without loaded results a step without a check.
TDesignStep DesignStepOfPlots(const TResultPlots& plots, const TProgramData& project, const TDesignOptions& options);

/// Returns the label of a design-load line: "Design load 400.0 kips".
std::string DesignLoadLabel(const TDesignCheck& check);
/// Returns the note under it that names the dashed curves the load is compared with.
std::string DesignCurvesNote(const TDesignCheck& check);

/// Draws the check on the total-capacity graph (every method) and the combined graph (the
/// controlling method): a vertical line at the design load and a mark at each required
/// penetration. Without a check the guides are removed.
void ApplyDesignGuides(TResultPlots& plots, const std::optional<TDesignCheck>& check);

}  // namespace korva::app
