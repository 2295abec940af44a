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

// Index of the curve location that governs `depth`: the first not above it, the last one
// at most. The profile must have a location.
int LocationAt(const LoadTransferCurves& curves, double depth) {
  const int n = static_cast<int>(curves.locations.size());
  int i = 0;
  while (i < n - 1 && curves.locations[i].depth < depth) ++i;
  return i;
}

// The curves that give t at one depth: the curve of the governing location and, where
// the depth lies above that location, the curve above it to interpolate with in depth.
struct CurvesAtDepth {
  const TzCurve* lower = nullptr;
  const TzCurve* upper = nullptr;
  // The upper curve has the same movements, so a movement falls at the same position on
  // both curves and is looked for once.
  bool sameMovements = false;
  double belowUpper = 0.0;  // depth below the upper location
  double span = 0.0;        // from the upper to the lower location
};

// The curves at `depth`, with location `i` from LocationAt.
CurvesAtDepth CurvesAt(const LoadTransferCurves& curves, int i, double depth) {
  CurvesAtDepth at;
  at.lower = &curves.locations[i];
  if (i == 0 || at.lower->depth < depth) return at;
  const TzCurve& upper = curves.locations[i - 1];
  at.span = at.lower->depth - upper.depth;
  if (at.span <= 0.0) return at;
  at.upper = &upper;
  at.sameMovements = at.lower->z == upper.z;
  at.belowUpper = depth - upper.depth;
  return at;
}

// t for pile movement `movement` from the curves at one depth.
double UnitTransferOn(const CurvesAtDepth& at, double movement) {
  const TzCurve& lower = *at.lower;
  const int position = PositionOn(lower.z, movement);
  const double tLower = CurveValueAt(lower.z, lower.t, movement, position);
  if (at.upper == nullptr) return tLower;
  const TzCurve& upper = *at.upper;
  const double tUpper =
      CurveValueAt(upper.z, upper.t, movement, at.sameMovements ? position : PositionOn(upper.z, movement));
  return tUpper + (tLower - tUpper) * at.belowUpper / at.span;
}

}  // namespace

double UnitTransferAt(const LoadTransferCurves& curves, double depth, double movement) {
  if (curves.locations.empty()) return 0.0;
  return UnitTransferOn(CurvesAt(curves, LocationAt(curves, depth), depth), movement);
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

  // Each segment's mid-depth, its axial stiffness and the curves that give t there are
  // the same for every tip movement: found once.
  struct Segment {
    double midDepth;
    double ae;
    CurvesAtDepth curves;
  };
  std::vector<Segment> segments(static_cast<std::size_t>(segmentCount));
  for (int k = 0; k < segmentCount; ++k) {
    const double bottomDepth = length - k * delta;
    const double midDepth = bottomDepth - delta / 2.0;
    segments[static_cast<std::size_t>(k)] = {
        midDepth, AxialStiffnessAt(stiffness, midDepth),
        curves.locations.empty() ? CurvesAtDepth{} : CurvesAt(curves, LocationAt(curves, midDepth), midDepth)};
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
                             : UnitTransferOn(segment.curves, midMovement);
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
