// Section rules of the pile and the per-point conversion of the soil points.
#pragma once

#include "engine/model/analysis_input.h"

namespace korva {

/// Applies the section rules right after the pile record is read: in English units the
/// noncircular tip area goes from square inches to square feet, and a section with a
/// perimeter is replaced by the circle of the same perimeter (no inner diameter).
void ApplySectionRules(AnalysisInput& input);

/// Takes the whole pile as its end section, with the ordinary inside diameter, when no
/// enhanced end section was entered (length below 1.0E-5).
void ApplyEndSectionDefault(AnalysisInput& input);

/// Converts one soil point as read into the engine's working form: a sand blow count
/// moves to `blowCountOrYsr`; a silt blow count (a count, never a strength) moves to
/// `siltBlowCount`, as read, and the silt point has no remolded strength; the first point lighter than 75 pcf (12 kN/m3) marks the
/// water table; English stresses go from psf to ksf; zero limits become `kNoLimit`
/// with their unlimited flag set. `waterTableDepth` starts at 99999 and is updated here.
void ConvertSoilPoint(SoilPoint& point, bool english, double& waterTableDepth);

/// Returns the pile's cross-section area for area mode 0 in square inches or square
/// metres: the entered tip area of an H-pile or a noncircular concrete pile, the steel
/// annulus of a pipe pile or a circular concrete pile, otherwise the full circle.
double ComputedSectionArea(const AnalysisInput& input);

}  // namespace korva
