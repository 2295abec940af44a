// Graph model of the result plots: curves of points, soil layer bands and the display
// attributes a plot window reads when it draws.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korva::app {

class TGraphPlot;

/// One point of a curve, in the plot's units. A new point is (0, 0).
struct TFloatPoint {
  double X = 0.0;
  double Y = 0.0;
};

/// One curve, or one soil layer band (one point: X the fill pattern code, Y the depth of
/// the layer bottom).
class TLine {
public:
  /// Creates a curve of `pointCount` zero points with the given number (1 for the first
  /// curve of a plot).
  TLine(TGraphPlot& owner, double number, int pointCount);

  TGraphPlot& Owner() const { return *mOwner; }
  int pointCount() const { return static_cast<int>(Points.size()); }
  /// Removes points from the end or appends zero points until the curve has n points.
  void SetPointCount(int n);
  /// Returns point j; j must lie within the curve.
  TFloatPoint& point(int j) { return Points.at(static_cast<std::size_t>(j)); }
  const TFloatPoint& point(int j) const { return Points.at(static_cast<std::size_t>(j)); }
  /// Returns Name when it is set, else the plot's CurveName followed by Number.
  std::string DisplayName() const;

  std::vector<TFloatPoint> Points;
  double Number = 0.0;
  std::string Name;
  bool Visible = true;
  bool Active = true;

private:
  TGraphPlot* mOwner;
};

/// A mark on a guide line: a point in the plot's units with its label.
struct TGuideMark {
  TFloatPoint at;
  std::string label;
};

/// A dashed companion of a curve (the allowable or factored capacity beside the ultimate
/// one), drawn in the colour of curve `curveIndex` while that curve is shown.
struct TGuideCurve {
  int curveIndex = -1;
  std::vector<TFloatPoint> points;
};

/// A vertical line at X across the curve area (a design load on a capacity-versus-depth
/// graph) with its label and a note under it (what the dashed curves are), the dashed
/// curves the load is compared with, and marks on it (the required penetrations).
struct TPlotGuide {
  double X = 0.0;
  std::string label;
  std::vector<TGuideMark> marks;
  std::vector<TGuideCurve> curves;
  std::string note;
};

/// Called with a curve's index and display name; may rewrite the legend text.
using TGetCaptionEvent = std::function<void(int index, std::string& value)>;

/// One graph: its curves, its layer bands and its display attributes. Curves and bands are
/// addressed by index; line(i) and layer(i) references stay valid until the curve or band
/// is removed.
class TGraphPlot {
public:
  TGraphPlot() = default;
  TGraphPlot(const TGraphPlot&) = delete;
  TGraphPlot& operator=(const TGraphPlot&) = delete;

  /// Removes curves from the end or appends curves until there are n (n below 0 counts as
  /// 0). A new curve gets as many zero points as curve 0 has at that moment.
  void SetLineCount(int n);
  /// Gives every curve exactly n points (removed from the end, zero points appended).
  void SetPointCount(int n);
  /// The same two operations on the layer bands.
  void SetLayerCount(int n);
  void SetLayerPointCount(int n);

  TLine& line(int i) const { return *Lines.at(static_cast<std::size_t>(i)); }
  TFloatPoint& point(int i, int j) const { return line(i).point(j); }
  TLine& layer(int i) const { return *LayerLines.at(static_cast<std::size_t>(i)); }
  TFloatPoint& layerPoint(int i, int j) const { return layer(i).point(j); }
  int lineCount() const { return static_cast<int>(Lines.size()); }
  int layerCount() const { return static_cast<int>(LayerLines.size()); }
  /// Returns the number of points of curve 0, or 0 when there is no curve.
  int pointCount() const { return Lines.empty() ? 0 : Lines.front()->pointCount(); }

  int Units() const { return mUnits; }
  /// Sets the unit system used to expand unit labels, clamped into 1..3.
  void SetUnits(int units);

  std::string CurveName = "Curve #";
  std::string Caption;
  bool ShowLegend = true;
  bool ShowLayers = false;
  bool ShowWall = false;
  bool ShowThree = false;
  bool ShowFontWidth = true;
  int WallLineCount = 0;
  /// Marker interval: 0 none, n a marker at the first point and every n-th point.
  int Markers = 1;
  /// Font scale in tenths (10 = 1.0).
  int SizeFont = 10;
  int LegendFont = 11;
  int WidthLine = 1;
  std::string XCaption;
  std::string YCaption;
  std::string XUnits;
  std::string YUnits;
  /// X axis above the curve area with Y growing downward (depth plots).
  bool XOnTop = true;
  std::string XCaption2, YCaption2, XUnits2, YUnits2;
  std::string XCaption3, YCaption3, XUnits3, YUnits3;
  TGetCaptionEvent onGetCaption;

  std::vector<std::unique_ptr<TLine>> Lines;
  std::vector<std::unique_ptr<TLine>> LayerLines;
  /// Lines drawn over the curves; the full range includes them.
  std::vector<TPlotGuide> Guides;
  /// Warnings drawn in dark red at the top of the curve area (the soil profile ending above
  /// the pile tip, say); one line each.
  std::vector<std::string> Warnings;
  std::string GraphTitle;
  bool GraphTitleOnTop = true;
  double LayerTop = 0.0;
  bool LimitActiveCurves = true;

private:
  int mUnits = 1;
};

/// Expands a plot's unit template: one force kind (F2, else F1, else F) and one length
/// kind (L2, else L1, else L) are replaced at all their occurrences; units 3 returns the
/// template unchanged. "F1/L2^2" reads kips/ft^2 (1) and kN/m^2 (2).
std::string ExpandUnitLabel(std::string_view unitTemplate, int units);

/// Returns an axis title: the caption, followed by " (" + the expanded unit label + ")"
/// when the template is not empty.
std::string AxisTitleText(std::string_view caption, std::string_view unitTemplate, int units);

}  // namespace korva::app
