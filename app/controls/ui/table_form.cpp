// TTableForm: the editing window of one grid table.
#include "app/controls/ui/table_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controls/entry_errors.h"
#include "app/controls/ui/message_boxes.h"

namespace korva::ui {

namespace {

constexpr const char* kRowNotValid = "Grid.Row not in valid range";

QString Text(const std::string& text) { return QString::fromStdString(text); }

/// Spacing unit of the window: a twentieth of an inch.
int Spacing(const QWidget* widget) { return std::max(2, widget->logicalDpiX() / 20); }

bool IsEnterKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

/// Cell editor of the grid: remembers the open editor and turns Enter into the window's
/// move to the next cell, which commits the entry.
class TTableEditorDelegate : public QStyledItemDelegate {
public:
  TTableEditorDelegate(TTableGrid& grid, TTableForm& form) : QStyledItemDelegate(&grid), mGrid(grid), mForm(form) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    mGrid.mEditor = editor;
    mGrid.mEditorIndex = index;
    return editor;
  }

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event))) {
      mForm.enterPressed();
      return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  TTableGrid& mGrid;
  TTableForm& mForm;
};

// ---------------------------------------------------------------------------------------
// Grid

TTableGrid::TTableGrid(TTableForm& form) : QTableWidget(&form), mForm(form) {
  setItemDelegate(new TTableEditorDelegate(*this, form));
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWordWrap(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void TTableGrid::commitOpenEditor() {
  if (mEditor == nullptr) return;
  QWidget* editor = mEditor;
  mEditor = nullptr;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TTableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor == mEditor) mEditor = nullptr;
  QTableWidget::closeEditor(editor, hint);
}

void TTableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!mForm.mRestoring && !mForm.mRebuilding && previous.isValid()) {
    // The typed text reaches its cell first; the table then decides whether it is taken.
    if (mEditorIndex == previous) commitOpenEditor();
    if (!mForm.commitCell(previous.row(), previous.column())) {
      QTableWidget::currentChanged(current, previous);
      mForm.mRestoring = true;
      setCurrentIndex(previous);
      mForm.mRestoring = false;
      return;
    }
    // Linked values (the paired depths of neighbouring rows) show at once.
    mForm.refillTextCells();
  }
  QTableWidget::currentChanged(current, previous);
}

void TTableGrid::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event)) {
    mForm.enterPressed();
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------
// Window

TTableForm::TTableForm(app::TGridTable& table, QMdiArea* area, QWidget* parent)
    : QWidget(parent), mTable(&table), mArea(area) {
  setAttribute(Qt::WA_DeleteOnClose);
  const int g = Spacing(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(g, g, g, g);
  layout->setSpacing(g);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  mGrid = new TTableGrid(*this);
  layout->addWidget(mGrid, 0, Qt::AlignLeft | Qt::AlignTop);
  mCorner = new QLabel(mGrid);
  mCorner->setAlignment(Qt::AlignCenter);
  mCorner->setWordWrap(true);
  mCorner->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(g);
  mAdd = new QPushButton(tr("&Add Row"), this);
  mInsert = new QPushButton(tr("&Insert Row"), this);
  mDelete = new QPushButton(tr("&Delete Row"), this);
  for (QPushButton* button : {mAdd, mInsert, mDelete}) buttons->addWidget(button);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(mAdd, &QPushButton::clicked, this, &TTableForm::addRowClick);
  connect(mInsert, &QPushButton::clicked, this, &TTableForm::insertRowClick);
  connect(mDelete, &QPushButton::clicked, this, &TTableForm::deleteRowClick);

  mComments = new QLabel(this);
  mComments->setWordWrap(true);
  mComments->setTextFormat(Qt::PlainText);
  layout->addWidget(mComments);
  mHelp = new QLabel(this);
  layout->addWidget(mHelp);
  // Keeps the window at least as wide as its caption, so that the title is never cut.
  mTitleStrut = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addSpacerItem(mTitleStrut);

  connect(qApp, &QApplication::focusChanged, this, &TTableForm::gridFocusChanged);

  // Opening: at least the minimum rows, the caption with the nesting path, ten rows shown.
  if (table.rowCount() < table.minRows()) table.setRowCount(table.minRows());
  setWindowTitle(Text(table.windowCaption()));
  mComments->setText(Text(table.comments()));
  mComments->setVisible(!table.comments().empty());
  QPixmap picture;
  if (!table.helpPicture().empty()) picture.load(QStringLiteral(":/help/") + Text(table.helpPicture()));
  mHelp->setPixmap(picture);
  mHelp->setVisible(!picture.isNull());
  mCorner->setText(Text(table.topLeft()));
  mShownRows = std::min(table.rowCount(), kMaxShownRows);
  table.setWindow(this);
  rebuild();
}

TTableForm::~TTableForm() {
  if (mTable != nullptr) mTable->setWindow(nullptr);
}

bool TTableForm::isTextColumn(int shownColumn) const {
  return mTable != nullptr && shownColumn >= 0 && shownColumn < mTable->shownColumnCount() &&
         !mTable->shownColumn(shownColumn).isControlColumn();
}

bool TTableForm::commitCell(int row, int column) {
  if (mTable == nullptr || row < 0 || row >= mTable->rowCount() || !isTextColumn(column)) return true;
  QTableWidgetItem* cell = mGrid->item(row, column);
  if (cell == nullptr) return true;
  app::TColumn& target = mTable->shownColumn(column);
  const std::string typed = cell->text().toStdString();
  // Only a changed entry marks the table; walking through the cells changes nothing.
  if (typed == target.getText(row)) return true;
  try {
    target.setText(row, typed);
  } catch (const std::exception& error) {
    QString message = Text(error.what());
    message.replace('\r', '\n');
    ShowInformation(this, message);
    return false;
  }
  mTable->setModified(true);
  const QSignalBlocker blocker(mGrid);
  cell->setText(Text(target.getText(row)));
  return true;
}

bool TTableForm::commitCurrentCell() {
  if (mTable == nullptr) return true;
  const QModelIndex current = mGrid->currentIndex();
  if (!current.isValid()) return true;
  if (mGrid->openEditor() != nullptr) mGrid->commitOpenEditor();
  if (commitCell(current.row(), current.column())) {
    refillTextCells();
    return true;
  }
  // The cell keeps the typed text and the focus.
  mRestoring = true;
  mGrid->setFocus();
  mGrid->edit(current);
  mRestoring = false;
  return false;
}

void TTableForm::refillTextCells() {
  if (mTable == nullptr) return;
  const QSignalBlocker blocker(mGrid);
  const int rows = std::min(mGrid->rowCount(), mTable->rowCount());
  for (int c = 0; c < mGrid->columnCount(); ++c) {
    if (!isTextColumn(c)) continue;
    const app::TColumn& column = mTable->shownColumn(c);
    for (int r = 0; r < rows; ++r) {
      if (QTableWidgetItem* cell = mGrid->item(r, c)) cell->setText(Text(column.getText(r)));
    }
  }
}

void TTableForm::refreshCell(int column, int row) {
  if (mTable == nullptr || mRebuilding || row >= mGrid->rowCount()) return;
  for (int c = 0; c < mTable->shownColumnCount(); ++c) {
    app::TColumn& shown = mTable->shownColumn(c);
    if (shown.index() != column) continue;
    if (auto* choice = qobject_cast<QComboBox*>(mGrid->cellWidget(row, c))) {
      const QSignalBlocker blocker(choice);
      choice->setCurrentIndex(shown.getInteger(row) - 1);
    } else if (auto* button = qobject_cast<QPushButton*>(mGrid->cellWidget(row, c))) {
      if (auto* nested = dynamic_cast<app::TTableColumn*>(&shown)) button->setText(Text(nested->buttonCaption(row)));
    } else if (QTableWidgetItem* cell = mGrid->item(row, c)) {
      const QSignalBlocker blocker(mGrid);
      cell->setText(Text(shown.getText(row)));
    }
  }
}

void TTableForm::refreshAll() { rebuild(); }

void TTableForm::rebuild() {
  if (mTable == nullptr) return;
  mRebuilding = true;
  mGrid->commitOpenEditor();
  const QModelIndex current = mGrid->currentIndex();
  const app::TGridTable& table = *mTable;
  const int columns = table.shownColumnCount();
  mHeaderLines = 0;
  for (int c = 0; c < columns; ++c) mHeaderLines = std::max(mHeaderLines, table.shownColumn(c).headerLineCount());

  const QSignalBlocker blocker(mGrid);
  mGrid->clearContents();
  mGrid->setRowCount(table.rowCount());
  mGrid->setColumnCount(columns);
  const QFontMetrics metrics(mGrid->font());
  const app::TextWidth textWidth = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  const int dpi = logicalDpiX();
  QStringList labels;
  for (int c = 0; c < columns; ++c) {
    const app::TColumn& column = table.shownColumn(c);
    QStringList lines;
    for (int line = 0; line < mHeaderLines; ++line) {
      lines << (line < column.headerLineCount() ? Text(column.headerLine(line)) : QString());
    }
    labels << lines.join('\n');
    mGrid->setColumnWidth(c, column.columnWidth(dpi, textWidth));
  }
  mGrid->setHorizontalHeaderLabels(labels);
  QStringList rowLabels;
  for (int r = 0; r < table.rowCount(); ++r) rowLabels << QString::number(r / table.rowGroup() + 1);
  mGrid->setVerticalHeaderLabels(rowLabels);
  // The row-label column is as wide as the top-left text plus two blanks, at least a third
  // of an inch.
  const int labelWidth = std::max(metrics.horizontalAdvance(Text(table.topLeft()) + QStringLiteral("  ")), dpi / 3);
  mGrid->verticalHeader()->setFixedWidth(labelWidth);

  for (int c = 0; c < columns; ++c) {
    const app::TColumn& column = table.shownColumn(c);
    for (int r = 0; r < table.rowCount(); ++r) {
      auto* cell = new QTableWidgetItem(column.isControlColumn() ? QString() : Text(column.getText(r)));
      // Cells under a control are reached through the control.
      if (column.isControlColumn()) cell->setFlags(Qt::ItemIsEnabled);
      mGrid->setItem(r, c, cell);
    }
  }
  placeControls();

  const bool rowButtons = table.offersRowButtons();
  for (QPushButton* button : {mAdd, mInsert, mDelete}) button->setVisible(rowButtons);
  mAdd->setEnabled(table.canAddRows());
  mInsert->setEnabled(table.canAddRows());
  mDelete->setEnabled(table.canDeleteRows());
  mShownRows = std::clamp(mShownRows, std::min(table.rowCount(), 1), std::min(table.rowCount(), kMaxShownRows));
  if (current.isValid() && current.row() < mGrid->rowCount() && current.column() < mGrid->columnCount()) {
    mGrid->setCurrentCell(current.row(), current.column());
  }
  mRebuilding = false;
  layoutWindow();
}

void TTableForm::placeControls() {
  app::TGridTable& table = *mTable;
  for (int c = 0; c < table.shownColumnCount(); ++c) {
    app::TColumn& column = table.shownColumn(c);
    if (auto* choices = dynamic_cast<app::TEnumColumn*>(&column)) {
      for (int r = 0; r < table.rowCount(); ++r) {
        auto* list = new QComboBox;
        for (const std::string& item : choices->items()) list->addItem(Text(item));
        list->setCurrentIndex(choices->getInteger(r) - 1);
        connect(list, &QComboBox::currentIndexChanged, this, [this, c, r](int index) {
          if (mTable == nullptr || index < 0) return;
          mTable->setModified(true);
          mTable->shownColumn(c).setInteger(r, index + 1);
        });
        mGrid->setCellWidget(r, c, list);
      }
    } else if (auto* nested = dynamic_cast<app::TTableColumn*>(&column)) {
      for (int r = 0; r < table.rowCount(); ++r) {
        auto* button = new QPushButton(Text(nested->buttonCaption(r)));
        button->setEnabled(nested->getTable(r) != nullptr);
        connect(button, &QPushButton::clicked, this, [this, c, r] { openNestedTable(c, r); });
        mGrid->setCellWidget(r, c, button);
      }
    }
  }
}

void TTableForm::layoutWindow() {
  if (mTable == nullptr) return;
  // Rows are as high as the choice lists placed over them.
  const int rowHeight = std::max(mGrid->fontMetrics().height() + 8, QComboBox().sizeHint().height());
  mGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
  for (int r = 0; r < mGrid->rowCount(); ++r) mGrid->setRowHeight(r, rowHeight);
  const int frame = 2 * mGrid->frameWidth();
  int width = frame + mGrid->verticalHeader()->width();
  for (int c = 0; c < mGrid->columnCount(); ++c) width += mGrid->columnWidth(c);
  const bool allRowsShown = mShownRows >= mTable->rowCount();
  if (!allRowsShown) width += mGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  mGrid->setVerticalScrollBarPolicy(allRowsShown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  mGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int headerHeight = mGrid->horizontalHeader()->sizeHint().height();
  const int height = frame + headerHeight + rowHeight * mShownRows;
  mGrid->setSizeHint(QSize(width, height));
  mGrid->setFixedSize(width, height);
  mCorner->setGeometry(mGrid->frameWidth(), mGrid->frameWidth(), mGrid->verticalHeader()->width(), headerHeight);
  mCorner->raise();
  mComments->setFixedWidth(std::max(width, mAdd->sizeHint().width() * 3));
  // The frame's title bar also holds the icon and three buttons.
  const QWidget* titleHolder = parentWidget() != nullptr ? parentWidget() : this;
  QFont titleFont = titleHolder->font();
  titleFont.setBold(true);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                         4 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
  mTitleStrut->changeSize(titleWidth - 2 * layout()->contentsMargins().left(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout()->invalidate();
  if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    layout()->activate();
    window->adjustSize();
  }
}

void TTableForm::openNestedTable(int column, int row) {
  if (mTable == nullptr) return;
  app::TGridTable* nested = mTable->shownColumn(column).getTable(row);
  if (nested == nullptr) return;
  if (mArea != nullptr && qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr) {
    ShowTable(*nested, mArea);
  } else {
    ShowTableModal(*nested, this);
  }
}

void TTableForm::enterPressed() {
  if (mTable == nullptr || mGrid->rowCount() == 0) return;
  const QModelIndex current = mGrid->currentIndex();
  int row = current.isValid() ? current.row() : -1;
  int column = current.isValid() ? current.column() : 0;
  const int rows = mGrid->rowCount();
  const int columns = mGrid->columnCount();
  // Down the column, then to the top of the next text column, from the last back to the
  // first; control columns are skipped since their cells cannot be selected.
  for (int step = 0; step <= columns; ++step) {
    if (row + 1 < rows && isTextColumn(column)) {
      ++row;
      break;
    }
    row = -1;
    column = (column + 1) % columns;
  }
  if (row < 0 || !isTextColumn(column)) return;
  mGrid->setCurrentCell(row, column);
}

void TTableForm::addRowClick() {
  if (mTable == nullptr || !commitCurrentCell()) return;
  const bool allShown = mShownRows >= mTable->rowCount();
  if (!mTable->addRows()) return;
  if (allShown) mShownRows = std::min(mTable->rowCount(), kMaxShownRows);
  mTable->setModified(true);
  const int column = std::max(mGrid->currentColumn(), 0);
  rebuild();
  // Typing goes on in the new row, not over the one that was current.
  editNewRow(mTable->rowCount() - 1, column);
}

void TTableForm::editNewRow(int row, int column) {
  if (!isTextColumn(column)) column = 0;
  while (column < mGrid->columnCount() && !isTextColumn(column)) ++column;
  if (column >= mGrid->columnCount()) return;
  mGrid->setCurrentCell(row, column);
  mGrid->scrollToItem(mGrid->item(row, column));
  mGrid->setFocus();
  // The cell opens with its placeholder value selected, so that typing replaces it.
  if (mGrid->openEditor() == nullptr) mGrid->edit(mGrid->currentIndex());
  if (auto* editor = qobject_cast<QLineEdit*>(mGrid->openEditor())) {
    editor->setFocus();
    editor->selectAll();
  }
}

void TTableForm::insertRowClick() {
  if (mTable == nullptr || !commitCurrentCell()) return;
  const int row = mGrid->currentRow();
  if (row < 0 || row >= mTable->rowCount()) {
    ShowInformation(this, tr(kRowNotValid));
    return;
  }
  const bool allShown = mShownRows >= mTable->rowCount();
  if (!mTable->insertRows(row)) return;
  if (allShown) mShownRows = std::min(mTable->rowCount(), kMaxShownRows);
  mTable->setModified(true);
  const int column = std::max(mGrid->currentColumn(), 0);
  rebuild();
  editNewRow(row - row % mTable->rowGroup(), column);
}

void TTableForm::deleteRowClick() {
  if (mTable == nullptr || !commitCurrentCell()) return;
  const int row = mGrid->currentRow();
  if (row < 0 || row >= mTable->rowCount()) {
    ShowInformation(this, tr(kRowNotValid));
    return;
  }
  if (!mTable->deleteRows(row)) return;
  mShownRows = std::min(mShownRows, mTable->rowCount());
  mTable->setModified(true);
  rebuild();
}

void TTableForm::gridFocusChanged(QWidget* old, QWidget* now) {
  // Leaving the grid for another control of this window commits the cell; a message box
  // or another window is no such move.
  if (mRestoring || mTable == nullptr || old == nullptr || now == nullptr) return;
  const bool wasInGrid = old == mGrid || mGrid->isAncestorOf(old);
  const bool nowInGrid = now == mGrid || mGrid->isAncestorOf(now);
  if (!wasInGrid || nowInGrid || !isAncestorOf(now)) return;
  if (!commitCurrentCell()) mGrid->setFocus();
}

void TTableForm::closeWindow() {
  mForceClose = true;
  if (mTable != nullptr) mTable->setWindow(nullptr);
  mTable = nullptr;
  QWidget* frame = parentWidget();
  if (auto* window = qobject_cast<QMdiSubWindow*>(frame)) {
    window->close();
  } else if (auto* dialog = qobject_cast<QDialog*>(frame)) {
    dialog->reject();
  } else {
    close();
  }
}

void TTableForm::keyPressEvent(QKeyEvent* event) {
  // Esc closes a table window as it closes a dialog; an open cell editor takes the first Esc
  // itself, to give the typing up.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      window->close();
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void TTableForm::closeEvent(QCloseEvent* event) {
  if (!mForceClose && !commitCurrentCell()) {
    event->ignore();
    return;
  }
  if (mTable != nullptr) mTable->setWindow(nullptr);
  mTable = nullptr;
  event->accept();
}

// ---------------------------------------------------------------------------------------
// Showing a table

namespace {

/// The modal frame of a table window; it closes only when the window's last entry stores.
class TTableDialog : public QDialog {
public:
  explicit TTableDialog(QWidget* parent) : QDialog(parent) {}
  TTableForm* form = nullptr;

  void done(int result) override {
    if (form != nullptr && !form->close()) return;
    form = nullptr;
    QDialog::done(result);
  }
};

}  // namespace

TTableForm* ShowTable(app::TGridTable& table, QMdiArea* area) {
  if (table.shownColumnCount() == 0) return nullptr;
  if (auto* open = dynamic_cast<TTableForm*>(table.window())) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
      window->showNormal();
      if (area != nullptr) area->setActiveSubWindow(window);
    }
    open->activateWindow();
    return open;
  }
  auto* form = new TTableForm(table, area);
  if (area == nullptr) {
    form->show();
    return form;
  }
  QMdiSubWindow* window = area->addSubWindow(
      form, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->adjustSize();
  area->setActiveSubWindow(window);
  return form;
}

void ShowTableModal(app::TGridTable& table, QWidget* parent) {
  if (table.shownColumnCount() == 0) return;
  TTableDialog dialog(parent);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* form = new TTableForm(table, nullptr, &dialog);
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  layout->addWidget(form);
  dialog.form = form;
  dialog.setWindowTitle(form->windowTitle());
  dialog.exec();
  // The table forgets the window before the dialog frees it.
  if (form->table() != nullptr) form->table()->setWindow(nullptr);
}

}  // namespace korva::ui
