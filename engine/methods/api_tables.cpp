// API RP 2A limits on unit skin friction and unit end bearing in sand, by friction angle.
#include "engine/methods/api_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/model/single_precision.h"

namespace korva {
namespace {

// One 5-degree band of a limit: from `base` at its lower angle, rising by `rise` over
// the band. Each band includes its upper bound.
struct LimitBand {
  double upperPhi;
  double base;
  double rise;
};

// The limit is flat below the first band and beyond the last.
struct LimitTable {
  double below;
  std::array<LimitBand, 4> bands;
  double above;
};

// Unit skin friction in sand, ksf.
constexpr LimitTable kFrictionEnglish{sp(1.0f),
                                      {{{25, sp(1.0f), sp(0.4f)},
                                        {30, sp(1.4f), sp(0.3f)},
                                        {35, sp(1.7f), sp(0.3f)},
                                        {40, sp(2.0f), sp(0.4f)}}},
                                      sp(2.4f)};
// Unit skin friction in sand, kPa.
constexpr LimitTable kFrictionSi{sp(47.8f),
                                 {{{25, sp(47.8f), sp(19.2f)},
                                   {30, sp(67.0f), sp(16.1f)},
                                   {35, sp(83.1f), sp(12.4f)},
                                   {40, sp(95.5f), sp(19.3f)}}},
                                 sp(114.8f)};
// Unit end bearing in sand, ksf.
constexpr LimitTable kBearingEnglish{40, {{{25, 40, 20}, {30, 60, 40}, {35, 100, 100}, {40, 200, 50}}}, 250};
// Unit end bearing in sand, kPa.
constexpr LimitTable kBearingSi{1900,
                                {{{25, 1900, 1000}, {30, 2900, 1900}, {35, 4800, 4800}, {40, 9600, 2400}}},
                                12000};

double Lookup(const LimitTable& table, double phi) {
  if (phi <= 20.0) return table.below;
  double lower = 20.0;
  for (const LimitBand& band : table.bands) {
    if (phi <= band.upperPhi) return band.base + band.rise * (phi - lower) / 5.0;
    lower = band.upperPhi;
  }
  return table.above;
}

}  // namespace

double ApiFrictionLimit(double phi, bool english) {
  return Lookup(english ? kFrictionEnglish : kFrictionSi, phi);
}

double ApiBearingLimit(double phi, bool english) { return Lookup(english ? kBearingEnglish : kBearingSi, phi); }

double ApiAlpha(double cu, double stress) {
  const double sigma = std::max(stress, sp(1.0e-10f));
  const double psi = std::max(cu / sigma, sp(1.0e-10f));
  const double alpha = psi <= 1.0 ? 0.5 * std::pow(psi, -0.5) : 0.5 * std::pow(psi, -0.25);
  return std::min(alpha, 1.0);
}

bool IsApiFrictionMarker(double maxUnitFriction, bool english) {
  // The per-point conversion divides English limits by 1000; interpolation between two
  // equal points of a layer keeps the value exactly.
  return maxUnitFriction == (english ? 9999.0 / 1000.0 : 9999.0);
}

}  // namespace korva
