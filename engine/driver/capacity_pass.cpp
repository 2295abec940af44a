// The two capacity passes over the pile nodes.
#include "engine/driver/capacity_pass.h"

#include "engine/driver/run_context.h"
#include "engine/io/fortran_format.h"

namespace korva {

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

  if (pass == 1) {
    ctx.plot.Write(io::Line()
                       .I(input.selectedMethodCount(), 12)
                       .I(ctx.printedRowCount, 12)
                       .I(input.unitSystem, 12)
                       .I(input.loadTransferMethod, 12));
  }
}

}  // namespace korva
