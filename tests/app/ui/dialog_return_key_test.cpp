// Return in the dialogs: each has one default button, which Return presses from its fields;
// in a table cell being edited, or in a field that edits a list entry, Return stays there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/unit_templates.h"
#include "app/design/design_options.h"
#include "app/design/ui/dlg_design.h"
#include "app/dialogs/dlg_cpt_import.h"
#include "app/dialogs/dlg_export.h"
#include "app/dialogs/dlg_soils.h"
#include "app/loadtest/load_test.h"
#include "app/loadtest/ui/dlg_load_test.h"
#include "app/plot/result_plots.h"
#include "app/plot/ui/chart_form.h"
#include "app/plot/ui/page_setup_dialog.h"
#include "app/plot/ui/plot_dialogs.h"
#include "app/project/program_data.h"
#include "tests/app/ui/plot_window_support.h"

namespace korva::ui {
namespace {

using app::testing::KeyClick;

QPushButton* DefaultButton(QDialog& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->isDefault()) return button;
  }
  return nullptr;
}

// Counts the presses of a button.
struct TPresses {
  explicit TPresses(QPushButton* button) {
    QObject::connect(button, &QPushButton::clicked, button, [this] { ++count; });
  }
  int count = 0;
};

// Shows the dialog (the focus on its first field) and returns its default button, cut off
// from its own work (a file dialog, say) so that a press only counts.
QPushButton* PrepareDialog(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  QApplication::processEvents();
  QPushButton* button = DefaultButton(dialog);
  if (button != nullptr) {
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    // Import waits for a file; the key's way to the button is what is checked here.
    button->setEnabled(true);
  }
  return button;
}

TEST(DialogReturnKey, EveryDialogHasOneDefaultButtonThatReturnPresses) {
  app::TResultPlots plots;
  QPrinter printer;
  app::TPageSetupValues pageValues;
  QImage bitmap;
  app::TProjectTables tables;
  app::TProgramData project(tables);  // one layer, as a new project has
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* defaultText;
  };
  const Case cases[] = {
      {"design load", [] { return std::make_unique<TDlgDesign>(app::DefaultDesignOptions(), app::kSiUnits); }, "OK"},
      {"load test", [] { return std::make_unique<TDlgLoadTest>(app::TLoadTest{}); }, "OK"},
      {"CPT import", [] { return std::make_unique<TDlgCptImport>(app::kSiUnits); }, "&Import"},
      {"export", [&] { return std::make_unique<TDlgExport>(plots.all(), std::vector<bool>(10, true), QString()); },
       "Generate Excel File"},
      {"page setup", [&] { return std::make_unique<app::TPageSetupForm>(pageValues, printer); }, "OK"},
      {"graph caption", [] { return std::make_unique<app::TfrmGraphCaption>("Title", true); }, "&OK"},
      {"legend", [] { return std::make_unique<app::TfrmLineNames>(QStringList{"A", "B"}); }, "&OK"},
      {"active curves", [] { return std::make_unique<app::TfrmActiveLines>(QStringList{"A"}, std::vector<bool>{true}); },
       "&OK"},
      {"save attributes", [&] { return std::make_unique<app::TdlgFormat>(&bitmap, true); }, "OK"},
      {"adhesion charts", [] { return std::make_unique<app::TChartForm>(); }, "Close"},
      {"soil layer", [&] { return std::make_unique<TDlgSoils>(project, 0); }, "Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QDialog> dialog = c.make();
    EXPECT_EQ(DefaultButtonCount(dialog.get()), 1);
    QPushButton* button = PrepareDialog(*dialog);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), c.defaultText);
    // Return from the focused field, or from the dialog itself when nothing has the focus.
    QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog.get();
    TPresses pressed(button);
    KeyClick(focus, Qt::Key_Return);
    EXPECT_EQ(pressed.count, 1) << focus->metaObject()->className();
  }
}

TEST(DialogReturnKey, ReturnCommitsAnEditedCellOrListEntryAndLeavesTheDialogOpen) {
  TDlgLoadTest dialog{app::TLoadTest{}};
  QPushButton* ok = PrepareDialog(dialog);
  ASSERT_NE(ok, nullptr);
  TPresses pressed(ok);
  QTableWidget* table = dialog.table();
  table->setFocus();
  table->setCurrentCell(0, 0);
  if (table->item(0, 0) == nullptr) table->setItem(0, 0, new QTableWidgetItem);
  table->editItem(table->item(0, 0));
  QApplication::processEvents();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("1200");
  KeyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(pressed.count, 0);
  EXPECT_EQ(table->item(0, 0)->text(), "1200");
  // Out of the cell, Return is OK again.
  KeyClick(table, Qt::Key_Return);
  EXPECT_EQ(pressed.count, 1);

  app::TfrmLineNames names({"FHWA", "USACE"});
  QPushButton* namesOk = PrepareDialog(names);
  ASSERT_NE(namesOk, nullptr);
  TPresses namesPressed(namesOk);
  names.edLine->setFocus();
  names.edLine->setText("Federal");
  KeyClick(names.edLine, Qt::Key_Return);
  EXPECT_EQ(namesPressed.count, 0);
  EXPECT_EQ(names.names(), (QStringList{"Federal", "USACE"}));
  names.lbLines->setFocus();
  KeyClick(names.lbLines, Qt::Key_Return);
  EXPECT_EQ(namesPressed.count, 1);
}

}  // namespace
}  // namespace korva::ui
