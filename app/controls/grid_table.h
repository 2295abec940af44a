// Grid tables: typed columns over a common row count, nested tables cloned from template
// tables, depth pairing, unit conversion in place and change tracking. They hold the
// project's tabular data and are the model behind the table window.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/grid_columns.h"
#include "app/controls/table_definition.h"

namespace korva::app {

/// The open editing window of a table, as the table sees it.
class TTableWindow {
public:
  virtual ~TTableWindow() = default;
  /// Shows the new value of one cell (column index counts all columns).
  virtual void refreshCell(int column, int row) = 0;
  /// Rebuilds the whole grid.
  virtual void refreshAll() = 0;
  /// Closes the window; the window detaches itself from the table with setWindow(nullptr).
  virtual void closeWindow() = 0;
};

/// Finds grid tables by their unique identifier. Every table registers itself at creation
/// and unregisters at destruction, so the registry must outlive its tables.
class TTableRegistry {
public:
  TTableRegistry() = default;
  TTableRegistry(const TTableRegistry&) = delete;
  TTableRegistry& operator=(const TTableRegistry&) = delete;

  /// Returns the table with this identifier, or nullptr.
  TGridTable* find(int identifier) const;
  int size() const { return static_cast<int>(mTables.size()); }

private:
  friend class TGridTable;
  int add(TGridTable& table);
  void remove(int identifier);
  /// Gives table the identifier v; a table that had v takes over table's old identifier.
  void changeIdentifier(TGridTable& table, int identifier);

  std::map<int, TGridTable*> mTables;
  int mCounter = 0;
};

/// A table of typed columns over a common row count. Values are stored in the table's unit
/// system (1 English, 2 SI) and converted in place by setUnits. Values set by program code
/// leave the Modified flag alone; the window sets it for edits made there.
class TGridTable {
public:
  /// Creates an empty table registered in registry; a nested table has its parent table
  /// and takes its unit system.
  explicit TGridTable(TTableRegistry& registry, TGridTable* parent = nullptr);
  /// Closes the window, frees the rows (and nested tables) and unregisters the table.
  ~TGridTable();
  TGridTable(const TGridTable&) = delete;
  TGridTable& operator=(const TGridTable&) = delete;

  /// Creates a nested table of parent from a template: caption, comments, top-left text,
  /// row limits and cloned columns, numbered as row number, with MinRows rows of defaults.
  static std::unique_ptr<TGridTable> createFromTemplate(const TGridTable& source, TGridTable& parent,
                                                        int number);

  TTableRegistry& registry() const { return *mRegistry; }
  TGridTable* parent() const { return mParent; }

  int identifier() const { return mIdentifier; }
  /// Sets the identifier (negative values are ignored); a table that had it takes this
  /// table's old identifier, so identifiers stay unique.
  void setIdentifier(int identifier);
  /// Identifier of the template this table was cloned from, or -1.
  int templateIdentifier() const { return mTemplateIdentifier; }

  const std::string& caption() const { return mCaption; }
  void setCaption(std::string caption) { mCaption = std::move(caption); }
  const std::string& comments() const { return mComments; }
  void setComments(std::string comments) { mComments = std::move(comments); }
  const std::string& topLeft() const { return mTopLeft; }
  void setTopLeft(std::string topLeft) { mTopLeft = std::move(topLeft); }
  const std::string& helpPicture() const { return mHelpPicture; }
  /// Names the picture shown under the grid (empty for none).
  void setHelpPicture(std::string name) { mHelpPicture = std::move(name); }
  bool hardwiredButton() const { return mHardwiredButton; }
  void setHardwiredButton(bool hardwired) { mHardwiredButton = hardwired; }

  int minRows() const { return mMinRows; }
  /// Sets the minimum row count. Raises ETableError "Value must be greater than 0" for a
  /// value below 1 (while a definition is read it becomes 1).
  void setMinRows(int minRows);
  /// Returns the maximum row count; 0 means no maximum.
  int maxRows() const { return mMaxRows; }
  void setMaxRows(int maxRows);
  int rowGroup() const { return mRowGroup; }
  /// Sets the size of the row groups, at least 1.
  void setRowGroup(int rowGroup);

  /// Returns the 1-based row of a nested table in its parent, 0 for other tables.
  int number() const { return mNumber; }
  /// Returns the window caption: the caption followed by " " and, for the table and each
  /// ancestor with a row number, " " and that number.
  std::string windowCaption() const;

  int rowCount() const { return mRowCount; }
  /// Sets the row count (negative counts as 0): rows go from the end, groups are added
  /// at the end.
  void setRowCount(int count);
  /// Returns true when a row group may be added or inserted without passing MaxRows.
  bool canAddRows() const;
  /// Returns true when a row group may be deleted without going below MinRows.
  bool canDeleteRows() const;
  /// Returns true when the window offers row buttons (MinRows differs from MaxRows).
  bool offersRowButtons() const { return mMinRows != mMaxRows; }
  /// Appends a row group; returns false (and does nothing) at MaxRows.
  bool addRows();
  /// Inserts a row group before the group holding row (rowCount() appends); returns false
  /// at MaxRows.
  bool insertRows(int row);
  /// Deletes the group holding row; returns false at MinRows.
  bool deleteRows(int row);

  int units() const { return mUnits; }
  /// Converts every value to the unit system (clamped into 1..2); nothing when unchanged.
  void setUnits(int system);

  /// Returns true when the table or a nested table was changed in its window.
  bool isModified() const;
  /// true marks the table changed; false clears the mark here and in all nested tables.
  void setModified(bool modified);

  int columnCount() const { return static_cast<int>(mColumns.size()); }
  /// Returns column i among all columns, shown or not ("Index out of bounds" otherwise).
  TColumn& column(int i) const;
  int shownColumnCount() const;
  /// Returns the i-th shown column ("Index out of bounds" otherwise).
  TColumn& shownColumn(int i) const;
  /// Adds a column at the end and gives it a cell for every row. Raises ETableError when
  /// the previous column is a top depth and this one is not a float column.
  TColumn& addColumn(std::unique_ptr<TColumn> column);
  /// Returns the handle of a cell; raises "Index out of bounds" outside the table.
  TData cell(int column, int row) const;

  /// Replaces the table's settings and columns by those of a definition. Raises ETableError
  /// "Error reading column count", "Error Column Class not defined" or "Error occurred when
  /// creating column i: cause".
  void readDefinition(std::string_view definition);
  /// Returns the table's definition in the form readDefinition reads.
  std::string writeDefinition() const;

  TTableWindow* window() const { return mWindow; }
  /// Attaches the open window (nullptr when it closes).
  void setWindow(TTableWindow* window) { mWindow = window; }
  /// Closes the table's window and those of its nested tables.
  void closeWindows();
  /// Tells the window, if any, to rebuild the grid.
  void refreshAll();

private:
  friend class TTableRegistry;
  friend class TColumn;
  friend class TEnumColumn;
  friend class TTableColumn;

  void insertRowsAt(int at, int count);
  void deleteRowAt(int row);
  void cellChanged(TColumn& column, int row);
  void syncTemplateLists();
  void checkDepthPairs() const;

  TTableRegistry* mRegistry;
  TGridTable* mParent;
  int mIdentifier = 0;
  int mTemplateIdentifier = -1;
  std::string mCaption;
  std::string mComments;
  std::string mTopLeft;
  std::string mHelpPicture;
  int mMaxRows = 0;
  int mMinRows = 1;
  int mRowGroup = 1;
  bool mHardwiredButton = false;
  bool mLoading = false;
  int mNumber = 0;
  bool mModified = false;
  int mRowCount = 0;
  int mUnits = 1;
  std::vector<std::unique_ptr<TColumn>> mColumns;
  TTableWindow* mWindow = nullptr;
};

}  // namespace korva::app
