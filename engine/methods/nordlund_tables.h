// Nordlund's design charts for driven piles in sand, as lookups.
#pragma once

#include <array>

#include "engine/model/analysis_input.h"

namespace korva {

/// Nordlund's charts as used by the FHWA method. Displaced volumes are in ft³ per foot
/// of pile (SI callers convert first), angles in degrees. Every lookup is linear between
/// the chart points and between the bracketing curves, and clamps at the chart edges:
/// a value beyond the charted range reads the nearest edge. The chart values are held in
/// single precision, as they were digitised.
struct NordlundTables {
  /// Returns the ratio δ/φ of wall friction angle to soil friction angle for pile type
  /// `pileType` (one chart curve per type, in the order of the type codes 1 to 7) and
  /// displaced volume `volume` (0.08 to 1.9 ft³/ft charted). A value outside the named
  /// types reads the steel pipe curve.
  static double FrictionAngleRatio(PileType pileType, double volume);

  /// Returns the coefficient of lateral earth pressure K_δ for friction angle `phi`
  /// (charts at 25, 30, 35 and 40 degrees), displaced volume `volume` (curves at 0.1,
  /// 1 and 10 ft³/ft) and pile taper angle `taper` (degrees).
  static double EarthPressureCoefficient(double phi, double volume, double taper);

  /// K_δ read on each of the four charts at one displaced volume and taper angle, for
  /// many friction angles: At(phi) equals EarthPressureCoefficient(phi, volume, taper).
  class EarthPressureCharts {
   public:
    EarthPressureCharts(double volume, double taper);
    double At(double phi) const;

   private:
    std::array<double, 4> atChartAngles_{};
  };

  /// Returns the correction factor C_F applied to K_δ when δ differs from φ, for ratio
  /// `deltaRatio` = δ/φ (curves 0.2 to 1.4) and friction angle `phi` (14 to 45 charted).
  static double CorrectionFactor(double deltaRatio, double phi);

  /// Returns the tip coefficient α_t for friction angle `phi` (20 to 45 charted) and the
  /// ratio `lengthToDiameter` of pile length to diameter (curves at 20, 30 and 45).
  static double TipCoefficient(double phi, double lengthToDiameter);

  /// Returns the bearing capacity factor N'q for friction angle `phi` (15 to 45 charted).
  static double BearingCapacityFactor(double phi);

  /// Returns the limiting unit end bearing q_L for friction angle `phi` (30 to 43.75
  /// charted), in tons per square foot.
  static double LimitingEndBearingTsf(double phi);
};

}  // namespace korva
