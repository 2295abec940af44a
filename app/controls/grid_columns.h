// Columns of grid tables: the typed cells of one column (choices, integers, numbers with a
// unit template, texts, nested tables), their entry rules, unit conversion and their fields
// in a table definition.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/table_definition.h"

namespace korva::app {

class TColumn;
class TGridTable;

/// Message of the ETableError raised for a row or column outside a table.
inline constexpr const char* kIndexOutOfBounds = "Index out of bounds";

/// Measures the width of a text in pixels on the window's font.
using TextWidth = std::function<int(std::string_view)>;

/// Handle of one cell: a column and a row (from 0). It is valid until rows are inserted or
/// deleted before it.
class TData {
public:
  TData(TColumn& column, int row) : mColumn(&column), mRow(row) {}

  TColumn& column() const { return *mColumn; }
  int row() const { return mRow; }

  double asFloat() const;
  int asInteger() const;
  TGridTable* asTable() const;
  std::string asText() const;
  void setFloat(double value) const;
  void setInteger(int value) const;
  void setText(std::string_view text) const;

private:
  TColumn* mColumn;
  int mRow;
};

/// Column classes with their stream ids in table definitions.
enum class ColumnClass { Enum = 0, Int = 1, Float = 2, Table = 3, String = 4 };

/// Base of the column classes: the header lines, the Shown and GroupValue flags and the
/// cell operations, which raise ETableError "Data of wrong type" unless the class holds
/// that kind of value, and "Index out of bounds" for a row outside the table.
class TColumn {
public:
  virtual ~TColumn() = default;
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  virtual ColumnClass columnClass() const = 0;

  /// Returns the owning table, or nullptr before the column is added to one.
  TGridTable* table() const { return mTable; }
  /// Returns the column's index among all columns of its table.
  int index() const;
  /// Returns the number of cells held.
  virtual int rowCount() const = 0;

  const std::vector<std::string>& headerLines() const { return mHeaderLines; }
  void setHeaderLines(std::vector<std::string> lines) { mHeaderLines = std::move(lines); }
  virtual int headerLineCount() const { return static_cast<int>(mHeaderLines.size()); }
  /// Returns header line i as shown in the grid (a float column adds its unit name to the
  /// last line).
  virtual std::string headerLine(int i) const;

  bool shown() const { return mShown; }
  void setShown(bool shown) { mShown = shown; }
  /// With GroupValue, a value set in one row is set in every row of its row group.
  bool groupValue() const { return mGroupValue; }
  void setGroupValue(bool groupValue) { mGroupValue = groupValue; }

  virtual TGridTable* getTable(int row) const;
  virtual double getFloat(int row) const;
  virtual void setFloat(int row, double value);
  virtual int getInteger(int row) const;
  virtual void setInteger(int row, int value);
  /// Returns the text the grid shows for a cell (empty for control columns' own cells).
  virtual std::string getText(int row) const;
  /// Stores text typed into the grid. Raises an EntryError with the user's message when
  /// the text is not acceptable; the cell then keeps its value.
  virtual void setText(int row, std::string_view text);

  /// Returns true when a nested table of the column was changed in its window.
  virtual bool isModified() const { return false; }
  virtual void resetModified() {}
  /// Converts the column's values from the table's unit system to system.
  virtual void changeUnits(int system) { (void)system; }
  /// Closes the windows of nested tables.
  virtual void closeWindows() {}
  /// Returns true for columns edited through controls over the cells (choices, buttons).
  virtual bool isControlColumn() const { return false; }
  /// Returns the column's width in pixels: its class's minimum or the widest header line
  /// followed by two spaces, whichever is larger.
  virtual int columnWidth(int pixelsPerInch, const TextWidth& textWidth) const;

  /// Returns a new empty column of the same class and settings for another table.
  virtual std::unique_ptr<TColumn> clone() const = 0;
  /// Writes the column's line of a table definition.
  void writeDefinition(TDefinitionWriter& writer) const;

protected:
  TColumn() = default;
  friend class TGridTable;

  /// Inserts count cells before row at (at = rowCount() appends).
  virtual void insertRows(int at, int count) = 0;
  virtual void deleteRow(int row) = 0;
  virtual void writeFields(TDefinitionWriter& writer) const = 0;
  virtual void readFields(TDefinitionReader& reader) = 0;

  void checkRow(int row) const;
  /// First and last row that a value set in row reaches (its group with GroupValue).
  std::pair<int, int> targetRows(int row) const;
  /// Tells the table that a cell changed (nested-table replacement, window refresh).
  void cellChanged(int row);
  int headerWidth(const TextWidth& textWidth) const;
  void copySettingsTo(TColumn& other) const;

private:
  TGridTable* mTable = nullptr;
  std::vector<std::string> mHeaderLines;
  bool mShown = true;
  bool mGroupValue = false;
};

/// A choice among item texts, stored 1-based; new rows take choice 1.
class TEnumColumn : public TColumn {
public:
  explicit TEnumColumn(std::vector<std::string> items = {});

  ColumnClass columnClass() const override { return ColumnClass::Enum; }
  int rowCount() const override { return static_cast<int>(mValues.size()); }
  const std::vector<std::string>& items() const { return mItems; }
  /// Sets the item texts; as a table's first column it also sizes the template lists of
  /// the table's nested-table columns to the number of items.
  void setItems(std::vector<std::string> items);

  int getInteger(int row) const override;
  /// Stores the choice (nothing happens when it is unchanged).
  void setInteger(int row, int value) override;
  std::string getText(int row) const override;
  bool isControlColumn() const override { return true; }
  int columnWidth(int pixelsPerInch, const TextWidth& textWidth) const override;
  std::unique_ptr<TColumn> clone() const override;

protected:
  void insertRows(int at, int count) override;
  void deleteRow(int row) override;
  void writeFields(TDefinitionWriter& writer) const override;
  void readFields(TDefinitionReader& reader) override;

private:
  std::vector<std::string> mItems;
  std::vector<int> mValues;
};

/// Whole numbers with a default and, for entries typed in the window, a range.
class TIntColumn : public TColumn {
public:
  explicit TIntColumn(int defaultValue = 0, int minimum = -2147483647 - 1, int maximum = 2147483647);

  ColumnClass columnClass() const override { return ColumnClass::Int; }
  int rowCount() const override { return static_cast<int>(mValues.size()); }
  int defaultValue() const { return mDefault; }
  int minimum() const { return mMinimum; }
  int maximum() const { return mMaximum; }

  int getInteger(int row) const override;
  void setInteger(int row, int value) override;
  std::string getText(int row) const override;
  /// Evaluates the text as an expression. While the table's window is open the value must
  /// be whole ("Entry must be an integer.") and within the range ("Entry must be between
  /// min and max."); a value outside the 32-bit range is always refused.
  void setText(int row, std::string_view text) override;
  int columnWidth(int pixelsPerInch, const TextWidth& textWidth) const override;
  std::unique_ptr<TColumn> clone() const override;

protected:
  void insertRows(int at, int count) override;
  void deleteRow(int row) override;
  void writeFields(TDefinitionWriter& writer) const override;
  void readFields(TDefinitionReader& reader) override;

private:
  int mDefault;
  int mMinimum;
  int mMaximum;
  std::vector<int> mValues;
};

/// Numbers with a unit template, shown with 8 significant digits. A column with TopDepth
/// and the float column after it hold the top and bottom depth of each row and keep
/// consecutive rows contiguous: the top of row r equals the bottom of row r - 1.
class TFloatColumn : public TColumn {
public:
  explicit TFloatColumn(std::string unitsTemplate = {}, double defaultValue = 0.0, bool topDepth = false);

  ColumnClass columnClass() const override { return ColumnClass::Float; }
  int rowCount() const override { return static_cast<int>(mValues.size()); }
  const std::string& unitsTemplate() const { return mUnitsTemplate; }
  double defaultValue() const { return mDefault; }
  bool topDepth() const { return mTopDepth; }

  std::string headerLine(int i) const override;
  double getFloat(int row) const override;
  /// Stores the value; on a depth pair it also moves the neighbouring row's other depth.
  void setFloat(int row, double value) override;
  std::string getText(int row) const override;
  /// Evaluates the text as an expression; failures carry the evaluator's message.
  void setText(int row, std::string_view text) override;
  /// Converts every value but the codes (see setCodeValues).
  void changeUnits(int system) override;
  int columnWidth(int pixelsPerInch, const TextWidth& textWidth) const override;
  std::unique_ptr<TColumn> clone() const override;
  /// Values that stand for a rule rather than a quantity (a limit of 9999 meaning "use
  /// the method's table"): a unit switch leaves them as they are.
  void setCodeValues(std::vector<double> codes) { mCodes = std::move(codes); }
  const std::vector<double>& codeValues() const { return mCodes; }

protected:
  void insertRows(int at, int count) override;
  void deleteRow(int row) override;
  void writeFields(TDefinitionWriter& writer) const override;
  void readFields(TDefinitionReader& reader) override;

private:
  /// The bottom-depth column paired with this top-depth column, or nullptr.
  TFloatColumn* bottomPartner() const;
  /// The top-depth column this bottom-depth column is paired with, or nullptr.
  TFloatColumn* topPartner() const;
  void store(int row, double value);

  std::string mUnitsTemplate;
  double mDefault;
  bool mTopDepth;
  std::vector<double> mValues;
  std::vector<double> mCodes;
};

/// Texts with a default and a width in inches.
class TStringColumn : public TColumn {
public:
  explicit TStringColumn(std::string defaultText = {}, double widthInches = 1.0);

  ColumnClass columnClass() const override { return ColumnClass::String; }
  int rowCount() const override { return static_cast<int>(mValues.size()); }
  std::string getText(int row) const override;
  void setText(int row, std::string_view text) override;
  int columnWidth(int pixelsPerInch, const TextWidth& textWidth) const override;
  std::unique_ptr<TColumn> clone() const override;

protected:
  void insertRows(int at, int count) override;
  void deleteRow(int row) override;
  void writeFields(TDefinitionWriter& writer) const override;
  void readFields(TDefinitionReader& reader) override;

private:
  std::string mDefault;
  double mWidthInches;
  std::vector<std::string> mValues;
};

/// One nested table per row, cloned from the template table chosen by the row's choice in
/// the table's first column (choice k uses template entry k - 1; entry 0 when the first
/// column is not a choice). A row whose template is missing (-1 or an identifier no table
/// has) has no nested table.
class TTableColumn : public TColumn {
public:
  explicit TTableColumn(std::vector<int> templateIdentifiers = {});
  ~TTableColumn() override;

  ColumnClass columnClass() const override { return ColumnClass::Table; }
  int rowCount() const override { return static_cast<int>(mTables.size()); }
  const std::vector<int>& templateIdentifiers() const { return mTemplates; }
  void setTemplateIdentifiers(std::vector<int> identifiers);

  TGridTable* getTable(int row) const override;
  /// Returns the caption of a row's button: "row: caption" (row from 1).
  std::string buttonCaption(int row) const;
  /// Replaces a row's nested table by a fresh clone of the template its choice selects.
  void recreateTable(int row);

  bool isModified() const override;
  void resetModified() override;
  void changeUnits(int system) override;
  void closeWindows() override;
  bool isControlColumn() const override { return true; }
  int columnWidth(int pixelsPerInch, const TextWidth& textWidth) const override;
  std::unique_ptr<TColumn> clone() const override;

protected:
  friend class TGridTable;
  void insertRows(int at, int count) override;
  void deleteRow(int row) override;
  void writeFields(TDefinitionWriter& writer) const override;
  void readFields(TDefinitionReader& reader) override;

private:
  // Older definitions name one integer: with HardwiredButton the template of every
  // choice, otherwise choice k uses the table whose identifier is k.
  enum class TemplateMode { List, Single, ChoiceIsIdentifier };

  int templateIdentifierFor(int row) const;
  std::unique_ptr<TGridTable> createTable(int row) const;
  void renumberFrom(int row);

  std::vector<int> mTemplates;
  TemplateMode mMode = TemplateMode::List;
  std::vector<std::unique_ptr<TGridTable>> mTables;
};

}  // namespace korva::app
