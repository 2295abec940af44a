// Capacities interpreted from a measured load-settlement curve.
#include "app/loadtest/interpretation.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace korva::app {

namespace {

// 0.15 in in mm.
constexpr double kDavissonOffset = 3.81;

struct TCurvePoint {
  double load;
  double settlement;
};

// The readings, preceded by the unloaded start when the first reading carries a load.
std::vector<TCurvePoint> CurveFromZero(const TLoadTest& test) {
  std::vector<TCurvePoint> curve;
  if (!test.points.empty() && test.points.front().load > 0.0) curve.push_back({0.0, 0.0});
  for (const TLoadTestPoint& p : test.points) curve.push_back({p.load, p.settlement});
  return curve;
}

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TInterpretedCapacity Davisson(const std::vector<TCurvePoint>& curve, const TInterpretationPile& pile) {
  TInterpretedCapacity c;
  c.criterion = TCriterion::Davisson;
  if (!(pile.area > 0.0) || !(pile.elasticModulus > 0.0) || !(pile.length > 0.0) || !(pile.diameter > 0.0)) {
    c.note = "the pile's diameter, length, area or modulus is not known";
    return c;
  }
  // The first reading at or beyond the offset line; the crossing lies between it and the
  // reading before, where the curve (straight between readings) meets the line.
  double before = curve.front().settlement - DavissonLine(pile, curve.front().load);
  if (before >= 0.0) {
    c.reached = true;
    c.load = curve.front().load;
    c.settlement = curve.front().settlement;
    c.note = "the first reading already lies beyond the offset line";
    return c;
  }
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const double after = curve[i].settlement - DavissonLine(pile, curve[i].load);
    if (after >= 0.0) {
      const double t = before / (before - after);
      c.reached = true;
      c.load = curve[i - 1].load + t * (curve[i].load - curve[i - 1].load);
      c.settlement = curve[i - 1].settlement + t * (curve[i].settlement - curve[i - 1].settlement);
      return c;
    }
    before = after;
  }
  const TCurvePoint& last = curve.back();
  c.note = "not reached: at the largest load the settlement is " + Number(last.settlement, 2) +
           " mm, the offset line " + Number(DavissonLine(pile, last.load), 2) + " mm";
  return c;
}

TInterpretedCapacity TenPercent(const std::vector<TCurvePoint>& curve, const TInterpretationPile& pile) {
  TInterpretedCapacity c;
  c.criterion = TCriterion::TenPercentDiameter;
  if (!(pile.diameter > 0.0)) {
    c.note = "the pile's diameter is not known";
    return c;
  }
  const double target = 0.1 * pile.diameter * 1000.0;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    if (curve[i].settlement < target) continue;
    c.reached = true;
    c.settlement = target;
    if (i == 0 || curve[i].settlement == curve[i - 1].settlement) {
      c.load = curve[i].load;
    } else {
      const double t = (target - curve[i - 1].settlement) / (curve[i].settlement - curve[i - 1].settlement);
      c.load = curve[i - 1].load + t * (curve[i].load - curve[i - 1].load);
    }
    return c;
  }
  c.note = "not reached: the largest settlement is " + Number(curve.back().settlement, 2) + " mm, 10 % of D is " +
           Number(target, 2) + " mm";
  return c;
}

TInterpretedCapacity ChinKondner(const TLoadTest& test) {
  TInterpretedCapacity c;
  c.criterion = TCriterion::ChinKondner;
  const int n = static_cast<int>(test.points.size());
  double largest = 0.0;
  for (const TLoadTestPoint& p : test.points) largest = std::max(largest, p.load);
  int first = 1;
  int last = n;
  if (test.chinFirstPoint || test.chinLastPoint) {
    first = test.chinFirstPoint.value_or(1);
    last = test.chinLastPoint.value_or(n);
  } else {
    // The later part of the curve, where s/Q against s is straight: the readings from the
    // first at half the largest load on, and at least the last three.
    while (first < n && test.points[static_cast<std::size_t>(first - 1)].load < 0.5 * largest) ++first;
    first = std::min(first, n - 2);
  }
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  int m = 0;
  for (int k = first; k <= last; ++k) {
    const TLoadTestPoint& p = test.points[static_cast<std::size_t>(k - 1)];
    if (!(p.load > 0.0) || !(p.settlement > 0.0)) continue;  // s/Q needs both
    const double x = p.settlement;
    const double y = p.settlement / p.load;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++m;
    c.pointsUsed.push_back(k);
  }
  const double denominator = m * sxx - sx * sx;
  if (m < 2 || !(std::abs(denominator) > 0.0)) {
    c.note = "not found: fewer than two loaded readings with settlement in the fitted range";
    return c;
  }
  c.slope = (m * sxy - sx * sy) / denominator;
  c.intercept = (sy - c.slope * sx) / m;
  if (!(c.slope > 0.0)) {
    c.note = "not found: s/Q does not rise with s over the fitted readings, so the curve has no hyperbolic limit";
    return c;
  }
  c.reached = true;
  c.load = 1.0 / c.slope;
  c.extrapolated = c.load > largest;
  c.note = c.extrapolated ? "extrapolated: the asymptote of the fitted hyperbola lies beyond the largest load applied"
                          : "the asymptote of the fitted hyperbola";
  return c;
}

TInterpretedCapacity Maximum(const TLoadTest& test) {
  TInterpretedCapacity c;
  c.criterion = TCriterion::MaximumLoad;
  const auto top = std::max_element(test.points.begin(), test.points.end(),
                                    [](const TLoadTestPoint& a, const TLoadTestPoint& b) { return a.load < b.load; });
  if (top == test.points.end()) return c;
  c.reached = true;
  c.load = top->load;
  c.settlement = top->settlement;
  c.note = "a lower bound of the capacity unless the pile plunged";
  return c;
}

}  // namespace

const char* CriterionKey(TCriterion criterion) {
  switch (criterion) {
    case TCriterion::Davisson: return "davisson";
    case TCriterion::ChinKondner: return "chinKondner";
    case TCriterion::TenPercentDiameter: return "tenPercentDiameter";
    case TCriterion::MaximumLoad: break;
  }
  return "maximumLoad";
}

const char* CriterionName(TCriterion criterion) {
  switch (criterion) {
    case TCriterion::Davisson: return "Davisson offset limit";
    case TCriterion::ChinKondner: return "Chin-Kondner";
    case TCriterion::TenPercentDiameter: return "Load at 10% D";
    case TCriterion::MaximumLoad: break;
  }
  return "Largest load applied";
}

bool CriterionFromKey(const std::string& key, TCriterion& criterion) {
  for (const TCriterion c : kCriteria) {
    if (key == CriterionKey(c)) {
      criterion = c;
      return true;
    }
  }
  return false;
}

double DavissonLine(const TInterpretationPile& pile, double load) {
  return load * pile.length / (pile.area * pile.elasticModulus) * 1000.0 + kDavissonOffset +
         pile.diameter * 1000.0 / 120.0;
}

std::vector<TInterpretedCapacity> InterpretLoadTest(const TLoadTest& test, const TInterpretationPile& pile) {
  if (test.points.empty()) return {};
  const std::vector<TCurvePoint> curve = CurveFromZero(test);
  return {Davisson(curve, pile), ChinKondner(test), TenPercent(curve, pile), Maximum(test)};
}

}  // namespace korva::app
