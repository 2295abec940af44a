// TDlgCptImport: imports a cone sounding from a GEF, AGS4 or CSV file into the CPT data: the
// file, the sounding when the file holds several, the CSV columns and units, the depth
// reference, and a preview table and plot of the points in the project's units.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "app/plot/graph_plot.h"
#include "app/project/cpt_import.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace korva::ui {

/// The import dialog of the CPT data window. Nothing of the project changes here: after
/// "Import" the caller takes points(); Cancel leaves the project as it was.
class TDlgCptImport : public QDialog {
  Q_OBJECT
public:
  /// Creates the dialog for a project of the given unit system (1 English: ft and ksf;
  /// 2 SI: m and kPa).
  explicit TDlgCptImport(int unitSystem, QWidget* parent = nullptr);

  /// Reads a file and shows its soundings; a file that cannot be read shows its message and
  /// leaves Import disabled. Returns whether the file could be read.
  bool openFile(const QString& path);
  /// "Browse...": the file dialog filtered by format, then openFile.
  void browseClick();

  /// The points to import (X qc, Y depth, in the project's units); empty unless Import is enabled.
  const std::vector<app::TCptPoint>& points() const { return mPoints.points; }
  /// The points with their reading count and whether they were reduced.
  const app::TCptPoints& importedPoints() const { return mPoints; }
  /// The sentence describing the points (count, depth range, reduction) or why there are none.
  QString summary() const;
  /// Name of the chosen sounding.
  QString soundingName() const;
  /// The chosen sounding's source as the project keeps it: file name, sounding and format.
  std::string source() const;

  QLineEdit* fileName() const { return mFileName; }
  QLabel* formatLabel() const { return mFormat; }
  QListWidget* soundings() const { return mSoundings; }
  QRadioButton* penetrationDepth() const { return mPenetration; }
  QRadioButton* correctedDepth() const { return mCorrected; }
  QComboBox* depthColumn() const { return mDepthColumn; }
  QComboBox* depthUnit() const { return mDepthUnit; }
  QComboBox* qcColumn() const { return mQcColumn; }
  QComboBox* qcUnit() const { return mQcUnit; }
  QTableWidget* preview() const { return mPreview; }
  QLabel* plotView() const { return mPlotView; }
  QLabel* message() const { return mMessage; }
  QPushButton* importButton() const { return mImport; }

private:
  /// Rebuilds the soundings of a CSV table from the chosen columns and units.
  void csvChanged();
  /// Shows the sounding list of the file read, then refresh().
  void showFile();
  /// Converts the chosen sounding and fills the preview, the plot and the message.
  void refresh();
  void showMessage(const QString& text, bool fault);

  int mUnits;
  QLineEdit* mFileName;
  QLabel* mFormat;
  QGroupBox* mCsvBox;
  QComboBox* mDepthColumn;
  QComboBox* mDepthUnit;
  QComboBox* mQcColumn;
  QComboBox* mQcUnit;
  QListWidget* mSoundings;
  QRadioButton* mPenetration;
  QRadioButton* mCorrected;
  QTableWidget* mPreview;
  QLabel* mPlotView;
  QLabel* mMessage;
  QPushButton* mImport;
  std::optional<app::TCsvTable> mTable;
  app::TCptFile mFile;
  app::TCptPoints mPoints;
  app::TGraphPlot mPlot;
  bool mFilling = false;
};

}  // namespace korva::ui
