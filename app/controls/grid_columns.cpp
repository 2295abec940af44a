// Columns of grid tables: the typed cells of one column (choices, integers, numbers with a
// unit template, texts, nested tables), their entry rules, unit conversion and their fields
// in a table definition.
#include "app/controls/grid_columns.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/controls/entry_errors.h"
#include "app/controls/expression_evaluator.h"
#include "app/controls/grid_table.h"
#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"

namespace korva::app {

namespace {

constexpr const char* kWrongType = "Data of wrong type";
constexpr std::string_view kFloatMarker = "FLOATCOLUMN2";
constexpr std::string_view kTableMarker = "FLEXCOLUMN2";

// Fractions below this count as whole numbers when an integer is typed as an expression.
constexpr double kIntegerTolerance = 1e-10;

// Float cells show 8 significant digits, enough for any input value of a pile analysis.
constexpr int kFloatCellDigits = 8;

template <typename T>
void InsertValues(std::vector<T>& values, int at, int count, const T& value) {
  values.insert(values.begin() + at, static_cast<std::size_t>(count), value);
}

template <typename T>
void EraseValue(std::vector<T>& values, int row) {
  values.erase(values.begin() + row);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cell handles

double TData::asFloat() const { return mColumn->getFloat(mRow); }
int TData::asInteger() const { return mColumn->getInteger(mRow); }
TGridTable* TData::asTable() const { return mColumn->getTable(mRow); }
std::string TData::asText() const { return mColumn->getText(mRow); }
void TData::setFloat(double value) const { mColumn->setFloat(mRow, value); }
void TData::setInteger(int value) const { mColumn->setInteger(mRow, value); }
void TData::setText(std::string_view text) const { mColumn->setText(mRow, text); }

// ---------------------------------------------------------------------------------------
// Column base

int TColumn::index() const {
  if (mTable == nullptr) return -1;
  for (int i = 0; i < mTable->columnCount(); ++i) {
    if (mTable->mColumns[static_cast<std::size_t>(i)].get() == this) return i;
  }
  return -1;
}

std::string TColumn::headerLine(int i) const {
  if (i < 0 || i >= static_cast<int>(mHeaderLines.size())) throw ETableError(kIndexOutOfBounds);
  return mHeaderLines[static_cast<std::size_t>(i)];
}

TGridTable* TColumn::getTable(int) const { throw ETableError(kWrongType); }
double TColumn::getFloat(int) const { throw ETableError(kWrongType); }
void TColumn::setFloat(int, double) { throw ETableError(kWrongType); }
int TColumn::getInteger(int) const { throw ETableError(kWrongType); }
void TColumn::setInteger(int, int) { throw ETableError(kWrongType); }
std::string TColumn::getText(int row) const {
  checkRow(row);
  return {};
}
void TColumn::setText(int row, std::string_view) { checkRow(row); }

int TColumn::headerWidth(const TextWidth& textWidth) const {
  int width = 0;
  for (int i = 0; i < headerLineCount(); ++i) width = std::max(width, textWidth(headerLine(i) + "  "));
  return width;
}

int TColumn::columnWidth(int, const TextWidth& textWidth) const { return headerWidth(textWidth); }

void TColumn::checkRow(int row) const {
  if (row < 0 || row >= rowCount()) throw ETableError(kIndexOutOfBounds);
}

std::pair<int, int> TColumn::targetRows(int row) const {
  checkRow(row);
  if (!mGroupValue || mTable == nullptr) return {row, row};
  const int group = mTable->rowGroup();
  const int first = row - row % group;
  return {first, std::min(first + group, rowCount()) - 1};
}

void TColumn::cellChanged(int row) {
  if (mTable != nullptr) mTable->cellChanged(*this, row);
}

void TColumn::copySettingsTo(TColumn& other) const {
  other.mHeaderLines = mHeaderLines;
  other.mShown = mShown;
  other.mGroupValue = mGroupValue;
}

void TColumn::writeDefinition(TDefinitionWriter& writer) const {
  writer.newLine();
  writer.integer(static_cast<int>(columnClass()));
  writer.textList(mHeaderLines);
  writer.boolean(mShown);
  writer.boolean(mGroupValue);
  writeFields(writer);
}

// ---------------------------------------------------------------------------------------
// Choice column

TEnumColumn::TEnumColumn(std::vector<std::string> items) : mItems(std::move(items)) {}

void TEnumColumn::setItems(std::vector<std::string> items) {
  mItems = std::move(items);
  if (table() != nullptr) table()->syncTemplateLists();
}

int TEnumColumn::getInteger(int row) const {
  checkRow(row);
  return mValues[static_cast<std::size_t>(row)];
}

void TEnumColumn::setInteger(int row, int value) {
  const auto [first, last] = targetRows(row);
  for (int r = first; r <= last; ++r) {
    if (mValues[static_cast<std::size_t>(r)] == value) continue;
    mValues[static_cast<std::size_t>(r)] = value;
    cellChanged(r);
  }
}

std::string TEnumColumn::getText(int row) const { return std::to_string(getInteger(row)); }

int TEnumColumn::columnWidth(int pixelsPerInch, const TextWidth& textWidth) const {
  return std::max(headerWidth(textWidth), pixelsPerInch * 3 / 2);
}

std::unique_ptr<TColumn> TEnumColumn::clone() const {
  auto column = std::make_unique<TEnumColumn>(mItems);
  copySettingsTo(*column);
  return column;
}

void TEnumColumn::insertRows(int at, int count) { InsertValues(mValues, at, count, 1); }
void TEnumColumn::deleteRow(int row) { EraseValue(mValues, row); }
void TEnumColumn::writeFields(TDefinitionWriter& writer) const { writer.textList(mItems); }
void TEnumColumn::readFields(TDefinitionReader& reader) { mItems = reader.readTextList(); }

// ---------------------------------------------------------------------------------------
// Integer column

TIntColumn::TIntColumn(int defaultValue, int minimum, int maximum)
    : mDefault(defaultValue), mMinimum(minimum), mMaximum(maximum) {}

int TIntColumn::getInteger(int row) const {
  checkRow(row);
  return mValues[static_cast<std::size_t>(row)];
}

void TIntColumn::setInteger(int row, int value) {
  const auto [first, last] = targetRows(row);
  for (int r = first; r <= last; ++r) {
    mValues[static_cast<std::size_t>(r)] = value;
    cellChanged(r);
  }
}

std::string TIntColumn::getText(int row) const { return std::to_string(getInteger(row)); }

void TIntColumn::setText(int row, std::string_view text) {
  checkRow(row);
  const double value = EvaluateExpression(text);
  const std::string rangeMessage =
      "Entry must be between " + std::to_string(mMinimum) + " and " + std::to_string(mMaximum) + ".";
  const double rounded = RoundHalfEven(value);
  if (table() != nullptr && table()->window() != nullptr) {
    // The magnitude counts: -2.5 is no more whole than 2.5.
    if (std::fabs(value - std::trunc(value)) > kIntegerTolerance) throw EIntError("Entry must be an integer.");
    if (rounded < mMinimum || rounded > mMaximum) throw EntryError(rangeMessage);
  }
  // Program code is not held to the range, but the value must still fit the cell.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw EntryError(rangeMessage);
  setInteger(row, static_cast<int>(rounded));
}

int TIntColumn::columnWidth(int pixelsPerInch, const TextWidth& textWidth) const {
  return std::max(headerWidth(textWidth), pixelsPerInch / 2);
}

std::unique_ptr<TColumn> TIntColumn::clone() const {
  auto column = std::make_unique<TIntColumn>(mDefault, mMinimum, mMaximum);
  copySettingsTo(*column);
  return column;
}

void TIntColumn::insertRows(int at, int count) { InsertValues(mValues, at, count, mDefault); }
void TIntColumn::deleteRow(int row) { EraseValue(mValues, row); }

void TIntColumn::writeFields(TDefinitionWriter& writer) const {
  writer.integer(mDefault);
  writer.integer(mMinimum);
  writer.integer(mMaximum);
}

void TIntColumn::readFields(TDefinitionReader& reader) {
  mDefault = reader.readInteger();
  mMinimum = reader.readInteger();
  mMaximum = reader.readInteger();
}

// ---------------------------------------------------------------------------------------
// Float column

TFloatColumn::TFloatColumn(std::string unitsTemplate, double defaultValue, bool topDepth)
    : mUnitsTemplate(std::move(unitsTemplate)), mDefault(defaultValue), mTopDepth(topDepth) {}

TFloatColumn* TFloatColumn::bottomPartner() const {
  if (!mTopDepth || table() == nullptr) return nullptr;
  const int next = index() + 1;
  if (next >= table()->columnCount()) return nullptr;
  return dynamic_cast<TFloatColumn*>(&table()->column(next));
}

TFloatColumn* TFloatColumn::topPartner() const {
  if (table() == nullptr) return nullptr;
  const int previous = index() - 1;
  if (previous < 0) return nullptr;
  auto* column = dynamic_cast<TFloatColumn*>(&table()->column(previous));
  return column != nullptr && column->mTopDepth ? column : nullptr;
}

std::string TFloatColumn::headerLine(int i) const {
  std::string line = TColumn::headerLine(i);
  if (i + 1 == headerLineCount() && !mUnitsTemplate.empty()) {
    const int units = table() != nullptr ? table()->units() : kEnglishUnits;
    line += " (" + ExpandUnitNames(mUnitsTemplate, units) + ")  ";
  }
  return line;
}

double TFloatColumn::getFloat(int row) const {
  checkRow(row);
  return mValues[static_cast<std::size_t>(row)];
}

void TFloatColumn::store(int row, double value) {
  mValues[static_cast<std::size_t>(row)] = value;
  cellChanged(row);
}

void TFloatColumn::setFloat(int row, double value) {
  const auto [first, last] = targetRows(row);
  for (int r = first; r <= last; ++r) store(r, value);
  if (TFloatColumn* bottom = bottomPartner(); bottom != nullptr && first > 0 && first - 1 < bottom->rowCount()) {
    bottom->store(first - 1, value);
  }
  if (TFloatColumn* top = topPartner(); top != nullptr && last + 1 < top->rowCount()) {
    top->store(last + 1, value);
  }
}

std::string TFloatColumn::getText(int row) const { return FormatGeneral(getFloat(row), kFloatCellDigits); }

void TFloatColumn::setText(int row, std::string_view text) {
  checkRow(row);
  setFloat(row, EvaluateExpression(text));
}

void TFloatColumn::changeUnits(int system) {
  const int from = table() != nullptr ? table()->units() : kEnglishUnits;
  const double factor = ConversionFactor(from, system, mUnitsTemplate);
  for (double& value : mValues) {
    if (std::find(mCodes.begin(), mCodes.end(), value) == mCodes.end()) value *= factor;
  }
}

int TFloatColumn::columnWidth(int pixelsPerInch, const TextWidth& textWidth) const {
  return std::max(headerWidth(textWidth), pixelsPerInch / 2);
}

std::unique_ptr<TColumn> TFloatColumn::clone() const {
  auto column = std::make_unique<TFloatColumn>(mUnitsTemplate, mDefault, mTopDepth);
  column->mCodes = mCodes;
  copySettingsTo(*column);
  return column;
}

void TFloatColumn::insertRows(int at, int count) {
  // The columns of a pair insert in turn, top first. A new top continues the row above; a
  // new bottom meets the (already shifted) row below, so an inserted row starts with zero
  // thickness and the profile stays contiguous.
  double value = mDefault;
  if (TFloatColumn* bottom = bottomPartner(); bottom != nullptr && at > 0 && at - 1 < bottom->rowCount()) {
    value = bottom->mValues[static_cast<std::size_t>(at - 1)];
  }
  if (TFloatColumn* top = topPartner(); top != nullptr && at + count < top->rowCount()) {
    value = top->mValues[static_cast<std::size_t>(at + count)];
  }
  InsertValues(mValues, at, count, value);
}

void TFloatColumn::deleteRow(int row) {
  // Closing the gap of an inner row: the following row starts where the preceding one ends.
  if (TFloatColumn* bottom = bottomPartner();
      bottom != nullptr && row > 0 && row + 1 < rowCount() && row - 1 < bottom->rowCount()) {
    mValues[static_cast<std::size_t>(row + 1)] = bottom->mValues[static_cast<std::size_t>(row - 1)];
  }
  EraseValue(mValues, row);
}

void TFloatColumn::writeFields(TDefinitionWriter& writer) const {
  writer.boolean(mTopDepth);
  writer.word(kFloatMarker);
  writer.text(mUnitsTemplate);
  writer.number(mDefault);
}

void TFloatColumn::readFields(TDefinitionReader& reader) {
  if (reader.nextIsText()) {  // older form: the unit template alone
    mUnitsTemplate = reader.readText();
    mDefault = 0.0;
    mTopDepth = false;
    return;
  }
  mTopDepth = reader.readBoolean();
  reader.expect(kFloatMarker);
  mUnitsTemplate = reader.readText();
  mDefault = reader.readNumber();
}

// ---------------------------------------------------------------------------------------
// String column

TStringColumn::TStringColumn(std::string defaultText, double widthInches)
    : mDefault(std::move(defaultText)), mWidthInches(widthInches) {}

std::string TStringColumn::getText(int row) const {
  checkRow(row);
  return mValues[static_cast<std::size_t>(row)];
}

void TStringColumn::setText(int row, std::string_view text) {
  const auto [first, last] = targetRows(row);
  for (int r = first; r <= last; ++r) {
    mValues[static_cast<std::size_t>(r)] = std::string(text);
    cellChanged(r);
  }
}

int TStringColumn::columnWidth(int pixelsPerInch, const TextWidth& textWidth) const {
  return std::max(headerWidth(textWidth), static_cast<int>(std::lround(pixelsPerInch * mWidthInches)));
}

std::unique_ptr<TColumn> TStringColumn::clone() const {
  auto column = std::make_unique<TStringColumn>(mDefault, mWidthInches);
  copySettingsTo(*column);
  return column;
}

void TStringColumn::insertRows(int at, int count) { InsertValues(mValues, at, count, mDefault); }
void TStringColumn::deleteRow(int row) { EraseValue(mValues, row); }

void TStringColumn::writeFields(TDefinitionWriter& writer) const {
  writer.text(mDefault);
  writer.number(mWidthInches);
}

void TStringColumn::readFields(TDefinitionReader& reader) {
  mDefault = reader.readText();
  mWidthInches = reader.readNumber();
}

// ---------------------------------------------------------------------------------------
// Nested-table column

TTableColumn::TTableColumn(std::vector<int> templateIdentifiers) : mTemplates(std::move(templateIdentifiers)) {}

// Out of line: the nested tables are complete only here.
TTableColumn::~TTableColumn() = default;

void TTableColumn::setTemplateIdentifiers(std::vector<int> identifiers) {
  mTemplates = std::move(identifiers);
  mMode = TemplateMode::List;
  if (table() != nullptr) table()->syncTemplateLists();
}

TGridTable* TTableColumn::getTable(int row) const {
  checkRow(row);
  return mTables[static_cast<std::size_t>(row)].get();
}

std::string TTableColumn::buttonCaption(int row) const {
  const TGridTable* nested = getTable(row);
  return std::to_string(row + 1) + ": " + (nested != nullptr ? nested->caption() : std::string());
}

int TTableColumn::templateIdentifierFor(int row) const {
  int choice = 1;
  const TGridTable* owner = table();
  if (owner != nullptr && owner->columnCount() > 0 && owner->column(0).columnClass() == ColumnClass::Enum &&
      row < owner->column(0).rowCount()) {
    choice = owner->column(0).getInteger(row);
  }
  switch (mMode) {
    case TemplateMode::List:
      if (choice < 1 || choice > static_cast<int>(mTemplates.size())) return -1;
      return mTemplates[static_cast<std::size_t>(choice - 1)];
    case TemplateMode::Single:
      return mTemplates.empty() ? -1 : mTemplates.front();
    case TemplateMode::ChoiceIsIdentifier:
      return choice;
  }
  return -1;
}

std::unique_ptr<TGridTable> TTableColumn::createTable(int row) const {
  TGridTable* owner = table();
  const int identifier = templateIdentifierFor(row);
  if (owner == nullptr || identifier < 0) return nullptr;
  const TGridTable* source = owner->registry().find(identifier);
  if (source == nullptr) return nullptr;
  // A template that is, or was cloned into, one of the enclosing tables would clone itself
  // without end; such a row gets no nested table.
  for (const TGridTable* t = owner; t != nullptr; t = t->parent()) {
    if (t->identifier() == identifier || t->templateIdentifier() == identifier) return nullptr;
  }
  return TGridTable::createFromTemplate(*source, *owner, row + 1);
}

void TTableColumn::renumberFrom(int row) {
  for (int r = std::max(row, 0); r < rowCount(); ++r) {
    if (TGridTable* nested = mTables[static_cast<std::size_t>(r)].get()) nested->mNumber = r + 1;
  }
}

void TTableColumn::recreateTable(int row) {
  checkRow(row);
  mTables[static_cast<std::size_t>(row)] = createTable(row);
}

bool TTableColumn::isModified() const {
  return std::any_of(mTables.begin(), mTables.end(),
                     [](const auto& nested) { return nested != nullptr && nested->isModified(); });
}

void TTableColumn::resetModified() {
  for (auto& nested : mTables) {
    if (nested != nullptr) nested->setModified(false);
  }
}

void TTableColumn::changeUnits(int system) {
  for (auto& nested : mTables) {
    if (nested != nullptr) nested->setUnits(system);
  }
}

void TTableColumn::closeWindows() {
  for (auto& nested : mTables) {
    if (nested != nullptr) nested->closeWindows();
  }
}

int TTableColumn::columnWidth(int pixelsPerInch, const TextWidth& textWidth) const {
  return std::max(headerWidth(textWidth), pixelsPerInch * 2);
}

std::unique_ptr<TColumn> TTableColumn::clone() const {
  auto column = std::make_unique<TTableColumn>(mTemplates);
  column->mMode = mMode;
  copySettingsTo(*column);
  return column;
}

void TTableColumn::insertRows(int at, int count) {
  // The choice column, being first, already holds the new rows' choices.
  std::vector<std::unique_ptr<TGridTable>> created;
  for (int r = at; r < at + count; ++r) created.push_back(createTable(r));
  mTables.insert(mTables.begin() + at, std::make_move_iterator(created.begin()),
                 std::make_move_iterator(created.end()));
  renumberFrom(at);
}

void TTableColumn::deleteRow(int row) {
  // Take the table out of the list before it dies, so that nothing reaches it midway.
  std::unique_ptr<TGridTable> removed = std::move(mTables[static_cast<std::size_t>(row)]);
  EraseValue(mTables, row);
  removed.reset();
  renumberFrom(row);
}

void TTableColumn::writeFields(TDefinitionWriter& writer) const {
  if (mMode == TemplateMode::List) {
    writer.word(kTableMarker);
    writer.integerList(mTemplates);
    return;
  }
  writer.integer(mTemplates.empty() ? -1 : mTemplates.front());
}

void TTableColumn::readFields(TDefinitionReader& reader) {
  if (reader.nextIs(kTableMarker)) {
    reader.expect(kTableMarker);
    mTemplates = reader.readIntegerList();
    mMode = TemplateMode::List;
    return;
  }
  mTemplates = {reader.readInteger()};
  mMode = table() != nullptr && table()->hardwiredButton() ? TemplateMode::Single
                                                            : TemplateMode::ChoiceIsIdentifier;
}

}  // namespace korva::app
