// The two capacity passes over the pile nodes.
#pragma once

namespace korva {

struct RunContext;

/// Returns the number of capacity rows printed for `nodeCount` nodes when every
/// `printEvery`-th node is printed and the full embedded length is always included.
int PrintedRowCount(int nodeCount, int printEvery);

/// Runs capacity pass `pass` (1 or 2): rebuilds the increment profile, the stresses and
/// the pile nodes, and in pass 1 writes the plot data header.
void RunCapacityPass(RunContext& ctx, int pass);

}  // namespace korva
