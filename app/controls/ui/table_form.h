// TTableForm: the editing window of one grid table, with header rows from the columns,
// row labels, choice lists and nested-table buttons over their cells, row buttons,
// comments, help picture and a size that shows whole rows and columns.
#pragma once

#include <QPointer>
#include <QTableWidget>
#include <QWidget>

#include "app/controls/grid_table.h"
#include "app/controls/ui/edit_committer.h"

class QLabel;
class QSpacerItem;
class QMdiArea;
class QPushButton;
class QVBoxLayout;

namespace korva::ui {

class TTableForm;

/// Largest number of data rows a table window shows without scrolling.
inline constexpr int kMaxShownRows = 10;

/// The string grid of a table window.
class TTableGrid : public QTableWidget {
  Q_OBJECT

public:
  explicit TTableGrid(TTableForm& form);
  /// Stores the text of an open cell editor into its cell and closes the editor.
  void commitOpenEditor();
  /// Returns the cell editor while one is open.
  QWidget* openEditor() const { return mEditor; }
  QSize sizeHint() const override { return mHint; }
  QSize minimumSizeHint() const override { return mHint; }
  void setSizeHint(QSize hint) { mHint = hint; updateGeometry(); }

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// Forgets the editor as the view closes it (the delegate closes it itself when it loses
  /// the focus), so that it is never committed or closed a second time.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
  friend class TTableEditorDelegate;
  TTableForm& mForm;
  QPointer<QWidget> mEditor;
  QModelIndex mEditorIndex;
  QSize mHint;
};

class TTableForm : public QWidget, public app::TTableWindow, public TEditCommitter {
  Q_OBJECT

public:
  /// Creates the window of a table and attaches it to the table; the table's row count is
  /// raised to its minimum.
  explicit TTableForm(app::TGridTable& table, QMdiArea* area = nullptr, QWidget* parent = nullptr);
  ~TTableForm() override;

  /// Returns the table edited, or nullptr after the table closed the window.
  app::TGridTable* table() const { return mTable; }
  TTableGrid* grid() const { return mGrid; }
  QPushButton* addButton() const { return mAdd; }
  QPushButton* insertButton() const { return mInsert; }
  QPushButton* deleteButton() const { return mDelete; }
  QLabel* commentsLabel() const { return mComments; }
  /// Number of data rows the grid shows without scrolling.
  int shownDataRows() const { return mShownRows; }
  /// Number of header lines above the data rows.
  int headerLineCount() const { return mHeaderLines; }

  /// Commits the current cell into the table: the typed text goes to the column's SetText.
  /// On an entry error shows the message and returns false; the cell keeps the typed text.
  bool commitCurrentCell();
  bool commitEdits() override { return commitCurrentCell(); }

  void refreshCell(int column, int row) override;
  void refreshAll() override;
  void closeWindow() override;

  /// Moves to the next cell as Enter does: down a row, then to the top of the next column,
  /// from the last column back to the first.
  void enterPressed();
  /// The row buttons.
  void addRowClick();
  void insertRowClick();
  void deleteRowClick();

protected:
  void closeEvent(QCloseEvent* event) override;
  /// Esc closes the window (its current cell is stored, as on any close).
  void keyPressEvent(QKeyEvent* event) override;

private:
  friend class TTableGrid;
  bool commitCell(int row, int column);
  bool isTextColumn(int shownColumn) const;
  void refillTextCells();
  void rebuild();
  void layoutWindow();
  void placeControls();
  void openNestedTable(int column, int row);
  /// Puts the cursor into a new row's cell (the first text column from `column` on) with the
  /// cell's value selected, so that typing replaces it.
  void editNewRow(int row, int column);
  void gridFocusChanged(QWidget* old, QWidget* now);

  app::TGridTable* mTable;
  QPointer<QMdiArea> mArea;
  TTableGrid* mGrid = nullptr;
  QLabel* mCorner = nullptr;
  QPushButton* mAdd = nullptr;
  QPushButton* mInsert = nullptr;
  QPushButton* mDelete = nullptr;
  QLabel* mComments = nullptr;
  QLabel* mHelp = nullptr;
  QSpacerItem* mTitleStrut = nullptr;
  int mHeaderLines = 0;
  int mShownRows = 0;
  bool mRestoring = false;
  bool mRebuilding = false;
  bool mForceClose = false;
};

/// Shows the table's window as a child window of `area`, creating it on first use and
/// bringing it to the front otherwise. Does nothing for a table without a shown column.
TTableForm* ShowTable(app::TGridTable& table, QMdiArea* area);

/// Shows the table's window as a modal window and returns when it is closed.
void ShowTableModal(app::TGridTable& table, QWidget* parent);

}  // namespace korva::ui
