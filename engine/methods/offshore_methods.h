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

/// Accumulates skin friction along the pile with no friction limit and no tension factor:
/// the CPT-based rules carry their own tension terms and their unit friction is used as
/// computed.
void AccumulateWithoutLimits(const MethodInputs& in, UnitTransferResult& result);

/// Inside diameter of the end section as the CPT-based methods see it: 0 for a pile
/// closed at the tip (closed-end flag, or no inside diameter), whatever end-section
/// diameter the pile data carry; otherwise the end-section inside diameter.
double CptEndSectionInnerDiameter(const AnalysisInput& input);

/// NGI-05: unit skin friction from relative density in sand and from the strength ratio
/// and plasticity index in clay. Fills the outer and inner pairs of every increment and
/// accumulates the skin friction without any friction limit or tension factor (ksf or
/// kPa, kips or kN). Sand increments whose end bearing is undefined (no cone resistance,
/// or no effective stress at an end) are listed in `missing` (when given).
void NgiUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                     std::vector<MissingInput>* missing = nullptr);

/// ICP/MTD (ICP-05): radial stress at failure from qc, the stress level and the distance
/// to the tip in sand; the sensitivity, yield stress ratio and interface friction angle
/// in clay. Clay increments with a negative plasticity index or within eight equivalent
/// radii of the tip append one report line each to `messages` (when given), in
/// increment order. Clay increments without undrained or remolded strength or yield
/// stress ratio have no skin friction and are listed in `missing` (when given).
void IcpUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                     std::vector<std::string>* messages = nullptr,
                     std::vector<MissingInput>* missing = nullptr);

/// Fugro-05: qc scaled by stress level and the distance to the tip in sand, with the
/// ICP/MTD rule in clay (same report lines and missing inputs).
void FugroUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                       std::vector<std::string>* messages = nullptr,
                       std::vector<MissingInput>* missing = nullptr);

/// UWA-05: radial stress from qc, the effective area ratio and the distance to the tip in
/// sand, with the ICP/MTD rule in clay (same report lines and missing inputs). Sand
/// increments without cone resistance have no skin friction and are listed in `missing`.
void UwaUnitTransfer(const MethodInputs& in, UnitTransferResult& result,
                     std::vector<std::string>* messages = nullptr,
                     std::vector<MissingInput>* missing = nullptr);

/// True when the clay end bearing of `method` reads the cone resistance for this pile: a
/// closed end, or a plug condition entered as plugged or unplugged (NGI's clay rule
/// reads the undrained strength only).
bool ClayEndBearingReadsCone(DesignMethod method, const AnalysisInput& input);

/// Returns the unit end bearing (ksf or kPa) at the top and bottom of increment
/// `increment` for NGI, ICP/MTD, Fugro or UWA: from undrained strength or qc in clay
/// (never cut), from qc in sand (cut to the layer's `maxUnitBearing` when one was
/// entered). Any other method gives zero.
StressPair OffshoreUnitEndBearing(DesignMethod method, const MethodInputs& in, int increment);

}  // namespace korva
