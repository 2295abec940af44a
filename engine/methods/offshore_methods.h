// Unit skin friction and unit end bearing by the CPT-based offshore methods NGI, ICP/MTD,
// Fugro and UWA.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/methods/unit_transfer.h"

namespace korva {

/// Report line for a clay increment whose plasticity index is negative (not entered).
inline constexpr std::string_view kNoPlasticityIndexMessage = "ERROR - NO DATA FOUND FOR PLASTIC INDEX.";

/// Report line for a clay increment closer to the tip than eight equivalent radii.
inline constexpr std::string_view kShortTipDistanceMessage = "WARNING - h/R SHOULD BE GREATER THAN 8.";

/// NGI-05: unit skin friction from relative density in sand and from the strength ratio
/// and plasticity index in clay. Fills the outer and inner pairs of every increment and
/// accumulates the skin friction without any friction limit or tension factor (ksf or
/// kPa, kips or kN).
void NgiUnitTransfer(const MethodInputs& in, UnitTransferResult& result);

/// ICP/MTD (ICP-05): radial stress at failure from qc, the stress level and the distance
/// to the tip in sand; the sensitivity, yield stress ratio and interface friction angle
/// in clay. Clay increments with a negative plasticity index or within eight equivalent
/// radii of the tip append one report line each to `messages` (when given), in
/// increment order.
void IcpUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                     std::vector<std::string>* messages = nullptr);

/// Fugro-05: qc scaled by stress level and the distance to the tip in sand, with the
/// ICP/MTD rule in clay (same report lines).
void FugroUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                       std::vector<std::string>* messages = nullptr);

/// UWA-05: radial stress from qc, the effective area ratio and the distance to the tip in
/// sand, with the ICP/MTD rule in clay (same report lines).
void UwaUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                     std::vector<std::string>* messages = nullptr);

/// Stores 1.0E-8 as the effective stress at the ground line when the first increment is
/// sand and its top stress is smaller. The NGI sand rule leaves the profile in this state
/// for the methods computed after it; the run driver calls this once NGI has run.
void ApplyNgiSurfaceStressFloor(SegmentProfile& profile);

/// Returns the unit end bearing (ksf or kPa) at the top and bottom of increment
/// `increment` for NGI, ICP/MTD, Fugro or UWA: from undrained strength or qc in clay
/// (never cut), from qc in sand (cut to the layer's `maxUnitBearing` when one was
/// entered). Any other method gives zero.
StressPair OffshoreUnitEndBearing(DesignMethod method, const MethodInputs& in, int increment);

}  // namespace korva
