// Capacities of the input that the engine and the desktop program must agree on: a project
// the desktop saves is read by the engine, so both hold the same bound.
#pragma once

// Header-only and free of engine types: the desktop program never links the engine.

namespace korva {

/// Most cone penetration test readings one analysis holds: the engine's CPT profile, the
/// desktop's CPT window, its data file and an imported sounding alike.
inline constexpr int kMaxCptPoints = 1000;

}  // namespace korva
