// TResultsPanel: the results summary docked in the main window, one row per capacity method
// at the full pile penetration, filled after every run and when a project with results opens.
#pragma once

#include <QDockWidget>

#include "app/plot/results_summary.h"

class QLabel;
class QTableWidget;

namespace korva::ui {

class TResultsPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TResultsPanel(QWidget* parent = nullptr);

  /// Shows the summary; an empty one shows the note that no results are loaded.
  void showSummary(const app::TResultsSummary& summary);
  /// The table of the summary (rows by method, columns as TResultsSummary::headers).
  QTableWidget* table() const { return mTable; }
  /// Marks the summary as out of date (a note, greyed values, the title) or clears the mark.
  void setOutOfDate(bool outOfDate);
  bool outOfDate() const { return mOutOfDate; }
  /// The out-of-date note.
  QLabel* outOfDateNote() const { return mStale; }
  /// The line above the table: the load direction and that the values are ultimate.
  QLabel* caption() const { return mCaption; }

private:
  QTableWidget* mTable;
  QLabel* mNote;
  QLabel* mCaption;
  QLabel* mStale;
  bool mOutOfDate = false;
};

}  // namespace korva::ui
