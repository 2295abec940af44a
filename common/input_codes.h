// The codes of the input data file's choices that the engine and the desktop program both
// read: unit system, soil type, pile type, soil plug and loading. The desktop program keeps
// them as the integers of its project file (the same numbers) and compares against these.
#pragma once

// Header-only and free of engine types, like the design method identity table: the desktop
// program never links the engine.

namespace korva {

/// Unit system; the values are the codes of the input data file.
enum class UnitSystem { kEnglish = 1, kSi = 2 };

/// Soil type of a soil point or increment; the values are the codes of the input data
/// file.
enum class SoilType { kSand = 1, kClay = 2, kSilt = 3 };

/// Pile type; the values are the codes of the input data file.
enum class PileType {
  kSteelPipe = 1,            // steel pipe pile or the non-tapered portion of a monotube pile
  kTimber = 2,
  kPrecastConcrete = 3,      // circular or tubular, or noncircular with a perimeter
  kRaymondStepTaper = 4,
  kRaymondUniformTaper = 5,
  kHPile = 6,
  kTaperedMonotube = 7,      // the tapered portion of a monotube pile
};

/// Soil plug of an open-ended pile; the values are the codes of the input data file.
enum class PlugCondition {
  kComputed = 0,   // the program compares the coring and the plugged tip resistance
  kPlugged = 1,
  kUnplugged = 2,
};

/// Direction of the axial load; the values are the codes of the input data file.
enum class LoadingType { kCompression = 0, kTension = 1 };

/// The integer code of a choice, as the input data file and the project file write it.
template <typename Code>
constexpr int CodeOf(Code code) {
  return static_cast<int>(code);
}

}  // namespace korva
