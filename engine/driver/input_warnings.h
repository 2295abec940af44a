// Warnings about inputs a run cannot use as entered: the CPT sounding (unused, or read
// beyond its ends), cone-based methods without cone data, and sand layers without a
// friction angle or blow count. Each names the method and the layer and says what the run
// took instead, in the report, on the console and in the run's warnings.
#pragma once

#include <vector>

#include "engine/driver/run_context.h"
#include "engine/methods/offshore_methods.h"

namespace korva {

/// True when the run shows results of `method`: selected for capacity, or the method of
/// the load-transfer analysis. Warnings are written for these methods only.
bool MethodShown(const AnalysisInput& input, DesignMethod method);

/// Index of the soil layer (two soil points each) that holds the mid-depth of `seg`.
int LayerOfIncrement(const SoilPointTable& soil, const Increment& seg);

/// Run-level warnings about the cone data, written before the capacity tables:
/// - a CPT sounding that no layer of a shown cone-based method reads (a layer reads it
///   where its own cone resistance is 0);
/// - a layer read from the sounding above its first or below its last reading by more
///   than half an increment, with the reading used there;
/// - a shown cone-based method in a project with no cone resistance in any layer and no
///   sounding (cone resistance then comes from the blow count, 2.8·N·pa).
void WarnAboutConeData(RunContext& ctx);

/// Adds to `missing` the increments where `method`, just computed on the current profile,
/// took a value as 0 for want of cone resistance: a sand increment whose unit skin
/// friction or unit end bearing is 0 at both ends, a clay increment whose end bearing is 0
/// although it has an undrained strength. Methods that are not cone-based add nothing.
void AddMissingConeResistance(const RunContext& ctx, DesignMethod method, const UnitTransferResult& transfer,
                              std::vector<MissingInput>& missing);

/// Adds to `missing` the increments where `method` took a value as 0 for want of a strength:
/// a clay increment without undrained shear strength whose unit skin friction or end
/// bearing is 0 at both ends, and a sand increment with a friction angle but an entered Nq of
/// 0 whose end bearing is 0 (methods that are not cone-based).
void AddMissingStrengths(const RunContext& ctx, DesignMethod method, const UnitTransferResult& transfer,
                         std::vector<MissingInput>& missing);

/// One warning per sand layer with neither a friction angle nor a blow count (top and
/// bottom), for a method that reads the friction angle of sand: the angle the run used
/// there (0, or the one last derived above).
void WarnAboutSandWithoutFrictionAngle(RunContext& ctx, DesignMethod method);

}  // namespace korva
