// Factored capacity versus penetration and the penetration a pile needs for the design load.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/design/design_options.h"

namespace korva::app {

/// One printed capacity row (feet or metres, kips or kN).
struct TCapacityRow {
  double penetration = 0.0;
  double skinFriction = 0.0;
  double endBearing = 0.0;  ///< self weight in tension
  double ultimateCapacity = 0.0;
};

/// The printed capacity table of one method.
struct TMethodCapacity {
  int methodCode = 0;  ///< file code 1..kMethodCount
  std::string methodName;
  std::vector<TCapacityRow> rows;
};

/// The factors applied to one method's capacity.
struct TAppliedFactors {
  bool valid = false;  ///< false when a resistance factor the approach needs was not entered
  bool resistanceFactors = false;
  double factorOfSafety = 1.0;
  double skin = 1.0;  ///< compression skin friction, or uplift skin friction in tension
  double tip = 1.0;   ///< compression end bearing (not used in tension)
  std::string text;   ///< "FS 2.5", "phi skin 0.35, tip 0.35", "phi uplift 0.3"
};

/// Returns the factors of a method for the loading direction under the options' approach.
TAppliedFactors FactorsFor(const TDesignOptions& options, int methodCode, bool tension);

/// Returns the factored capacity of one row. Factor of safety: ultimate / FS. Resistance
/// factors in compression: phi_skin x skin friction + phi_tip x end bearing; in tension:
/// phi_uplift x skin friction plus the self weight, which is reduced by phi_uplift when it
/// resists uplift and taken in full when buoyancy makes it negative.
double FactoredCapacity(const TCapacityRow& row, const TAppliedFactors& factors, bool tension);

enum class TRequiredStatus {
  Reached,      ///< the factored capacity reaches the load at `penetration`
  NotReached,   ///< not reached within the pile length
  NoFactors,    ///< a resistance factor of the method has not been entered
};

/// The required penetration of one method for the design load.
struct TRequiredPenetration {
  int methodCode = 0;
  std::string methodName;
  TRequiredStatus status = TRequiredStatus::NotReached;
  TAppliedFactors factors;
  /// At the required penetration (Reached only): penetration, and the ultimate and factored
  /// capacities there, each interpolated linearly between the two printed rows around it.
  double penetration = 0.0;
  double ultimateCapacity = 0.0;
  double factoredCapacity = 0.0;
  /// The first deeper printed penetration at which the factored capacity falls below the
  /// load again (a weaker layer below), when there is one.
  std::optional<double> fallsBelowAt;
  /// The largest factored capacity within the pile length and its penetration.
  double maximumFactored = 0.0;
  double maximumFactoredAt = 0.0;
};

/// Returns the first penetration at which the factored capacity of `method` reaches `load`
/// (> 0): the first printed row at or above the load; between that row and the row before it
/// linear interpolation on the factored capacity; the first row itself when it already
/// carries the load. NotReached when no row reaches it.
TRequiredPenetration RequiredPenetration(const TMethodCapacity& method, double load, const TAppliedFactors& factors,
                                         bool tension);

/// The design-load check of one run.
struct TDesignCheck {
  bool tension = false;
  int unitSystem = 1;
  double load = 0.0;  ///< in the run's force unit
  TSafetyApproach approach = TSafetyApproach::FactorOfSafety;
  std::vector<TRequiredPenetration> methods;
};

/// Returns the check of every method for the design load of the run's loading direction, or
/// nothing when the options hold no load for that direction.
std::optional<TDesignCheck> CheckDesign(const std::vector<TMethodCapacity>& methods, const TDesignOptions& options,
                                        int unitSystem, bool tension);

/// Text of a required penetration cell: the penetration with two decimals, or "not reached
/// within the pile length", or "resistance factors not entered".
std::string RequiredPenetrationText(const TRequiredPenetration& r);

/// Returns the design-load table as fixed-width lines: a heading with the load, the
/// approach and the units, one row per method, and notes for methods whose factored
/// capacity falls below the load again deeper down.
std::vector<std::string> DesignTableLines(const TDesignCheck& check);

/// Returns the value with `decimals` decimals, independent of the locale.
std::string FixedText(double value, int decimals);

}  // namespace korva::app
