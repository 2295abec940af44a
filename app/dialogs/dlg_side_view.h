// TDlgSideView: the elevation view: the soil layers and the pile drawn to one scale, with
// the depth under the mouse pointer in the caption and a print command.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/dialogs/input_window.h"

class QPainter;
class QPrinter;

namespace korva::ui {

/// The part of the world shown: X the horizontal distance from the pile axis, Y the depth
/// (growing downward), both in ft or m.
struct TWorldWindow {
  double Xmin = -10.0;
  double Xmax = 10.0;
  double Ymin = 0.0;
  double Ymax = 10.0;
};

/// One soil layer of the drawing.
struct TSideViewLayer {
  double top = 0.0;
  double bottom = 0.0;
  int soilType = 0;
};

/// What the elevation view draws, taken from the project.
struct TSideViewModel {
  std::vector<TSideViewLayer> layers;
  /// The pile outline: four corners (x, depth).
  std::array<std::array<double, 2>, 4> pile{};
  /// The world window that holds the pile and every layer, before fitting it to a window.
  TWorldWindow world;
  /// Depth of the water table (see WaterTableDepth), when the soil shows one.
  std::optional<double> waterTable;
  /// "ft" or "m": the unit of every depth of the drawing.
  QString lengthUnit;
  /// The title block: the project title first, then designer, job number and file.
  QStringList titleLines;
};

/// Width in pixels (at 96 dots per inch) of the depth scale along the left edge of the drawing.
inline constexpr int kDepthScaleWidth = 64;

/// Returns the depth of the water table as the analysis takes it: the first soil point (top,
/// then bottom of each layer, from the ground down) whose effective unit weight is below
/// 75 lb/ft^3 (English) or 12 kN/m^3 (SI), since submerged soil is entered with its buoyant
/// weight. Nothing when every point is heavier (no water within the profile).
std::optional<double> WaterTableDepth(const app::TProjectTables& tables, int unitSystem);

/// Builds the drawing of the project; an empty model (no layers) when it has none.
TSideViewModel SideViewModel(const app::TProgramData& project, const app::TProjectTables& tables);

/// Widens the world window so that one unit has the same length across and down a client
/// area of width x height pixels. Returns false when it cannot (an empty range or area).
/// The drawing's depth scale takes kDepthScaleWidth of the width; callers fit the rest.
bool FitWorldWindow(TWorldWindow& world, int width, int height);

/// The text written under the top line of a layer, such as "depth= 0 - 12.5; Clay".
QString LayerText(const TSideViewLayer& layer);

/// Returns the height in pixels of the band below the drawing that holds the title block (0
/// without title lines).
int TitleBandHeight(const QStringList& titleLines);

/// Draws the model over a width x height sheet: the title block in a band along the bottom
/// (TitleBandHeight), and above it the depth scale with its unit along the left edge, the
/// layers, the water table and the pile (fitted with `world` to the rest).
void PaintSideView(QPainter& painter, const TSideViewModel& model, const TWorldWindow& world, int width, int height,
                   const QColor& background, const QColor& foreground);

class TSideViewCanvas;

class TDlgSideView : public TInputWindow {
  Q_OBJECT
public:
  /// Sets up a printer for the drawing (landscape, job title set); returns false when the
  /// user cancels.
  using TPrinterSetup = std::function<bool(QWidget* parent, QPrinter& printer)>;

  explicit TDlgSideView(TInputWindowHost& host, QWidget* parent = nullptr);

  /// Rebuilds the drawing from the project and repaints.
  void FormActivate() override;

  const TSideViewModel& model() const { return mModel; }
  /// The world window as fitted to the drawing area; valid() is false when it could not be.
  const TWorldWindow& world() const { return mWorld; }
  bool valid() const { return mValid; }
  /// Returns the depth at a pixel row of the drawing area.
  double depthAtRow(int row) const;
  /// Height of the drawing: the canvas less the title band below it.
  int drawingHeight() const;
  QWidget* canvas() const;

  /// "Print": sets up the printer and prints the drawing on one landscape page.
  void printClick();
  /// Prints the drawing over the whole page. Returns false when the printer cannot be opened.
  bool printOn(QPrinter& printer) const;
  /// Draws the printed sheet (white, the print date in the title block) over width x height
  /// pixels laid out at 96 dots per inch.
  void paintSheet(QPainter& painter, int width, int height) const;
  /// Replaces the printer set-up (a print dialog, or a file name for a PDF when the system
  /// has no printer).
  void setPrinterSetup(TPrinterSetup setup) { mSetupPrinter = std::move(setup); }

protected:
  void storeControls() override {}

private:
  friend class TSideViewCanvas;
  void refit();
  void showDepth(int row);

  TSideViewCanvas* mCanvas;
  TSideViewModel mModel;
  TWorldWindow mWorld;
  bool mValid = false;
  TPrinterSetup mSetupPrinter;
};

}  // namespace korva::ui
