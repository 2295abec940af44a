// The "Export to Excel" dialog: a check list of the result plots from which the chosen ones
// are written into a spreadsheet workbook that then opens in the user's spreadsheet program.
//
// The main window opens it from "Export Plots to Excel" with the result plots in list order
// and, for each, whether its Graphics command is enabled:
//
//   std::vector<bool> enabled;
//   for (int i = 0; i < 10; ++i)
//     enabled.push_back(app::GraphicsItemEnabled(static_cast<app::TGraphicsItem>(i), state));
//   TDlgExport dialog(results.all(), enabled, projectFolder, projectBaseName, this);
//   dialog.exec();
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "app/plot/graph_plot.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace korva::ui {

class TDlgExport : public QDialog {
  Q_OBJECT
public:
  /// Asks for the file to write, starting from the proposed path; returns an empty text when
  /// the user cancels.
  using TFileChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
  /// Opens a written workbook; returns false when no program took it.
  using TFileOpener = std::function<bool(const QString& path)>;

  /// Creates the dialog over the plots (in list order; the dialog does not own them).
  /// `enabled[i]` tells whether plot i has results to show (its Graphics command is
  /// enabled); a missing flag counts as false. The save dialog proposes `baseName` + ".xlsx"
  /// ("plots.xlsx" without a name) in `defaultFolder`, the project's folder.
  TDlgExport(std::vector<app::TGraphPlot*> plots, std::vector<bool> enabled, QString defaultFolder,
             QString baseName = {}, QWidget* parent = nullptr);

  /// Replaces the way the file is chosen (a save dialog by default).
  void setFileChooser(TFileChooser chooser) { mChooseFile = std::move(chooser); }
  /// Replaces the way the written file is opened (the system's default application).
  void setFileOpener(TFileOpener opener) { mOpenFile = std::move(opener); }

  /// Refills the list with the plots' captions: an entry is enabled and checked exactly when
  /// its plot has results and at least one point, otherwise it is greyed and cannot be checked.
  void FormActivate();
  /// Enables "Generate Excel File" while at least one entry is checked.
  void CheckGenerateBtn();
  /// Returns the number of checked entries.
  int GetNPlots() const;
  /// Returns the save dialog's proposed path.
  QString proposedPath() const;

  /// "Select All": checks every enabled entry.
  void Button1Click();
  /// "Unselect All": unchecks every enabled entry.
  void Button2Click();
  /// "Generate Excel File": asks for the file, writes the checked plots into it (adding
  /// ".xlsx" when the name has no such suffix) and opens it. A file that cannot be written
  /// is reported in a warning box and nothing is opened.
  void Button3Click();
  /// "Close Window".
  void Button4Click();

  QListWidget* CheckListBoxPlots;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;

private:
  std::vector<app::TGraphPlot*> mPlots;
  std::vector<bool> mEnabled;
  QString mDefaultFolder;
  QString mBaseName;
  TFileChooser mChooseFile;
  TFileOpener mOpenFile;
};

}  // namespace korva::ui
