// Load-settlement and load-distribution solver: nine assumed tip movements, the pile
// walked from the tip to the head segment by segment.
#include "engine/loadtransfer/solver.h"

#include <cmath>
#include <vector>

#include "engine/model/single_precision.h"

namespace korva {
namespace {

constexpr double kInchesPerMetre = sp(39.37f);

// Assumed tip movements in inches.
constexpr std::array<double, kTipMovements> kTipMovementsInches{
    sp(0.0001f), sp(0.001f), sp(0.005f), sp(0.01f), sp(0.05f), sp(0.1f), 0.5, 1.0, 2.0};

using CurveAxis = std::array<double, kCurvePoints>;

// Position of `at` on the abscissa of a curve: the first point whose x is not below it,
// kCurvePoints beyond the last point.
int PositionOn(const CurveAxis& x, double at) {
  int i = 0;
  while (i < kCurvePoints && !(at <= x[i])) ++i;
  return i;
}

// Linear interpolation in a curve of increasing x at `at`, whose position on x is
// `position`; before the first point the first y, beyond the last point the last y.
double CurveValueAt(const CurveAxis& x, const CurveAxis& y, double at, int position) {
  if (position == 0) return y[0];
  if (position == kCurvePoints) return y[kCurvePoints - 1];
  const int i = position;
  const double span = x[i] - x[i - 1];
  if (span <= 0.0) return y[i];
  return y[i - 1] + (y[i] - y[i - 1]) * (at - x[i - 1]) / span;
}

double CurveValue(const CurveAxis& x, const CurveAxis& y, double at) {
  return CurveValueAt(x, y, at, PositionOn(x, at));
}

}  // namespace

namespace {

// Index of the curve location that governs `depth`: the first not above it, the last one
// at most. The profile must have a location.
int LocationAt(const LoadTransferCurves& curves, double depth) {
  const int n = static_cast<int>(curves.locations.size());
  int i = 0;
  while (i < n - 1 && curves.locations[i].depth < depth) ++i;
  return i;
}

// t at `depth` for pile movement `movement`, with location `i` from LocationAt. When
// `sameMovements` the curve above location `i` has the same movements, so the movement
// falls at the same position on both curves and is looked for once.
double UnitTransferAtLocation(const LoadTransferCurves& curves, int i, double depth, double movement,
                              bool sameMovements) {
  const TzCurve& lower = curves.locations[i];
  const int position = PositionOn(lower.z, movement);
  const double tLower = CurveValueAt(lower.z, lower.t, movement, position);
  if (i == 0 || lower.depth < depth) return tLower;
  const TzCurve& upper = curves.locations[i - 1];
  const double tUpper =
      CurveValueAt(upper.z, upper.t, movement, sameMovements ? position : PositionOn(upper.z, movement));
  const double span = lower.depth - upper.depth;
  if (span <= 0.0) return tLower;
  return tUpper + (tLower - tUpper) * (depth - upper.depth) / span;
}

// True when location `i` and the one above it have the same curve movements.
bool SameMovementsAsAbove(const LoadTransferCurves& curves, int i) {
  return i > 0 && curves.locations[i].z == curves.locations[i - 1].z;
}

}  // namespace

double UnitTransferAt(const LoadTransferCurves& curves, double depth, double movement) {
  if (curves.locations.empty()) return 0.0;
  const int i = LocationAt(curves, depth);
  return UnitTransferAtLocation(curves, i, depth, movement, SameMovementsAsAbove(curves, i));
}

StiffnessTable BuildStiffnessTable(const AnalysisInput& input) {
  StiffnessTable table;
  const bool english = input.english();
  const double e = input.elasticModulus;
  if (input.areaMode == 2 && input.sectionAreaRows.size() >= 2) {
    for (const SectionAreaRow& row : input.sectionAreaRows) {
      table.depth[table.rows] = english ? row.distance * 12.0 : row.distance;
      table.stiffness[table.rows] = row.area * e;
      ++table.rows;
    }
    return table;
  }
  const double od = input.outerDiameterInMovementUnits();
  const double id = input.innerDiameterInMovementUnits();
  double area = kPi / 4.0 * (od * od - id * id);
  if (input.noncircularTipArea > sp(1.0e-5f)) area = input.noncircularTipArea * (english ? 144.0 : 1.0);
  if (input.constantSectionArea > sp(1.0e-5f)) area = input.constantSectionArea;
  const double length = (input.stickupLength + input.embeddedLength()) * (english ? 12.0 : 1.0);
  table.rows = 2;
  table.depth[0] = 0.0;
  table.depth[1] = length;
  table.stiffness[0] = table.stiffness[1] = area * e;
  return table;
}

double AxialStiffnessAt(const StiffnessTable& table, double depth) {
  if (table.rows == 0) return 0.0;
  int i = 0;
  while (i < table.rows - 1 && table.depth[i] < depth) ++i;
  if (i == 0 || table.depth[i] < depth) return table.stiffness[i];
  const double span = table.depth[i] - table.depth[i - 1];
  if (span <= 0.0) return table.stiffness[i];
  return table.stiffness[i - 1] + (table.stiffness[i] - table.stiffness[i - 1]) * (depth - table.depth[i - 1]) / span;
}

void SolveLoadSettlement(const AnalysisInput& input, const LoadTransferCurves& curves, int segmentCount,
                         LoadSettlementResult& result) {
  const bool english = input.english();
  const double scale = english ? 12.0 : 1.0;
  const double length = (input.stickupLength + input.embeddedLength()) * scale;
  const double diameter = input.outerDiameterInMovementUnits();
  const double tolerance = sp(0.0001f);
  const StiffnessTable stiffness = BuildStiffnessTable(input);
  result.segmentCount = segmentCount;
  result.unconvergedSegments = 0;
  if (segmentCount < 1) return;
  const double delta = length / segmentCount;

  // Each segment's mid-depth, its axial stiffness, the curve location governing it and
  // whether that location's movements are those of the one above are the same for every
  // tip movement: found once.
  struct Segment {
    double midDepth;
    double ae;
    int location;
    bool sameMovements;
  };
  std::vector<Segment> segments(static_cast<std::size_t>(segmentCount));
  for (int k = 0; k < segmentCount; ++k) {
    const double bottomDepth = length - k * delta;
    const double midDepth = bottomDepth - delta / 2.0;
    const int location = curves.locations.empty() ? 0 : LocationAt(curves, midDepth);
    segments[static_cast<std::size_t>(k)] = {midDepth, AxialStiffnessAt(stiffness, midDepth), location,
                                             SameMovementsAsAbove(curves, location)};
  }

  for (int n = 0; n < kTipMovements; ++n) {
    const double tipMovement = english ? kTipMovementsInches[n] : kTipMovementsInches[n] / kInchesPerMetre;
    // Beyond the last point of the tip curve the last load holds.
    const double tipLoad = CurveValue(curves.tip.w, curves.tip.q, tipMovement);
    double loadBelow = tipLoad;
    double movementBelow = tipMovement;
    for (int k = 0; k < segmentCount; ++k) {
      const Segment& segment = segments[static_cast<std::size_t>(k)];
      const double midDepth = segment.midDepth;
      const double ae = segment.ae;
      double midMovement = movementBelow;
      double loadAbove = loadBelow;
      double averageLoad = loadBelow;
      double movementAbove = movementBelow;
      double nextMid = midMovement;
      bool converged = false;
      for (int repetition = 0; repetition < kMaxSegmentIterations; ++repetition) {
        const double t = curves.locations.empty()
                             ? 0.0
                             : UnitTransferAtLocation(curves, segment.location, midDepth, midMovement, segment.sameMovements);
        const double transferred = t * kPi * diameter * delta;
        loadAbove = loadBelow + transferred;
        averageLoad = loadBelow + transferred / 2.0;
        movementAbove = movementBelow + delta * averageLoad / ae;
        // Shortening of the lower half under the mean of the bottom and mid loads.
        nextMid = movementBelow + ((loadBelow + loadAbove) / 2.0 + loadBelow) / 2.0 * (delta / 2.0) / ae;
        if (std::fabs(nextMid - midMovement) <= tolerance) {
          converged = true;
          break;
        }
        midMovement = nextMid;
      }
      if (!converged) ++result.unconvergedSegments;
      result.distribution[n][k] = {midDepth, averageLoad, nextMid};
      loadBelow = loadAbove;
      movementBelow = movementAbove;
    }
    result.points[n] = {loadBelow, movementBelow, tipLoad, tipMovement};
  }
}

}  // namespace korva
