// The two capacity passes over the pile nodes: every method's skin friction, tip
// resistance and ultimate capacity, their tables in the report and rows in the plot data.
#include "engine/driver/capacity_pass.h"

#include "engine/driver/run_context.h"
#include "engine/io/capacity_report.h"
#include "engine/io/fortran_format.h"
#include "engine/methods/fhwa.h"
#include "engine/methods/onshore_methods.h"

namespace korva {
namespace {

const char* SummaryName(DesignMethod method) {
  switch (method) {
    case DesignMethod::kFhwa: return "FHWA";
    case DesignMethod::kUsace: return "USACE";
    case DesignMethod::kRevisedLambda: return "Revised Lambda";
    case DesignMethod::kApi: return "API RP 2A";
    case DesignMethod::kNgi: return "NGI";
    case DesignMethod::kIcpMtd: return "ICP/MTD";
    case DesignMethod::kFugro: return "Fugro";
    case DesignMethod::kUwa: return "UWA";
    case DesignMethod::kUserSpecified: return "User-specified";
  }
  return "";
}

bool Selected(const AnalysisInput& input, DesignMethod method) {
  return input.capacityMethods[FileCode(method) - 1] == 1;
}

MethodInputs InputsOf(const RunContext& ctx) { return {ctx.input, ctx.soil, ctx.profile, ctx.nodes, ctx.cpt}; }

// Runs one method with its end bearing and tip resistance, then applies the layer factors.
void RunMethod(RunContext& ctx, DesignMethod method) {
  MethodRun& run = ctx.method(method);
  run = MethodRun{};
  const MethodInputs in = InputsOf(ctx);
  switch (method) {
    case DesignMethod::kFhwa: FhwaUnitTransfer(in, run.transfer); break;
    case DesignMethod::kUsace: UsaceUnitTransfer(in, run.transfer); break;
    case DesignMethod::kRevisedLambda: RevisedLambdaUnitTransfer(in, run.transfer); break;
    case DesignMethod::kApi: ApiUnitTransfer(in, run.transfer); break;
    case DesignMethod::kNgi:
    case DesignMethod::kIcpMtd:
    case DesignMethod::kFugro:
    case DesignMethod::kUwa:
    case DesignMethod::kUserSpecified:
      break;
  }
  ComputeUnitEndBearing(method, in, ctx.stress.criticalDepthSetting, ctx.usaceClassStresses, run.transfer);
  ComputeTipResistance(method, in, run.transfer, ctx.waterTableDepth, run.tipResistance);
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

// Writes the report table and the plot rows of a selected method; adds its summary.
void WriteMethod(RunContext& ctx, DesignMethod method) {
  if (!Selected(ctx.input, method)) return;
  const MethodRun& run = ctx.method(method);
  io::WriteCapacityHeading(ctx.report, method, ctx.input.tension(), ctx.labels);
  const int nodeCount = ctx.nodes.nodeCount;
  const int every = ctx.input.printEvery;
  const auto writeNode = [&](int j) {
    io::CapacityRow row;
    row.penetration = ctx.nodes.nodeDepth[j];
    row.skinFriction = run.skinFriction[j];
    row.tip = run.tip[j];
    row.total = run.total[j];
    row.unitFriction = run.transfer.limitedUnitFriction[j];
    row.plugControls = method != DesignMethod::kUserSpecified && run.tipResistance.plugFlag[j] == 2;
    io::WriteCapacityRow(ctx.report, row);
    io::WritePlotCapacityRow(ctx.plot, row);
  };
  int last = 0;
  for (int j = 0; j < nodeCount; j += every) {
    writeNode(j);
    last = j;
  }
  if (last < nodeCount - 1) writeNode(nodeCount - 1);

  const int tipNode = nodeCount - 1;
  ctx.result.methods.push_back({FileCode(method), SummaryName(method), ctx.nodes.nodeDepth[tipNode],
                                run.skinFriction[tipNode], run.tip[tipNode], run.total[tipNode]});
}

bool HasUserSpecifiedValues(const SegmentProfile& profile) {
  for (const Increment& seg : profile.increments) {
    if (seg.userUnitSkinFriction != 0.0 || seg.userUnitEndBearing != 0.0) return true;
  }
  return false;
}

}  // namespace

int PrintedRowCount(int nodeCount, int printEvery) {
  if (nodeCount <= 0 || printEvery < 1) return 0;
  int rows = (nodeCount + printEvery - 1) / printEvery;
  const int lastPrinted = 1 + (rows - 1) * printEvery;
  if (lastPrinted < nodeCount) ++rows;
  return rows;
}

void RunCapacityPass(RunContext& ctx, int pass) {
  const AnalysisInput& input = ctx.input;
  // Both passes start from the same profile, so the methods of the second pass see
  // exactly the data of the first.
  InterpolateIncrements(ctx.soil, input, ctx.segmentCount, ctx.profile);
  ComputeEffectiveStress(input, ctx.profile, ctx.stress);
  const int nodeCount = static_cast<int>(CountPileNodes(input.embeddedLength(), input.incrementLength));
  BuildPileNodes(ctx.profile, input.incrementLength, nodeCount, ctx.nodes);
  ctx.printedRowCount = PrintedRowCount(nodeCount, input.printEvery);
  const bool userValues = HasUserSpecifiedValues(ctx.profile);

  if (pass == 1) {
    ctx.plot.Write(io::Line()
                       .I(input.selectedMethodCount(), 12)
                       .I(ctx.printedRowCount, 12)
                       .I(input.unitSystem, 12)
                       .I(input.loadTransferMethod, 12));
  }

  // The user-specified method runs once per run, when the profile holds its values.
  if (pass == 1) {
    if (userValues && !ctx.userMethodComputed) {
      RunMethod(ctx, DesignMethod::kUserSpecified);
      ctx.userMethodComputed = true;
    }
    WriteMethod(ctx, DesignMethod::kUserSpecified);

    for (DesignMethod m : {DesignMethod::kFhwa, DesignMethod::kUsace, DesignMethod::kRevisedLambda}) {
      RunMethod(ctx, m);
    }
    for (DesignMethod m : {DesignMethod::kFhwa, DesignMethod::kUsace, DesignMethod::kRevisedLambda}) {
      WriteMethod(ctx, m);
    }
    return;
  }

  for (DesignMethod m : {DesignMethod::kApi, DesignMethod::kNgi, DesignMethod::kIcpMtd, DesignMethod::kFugro,
                         DesignMethod::kUwa}) {
    RunMethod(ctx, m);
    WriteMethod(ctx, m);
  }
  io::WriteCapacityNotes(ctx.report, input.tension());
}

}  // namespace korva
