// The design deliverables of the main window: the design options kept beside the project,
// the "Required Penetration" summary, the design load on the capacity graphs and
// File > Export PDF.
#pragma once

#include <QObject>
#include <QString>

#include "app/design/design_options.h"
#include "app/design/pdf/calculation_package.h"
#include "app/design/required_penetration.h"

class QAction;
class QDockWidget;
class QLabel;
class QTableWidget;
class QWidget;

namespace korva::ui {

class TInputWindowHost;

class TDesignController : public QObject {
  Q_OBJECT
public:
  /// Creates the commands and the summary dock (a child of `frame`, hidden) over the host's
  /// project. The main window puts the commands into its menus, docks the summary and calls
  /// readForProject, writeForProject and refresh as its project is replaced, written and run.
  TDesignController(TInputWindowHost& host, QWidget* frame);

  const app::TDesignOptions& options() const { return mOptions; }
  /// Replaces the options (marking the project modified when they differ) and refreshes the
  /// summary and the graphs.
  void setOptions(const app::TDesignOptions& options);
  /// The check of the loaded results, when there are results and a design load.
  const std::optional<app::TDesignCheck>& check() const { return mCheck; }

  /// Writes the calculation package of the loaded results. Returns false with `error` set when
  /// there are no results, the project changed since they were made, or the file cannot be
  /// written (an old file then stays as it was).
  bool exportPdf(const QString& path, app::TPaperSize paper, QString* error);

  /// File > Export PDF; enabled while results are loaded (see updateCommands).
  QAction* exportPdfAction() const { return mExportPdf; }
  /// Computation > Design Load and Factors.
  QAction* designLoadAction() const { return mDesignLoad; }
  /// Computation > Required Penetration: shows and hides the summary.
  QAction* requiredPenetrationAction() const;
  /// Enables Export PDF from the loaded results, as the File menu opens.
  void updateCommands();

  QTableWidget* summaryTable() const { return mTable; }
  QDockWidget* summaryDock() const { return mDock; }
  QLabel* summaryHeading() const { return mHeading; }

  /// Reads the project's design file (the defaults when it is missing; a message when it
  /// cannot be read).
  void readForProject();
  /// Writes the design file beside the project after the project was written.
  void writeForProject();
  /// Recomputes the check, the summary and the graph guides.
  void refresh();
  /// Marks the summary as out of date (a note, greyed values, the title) or clears the mark.
  void setOutOfDate(bool outOfDate);
  bool outOfDate() const { return mOutOfDate; }
  QLabel* outOfDateNote() const { return mStale; }

private:
  void editOptions();
  void exportPdfClick();

  TInputWindowHost& mHost;
  QWidget* mFrame;
  QAction* mExportPdf = nullptr;
  QAction* mDesignLoad = nullptr;
  app::TDesignOptions mOptions;
  std::optional<app::TDesignCheck> mCheck;
  QDockWidget* mDock = nullptr;
  QLabel* mHeading = nullptr;
  QLabel* mStale = nullptr;
  bool mOutOfDate = false;
  QTableWidget* mTable = nullptr;
};

}  // namespace korva::ui
