// Skin friction and end bearing from unit values the engineer specifies layer by layer.
#pragma once

#include "engine/methods/tip_resistance.h"
#include "engine/methods/unit_transfer.h"

namespace korva {

/// Computes skin friction and tip resistance at every node from the increments'
/// user-specified unit skin friction and unit end bearing (ksf or kPa, as the profile
/// holds them): each step adds perimeter × unit friction of the increment above the node
/// × increment length × the friction factor of the increment below it; the tip is the
/// tip area × the unit end bearing of the increment above. No other factor applies; in
/// tension the caller replaces the tip by the self weight.
void UserUnitTransfer(const MethodInputs& in, UnitTransferResult& result, TipResistance& tip);

}  // namespace korva
