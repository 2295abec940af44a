// Cone resistance of an increment from the soil data, the CPT sounding or the blow count.
#pragma once

#include "engine/methods/unit_transfer.h"

namespace korva {

/// Returns the cone resistance of the CPT sounding at `depth` (as read: psf or kPa),
/// linear between the readings that bracket it and held constant beyond the first and
/// last readings. Where rows repeat a depth the last of them holds at that depth, the
/// first depth included. The sounding must not be empty.
double CptResistanceAt(const CptProfile& cpt, double depth);

/// Writes the cone resistance of the CPT sounding at the top depth of every increment of
/// `profile` to `atTop` (one value per increment), as CptResistanceAt gives it, walking
/// down the sounding once. Writes nothing when the sounding is empty.
void SampleCptAtIncrements(const CptProfile& cpt, const SegmentProfile& profile, double* atTop);

/// Returns the cone resistance qc used for increment `increment` (ksf or kPa): its own
/// `coneResistance`, else the CPT sounding at its top depth, either divided by 1000 in
/// English runs (taken from `in.cptAtIncrementTop` when given); without a sounding, 2.8·N·pa from the blow count (pa = `atmospheric`
/// in ksf or kPa, no division).
double ConeResistanceAtDepth(const MethodInputs& in, int increment, double atmospheric);

/// Atmospheric pressure as the friction routines of the CPT-based methods use it:
/// 2.0885546 ksf or 100 kPa.
double FrictionAtmosphericPressure(bool english);

/// Atmospheric pressure as the end-bearing and tip routines use it: 2.1168 ksf or 100 kPa.
double BearingAtmosphericPressure(bool english);

}  // namespace korva
