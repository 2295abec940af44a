// Unit skin friction by the API RP 2A, USACE and Revised Lambda methods.
#pragma once

#include "engine/methods/unit_transfer.h"

namespace korva {

/// API RP 2A: alpha method in clay, K·σ'v·tan(φ − 5°) in sand, with the API friction
/// limit by friction angle where the layer's limit was entered as 9999.
void ApiUnitTransfer(const MethodInputs& in, UnitTransferResult& result);

/// USACE: α by undrained strength in clay, K·σ'v·tan δ in sand with δ by pile type and
/// the method's default K, both parts in silt.
void UsaceUnitTransfer(const MethodInputs& in, UnitTransferResult& result);

/// Revised Lambda: skin friction from the mean stress and mean strength over the
/// embedded length at each penetration; no inner-wall friction.
void RevisedLambdaUnitTransfer(const MethodInputs& in, UnitTransferResult& result);

/// Returns the Revised Lambda coefficient λ for the pile-soil stiffness number `pi2` and
/// the ratio of mean strength to mean effective stress: 0.232 − 0.032·ln π₂ for mainly
/// cohesive soil (ratio of 0.4 and more), 0.178 − 0.016·ln π₂ otherwise, at least 0.14;
/// 0 when π₂ is not positive (no embedment or no strength).
double LambdaCoefficient(double pi2, double strengthToStress);

/// Returns the USACE adhesion factor for undrained strength `cu` (ksf or kPa).
double UsaceAlpha(double cu, bool english);

/// Returns the USACE wall friction angle δ (degrees) for friction angle `phi` and pile
/// type `pileType`.
double UsaceDelta(double phi, PileType pileType);

}  // namespace korva
