// The table window: commits through the columns, linked depths, refused moves and close,
// Enter navigation, row buttons and the size that shows whole rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QKeyEvent>

#include "app/controls/ui/table_form.h"
#include "app/project/project_tables.h"
#include "tests/app/ui/qt_warning_guard.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using testing::TMessageRecorder;

/// A depth table: top and bottom depth of each row, linked to the neighbouring rows.
class TableFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    table.setCaption("Depths");
    table.setTopLeft("Row");
    table.setMinRows(1);
    table.setMaxRows(30);
    table.addColumn(std::make_unique<app::TFloatColumn>("L2", 0.0, /*topDepth=*/true)).setHeaderLines({"Top"});
    table.addColumn(std::make_unique<app::TFloatColumn>("L2")).setHeaderLines({"Bottom", "of row"});
    table.setRowCount(3);
    area.resize(1000, 700);
    area.show();
    area.activateWindow();
  }
  // Every table test fails on a warning of Qt's item views.
  void TearDown() override { EXPECT_TRUE(qtWarnings.warnings.isEmpty()) << qtWarnings.warnings.join('\n').toStdString(); }

  TTableForm* open() {
    TTableForm* form = ShowTable(table, &area);
    EXPECT_NE(form, nullptr);
    return form;
  }

  /// Types text into the editor of a cell, as the user would before leaving it.
  static void type(TTableForm& form, int row, int column, const QString& text) {
    TTableGrid* grid = form.grid();
    grid->setCurrentCell(row, column);
    if (grid->openEditor() == nullptr) grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(grid->openEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
  }

  static QString shown(TTableForm& form, int row, int column) { return form.grid()->item(row, column)->text(); }

  app::TTableRegistry registry;
  app::TGridTable table{registry};
  QMdiArea area;
  TMessageRecorder boxes;
  testing::TQtWarningGuard qtWarnings;
};

TEST_F(TableFormTest, MovingCommitsTheEntryAndShowsLinkedDepthsAtOnce) {
  TTableForm* form = open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Depths "));
  EXPECT_EQ(form->headerLineCount(), 2);
  EXPECT_EQ(form->grid()->model()->headerData(1, Qt::Horizontal).toString().trimmed(), QStringLiteral("Bottom\nof row (ft)"));
  type(*form, 0, 1, "2*pi");
  form->grid()->setCurrentCell(1, 1);
  EXPECT_EQ(shown(*form, 0, 1), QStringLiteral("6.2831853"));
  // The top of the next row follows the bottom of this one without a refresh of its own.
  EXPECT_EQ(shown(*form, 1, 0), QStringLiteral("6.2831853"));
  EXPECT_NEAR(table.column(0).getFloat(1), 6.2831853, 1e-6);
  EXPECT_TRUE(table.isModified());
  EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(TableFormTest, WalkingThroughCellsChangesNothing) {
  TTableForm* form = open();
  form->grid()->setCurrentCell(0, 0);
  form->grid()->setCurrentCell(1, 1);
  form->grid()->setCurrentCell(2, 0);
  EXPECT_FALSE(table.isModified());
}

TEST_F(TableFormTest, ABadEntryRefusesTheMoveAndTheClose) {
  TTableForm* form = open();
  QMdiSubWindow* window = area.subWindowList().first();
  type(*form, 1, 1, "5+");
  form->grid()->setCurrentCell(2, 1);
  ASSERT_EQ(boxes.messages.size(), 1);
  EXPECT_TRUE(boxes.messages.first().startsWith("Entry could not be evaluated:\n"));
  EXPECT_EQ(form->grid()->currentRow(), 1);
  EXPECT_EQ(form->grid()->currentColumn(), 1);
  EXPECT_EQ(shown(*form, 1, 1), QStringLiteral("5+"));  // the typed text stays

  EXPECT_FALSE(window->close());
  EXPECT_EQ(boxes.messages.size(), 2);
  EXPECT_EQ(table.window(), form);
  EXPECT_DOUBLE_EQ(table.column(1).getFloat(1), 0.0);

  // Corrected, the window closes and the table forgets it.
  auto* editor = qobject_cast<QLineEdit*>(form->grid()->openEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText("7");
  EXPECT_TRUE(window->close());
  EXPECT_EQ(table.window(), nullptr);
  EXPECT_DOUBLE_EQ(table.column(1).getFloat(1), 7.0);
}

TEST_F(TableFormTest, EnterMovesDownThenToTheNextColumnAndWrapsToTheFirst) {
  TTableForm* form = open();
  TTableGrid* grid = form->grid();
  struct Step {
    int row, column, nextRow, nextColumn;
  } const steps[] = {{0, 0, 1, 0}, {2, 0, 0, 1}, {2, 1, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::PrintToString(s.row) + "," + ::testing::PrintToString(s.column));
    grid->setCurrentCell(s.row, s.column);
    form->enterPressed();
    EXPECT_EQ(grid->currentRow(), s.nextRow);
    EXPECT_EQ(grid->currentColumn(), s.nextColumn);
  }
  // Enter in the open editor commits and moves.
  type(*form, 0, 1, "3");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(grid->openEditor(), &enter);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(table.column(1).getFloat(0), 3.0);
}

TEST_F(TableFormTest, TwentyFiveRowsShowTenWholeRowsWithAScrollBar) {
  table.setRowCount(25);
  TTableForm* form = open();
  QApplication::processEvents();
  EXPECT_EQ(form->shownDataRows(), 10);
  TTableGrid* grid = form->grid();
  EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(grid->viewport()->height(), 10 * grid->rowHeight(0));
  int columnsWidth = 0;
  for (int c = 0; c < grid->columnCount(); ++c) columnsWidth += grid->columnWidth(c);
  EXPECT_EQ(grid->viewport()->width(), columnsWidth);
  // The row labels count from 1.
  EXPECT_EQ(grid->model()->headerData(24, Qt::Vertical).toString(), QStringLiteral("25"));
}

TEST_F(TableFormTest, RowButtonsFollowTheRowLimits) {
  table.setMaxRows(4);
  TTableForm* form = open();
  EXPECT_FALSE(form->addButton()->isHidden());
  EXPECT_TRUE(form->addButton()->isEnabled());
  form->addRowClick();
  EXPECT_EQ(table.rowCount(), 4);
  EXPECT_EQ(form->shownDataRows(), 4);
  EXPECT_FALSE(form->addButton()->isEnabled());
  EXPECT_FALSE(form->insertButton()->isEnabled());
  form->grid()->setCurrentCell(3, 0);
  form->deleteRowClick();
  EXPECT_EQ(table.rowCount(), 3);
  EXPECT_TRUE(form->addButton()->isEnabled());
  EXPECT_EQ(form->grid()->rowCount(), 3);
}

// The row buttons take the focus from an open cell editor, which commits it on the way: the
// button then commits nothing twice, and Add Row leaves the cursor on the new row.
TEST_F(TableFormTest, RowButtonsAfterAnOpenEditorCommitOnceAndAddMovesToTheNewRow) {
  TTableForm* form = open();
  QApplication::setActiveWindow(&area);
  for (int round = 0; round < 2; ++round) {
    type(*form, 0, 1, QString::number(5 + round));
    form->addButton()->setFocus();
    QApplication::processEvents();
    form->addButton()->click();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(table.column(1).getFloat(0), 5.0 + round);
    EXPECT_EQ(form->grid()->currentRow(), table.rowCount() - 1);
    EXPECT_EQ(form->grid()->currentColumn(), 1);
  }
  type(*form, 1, 1, "12");
  form->deleteButton()->setFocus();
  QApplication::processEvents();
  form->deleteButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(table.rowCount(), 4);
}

// Typing in a new row replaces its placeholder value; Esc gives up the typing in progress.
TEST_F(TableFormTest, ANewRowIsTypedOverAndEscGivesUpTheTyping) {
  TTableForm* form = open();
  QApplication::setActiveWindow(&area);
  form->grid()->setCurrentCell(0, 1);
  form->addRowClick();
  QApplication::processEvents();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("0"));
  EXPECT_EQ(editor->selectedText(), editor->text());
  testing::TypeKeys(editor, "95");
  testing::PressKey(editor, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(table.column(1).getFloat(3), 95.0);

  form->grid()->setCurrentCell(3, 1);
  if (form->grid()->openEditor() == nullptr) form->grid()->edit(form->grid()->currentIndex());
  editor = qobject_cast<QLineEdit*>(form->grid()->openEditor());
  ASSERT_NE(editor, nullptr);
  testing::TypeKeys(editor, "7");
  testing::PressKey(editor, Qt::Key_Escape);
  form->grid()->setCurrentCell(0, 0);
  EXPECT_EQ(shown(*form, 3, 1), QStringLiteral("95"));
  EXPECT_DOUBLE_EQ(table.column(1).getFloat(3), 95.0);
  EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST(TableFormLayers, SoilLayerTableHasChoicesButtonsAndFixedPropertyTables) {
  TMessageRecorder boxes;
  app::TProjectTables tables;
  tables.soilLayers.setRowCount(2);
  QMdiArea area;
  area.show();
  TTableForm* form = ShowTable(tables.soilLayers, &area);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->commentsLabel()->isHidden());
  auto* soil = qobject_cast<QComboBox*>(form->grid()->cellWidget(1, 0));
  ASSERT_NE(soil, nullptr);
  soil->setCurrentIndex(1);  // clay
  EXPECT_EQ(tables.soilType(1), app::kSoilClay);
  EXPECT_TRUE(tables.soilLayers.isModified());

  auto* layer = qobject_cast<QPushButton*>(form->grid()->cellWidget(1, 2));
  ASSERT_NE(layer, nullptr);
  layer->click();
  ASSERT_EQ(area.subWindowList().size(), 2);
  auto* nested = dynamic_cast<TTableForm*>(area.subWindowList().last()->widget());
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->table(), &tables.layerData(1));
  EXPECT_TRUE(nested->windowTitle().endsWith("  2"));
  // Two fixed rows: top and bottom of the layer, no row buttons.
  EXPECT_TRUE(nested->addButton()->isHidden());
  // A second click brings the same window to the front.
  layer->click();
  EXPECT_EQ(area.subWindowList().size(), 2);

  // Closing the project's windows closes both.
  tables.closeWindows();
  QApplication::processEvents();
  EXPECT_EQ(tables.soilLayers.window(), nullptr);
  EXPECT_EQ(tables.layerData(1).window(), nullptr);
  EXPECT_TRUE(boxes.messages.isEmpty());
}

}  // namespace
}  // namespace korva::ui
