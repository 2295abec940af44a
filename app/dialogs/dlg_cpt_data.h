// TDlgCptData: the CPT data window: the file of cone data with its line, header and
// column counts, the stress conversion factor Ua, and three graphs of the data: qc, the SPT
// blow count converted from qc and the undrained shear strength converted from qc.
#pragma once

#include <QString>
#include <string>
#include <array>
#include <vector>

#include "app/dialogs/input_window.h"
#include "app/plot/graph_plot.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korva::ui {

class TDataEdit;

/// The three views of the cone data.
enum class TCptView { Qc, Spt, Su };

/// Most data lines a CPT file may give: the project's CPT capacity.
using app::kMaxCptPoints;

/// Result of reading a CPT file: the points read (depth the first column, qc = Ua × the
/// second), whether a read error stopped it before all lines were read, and whether every
/// depth is greater than the one before.
struct TCptReadResult {
  std::vector<app::TCptPoint> points;
  bool error = false;
  bool depthsIncrease = true;
};

/// Reads `dataLines` lines of `columns` numbers after `headerLines` header lines. Only the
/// first two columns are kept; a line's further words are skipped. At most kMaxCptPoints
/// lines are read.
TCptReadResult ReadCptFile(const QString& path, int dataLines, int headerLines, int columns, double ua);

/// Returns the value shown by a view for a cone resistance qc (ksf or kPa): qc itself, the
/// SPT blow count qc / 280 (qc in kPa, so ksf × 47.875 first) or Su = qc / 15.
double CptViewValue(TCptView view, double qc, int units);

class TDlgCptData : public TInputWindow {
  Q_OBJECT
public:
  explicit TDlgCptData(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;

  /// "&Browse...": puts the chosen existing file into the file name.
  void browseClick();
  /// "Import...": imports a sounding from a GEF, AGS4 or CSV file through TDlgCptImport; the
  /// project changes only when the import is accepted.
  void importClick();
  /// Makes imported points the project's CPT points (marking the project modified when they
  /// differ) and shows them as the Qc view; `notice`, when not empty, is shown first. Returns
  /// the plot shown, or nullptr.
  app::TGraphPlot* applyImport(const std::vector<app::TCptPoint>& points, const QString& notice,
                               const std::string& source = {});
  /// After an import: states which layers will use the sounding and, when it reaches layers
  /// with a typed qc, offers to make them read it (qc 0 at both ends, "from the sounding").
  /// Returns the layers changed (from 0).
  std::vector<int> offerSoundingForLayers();
  /// A graphics button: reads the file into the project's CPT points and shows the view.
  /// Returns the plot shown, or nullptr when nothing could be shown.
  app::TGraphPlot* showView(TCptView view);

  QLineEdit* fileName() const { return mFileName; }
  /// The project's sounding: its source, point count and depth range, and which layers use it.
  QLabel* soundingNote() const { return mSoundingNote; }
  QPushButton* editFile() const { return mEditFile; }
  QPushButton* importButton() const { return mImport; }
  TDataEdit* dataLines() const { return mDataLines; }
  TDataEdit* headerLines() const { return mHeaderLines; }
  TDataEdit* columns() const { return mColumns; }
  TDataEdit* ua() const { return mUa; }
  QPushButton* viewButton(TCptView view) const { return mViewButtons[static_cast<std::size_t>(view)]; }

protected:
  void storeControls() override;

private:
  QLineEdit* mFileName;
  QPushButton* mEditFile;
  QPushButton* mImport;
  TDataEdit* mDataLines;
  TDataEdit* mHeaderLines;
  TDataEdit* mColumns;
  TDataEdit* mUa;
  std::array<QPushButton*, 3> mViewButtons{};
  /// The counts as shown on activation (raised into their ranges).
  std::array<double, 3> mShownCounts{};
  QLabel* mSoundingNote;

  /// Fills the sounding note from the project.
  void showSounding();
};

}  // namespace korva::ui
