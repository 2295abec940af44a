// Capacities that the engine and the desktop program must agree on: a project the desktop
// program accepts has to fit the engine's fixed storage.
#pragma once

namespace korva {

/// Most cone penetration test readings an analysis (and the CPT data of a project) holds.
inline constexpr int kMaxCptPoints = 1000;

}  // namespace korva
