// API RP 2A limits on unit skin friction and unit end bearing in sand, by friction angle.
#pragma once

namespace korva {

/// Returns the API limit on unit skin friction in sand for friction angle `phi`
/// (degrees): ksf in English units, kPa in SI. Linear within each 5-degree band.
double ApiFrictionLimit(double phi, bool english);

/// Returns the API limit on unit end bearing in sand for friction angle `phi`
/// (degrees): ksf in English units, kPa in SI.
double ApiBearingLimit(double phi, bool english);

/// Returns the API adhesion factor for undrained strength `cu` at effective stress
/// `stress` (same units): 0.5·psi^-0.5 up to psi = 1, 0.5·psi^-0.25 above, at most 1.
/// Stress and psi are raised to 1.0E-10 first.
double ApiAlpha(double cu, double stress);

/// True when a friction limit as held after the unit conversion was entered as 9999
/// (psf or kPa): the marker asking for the API limit by friction angle.
bool IsApiFrictionMarker(double maxUnitFriction, bool english);

}  // namespace korva
