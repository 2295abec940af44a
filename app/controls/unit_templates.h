// Unit templates: unit labels built from force and length placeholders, and the factors
// that convert stored values between English and SI units.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/input_codes.h"

namespace korva::app {

/// Unit systems: English (kips, pounds, feet, inches), SI (kN, metres, millimetres), and the
/// neutral notation in which templates are shown as written.
inline constexpr int kEnglishUnits = CodeOf(UnitSystem::kEnglish);
inline constexpr int kSiUnits = CodeOf(UnitSystem::kSi);
inline constexpr int kNeutralUnits = 3;

/// Number of unit kinds a template can name (F, F1, F2, L, L1, L2, F4, F5, L3, F6).
inline constexpr int kUnitKindCount = 10;

/// Unit names by unit system (rows 1, 2, 3 at index 0, 1, 2) and unit-kind index.
extern const std::array<std::array<std::string_view, kUnitKindCount>, 3> kUnitNames;

/// How many English units make one SI unit, by unit-kind index.
extern const std::array<double, kUnitKindCount> kEnglishPerSiUnit;

/// Returns the factor of one numerator or denominator part of a template such as "F1^2-L2"
/// (force kind and exponent, separator, length kind and exponent): Ff^a x Lf^c with the
/// English-per-SI factors of the two kinds. A missing force or length part contributes 1, an
/// exponent is read only after "^", and an unknown kind digit reads as kind 0.
double UnitFactor(std::string_view part);

/// Returns the factor by which a value stored in fromSystem is multiplied to express it in
/// toSystem: (UnitFactor(numerator) / UnitFactor(denominator)) to the power +1 from SI to
/// English, -1 from English to SI, and 1 for every other pair (equal systems included).
double ConversionFactor(int fromSystem, int toSystem, std::string_view unitTemplate);

/// Returns the template with every placeholder replaced by its unit name in the given system
/// (1, 2 or 3; other values are clamped into that range). "F/L2^2" reads "lbs/ft^2",
/// "kN/m^2" and "F/L^2". Texts without placeholders ("degrees", "SPT-N") pass unchanged.
std::string ExpandUnitNames(std::string_view unitTemplate, int system);

/// Returns the unit label of an entry field: one force kind and one length kind of the
/// template are expanded at all their occurrences (the first of F6, F5, F4, F2, F1 that
/// occurs, else F; the first of L2, L1, L3, else L). System 3 returns the template unchanged;
/// other values are clamped into 1..3.
std::string UnitsLabel(std::string_view unitTemplate, int system);

}  // namespace korva::app
