// Grid tables: typed columns over a common row count, nested tables cloned from template
// tables, depth pairing, unit conversion in place and change tracking. They hold the
// project's tabular data and are the model behind the table window.
#include "app/controls/grid_table.h"

#include <algorithm>
#include <iterator>

#include "app/controls/unit_templates.h"

namespace korva::app {

namespace {

constexpr const char* kTopDepthPairing = "If column if a topdepth then the next column must be a float column";

}  // namespace

// ---------------------------------------------------------------------------------------
// Registry

TGridTable* TTableRegistry::find(int identifier) const {
  const auto it = mTables.find(identifier);
  return it == mTables.end() ? nullptr : it->second;
}

int TTableRegistry::add(TGridTable& table) {
  // Fixed identifiers given by the definitions may lie ahead of the counter.
  do {
    ++mCounter;
  } while (mTables.count(mCounter) != 0);
  mTables[mCounter] = &table;
  return mCounter;
}

void TTableRegistry::remove(int identifier) { mTables.erase(identifier); }

void TTableRegistry::changeIdentifier(TGridTable& table, int identifier) {
  const int old = table.mIdentifier;
  if (identifier == old) return;
  TGridTable* holder = find(identifier);
  mTables.erase(old);
  if (holder != nullptr) {
    holder->mIdentifier = old;
    mTables[old] = holder;
  }
  table.mIdentifier = identifier;
  mTables[identifier] = &table;
}

// ---------------------------------------------------------------------------------------
// Table

TGridTable::TGridTable(TTableRegistry& registry, TGridTable* parent)
    : mRegistry(&registry), mParent(parent), mUnits(parent != nullptr ? parent->mUnits : kEnglishUnits) {
  mIdentifier = registry.add(*this);
}

TGridTable::~TGridTable() {
  if (mWindow != nullptr) mWindow->closeWindow();
  mWindow = nullptr;
  // Rows go first (nested tables die with them), then the columns.
  for (auto& column : mColumns) {
    while (column->rowCount() > 0) column->deleteRow(column->rowCount() - 1);
  }
  mColumns.clear();
  mRegistry->remove(mIdentifier);
}

std::unique_ptr<TGridTable> TGridTable::createFromTemplate(const TGridTable& source, TGridTable& parent,
                                                           int number) {
  auto table = std::make_unique<TGridTable>(parent.registry(), &parent);
  table->mCaption = source.mCaption;
  table->mComments = source.mComments;
  table->mTopLeft = source.mTopLeft;
  table->mHelpPicture = source.mHelpPicture;
  table->mMinRows = source.mMinRows;
  table->mMaxRows = source.mMaxRows;
  table->mRowGroup = source.mRowGroup;
  table->mTemplateIdentifier = source.mIdentifier;
  table->mNumber = number;
  for (const auto& column : source.mColumns) table->addColumn(column->clone());
  table->setRowCount(table->mMinRows);
  return table;
}

void TGridTable::setIdentifier(int identifier) {
  if (identifier < 0) return;
  mRegistry->changeIdentifier(*this, identifier);
}

void TGridTable::setMinRows(int minRows) {
  if (minRows <= 0) {
    if (!mLoading) throw ETableError("Value must be greater than 0");
    minRows = 1;
  }
  mMinRows = minRows;
}

void TGridTable::setMaxRows(int maxRows) { mMaxRows = std::max(0, maxRows); }

void TGridTable::setRowGroup(int rowGroup) { mRowGroup = std::max(1, rowGroup); }

std::string TGridTable::windowCaption() const {
  std::string path;
  for (const TGridTable* t = this; t != nullptr; t = t->mParent) {
    if (t->mNumber != 0) path.insert(0, " " + std::to_string(t->mNumber));
  }
  return mCaption + " " + path;
}

void TGridTable::insertRowsAt(int at, int count) {
  for (auto& column : mColumns) column->insertRows(at, count);
  mRowCount += count;
}

void TGridTable::deleteRowAt(int row) {
  for (auto& column : mColumns) column->deleteRow(row);
  --mRowCount;
}

void TGridTable::setRowCount(int count) {
  count = std::max(count, 0);
  while (mRowCount > count) deleteRowAt(mRowCount - 1);
  while (mRowCount < count) insertRowsAt(mRowCount, mRowGroup);
  refreshAll();
}

bool TGridTable::canAddRows() const { return mMaxRows == 0 || mRowCount + mRowGroup <= mMaxRows; }

bool TGridTable::canDeleteRows() const { return mRowCount - mRowGroup >= mMinRows && mRowCount > 0; }

bool TGridTable::addRows() {
  if (!canAddRows()) return false;
  insertRowsAt(mRowCount, mRowGroup);
  refreshAll();
  return true;
}

bool TGridTable::insertRows(int row) {
  if (row < 0 || row > mRowCount) throw ETableError(kIndexOutOfBounds);
  if (!canAddRows()) return false;
  insertRowsAt(std::min(row - row % mRowGroup, mRowCount), mRowGroup);
  refreshAll();
  return true;
}

bool TGridTable::deleteRows(int row) {
  if (row < 0 || row >= mRowCount) throw ETableError(kIndexOutOfBounds);
  if (!canDeleteRows()) return false;
  const int first = row - row % mRowGroup;
  for (int i = 0; i < mRowGroup && first < mRowCount; ++i) deleteRowAt(first);
  refreshAll();
  return true;
}

void TGridTable::setUnits(int system) {
  system = std::clamp(system, kEnglishUnits, kSiUnits);
  if (system == mUnits) return;
  for (auto& column : mColumns) column->changeUnits(system);
  mUnits = system;
  refreshAll();
}

bool TGridTable::isModified() const {
  return mModified || std::any_of(mColumns.begin(), mColumns.end(),
                                  [](const auto& column) { return column->isModified(); });
}

void TGridTable::setModified(bool modified) {
  if (modified) {
    mModified = true;
    return;
  }
  mModified = false;
  for (auto& column : mColumns) column->resetModified();
}

TColumn& TGridTable::column(int i) const {
  if (i < 0 || i >= columnCount()) throw ETableError(kIndexOutOfBounds);
  return *mColumns[static_cast<std::size_t>(i)];
}

int TGridTable::shownColumnCount() const {
  return static_cast<int>(std::count_if(mColumns.begin(), mColumns.end(),
                                        [](const auto& column) { return column->shown(); }));
}

TColumn& TGridTable::shownColumn(int i) const {
  for (const auto& column : mColumns) {
    if (column->shown() && i-- == 0) return *column;
  }
  throw ETableError(kIndexOutOfBounds);
}

TColumn& TGridTable::addColumn(std::unique_ptr<TColumn> column) {
  if (!mColumns.empty()) {
    const auto* previous = dynamic_cast<const TFloatColumn*>(mColumns.back().get());
    if (previous != nullptr && previous->topDepth() && column->columnClass() != ColumnClass::Float) {
      throw ETableError(kTopDepthPairing);
    }
  }
  column->mTable = this;
  mColumns.push_back(std::move(column));
  TColumn& added = *mColumns.back();
  if (added.rowCount() < mRowCount) added.insertRows(added.rowCount(), mRowCount - added.rowCount());
  syncTemplateLists();
  return added;
}

TData TGridTable::cell(int column, int row) const {
  TColumn& target = this->column(column);
  if (row < 0 || row >= target.rowCount()) throw ETableError(kIndexOutOfBounds);
  return TData(target, row);
}

void TGridTable::cellChanged(TColumn& column, int row) {
  // The first column's choice selects the template of the row's nested table; a changed
  // choice therefore replaces the nested table (its values are lost).
  if (column.columnClass() == ColumnClass::Enum && column.index() == 0) {
    for (auto& candidate : mColumns) {
      if (auto* nested = dynamic_cast<TTableColumn*>(candidate.get())) {
        if (row < nested->rowCount()) nested->recreateTable(row);
        break;
      }
    }
  }
  if (mWindow != nullptr) mWindow->refreshCell(column.index(), row);
}

void TGridTable::syncTemplateLists() {
  if (mColumns.empty() || mColumns.front()->columnClass() != ColumnClass::Enum) return;
  const auto itemCount = static_cast<const TEnumColumn&>(*mColumns.front()).items().size();
  for (auto& column : mColumns) {
    auto* nested = dynamic_cast<TTableColumn*>(column.get());
    if (nested != nullptr && nested->mMode == TTableColumn::TemplateMode::List) {
      nested->mTemplates.resize(itemCount, -1);
    }
  }
}

void TGridTable::checkDepthPairs() const {
  for (int i = 0; i < columnCount(); ++i) {
    const auto* column = dynamic_cast<const TFloatColumn*>(mColumns[static_cast<std::size_t>(i)].get());
    if (column == nullptr || !column->topDepth()) continue;
    if (i + 1 >= columnCount() || mColumns[static_cast<std::size_t>(i + 1)]->columnClass() != ColumnClass::Float) {
      throw ETableError(kTopDepthPairing);
    }
  }
}

void TGridTable::closeWindows() {
  if (mWindow != nullptr) mWindow->closeWindow();
  for (auto& column : mColumns) column->closeWindows();
}

void TGridTable::refreshAll() {
  if (mWindow != nullptr) mWindow->refreshAll();
}

}  // namespace korva::app
