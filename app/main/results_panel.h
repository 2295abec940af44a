// TResultsPanel: the results summary docked in the main window, one row per capacity method
// at the full pile penetration, filled after every run and when a project with results opens;
// TLayerSkinPanel beside it (a tab of the same dock area): each soil layer's share of every
// method's skin friction at the pile tip.
#pragma once

#include <QDockWidget>

#include "app/plot/layer_skin.h"
#include "app/plot/results_summary.h"

class QLabel;
class QTableWidget;

namespace korva::ui {

/// A docked table of results: a note while none are loaded, a caption, the out-of-date note
/// and the table, greyed while the results no longer belong to the inputs.
class TResultTableDock : public QDockWidget {
  Q_OBJECT
public:
  TResultTableDock(const QString& title, const QString& objectName, QWidget* parent);

  QTableWidget* table() const { return mTable; }
  /// Marks the values as out of date (a note, greyed values) or clears the mark.
  void setOutOfDate(bool outOfDate);
  bool outOfDate() const { return mOutOfDate; }
  /// The out-of-date note.
  QLabel* outOfDateNote() const { return mStale; }
  /// The line above the table.
  QLabel* caption() const { return mCaption; }

protected:
  QTableWidget* mTable;
  QLabel* mNote;
  QLabel* mCaption;
  QLabel* mStale;
  bool mOutOfDate = false;
};

/// "Results Summary": one row per capacity method at the full pile penetration.
class TResultsPanel : public TResultTableDock {
  Q_OBJECT
public:
  explicit TResultsPanel(QWidget* parent = nullptr);

  /// Shows the summary; an empty one shows the note that no results are loaded. The caption
  /// states the load direction and that the values are ultimate.
  void showSummary(const app::TResultsSummary& summary);
};

/// "Skin Friction by Layer": the rows of TLayerSkinTable, greyed with the same note as the
/// summary when the results no longer belong to the inputs.
class TLayerSkinPanel : public TResultTableDock {
  Q_OBJECT
public:
  explicit TLayerSkinPanel(QWidget* parent = nullptr);

  /// Shows the table; an empty one shows the note that no results are loaded.
  /// `heightLimit` (pixels, 0 for none) keeps the table no taller than the summary's beside it,
  /// so that the tab does not take room from the windows above; it scrolls for the rest.
  void showTable(const app::TLayerSkinTable& table, int heightLimit = 0);
};

}  // namespace korva::ui
