// The two capacity passes over the pile nodes: every method's skin friction, tip
// resistance and ultimate capacity, their tables in the report and rows in the plot data.
#include "engine/driver/capacity_pass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "engine/driver/input_warnings.h"
#include "engine/driver/run_context.h"
#include "engine/io/capacity_report.h"
#include "engine/io/fortran_format.h"
#include "engine/io/load_transfer_report.h"
#include "engine/methods/cone_resistance.h"
#include "engine/methods/method_table.h"
#include "engine/methods/user_specified.h"

namespace korva {
namespace {

std::string SummaryName(DesignMethod method) { return std::string(InfoOf(method).summaryName); }

bool Selected(const AnalysisInput& input, DesignMethod method) {
  return input.capacityMethods[FileCode(method) - 1] == 1;
}

MethodInputs InputsOf(const RunContext& ctx) {
  return {ctx.input, ctx.soil, ctx.profile, ctx.nodes, ctx.cpt, ctx.cptAtIncrementTop.data(), ctx.waterTableDepth};
}

// Index of the soil layer (two soil points each) whose values increment k takes: the
// layer its top lies in, also when the increment reaches past that layer's bottom.
int LayerOfIncrementTop(const RunContext& ctx, int k) {
  const double top = ctx.profile.increments[k].topDepth;
  const int layers = static_cast<int>(ctx.soil.size()) / 2;
  for (int i = 0; i < layers; ++i) {
    if (ctx.soil[2 * i + 1].topDepth - top > kDepthTolerance) return i;
  }
  return layers - 1;
}

bool ConeBased(DesignMethod method) { return IdentityOf(method).coneBased; }

// Sand increments whose blow count fell below 0 and was taken as 0: where a cone-based
// method takes its cone resistance from the blow count (no qc, no sounding), that cone
// resistance is 0 there.
void NoteBlowCountsBelowZero(const RunContext& ctx, std::vector<MissingInput>& missing) {
  if (!ctx.cpt.empty()) return;
  for (int k = 0; k < ctx.profile.segmentCount(); ++k) {
    const Increment& seg = ctx.profile.increments[k];
    if (seg.blowCountBelowZero && seg.coneResistance < sp(1.0e-5f)) {
      missing.push_back({k, "BLOW COUNT", "CONE RESISTANCE"});
    }
  }
}

std::string Trimmed(const std::string& field) { return field.substr(field.find_first_not_of(' ')); }

// One report line per soil layer and missing input: the method took the values named as 0
// there rather than inventing them.
void WriteMissingInputs(RunContext& ctx, DesignMethod method, const std::vector<MissingInput>& missing) {
  struct Line {
    int layer;
    std::string_view value;
    std::vector<std::string_view> quantities;
  };
  std::vector<Line> lines;
  for (const MissingInput& m : missing) {
    const int layer = LayerOfIncrementTop(ctx, m.increment);
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const Line& l) { return l.layer == layer && l.value == m.value; });
    if (line == lines.end()) line = lines.insert(lines.end(), Line{layer, m.value, {}});
    if (std::find(line->quantities.begin(), line->quantities.end(), m.quantity) == line->quantities.end()) {
      line->quantities.push_back(m.quantity);
    }
  }
  const std::string unit = ctx.input.english() ? "FT" : "M";
  for (Line& line : lines) {
    // Skin friction before end bearing, whichever rule noted its value first.
    std::stable_sort(line.quantities.begin(), line.quantities.end(), [](std::string_view a, std::string_view b) {
      return a.find("FRICTION") != std::string_view::npos && b.find("FRICTION") == std::string_view::npos;
    });
    const double top = ctx.soil[2 * line.layer].topDepth;
    const double bottom = ctx.soil[2 * line.layer + 1].topDepth;
    std::string quantities;
    for (std::size_t i = 0; i < line.quantities.size(); ++i) {
      quantities += (i == 0 ? "" : " AND ") + std::string(line.quantities[i]);
    }
    ctx.Warn("WARNING - " + SummaryName(method) + ": NO " + std::string(line.value) + " IN THE LAYER FROM " +
             Trimmed(io::FormatF(top, 12, 2)) + " TO " + Trimmed(io::FormatF(bottom, 12, 2)) + " " + unit + "; " +
             quantities + " TAKEN AS 0 THERE.");
  }
}

// Runs one method with its end bearing and tip resistance, then applies the layer factors.
void RunMethod(RunContext& ctx, DesignMethod method) {
  // Each method runs once per run on a fresh context, so its arrays start at zero.
  MethodRun& run = ctx.method(method);
  const MethodInputs in = InputsOf(ctx);
  if (method == DesignMethod::kUserSpecified) {
    // The engineer's unit values give skin and tip directly; only in tension does the
    // tip become the self weight.
    UserUnitTransfer(in, run.transfer, run.tipResistance);
    if (ctx.input.tension()) {
      ComputeUnitEndBearing(method, in, ctx.stress.criticalDepthSetting, ctx.usaceClassStresses, run.transfer);
      ComputeTipResistance(method, in, run.transfer, ctx.waterTableDepth, run.tipResistance);
    }
  } else {
    std::vector<std::string> messages;
    std::vector<MissingInput> missing;
    // The cause first: a cone resistance of 0 from a blow count below 0, then what the
    // method could not compute from it.
    if (ConeBased(method)) NoteBlowCountsBelowZero(ctx, missing);
    InfoOf(method).unitTransfer(in, run.transfer, &messages, &missing);
    ComputeUnitEndBearing(method, in, ctx.stress.criticalDepthSetting, ctx.usaceClassStresses, run.transfer);
    ComputeTipResistance(method, in, run.transfer, ctx.waterTableDepth, run.tipResistance);
    // Warnings of the method's rules go to the report, for the methods whose results the
    // report shows: a method computed only because its pass runs every method does not
    // fill the report with warnings about itself.
    if (MethodShown(ctx.input, method)) {
      for (const std::string& message : messages) ctx.Warn(message);
      WarnAboutSandWithoutFrictionAngle(ctx, method);
      AddMissingConeResistance(ctx, method, run.transfer, missing);
      AddMissingStrengths(ctx, method, run.transfer, missing);
      WriteMissingInputs(ctx, method, missing);
    }
  }
  run.computed = true;

  const bool userSpecified = method == DesignMethod::kUserSpecified;
  for (int j = 0; j < ctx.nodes.nodeCount; ++j) {
    // The factor of the increment that starts at the node: the soil the tip bears on.
    const double bearingFactor = userSpecified ? 1.0 : ctx.profile.increments[j].bearingReductionFactor;
    run.skinFriction[j] = run.transfer.factoredSkinFriction[j];
    run.tip[j] = run.tipResistance.tip[j] * bearingFactor;
    run.total[j] = run.skinFriction[j] + run.tip[j];
  }
}

// Indices of the printed nodes: every `printEvery`-th from the ground line, and the full
// embedded length. The plot data header counts the same rows (PrintedRowCount).
Bounded<int, kMaxPileNodes> PrintedNodes(int nodeCount, int printEvery) {
  Bounded<int, kMaxPileNodes> nodes;
  if (printEvery < 1) return nodes;
  for (int j = 0; j < nodeCount; j += printEvery) nodes.push(j);
  if (!nodes.empty() && nodes.back() < nodeCount - 1) nodes.push(nodeCount - 1);
  return nodes;
}

// Writes the report table and the plot rows of a selected method; adds its summary.
void WriteMethod(RunContext& ctx, DesignMethod method) {
  if (!Selected(ctx.input, method)) return;
  const MethodRun& run = ctx.method(method);
  const bool keepText = ctx.keepsText();
  if (ctx.report.keepsText()) io::WriteCapacityHeading(ctx.report, method, ctx.input.tension(), ctx.labels);
  const int nodeCount = ctx.nodes.nodeCount;
  RunDetails::Method& detail = ctx.result.details.methods.emplace_back();
  detail.methodCode = FileCode(method);
  detail.methodName = SummaryName(method);
  detail.rows.reserve(static_cast<std::size_t>(ctx.printedRowCount));
  for (int j : PrintedNodes(nodeCount, ctx.input.printEvery)) {
    io::CapacityRow row;
    row.penetration = ctx.nodes.nodeDepth[j];
    row.skinFriction = run.skinFriction[j];
    row.tip = run.tip[j];
    row.total = run.total[j];
    row.unitFriction = run.transfer.limitedUnitFriction[j];
    row.plugControls = method != DesignMethod::kUserSpecified && run.tipResistance.plugFlag[j] == 2;
    if (keepText) io::WriteCapacityRow(ctx.report, ctx.plot, row);
    detail.rows.push_back({row.penetration, row.skinFriction, row.tip, row.total, row.unitFriction,
                           row.plugControls ? 2 : 1});
  }

  const int tipNode = nodeCount - 1;
  ctx.result.methods.push_back({FileCode(method), SummaryName(method), ctx.nodes.nodeDepth[tipNode],
                                run.skinFriction[tipNode], run.tip[tipNode], run.total[tipNode]});
}

DesignMethod MethodOfFileCode(int code) { return InfoOfFileCode(code).method; }

// Hands the printed rows of the load-settlement method to the load-transfer stage: its
// skin friction (each step scaled by the friction factor when the engineer asked for
// reduced values) and its tip before or after the bearing factor likewise.
void HandOff(RunContext& ctx) {
  const MethodRun& run = ctx.method(MethodOfFileCode(ctx.input.loadTransferMethod));
  const bool reduced = ctx.input.tzFactorMode == 1;
  CapacityHandOff& handOff = ctx.stores->handOff;
  handOff.rows = 0;
  const MethodInputs in = InputsOf(ctx);
  const double pa = FrictionAtmosphericPressure(ctx.input.english());
  const int lastIncrement = ctx.profile.segmentCount() - 1;
  for (int j : PrintedNodes(ctx.nodes.nodeCount, ctx.input.printEvery)) {
    // The increment that starts at the node: its cone resistance and stress at the top.
    const int k = std::min(j, lastIncrement);
    handOff.coneResistance[handOff.rows] = k >= 0 ? ConeResistanceAtDepth(in, k, pa) : 0.0;
    handOff.verticalStress[handOff.rows] = k >= 0 ? ctx.profile.effectiveStress[k].top : 0.0;
    handOff.penetration[handOff.rows] = ctx.nodes.nodeDepth[j];
    handOff.skinFriction[handOff.rows] = reduced ? run.transfer.factoredSkinFriction[j] : run.transfer.skinFriction[j];
    handOff.tip[handOff.rows] = reduced ? run.tip[j] : run.tipResistance.tip[j];
    ++handOff.rows;
  }
}

// Keeps the load-transfer results in the run's details, in the units of the plot data.
void KeepLoadTransferDetails(RunContext& ctx, int extraCount) {
  RunDetails& details = ctx.result.details;
  const bool english = ctx.input.english();
  const double length = english ? 12.0 : 1.0;  // inches to feet
  const double force = english ? 1000.0 : 1.0;  // pounds to kips
  details.loadTransferMethod = ctx.input.loadTransferMethod;
  const auto curveOf = [](int number, double depth, const TzCurve& curve) {
    CurveDetail detail{number, depth, {}};
    detail.points.reserve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) detail.points.emplace_back(curve.t[i], curve.z[i]);
    return detail;
  };
  int number = 0;
  details.tzCurves.reserve(ctx.curves().locations.size());
  for (const TzCurve& curve : ctx.curves().locations) {
    const double belowGround = curve.depth / length - ctx.input.stickupLength;
    if (curve.depth - ctx.input.stickupLength * length < 0.0) continue;
    details.tzCurves.push_back(curveOf(++number, belowGround, curve));
  }
  details.tipCurve = {0, ctx.input.embeddedLength(), {}};
  details.tipCurve.points.reserve(kCurvePoints);
  for (int i = 0; i < kCurvePoints; ++i) {
    details.tipCurve.points.emplace_back(ctx.curves().tip.q[i] / force, ctx.curves().tip.w[i]);
  }
  const LoadSettlementResult& s = ctx.settlement();
  details.distributions.reserve(kTipMovements);
  details.settlement.reserve(kTipMovements);
  for (int n = 0; n < kTipMovements; ++n) {
    auto& rows = details.distributions.emplace_back();
    rows.reserve(static_cast<std::size_t>(std::max(s.segmentCount, 0)));
    for (int k = 0; k < s.segmentCount; ++k) {
      const LoadDistributionRow& row = s.distribution[n][k];
      rows.push_back({row.midDepth / length, row.load / force, row.movement});
    }
    const LoadSettlementPoint& p = s.points[n];
    details.settlement.push_back({p.topLoad / force, p.topMovement, p.tipLoad / force, p.tipMovement});
  }
  for (int i = 0; i < extraCount; ++i) {
    const ExtraTzCurve& extra = ctx.extraCurves()[i];
    if (extra.insideSoil) details.extraTzCurves.push_back(curveOf(i + 1, extra.requestedDepth, extra.curve));
  }
}

// The load-transfer stage: curves, load settlement and the verification curves.
void RunLoadTransfer(RunContext& ctx) {
  HandOff(ctx);
  const SoilType tipSoilType = ctx.nodes.nodeSoilType[ctx.nodes.nodeCount - 1];
  BuildLoadTransferCurves(ctx.input, ctx.soil, ctx.stores->handOff, tipSoilType, ctx.curves());
  const bool keepText = ctx.keepsText();
  if (keepText) io::WriteLoadTransferCurves(ctx.report, ctx.plot, ctx.input, ctx.curves(), ctx.labels);
  SolveLoadSettlement(ctx.input, ctx.curves(), ctx.printedRowCount, ctx.settlement());
  if (keepText) io::WriteLoadSettlement(ctx.report, ctx.plot, ctx.input, ctx.settlement(), ctx.labels);

  const auto& depths = ctx.input.extraTzDepths;
  const int count = ctx.input.printExtraTz == 1 ? static_cast<int>(depths.size()) : 0;
  for (int i = 0; i < count; ++i) {
    ctx.extraCurves()[i] = BuildExtraTzCurve(ctx.input, ctx.soil, ctx.stores->handOff, depths[i]);
  }
  if (count > 0 && keepText) io::WriteExtraTzCurves(ctx.report, ctx.plot, ctx.input, ctx.extraCurves().data(), count, ctx.labels);
  KeepLoadTransferDetails(ctx, count);
}

bool HasUserSpecifiedValues(const SegmentProfile& profile) {
  for (const Increment& seg : profile.increments) {
    if (seg.userUnitSkinFriction != 0.0 || seg.userUnitEndBearing != 0.0) return true;
  }
  return false;
}

}  // namespace

namespace {

// The stores a thread's last run handed back; freed when the thread ends.
struct SpareStores {
  ResultStores* stores = nullptr;
  ~SpareStores() { ::operator delete(stores); }
};
thread_local SpareStores tSpareStores;

}  // namespace

std::unique_ptr<ResultStores, ResultStoresDelete> NewResultStores() {
  static_assert(std::is_aggregate_v<ResultStores> && std::is_trivially_copyable_v<ResultStores> &&
                    std::is_trivially_destructible_v<ResultStores>,
                "the result stores must be plain numbers, created by obtaining their storage");
  if (ResultStores* spare = std::exchange(tSpareStores.stores, nullptr)) {
    return std::unique_ptr<ResultStores, ResultStoresDelete>(spare);
  }
  return std::unique_ptr<ResultStores, ResultStoresDelete>(static_cast<ResultStores*>(::operator new(sizeof(ResultStores))));
}

void ResultStoresDelete::operator()(ResultStores* stores) const {
  if (tSpareStores.stores == nullptr) {
    tSpareStores.stores = stores;
  } else {
    ::operator delete(stores);
  }
}

namespace {

// Zeroes the first `n` entries of `values` (all of them when `n` exceeds the capacity).
template <typename T, std::size_t N>
void ClearFirst(std::array<T, N>& values, std::size_t n) {
  std::memset(static_cast<void*>(values.data()), 0, std::min(n, N) * sizeof(T));
}

}  // namespace

void ClearUsedResults(ResultStores& stores, int entries, int rows, const std::array<bool, kMethodCount>& methodsRun) {
  const std::size_t n = entries > 0 ? static_cast<std::size_t>(entries) : 0;
  // Every member is listed: a member added to these results must be cleared here too.
  static_assert(sizeof(UnitTransferResult) == 3 * sizeof(UnitTransferResult::outer) +
                                                  6 * sizeof(UnitTransferResult::unitFriction) +
                                                  alignof(UnitTransferResult),
                "UnitTransferResult has members that ClearUsedResults does not clear");
  static_assert(sizeof(TipResistance) == sizeof(TipResistance::tip) + sizeof(TipResistance::plugFlag),
                "TipResistance has members that ClearUsedResults does not clear");
  static_assert(sizeof(MethodRun) == alignof(MethodRun) + sizeof(UnitTransferResult) + sizeof(TipResistance) +
                                         3 * sizeof(MethodRun::tip),
                "MethodRun has members that ClearUsedResults does not clear");
  for (std::size_t m = 0; m < stores.methods.size(); ++m) {
    MethodRun& run = stores.methods[m];
    run.computed = false;
    // A method that does not run is never read.
    if (!methodsRun[m]) continue;
    UnitTransferResult& transfer = run.transfer;
    ClearFirst(transfer.outer, n);
    ClearFirst(transfer.inner, n);
    transfer.innerFilled = false;
    ClearFirst(transfer.unitFriction, n);
    ClearFirst(transfer.frictionLimit, n);
    ClearFirst(transfer.limitedUnitFriction, n);
    ClearFirst(transfer.stepIncrement, n);
    ClearFirst(transfer.skinFriction, n);
    ClearFirst(transfer.factoredSkinFriction, n);
    ClearFirst(transfer.unitEndBearing, n);
    ClearFirst(run.tipResistance.tip, n);
    ClearFirst(run.tipResistance.plugFlag, n);
    ClearFirst(run.skinFriction, n);
    ClearFirst(run.tip, n);
    ClearFirst(run.total, n);
  }
  static_assert(sizeof(LoadSettlementResult) == 2 * alignof(LoadSettlementResult) +
                                                    sizeof(LoadSettlementResult::points) +
                                                    sizeof(LoadSettlementResult::distribution),
                "LoadSettlementResult has members that ClearUsedResults does not clear");
  // The curves are rebuilt before they are read; they start empty all the same.
  stores.handOff.rows = 0;
  stores.curves.locations.clear();
  stores.curves.stickupLocations = 0;
  stores.curves.tip = {};
  LoadSettlementResult& settlement = stores.settlement;
  settlement.segmentCount = 0;
  settlement.unconvergedSegments = 0;
  ClearFirst(settlement.points, settlement.points.size());
  for (auto& distribution : settlement.distribution) ClearFirst(distribution, rows > 0 ? static_cast<std::size_t>(rows) : 0);
}

int PrintedRowCount(int nodeCount, int printEvery) {
  return static_cast<int>(PrintedNodes(nodeCount, printEvery).size());
}

void RunCapacityPass(RunContext& ctx, int pass) {
  const AnalysisInput& input = ctx.input;
  // Both passes start from the same profile, so the methods of the second pass see
  // exactly the data of the first.
  InterpolateIncrements(ctx.soil, input, ctx.segmentCount, ctx.profile);
  // The sounding at each increment is the same for every method of the pass.
  SampleCptAtIncrements(ctx.cpt, ctx.profile, ctx.cptAtIncrementTop.data());
  ComputeEffectiveStress(input, ctx.profile, ctx.stress);
  // Each pass starts with the common post-processing of FHWA, USACE and Revised Lambda;
  // of it only the USACE class stresses outlast the pass (they hold for the rest of the
  // run), so the USACE end bearing computed later uses them as set from the whole
  // profile, not only from the increments above.
  SetUsaceClassStresses(InputsOf(ctx), ctx.stress.criticalDepthSetting, ctx.usaceClassStresses);
  const int nodeCount = static_cast<int>(CountPileNodes(input.embeddedLength(), input.incrementLength));
  BuildPileNodes(ctx.profile, input.incrementLength, nodeCount, ctx.nodes);
  ctx.printedRowCount = PrintedRowCount(nodeCount, input.printEvery);
  // Both passes use the same increments and nodes; the methods of both start from zero.
  if (pass == 1) {
    // The methods either pass runs, and the one the load-transfer stage reads.
    std::array<bool, kMethodCount> methodsRun{};
    for (const MethodInfo& info : kMethodTable) {
      methodsRun[static_cast<std::size_t>(MethodIndex(info.method))] = MethodShown(input, info.method);
    }
    ClearUsedResults(*ctx.stores, std::max(static_cast<int>(ctx.profile.increments.size()), nodeCount) + 1,
                     ctx.printedRowCount, methodsRun);
  }
  const bool userValues = HasUserSpecifiedValues(ctx.profile);

  if (pass == 1 && ctx.plot.keepsText()) {
    ctx.plot.Write(io::Line()
                       .I(input.selectedMethodCount(), 12)
                       .I(ctx.printedRowCount, 12)
                       .I(input.unitSystem, 12)
                       .I(input.loadTransferMethod, 12));
  }

  // The methods of the pass in the order of the method table. The user-specified method
  // runs once per run, when the profile holds its values.
  for (const MethodInfo& info : kMethodTable) {
    if (info.capacityPass != pass) continue;
    if (!MethodShown(input, info.method)) {
      // Neither a table nor the load-transfer stage reads the method: nothing to compute.
      continue;
    }
    if (info.method != DesignMethod::kUserSpecified) {
      RunMethod(ctx, info.method);
    } else if (userValues && !ctx.userMethodComputed) {
      RunMethod(ctx, info.method);
      ctx.userMethodComputed = true;
    }
    WriteMethod(ctx, info.method);
  }
  if (pass == 1) return;

  if (ctx.report.keepsText()) io::WriteCapacityNotes(ctx.report, input.tension());
  if (!ctx.capacityOnly) RunLoadTransfer(ctx);
}

}  // namespace korva
