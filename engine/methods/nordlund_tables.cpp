// Nordlund's design charts for driven piles in sand, as lookups.
#include "engine/methods/nordlund_tables.h"

#include <array>
#include <cstddef>


namespace korva {
namespace {

// Each chart is a shared abscissa and one row of ordinates per curve, in single precision.
template <std::size_t N>
using Row = std::array<float, N>;

// δ/φ against displaced volume (ft³/ft), one curve per pile type 1 to 7.
constexpr Row<13> kRatioVolume{0.08f, 0.1f, 0.2f, 0.3f, 0.4f, 0.52f, 0.6f,
                               0.8f,  1.0f, 1.2f, 1.4f, 1.6f, 1.9f};
constexpr std::array<Row<13>, 7> kFrictionAngleRatio{{
    // steel pipe or non-tapered monotube
    {0.342f, 0.342f, 0.342f, 0.342f, 0.41f, 0.476f, 0.516f, 0.593f, 0.652f, 0.697f, 0.733f,
     0.763f, 0.798f},
    // timber
    {0.404f, 0.404f, 0.404f, 0.404f, 0.466f, 0.527f, 0.562f, 0.637f, 0.693f, 0.734f, 0.766f,
     0.793f, 0.825f},
    // precast concrete
    {0.466f, 0.466f, 0.466f, 0.466f, 0.525f, 0.59f, 0.63f, 0.708f, 0.767f, 0.813f, 0.848f,
     0.877f, 0.914f},
    // Raymond step-taper
    {0.571f, 0.571f, 0.571f, 0.571f, 0.637f, 0.699f, 0.736f, 0.814f, 0.873f, 0.917f, 0.953f,
     0.985f, 1.024f},
    // Raymond uniform taper
    {0.801f, 0.801f, 0.801f, 0.801f, 0.845f, 0.895f, 0.925f, 0.994f, 1.053f, 1.11f, 1.159f,
     1.207f, 1.27f},
    // H-pile
    {0.727f, 0.747f, 0.827f, 0.8875f, 0.933f, 0.972f, 0.98f, 0.98f, 0.98f, 0.98f, 0.98f,
     0.98f, 0.98f},
    // tapered monotube
    {0.643f, 0.643f, 0.643f, 0.643f, 0.696f, 0.757f, 0.792f, 0.86f, 0.916f, 0.958f, 0.994f,
     1.024f, 1.062f},
}};

// K_δ against taper angle (degrees): one chart per friction angle, each with a curve for
// displaced volumes of 0.1, 1 and 10 ft³/ft. The charts are drawn at different angles.
template <std::size_t N>
struct KDeltaChart {
  Row<N> taper;
  std::array<Row<N>, 3> byVolume;
};

constexpr Row<3> kChartVolumes{0.1f, 1.0f, 10.0f};
constexpr Row<4> kChartFrictionAngles{25.0f, 30.0f, 35.0f, 40.0f};

constexpr KDeltaChart<10> kKDelta25{
    {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.2f},
    {{{0.7f, 0.739f, 0.817f, 0.922f, 1.042f, 1.194f, 1.4f, 1.808f, 2.322f, 2.917f},
      {0.85f, 0.902f, 0.992f, 1.085f, 1.206f, 1.353f, 1.536f, 1.886f, 2.337f, 2.917f},
      {1.0f, 1.05f, 1.136f, 1.237f, 1.349f, 1.478f, 1.646f, 1.944f, 2.316f, 2.917f}}}};

constexpr KDeltaChart<14> kKDelta30{
    {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 1.9f},
    {{{0.85f, 1.043f, 1.26f, 1.551f, 2.017f, 2.56f, 3.18f, 4.332f, 5.36f, 5.934f, 6.244f,
       6.399f, 6.487f, 6.494f},
      {1.15f, 1.408f, 1.629f, 1.958f, 2.435f, 2.928f, 3.444f, 4.421f, 5.36f, 5.934f, 6.244f,
       6.399f, 6.487f, 6.494f},
      {1.45f, 1.745f, 1.978f, 2.339f, 2.746f, 3.18f, 3.638f, 4.499f, 5.36f, 5.934f, 6.244f,
       6.399f, 6.487f, 6.494f}}}};

constexpr KDeltaChart<13> kKDelta35{
    {0.0f, 0.1f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 0.88f, 1.0f, 1.11f, 2.0f},
    {{{1.15f, 1.47f, 2.0f, 2.32f, 2.9f, 4.18f, 5.42f, 6.81f, 8.55f, 9.75f, 10.18f, 10.34f,
       10.34f},
      {1.75f, 2.01f, 2.59f, 2.98f, 3.56f, 4.66f, 5.65f, 6.85f, 8.55f, 9.75f, 10.18f, 10.34f,
       10.34f},
      {2.35f, 2.76f, 3.37f, 3.72f, 4.26f, 5.19f, 6.08f, 7.12f, 8.55f, 9.75f, 10.18f, 10.34f,
       10.34f}}}};

constexpr KDeltaChart<10> kKDelta40{
    {0.0f, 0.1f, 0.15f, 0.22f, 0.3f, 0.4f, 0.43f, 0.5f, 0.56f, 2.0f},
    {{{1.7f, 5.12f, 7.36f, 10.56f, 13.6f, 15.84f, 16.64f, 17.28f, 17.54f, 17.54f},
      {3.0f, 6.352f, 8.0f, 10.56f, 13.6f, 15.84f, 16.64f, 17.28f, 17.54f, 17.54f},
      {4.3f, 7.04f, 8.48f, 10.56f, 13.6f, 15.84f, 16.64f, 17.28f, 17.54f, 17.54f}}}};

// C_F against friction angle, one curve per δ/φ.
constexpr Row<9> kCorrectionFrictionAngle{14.0f, 18.0f, 22.0f, 26.0f, 30.0f,
                                          34.0f, 38.0f, 42.0f, 45.0f};
constexpr Row<7> kCorrectionDeltaRatio{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f};
constexpr std::array<Row<9>, 7> kCorrectionFactor{{
    {0.83f, 0.77f, 0.71f, 0.64f, 0.58f, 0.5f, 0.42f, 0.32f, 0.24f},
    {0.9f, 0.85f, 0.8f, 0.74f, 0.69f, 0.63f, 0.56f, 0.49f, 0.43f},
    {0.95f, 0.92f, 0.89f, 0.85f, 0.82f, 0.77f, 0.72f, 0.66f, 0.62f},
    {0.99f, 0.98f, 0.97f, 0.95f, 0.94f, 0.92f, 0.9f, 0.87f, 0.84f},
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.01f, 1.02f, 1.02f, 1.02f, 1.03f, 1.05f, 1.07f, 1.09f, 1.12f},
    {1.02f, 1.03f, 1.03f, 1.04f, 1.06f, 1.08f, 1.1f, 1.13f, 1.16f},
}};

// α_t against friction angle, one curve per pile length over diameter.
constexpr Row<13> kTipFrictionAngle{20.0f, 20.5f, 22.5f, 25.0f, 27.5f, 30.0f, 32.5f,
                                    35.0f, 36.5f, 37.5f, 40.0f, 42.5f, 45.0f};
constexpr Row<3> kTipLengthToDiameter{20.0f, 30.0f, 45.0f};
constexpr std::array<Row<13>, 3> kTipCoefficient{{
    {0.365f, 0.375f, 0.416f, 0.47f, 0.525f, 0.58f, 0.637f, 0.68f, 0.7f, 0.715f, 0.75f, 0.78f,
     0.8f},
    {0.256f, 0.267f, 0.319f, 0.389f, 0.4f, 0.52f, 0.605f, 0.67f, 0.7f, 0.715f, 0.75f, 0.78f,
     0.8f},
    {0.177f, 0.19f, 0.242f, 0.318f, 0.4f, 0.49f, 0.578f, 0.66f, 0.7f, 0.715f, 0.75f, 0.78f,
     0.8f},
}};

// N'q against friction angle.
constexpr Row<13> kBearingFrictionAngle{15.0f, 17.5f, 20.0f, 22.5f, 25.0f, 27.5f, 30.0f,
                                        32.5f, 35.0f, 37.5f, 40.0f, 42.5f, 45.0f};
constexpr Row<13> kBearingCapacityFactor{4.8f,  6.2f,  8.2f,  12.0f, 15.0f,  21.0f, 30.0f,
                                         43.0f, 64.0f, 98.0f, 160.0f, 265.0f, 475.0f};

// Limiting unit end bearing (tsf) against friction angle.
constexpr Row<12> kLimitFrictionAngle{30.0f, 31.25f, 32.5f, 33.75f, 35.0f,  36.25f,
                                      37.5f, 38.75f, 40.0f, 41.25f, 42.5f, 43.75f};
constexpr Row<12> kLimitingEndBearingTsf{6.66f,  11.25f, 20.0f,  32.5f,  53.8f,  81.3f,
                                         117.5f, 159.5f, 208.8f, 262.5f, 318.8f, 368.8f};

// Reads curve `y` drawn over abscissa `x` at `at`, clamped at both ends: a linear
// interpolation in the chart's points as InterpolateTable makes it, read from the rows
// themselves.
template <std::size_t N>
double ReadCurve(const Row<N>& x, const Row<N>& y, double at) {
  if (at <= x[0]) return y[0];
  if (at >= x[N - 1]) return y[N - 1];
  for (std::size_t i = 1; i < N; ++i) {
    const double xHi = x[i];
    if (at <= xHi) {
      const double xLo = x[i - 1];
      const double yLo = y[i - 1];
      const double yHi = y[i];
      if (xHi == xLo) return yHi;
      return yLo + (yHi - yLo) * (at - xLo) / (xHi - xLo);
    }
  }
  return y[N - 1];
}

// Blends the values read on a family of curves drawn for parameter values `curveAt`:
// linear between the two curves that bracket `p`, the edge curve outside the family.
template <std::size_t M, typename ValueOnCurve>
double BetweenCurves(const Row<M>& curveAt, double p, ValueOnCurve valueOn) {
  if (p <= curveAt[0]) return valueOn(0);
  for (std::size_t i = 1; i < M; ++i) {
    if (p < curveAt[i]) {
      const double lo = valueOn(i - 1);
      const double hi = valueOn(i);
      return lo + (hi - lo) * (p - curveAt[i - 1]) / (curveAt[i] - curveAt[i - 1]);
    }
  }
  return valueOn(M - 1);
}

template <std::size_t N>
double ReadChart(const KDeltaChart<N>& chart, double volume, double taper) {
  return BetweenCurves(kChartVolumes, volume, [&](std::size_t i) {
    return ReadCurve(chart.taper, chart.byVolume[i], taper);
  });
}

double ReadChartForAngle(std::size_t chart, double volume, double taper) {
  switch (chart) {
    case 0: return ReadChart(kKDelta25, volume, taper);
    case 1: return ReadChart(kKDelta30, volume, taper);
    case 2: return ReadChart(kKDelta35, volume, taper);
    default: return ReadChart(kKDelta40, volume, taper);
  }
}

}  // namespace

double NordlundTables::FrictionAngleRatio(PileType pileType, double volume) {
  // The chart rows follow the type codes 1 to 7; anything else is read as a pipe.
  const int code = static_cast<int>(pileType);
  const int row = (code >= 1 && code <= 7) ? code - 1 : 0;
  return ReadCurve(kRatioVolume, kFrictionAngleRatio[row], volume);
}

double NordlundTables::EarthPressureCoefficient(double phi, double volume, double taper) {
  return BetweenCurves(kChartFrictionAngles, phi, [&](std::size_t chart) {
    return ReadChartForAngle(chart, volume, taper);
  });
}

NordlundTables::EarthPressureCharts::EarthPressureCharts(double volume, double taper) {
  for (std::size_t chart = 0; chart < atChartAngles_.size(); ++chart) {
    atChartAngles_[chart] = ReadChartForAngle(chart, volume, taper);
  }
}

double NordlundTables::EarthPressureCharts::At(double phi) const {
  return BetweenCurves(kChartFrictionAngles, phi, [&](std::size_t chart) { return atChartAngles_[chart]; });
}

double NordlundTables::CorrectionFactor(double deltaRatio, double phi) {
  return BetweenCurves(kCorrectionDeltaRatio, deltaRatio, [&](std::size_t i) {
    return ReadCurve(kCorrectionFrictionAngle, kCorrectionFactor[i], phi);
  });
}

double NordlundTables::TipCoefficient(double phi, double lengthToDiameter) {
  return BetweenCurves(kTipLengthToDiameter, lengthToDiameter, [&](std::size_t i) {
    return ReadCurve(kTipFrictionAngle, kTipCoefficient[i], phi);
  });
}

double NordlundTables::BearingCapacityFactor(double phi) {
  return ReadCurve(kBearingFrictionAngle, kBearingCapacityFactor, phi);
}

double NordlundTables::LimitingEndBearingTsf(double phi) {
  return ReadCurve(kLimitFrictionAngle, kLimitingEndBearingTsf, phi);
}

}  // namespace korva
