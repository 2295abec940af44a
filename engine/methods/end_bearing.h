// Unit end bearing along the profile for each design method.
#pragma once

#include "engine/methods/unit_transfer.h"

namespace korva {

/// The USACE frozen stresses of the 15- and 20-diameter classes. Once set they hold for
/// the rest of the run (ksf or kPa).
struct UsaceClassStresses {
  double sigma15 = 0.0;
  double sigma20 = 0.0;
};

/// Returns the USACE bearing capacity factor Nq for friction angle `phi` (degrees).
double UsaceNq(double phi);

/// Walks the profile as the USACE end bearing does and sets the class stresses σ_15 and
/// σ_20 that are still 0 from the whole profile; the unit values are not kept. Each
/// capacity pass does this (as part of the common post-processing of FHWA, USACE and
/// Revised Lambda) before any method runs, so every USACE end bearing of the run, the
/// printed one included, sees the class stresses of the whole profile.
void SetUsaceClassStresses(const MethodInputs& in, double criticalDepthSetting, UsaceClassStresses& classStresses);

/// Fills `result.unitEndBearing` at the top and bottom of every increment for
/// `method`: 9·cu in clay and silt; in sand by the method's own rule (Nordlund for FHWA,
/// Nq with the frozen critical-depth stress for USACE, Nq·σ'v within the API limit for
/// Revised Lambda and API RP 2A). `criticalDepthSetting` is the user's or the 3.5 ksf
/// critical depth (used when the critical-depth mode is 1 or 2).
void ComputeUnitEndBearing(DesignMethod method, const MethodInputs& in, double criticalDepthSetting,
                           UsaceClassStresses& classStresses, UnitTransferResult& result);

}  // namespace korva
