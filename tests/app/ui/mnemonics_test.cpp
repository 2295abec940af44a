// Access keys: within each input window (with every tab shown in turn), and against the main
// window's menu bar, each Alt+letter means one thing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <functional>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/table_form.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_options.h"
#include "app/dialogs/dlg_side_view.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_soils.h"
#include "app/dialogs/dlg_title.h"
#include "app/dialogs/dlg_tz_print.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_computation_methods.h"
#include "app/dialogs/frm_material.h"
#include "app/dialogs/frm_ncsection.h"
#include "app/main/main_form.h"
#include "app/main/report_viewer.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

/// Returns the access key of a caption ("Da&ta" gives T), or a null character.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

/// Collects the access keys of the visible controls of a window that react to them.
void CollectKeys(QWidget* window, QMap<QChar, QStringList>& keys) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    const QChar key = AccessKey(text);
    if (!key.isNull() && !keys[key].contains(text)) keys[key] << text;
  }
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      const QChar key = AccessKey(tabs->tabText(i));
      if (!key.isNull() && !keys[key].contains(tabs->tabText(i))) keys[key] << tabs->tabText(i);
    }
  }
}

/// Fails for every access key used twice in the window's current state or taken by the menu bar.
void ExpectUniqueKeys(TMainForm& form, QWidget* window, const std::string& name) {
  QMap<QChar, QStringList> keys;
  for (QAction* menu : form.menuBar()->actions()) {
    const QChar key = AccessKey(menu->text());
    if (!key.isNull()) keys[key] << "menu " + menu->text();
  }
  CollectKeys(window, keys);
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    EXPECT_EQ(it.value().size(), 1) << name << ": Alt+" << QString(it.key()).toStdString() << " means "
                                    << it.value().join(" / ").toStdString();
  }
}

void ExpectUniqueKeysOnEveryTab(TMainForm& form, QWidget* window, const std::string& name) {
  const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
  if (tabs.isEmpty()) {
    ExpectUniqueKeys(form, window, name);
    return;
  }
  for (int i = 0; i < tabs.first()->count(); ++i) {
    if (!tabs.first()->isTabVisible(i)) continue;
    tabs.first()->setCurrentIndex(i);
    ExpectUniqueKeys(form, window, name + ", tab " + tabs.first()->tabText(i).toStdString());
  }
}

TEST(AccessKeys, EachMeansOneThingPerWindow) {
  QSettings("Maridon", "KORVA").clear();
  testing::TMessageRecorder boxes;
  TMainForm form;
  form.show();
  form.openFileName(testing::ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
      {"title", [&] { return ShowInputWindow<TdlgTitle>(form); }},
      {"methods", [&] { return ShowInputWindow<TfrmComputationMethods>(form); }},
      {"material", [&] { return ShowInputWindow<TfrmMaterial>(form); }},
      {"circular", [&] { return ShowInputWindow<TfrmCircularSection>(form); }},
      {"noncircular", [&] { return ShowInputWindow<TfrmNCsection>(form); }},
      {"soil layers", [&] { return ShowInputWindow<TDlgSoilLayers>(form); }},
      {"cpt", [&] { return ShowInputWindow<TDlgCptData>(form); }},
      {"options", [&] { return ShowInputWindow<TDlgOptions>(form); }},
      {"t-z printing", [&] { return ShowInputWindow<TDlgTZPrint>(form); }},
      {"elevation view", [&] { return ShowInputWindow<TDlgSideView>(form); }},
      {"section table", [&] { return ShowTable(form.tables().sectionAreas, form.mdiArea()); }},
  };
  for (const auto& [name, open] : windows) {
    QWidget* window = open();
    ASSERT_NE(window, nullptr) << name;
    QCoreApplication::processEvents();
    ExpectUniqueKeysOnEveryTab(form, window, name);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->close();
  }
  for (int row = 0; row < form.tables().layerCount(); ++row) {
    TDlgSoils layer(form.project(), row, &form);
    ExpectUniqueKeysOnEveryTab(form, &layer, "layer " + std::to_string(row + 1));
  }
  TReportViewer viewer;
  ExpectUniqueKeys(form, &viewer, "report viewer");
}

// Every menu title and every menu item can be reached from the keyboard, and within one menu
// each letter means one item; Design Load is Alt+C, D.
TEST(AccessKeys, EveryMenuItemHasItsOwnLetter) {
  QSettings("Maridon", "KORVA").clear();
  TMainForm form;
  std::function<void(QMenu*, const QString&)> check = [&](QMenu* menu, const QString& path) {
    emit menu->aboutToShow();  // items that depend on the state show as the menu opens
    QMap<QChar, QStringList> keys;
    for (QAction* item : menu->actions()) {
      if (item->isSeparator() || !item->isVisible()) continue;
      const QChar key = AccessKey(item->text());
      EXPECT_FALSE(key.isNull()) << (path + " > " + item->text()).toStdString();
      if (!key.isNull()) keys[key] << item->text();
      if (item->menu() != nullptr) check(item->menu(), path + " > " + item->text());
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) {
      EXPECT_EQ(it.value().size(), 1) << path.toStdString() << ": " << it.value().join(" / ").toStdString();
    }
  };
  for (QAction* title : form.menuBar()->actions()) {
    EXPECT_FALSE(AccessKey(title->text()).isNull()) << title->text().toStdString();
    if (title->menu() != nullptr) check(title->menu(), title->text());
  }
  EXPECT_EQ(AccessKey(form.menu(TMenuId::Options)->title()), QChar('O'));
  QAction* designLoad = nullptr;
  for (QAction* item : form.computationMenu()->actions()) {
    if (item->objectName() == QLatin1String("CompDesignLoad")) designLoad = item;
  }
  ASSERT_NE(designLoad, nullptr);
  EXPECT_EQ(AccessKey(designLoad->text()), QChar('D'));
}

// Esc closes an input window and a table window as it closes a dialog; an entry being typed
// takes the first Esc, which gives the typing up and leaves the window open.
TEST(AccessKeys, EscClosesInputAndTableWindows) {
  QSettings("Maridon", "KORVA").clear();
  testing::TMessageRecorder boxes;
  TMainForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  TdlgTitle* title = ShowInputWindow<TdlgTitle>(form);
  ASSERT_NE(title, nullptr);
  QCoreApplication::processEvents();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  ASSERT_TRUE(title->isAncestorOf(focused));
  testing::PressKey(focused, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(FindInputWindow<TdlgTitle>(form.mdiArea()), nullptr);

  TDlgOptions* options = ShowInputWindow<TDlgOptions>(form);
  QCoreApplication::processEvents();
  auto* entry = options->findChild<TDataEdit*>();
  ASSERT_NE(entry, nullptr);
  entry->setFocus();
  const QString before = entry->text();
  testing::TypeKeys(entry, "7");
  testing::PressKey(entry, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(entry->text(), before);
  EXPECT_NE(FindInputWindow<TDlgOptions>(form.mdiArea()), nullptr);
  testing::PressKey(entry, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(FindInputWindow<TDlgOptions>(form.mdiArea()), nullptr);

  TTableForm* table = ShowTable(form.tables().sectionAreas, form.mdiArea());
  ASSERT_NE(table, nullptr);
  QCoreApplication::processEvents();
  testing::PressKey(table->grid(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.tables().sectionAreas.window(), nullptr);
  EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('\n').toStdString();
}

}  // namespace
}  // namespace korva::ui
