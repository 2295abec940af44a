// FHWA method: Tomlinson's α method in clay and silt, Nordlund's method in sand.
#include "engine/methods/fhwa.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/methods/nordlund_tables.h"

namespace korva {
namespace {

// kPa in one ksf: Tomlinson's curves and the strength that picks
// a chart are in ksf.
constexpr double kKpaPerKsf = sp(47.88f);
// Square metres per square foot: SI displaced volumes (m³/m) are read on charts in ft³/ft.
constexpr double kSquareMetresPerSquareFoot = sp(0.0929f);
// Tons per square foot to ksf: the limiting end bearing is charted in tsf.
constexpr double kKsfPerTsf = 2.0;
// Soil points closer than this (ft or m) bound no layer of their own.
constexpr double kThinnestLayer = sp(0.95f);
// Below this strength (ksf) the clay above a clay layer counts as soft: chart B.
constexpr double kSoftClayKsf = sp(0.8f);
// An entered tip area larger than this (ft² or m²) replaces the circular section.
constexpr double kSmallestTipArea = sp(1.0e-6f);
// Closeness of an adhesion method to 1, 2 or 3 that still selects that chart.
constexpr double kAdhesionMethodTolerance = sp(1.0e-6f);

double Radians(double degrees) { return degrees / kDegreesPerRadian; }

// Outside diameter (ft or m) at `depth` below the ground line: a tapered pile narrows by
// tan ω on each side per unit length from its head, which stands `stickupLength` above.
double PileDiameterAt(const AnalysisInput& input, double depth) {
  return input.outerDiameterInLengthUnits() -
         std::tan(Radians(input.taperAngle)) * 2.0 * (input.stickupLength + depth);
}

// Timber, Raymond and tapered monotube piles are the ones the taper angle applies to.
bool IsTapered(const AnalysisInput& input) {
  const PileType type = input.pileType;
  const bool taperable = type == PileType::kTimber || type == PileType::kRaymondStepTaper ||
                         type == PileType::kRaymondUniformTaper || type == PileType::kTaperedMonotube;
  return taperable && input.taperAngle > 0.0;
}

double UndrainedStrengthKsf(const AnalysisInput& input, double cu) {
  return input.english() ? cu : cu / kKpaPerKsf;
}

// The chart the program picks for a cohesive layer from the increment above it: sand
// above (A) drags down along the shaft, soft clay above (B) reduces the adhesion most.
TomlinsonGraph ChooseTomlinsonGraph(const AnalysisInput& input, const Increment& above) {
  if (IsSand(above)) return TomlinsonGraph::kA;
  if (UndrainedStrengthKsf(input, above.undrainedShearStrength) < kSoftClayKsf) {
    return TomlinsonGraph::kB;
  }
  return TomlinsonGraph::kC;
}

struct DepthRange {
  double top = 0.0;
  double bottom = 0.0;
};

// Index of the upper soil point of the layer that holds `increment`: the pair of points
// that brackets the increment's top, coincident points at a boundary passed over.
int LayerIndex(const MethodInputs& in, int increment) {
  const double top = in.profile.increments[increment].topDepth;
  const int last = static_cast<int>(in.soil.size()) - 2;
  int k = 0;
  while (k < last && in.soil[k + 1].topDepth - top <= kDepthTolerance) ++k;
  return k;
}

// Depths of the layer that holds `increment`; a layer thinner than 0.95 ft (m) reaches
// down to the next soil point that lies far enough below its top.
DepthRange LayerAround(const MethodInputs& in, int increment) {
  const int k = LayerIndex(in, increment);
  const int count = static_cast<int>(in.soil.size());
  DepthRange layer{in.soil[k].topDepth, 0.0};
  int bottom = k + 1;
  while (in.soil[bottom].topDepth - layer.top < kThinnestLayer && bottom + 1 < count) ++bottom;
  layer.bottom = in.soil[bottom].topDepth;
  return layer;
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Nordlund's factor K_δ·C_F·sin(δ + ω)/cos ω of one pile, down one profile. The charts
// are read at a displaced volume that stays the same down a pile without taper, so what
// depends on the volume alone is kept until the volume changes, and the factor of the
// last friction angle is kept for the increments of a layer of one angle.
class NordlundFactor {
 public:
  explicit NordlundFactor(const AnalysisInput& input)
      : input_(input), cosOmega_(std::cos(Radians(input.taperAngle))) {}

  double At(double phi, double volume) {
    const double omega = input_.taperAngle;
    if (!charts_ || !SameBits(volume, volume_)) {
      volume_ = volume;
      deltaRatio_ = NordlundTables::FrictionAngleRatio(input_.pileType, volume);
      charts_.emplace(volume, omega);
      lastPhi_.reset();
    }
    if (lastPhi_ && SameBits(phi, *lastPhi_)) return factor_;
    const double delta = deltaRatio_ * phi;
    const double cf = NordlundTables::CorrectionFactor(deltaRatio_, phi);
    const double kDelta = charts_->At(phi);
    factor_ = kDelta * cf * std::sin(Radians(delta + omega)) / cosOmega_;
    lastPhi_ = phi;
    return factor_;
  }

 private:
  const AnalysisInput& input_;
  const double cosOmega_;
  double volume_ = 0.0;
  double deltaRatio_ = 0.0;
  std::optional<NordlundTables::EarthPressureCharts> charts_;
  std::optional<double> lastPhi_;
  double factor_ = 0.0;
};

// Nordlund's unit skin friction K_δ·C_F·σ'v·sin(δ + ω)/cos ω for one sand increment,
// top and bottom, taking the displaced volume of a tapered pile at the increment's top.
StressPair NordlundUnitFriction(const MethodInputs& in, int j, NordlundFactor& nordlund) {
  const Increment& seg = in.profile.increments[j];
  const StressPair& sigma = in.profile.effectiveStress[j];
  const double volume = NordlundDisplacedVolume(in.input, seg.topDepth);
  const double factor = nordlund.At(seg.frictionAngle, volume);
  return {factor * sigma.top, factor * sigma.bottom};
}

}  // namespace

std::optional<TomlinsonGraph> EnteredTomlinsonGraph(double adhesionMethod) {
  for (TomlinsonGraph graph : {TomlinsonGraph::kA, TomlinsonGraph::kB, TomlinsonGraph::kC}) {
    const double code = static_cast<int>(graph);
    if (std::abs(adhesionMethod - code) <= kAdhesionMethodTolerance) return graph;
  }
  return std::nullopt;
}

double TomlinsonPenetrationRatio(const MethodInputs& in, int increment) {
  const AnalysisInput& input = in.input;
  const DepthRange layer = LayerAround(in, increment);
  const double bottom = std::min(layer.bottom, input.embeddedLength());
  const double embedded = bottom - layer.top;
  if (embedded <= 0.0) return 0.0;
  const double meanDiameter =
      0.5 * (PileDiameterAt(input, layer.top) + PileDiameterAt(input, bottom));
  if (meanDiameter <= 0.0) return 0.0;
  return embedded / meanDiameter;
}

double NordlundDisplacedVolume(const AnalysisInput& input, double depth) {
  const double od = input.outerDiameterInLengthUnits();
  const double id = input.innerDiameterInLengthUnits();
  double volume = kMethodPi / 4.0 * (od * od - id * id);
  if (input.isClosedEnd == 1) volume = kMethodPi / 4.0 * od * od;
  // An H-pile or a noncircular section displaces its own tip area, not a circle's.
  if (input.noncircularTipArea > kSmallestTipArea || input.pileType == PileType::kHPile) {
    volume = input.noncircularTipArea;
  }
  if (IsTapered(input)) {
    const double d = PileDiameterAt(input, depth);
    volume = kMethodPi / 4.0 * d * d;
  }
  return input.english() ? volume : volume / kSquareMetresPerSquareFoot;
}

void FhwaUnitTransfer(const MethodInputs& in, UnitTransferResult& result) {
  const AnalysisInput& input = in.input;
  const SegmentProfile& profile = in.profile;
  const int n = profile.segmentCount();

  // The program's own chart holds from its choice down to the next sand increment. Clay
  // from the ground line has no different soil above it (chart C); below sand the choice
  // waits for the first cohesive increment, from the third increment on, that has no
  // entered chart, and is read from the increment directly above it. An increment with
  // an entered chart uses that chart and leaves the choice open.
  TomlinsonGraph heldGraph = TomlinsonGraph::kC;
  bool choicePending = false;
  double ratio = 0.0;
  int ratioLayer = -1;
  NordlundFactor nordlund(input);

  for (int j = 0; j < n; ++j) {
    const Increment& seg = profile.increments[j];
    if (IsSand(seg)) {
      result.outer[j] = NordlundUnitFriction(in, j, nordlund);
      result.inner[j] = result.outer[j];
      heldGraph = TomlinsonGraph::kC;
      choicePending = true;
      ratioLayer = -1;
      continue;
    }

    // The penetration ratio belongs to the layer: found at its first increment.
    if (const int layer = LayerIndex(in, j); layer != ratioLayer) {
      ratio = TomlinsonPenetrationRatio(in, j);
      ratioLayer = layer;
    }
    const std::optional<TomlinsonGraph> entered = EnteredTomlinsonGraph(seg.adhesionMethod);
    if (choicePending && j >= 2 && !entered) {
      heldGraph = ChooseTomlinsonGraph(input, profile.increments[j - 1]);
      choicePending = false;
    }
    const TomlinsonGraph graph = entered.value_or(heldGraph);
    const double cu = seg.undrainedShearStrength;
    const double alpha = TomlinsonGraphs::Alpha(graph, UndrainedStrengthKsf(input, cu), ratio);
    result.outer[j] = {alpha * cu, alpha * cu};
    result.inner[j] = {alpha * seg.remoldedShearStrength, alpha * cu};
  }
  result.innerFilled = true;
  AccumulateSkinFriction(in, result);
}

StressPair FhwaSandEndBearing(const MethodInputs& in, int increment) {
  const AnalysisInput& input = in.input;
  const Increment& seg = in.profile.increments[increment];
  const StressPair& sigma = in.profile.effectiveStress[increment];
  const double phi = seg.frictionAngle;
  const double lengthToDiameter = input.embeddedLength() / input.outerDiameterInLengthUnits();
  const double nq = NordlundTables::TipCoefficient(phi, lengthToDiameter) *
                    NordlundTables::BearingCapacityFactor(phi);
  double limit = NordlundTables::LimitingEndBearingTsf(phi) * kKsfPerTsf;
  if (!input.english()) limit *= kKpaPerKsf;
  limit = std::min(limit, seg.maxUnitBearing);
  return {std::min(nq * sigma.top, limit), std::min(nq * sigma.bottom, limit)};
}

}  // namespace korva
