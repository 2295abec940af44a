// Formula constants held in single precision and widened to double.
#pragma once

namespace korva {

/// Returns a formula constant as the engine's arithmetic holds it: the nearest
/// single-precision value widened to double (0.65f becomes 0.6499999762). Results then
/// agree with the reference arithmetic to the last printed digit.
constexpr double sp(float constant) { return static_cast<double>(constant); }

/// Degrees per radian as used in every angle conversion of the engine.
inline constexpr double kDegreesPerRadian = sp(57.2958f);

/// The engine's value of pi for section perimeters and areas (four decimals).
inline constexpr double kPi = sp(3.1416f);

/// Absolute tolerance of depth comparisons (feet or metres).
inline constexpr double kDepthTolerance = sp(1.0e-6f);

/// Stored in place of a zero user limit on unit friction or end bearing: no limit.
inline constexpr double kNoLimit = 9999999.0;

}  // namespace korva
