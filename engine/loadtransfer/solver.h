// Load-settlement and load-distribution solver: nine assumed tip movements, the pile
// walked from the tip to the head segment by segment.
#pragma once

#include <array>

#include "engine/loadtransfer/load_transfer.h"

namespace korva {

/// Number of assumed tip movements, and so of points on the load-settlement curve.
inline constexpr int kTipMovements = 9;

/// Repetitions of the mid-movement iteration of one segment before it is given up.
inline constexpr int kMaxSegmentIterations = 1000;

/// One point of the load-settlement curve: loads in pounds or kN, movements in inches
/// or metres.
struct LoadSettlementPoint {
  double topLoad = 0.0;
  double topMovement = 0.0;
  double tipLoad = 0.0;
  double tipMovement = 0.0;
};

/// One pile segment of one pass: mid-depth from the pile head (inches or metres),
/// average axial load (pounds or kN) and mid-movement (inches or metres).
struct LoadDistributionRow {
  double midDepth = 0.0;
  double load = 0.0;
  double movement = 0.0;
};

struct LoadSettlementResult {
  int segmentCount = 0;
  std::array<LoadSettlementPoint, kTipMovements> points{};
  /// Rows of each pass, from the tip up.
  std::array<std::array<LoadDistributionRow, kMaxPileNodes>, kTipMovements> distribution{};
  /// Segments whose mid-movement had not converged after kMaxSegmentIterations.
  int unconvergedSegments = 0;
};

/// Returns t (psi or kPa) at `depth` from the pile head for pile movement `movement`,
/// interpolating in depth between the two curve locations that bracket it.
double UnitTransferAt(const LoadTransferCurves& curves, double depth, double movement);

/// Axial stiffness table of the pile: depth from the head and AE (pounds or kN).
struct StiffnessTable {
  int rows = 0;
  std::array<double, kMaxSectionRows> depth{};
  std::array<double, kMaxSectionRows> stiffness{};
};

/// Builds the stiffness table: constant A·E over the pile for area modes 0 and 1, the
/// section rows for area mode 2 (depths in inches or metres).
StiffnessTable BuildStiffnessTable(const AnalysisInput& input);

/// Returns AE at `depth` from the pile head by linear interpolation in the table.
double AxialStiffnessAt(const StiffnessTable& table, double depth);

/// Solves the pile in `segmentCount` segments for the nine assumed tip movements.
void SolveLoadSettlement(const AnalysisInput& input, const LoadTransferCurves& curves, int segmentCount,
                         LoadSettlementResult& result);

}  // namespace korva
