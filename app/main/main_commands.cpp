// The command table of the main window, and the building of its menus and toolbar from it.
#include "app/main/main_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "app/controls/ui/message_boxes.h"
#include "app/controls/ui/window_arrangement.h"
#include "app/design/ui/design_controller.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_options.h"
#include "app/dialogs/dlg_side_view.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_title.h"
#include "app/dialogs/dlg_tz_print.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_computation_methods.h"
#include "app/dialogs/frm_material.h"
#include "app/dialogs/frm_ncsection.h"
#include "app/dialogs/input_window.h"
#include "app/main/help_viewer.h"
#include "app/main/results_panel.h"
#include "app/main/main_form.h"
#include "app/main/project_paths.h"
#include "app/main/toolbar_icons.h"
#include "app/plot/graphics_menu.h"
#include "app/plot/ui/plot_form.h"
#include "common/version.h"

namespace korva::ui {

namespace {

constexpr const char* kAboutLine =
    "A program for analyzing the axial capacity and short-term settlement of driven piles under axial loading.";
constexpr const char* kUsersManual = "KORVA 2015 Users Manual.pdf";
constexpr const char* kTechnicalManual = "KORVATechnicalManual_off.bat";
constexpr const char* kUpdatePage = "https://www.maridon.com/korva/updates";
constexpr int kWindowMenuItems = 50;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

/// Returns a companion file of the open project (".kv7o", say).
QString ProjectCompanion(const TMainForm& form, const char* extension) {
  return CompanionFile(FromStd(form.project().FileName), QString::fromLatin1(extension));
}

/// Opens one of the maker's manuals with the system's handler when it was installed beside
/// the program; the user guide that ships with the program stands in for it otherwise.
void OpenManual(TMainForm& form, const char* document) {
  // Help is the program's own window: a machine without a browser or file handler still has it.
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(document);
  if (!QFileInfo::exists(path)) {
    ShowHelp(&form);
  } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    ShowMessage(&form, TMessageKind::Information,
                TMainForm::tr("No program is set up to open this document; the user guide is shown instead:"),
                QDir::toNativeSeparators(path));
    ShowHelp(&form);
  }
}

/// Window > Arrange Icons: minimised windows line up along the bottom edge of the client area.
void ArrangeIcons(TMainForm& form) {
  QMdiArea* area = form.mdiArea();
  int x = 0;
  for (QMdiSubWindow* window : area->subWindowList()) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    window->move(x, area->viewport()->height() - size.height());
    x += size.width();
  }
}

constexpr TMenuDefinition kMenus[] = {
    {TMenuId::File, "&File", TMenuId::File, true, [](TMainForm& f) { f.refreshFileMenu(); }},
    {TMenuId::Data, "Da&ta", TMenuId::Data, true, [](TMainForm& f) { f.updatePileShapeCommands(); }},
    {TMenuId::Options, "&Options", TMenuId::Options, true,
     [](TMainForm& f) { f.action("OptionsPrintTz")->setChecked(f.project().PrintsExtraTz()); }},
    {TMenuId::Units, "&Units", TMenuId::Options, false, [](TMainForm& f) { f.refreshUnitsMenu(); }},
    {TMenuId::Computation, "&Computation", TMenuId::Computation, true,
     [](TMainForm& f) { f.refreshComputationMenu(); }},
    {TMenuId::Graphics, "&Graphics", TMenuId::Graphics, false, [](TMainForm& f) { f.updateResultCommands(); }},
    {TMenuId::Window, "&Window", TMenuId::Window, false, [](TMainForm& f) { f.refreshWindowMenu(); }},
    {TMenuId::Help, "&Help", TMenuId::Help, true, nullptr},
};
static_assert(std::size(kMenus) == kMenuCount);

/// A Graphics item: opens its result plot (or the export dialog).
template <TResultPlot plot>
void ShowResult(TMainForm& form) {
  form.showResultPlot(plot);
}

using enum TMenuId;

constexpr TCommand kCommands[] = {
    {.menu = File, .name = "FileNew", .caption = "&New", .handler = [](TMainForm& f) { f.newProject(); },
     .key = Qt::CTRL | Qt::Key_N, .button = {"BtnNew", "New File", 1}},
    {.menu = File, .name = "FileOpen", .caption = "&Open...", .handler = [](TMainForm& f) { f.openProject(); },
     .key = Qt::CTRL | Qt::Key_O, .button = {"BtnOpen", "Open File", 2}},
    {.menu = File, .name = "FileSave", .caption = "&Save",
     .handler = [](TMainForm& f) { if (f.deactivateActiveChild()) f.save(); },
     .key = Qt::CTRL | Qt::Key_S, .button = {"BtnSave", "Save File", 3, true}},
    {.menu = File, .name = "FileSaveAs", .caption = "Save &As...",
     .handler = [](TMainForm& f) { if (f.deactivateActiveChild()) f.saveAs(); }},
    {.menu = File, .kind = TItemKind::Separator},
    {.menu = File, .kind = TItemKind::RecentFiles},
    {.menu = File, .name = "FileExit", .caption = "E&xit", .handler = [](TMainForm& f) { f.close(); }},

    {.menu = Data, .name = "DataTitle", .caption = "&Title",
     .handler = [](TMainForm& f) { ShowInputWindow<TdlgTitle>(f); }, .button = {"BtnTitle", "Title", 4}},
    {.menu = Data, .name = "DataMethod", .caption = "Computational &Method",
     .handler = [](TMainForm& f) { ShowInputWindow<TfrmComputationMethods>(f); },
     .button = {"BtnMethod", "Computational Method", 5}},
    {.menu = Data, .name = "DataMaterial", .caption = "&Pile Material",
     .handler = [](TMainForm& f) { ShowInputWindow<TfrmMaterial>(f); },
     .button = {"BtnMaterial", "Pile Material", 6}},
    {.menu = Data, .name = "DataCircular", .caption = "&Circular-Section Pile",
     .handler = [](TMainForm& f) { ShowInputWindow<TfrmCircularSection>(f); },
     .button = {"BtnCircular", "Circular Section", 7}},
    {.menu = Data, .name = "DataNoncircular", .caption = "&Noncircular-Section Pile",
     .handler = [](TMainForm& f) { ShowInputWindow<TfrmNCsection>(f); },
     .button = {"BtnNoncircular", "Non-Circular", 8}},
    {.menu = Data, .name = "DataSoilLayers", .caption = "Soi&l Layers",
     .handler = [](TMainForm& f) { ShowInputWindow<TDlgSoilLayers>(f); },
     .button = {"BtnSoilLayers", "Soil layer Data", 9, true}},
    {.menu = Data, .name = "DataCpt", .caption = "CPT &Data File (optional for cone-based method)",
     .handler = [](TMainForm& f) { ShowInputWindow<TDlgCptData>(f); }},

    {.menu = Units, .name = "OptionsEnglish", .caption = "&English Units (kips, ft, in)",
     .handler = [](TMainForm& f) { f.switchUnits(app::kEnglishUnits); }, .check = TCheck::OneOfMenu},
    {.menu = Units, .name = "OptionsSI", .caption = "&S.I. Units (kN, m, mm)",
     .handler = [](TMainForm& f) { f.switchUnits(app::kSiUnits); }, .check = TCheck::OneOfMenu},
    {.menu = Options, .name = "OptionsPrintTz", .caption = "&Print t-z Curves at Additional Depths ",
     .handler =
         [](TMainForm& f) {
           // The check mark shows the project's option, which only the window changes.
           f.action("OptionsPrintTz")->setChecked(f.project().PrintsExtraTz());
           ShowInputWindow<TDlgTZPrint>(f);
         },
     .check = TCheck::Toggle},
    {.menu = Options, .name = "OptionsControl", .caption = "Control &Options",
     .handler = [](TMainForm& f) { ShowInputWindow<TDlgOptions>(f); }},

    {.menu = Computation, .name = "CompRun", .caption = "&Run Analysis", .handler = [](TMainForm& f) { f.run(); },
     .key = QKeyCombination(Qt::Key_F9), .button = {"BtnRun", "Run Data File", 10}},
    {.menu = Computation, .name = "CompEditInput", .caption = "Edit &Input Text",
     .handler = [](TMainForm& f) { f.editInWordProcessor(FromStd(f.project().FileName)); }},
    {.menu = Computation, .name = "CompEditNotes", .caption = "Edit &Processor-Run Notes",
     .handler = [](TMainForm& f) { f.editInWordProcessor(ProjectCompanion(f, ".kv7r")); }},
    {.menu = Computation, .name = "CompEditOutput", .caption = "Edit &Output Text",
     .handler = [](TMainForm& f) { f.editInWordProcessor(ProjectCompanion(f, ".kv7o")); },
     .button = {"BtnViewOutput", "View Output", 11}},
    {.menu = Computation, .name = "CompViewProfile", .caption = "&View Soil Layer Coordinates",
     .handler = [](TMainForm& f) { ShowInputWindow<TDlgSideView>(f); },
     .button = {"BtnViewProfile", "View Soil Profile", 12, true}},
    {.menu = Computation, .name = "CompEditGrlweap", .caption = "Edit &GRLWeap Data File",
     .handler = [](TMainForm& f) { f.editInWordProcessor(ProjectCompanion(f, ".gwi")); }},

    {.menu = Graphics, .name = "Graphics0", .caption = "&Unit Skin Friction vs Depth",
     .handler = ShowResult<TResultPlot::UnitSkinFriction>},
    {.menu = Graphics, .name = "Graphics1", .caption = "Accumulated &Skin Friction vs Depth",
     .handler = ShowResult<TResultPlot::SkinFriction>},
    {.menu = Graphics, .name = "Graphics2", .caption = "&Tip Resistance vs Depth",
     .handler = ShowResult<TResultPlot::TipResistance>},
    {.menu = Graphics, .name = "Graphics3", .caption = "Total &Capacity vs Depth",
     .handler = ShowResult<TResultPlot::TotalCapacity>, .button = {"BtnTotalCapacity", "Total Capacity", 13}},
    {.menu = Graphics, .name = "Graphics4", .caption = "Load &Distribution",
     .handler = ShowResult<TResultPlot::LoadDistribution>},
    {.menu = Graphics, .name = "Graphics5", .caption = "Combined &Plot", .handler = ShowResult<TResultPlot::Combined>,
     .button = {"BtnCombined", "Combined Plot", 14}},
    {.menu = Graphics, .name = "Graphics6", .caption = "&Axial Load vs Settlement",
     .handler = ShowResult<TResultPlot::AxialLoadSettlement>,
     .button = {"BtnLoadSettlement", "Load vs. Settlement", 16}},
    {.menu = Graphics, .name = "Graphics7", .caption = "Internally-Generated t-&z Curves",
     .handler = ShowResult<TResultPlot::TzCurves>, .button = {"BtnTzCurves", "t-z Curves", 15}},
    {.menu = Graphics, .name = "Graphics8", .caption = "&Extra t-z curves at User Specified Depths",
     .handler = ShowResult<TResultPlot::ExtraTzCurves>},
    {.menu = Graphics, .name = "Graphics9", .caption = "Internally-Generated &Q-w Curve",
     .handler = ShowResult<TResultPlot::QwCurve>},
    {.menu = Graphics, .kind = TItemKind::Separator},
    {.menu = Graphics, .name = "Graphics10", .caption = "E&xport Plots to Excel",
     .handler = ShowResult<TResultPlot::ExportToExcel>},

    {.menu = Window, .name = "WindowCascade", .caption = "&Cascade",
     .handler = [](TMainForm& f) { CascadeWindows(f.mdiArea(), IsInputWindow); }},
    {.menu = Window, .name = "WindowTile", .caption = "&Tile",
     .handler = [](TMainForm& f) { TileWindows(f.mdiArea(), IsInputWindow); }},
    {.menu = Window, .name = "WindowArrangeIcons", .caption = "&Arrange Icons", .handler = ArrangeIcons},
    {.menu = Window, .kind = TItemKind::WindowList},

    {.menu = Help, .name = "HelpContents", .caption = "&Contents", .handler = [](TMainForm& f) { ShowHelp(&f); },
     .standardKey = QKeySequence::HelpContents},
    {.menu = Help, .name = "HelpUsersManual", .caption = "&User's Manual",
     .handler = [](TMainForm& f) { OpenManual(f, kUsersManual); }},
    {.menu = Help, .name = "HelpTechnicalManual", .caption = "&Technical Manual",
     .handler = [](TMainForm& f) { OpenManual(f, kTechnicalManual); }},
    {.menu = Help, .name = "HelpAbout", .caption = "&About...",
     .handler =
         [](TMainForm& f) {
           QMessageBox::about(&f, TMainForm::tr("About KORVA"),
                              QStringLiteral("<b>KORVA 2015</b> (WINKORVA2015, version %1)<p>").arg(QString::fromLatin1(korva::kVersion)) +
                                  TMainForm::tr(kAboutLine));
         }},
    {.menu = Help, .name = "HelpUpdates", .caption = "Check for U&pdates",
     .handler =
         [](TMainForm& f) {
           if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(kUpdatePage)))) {
             ShowMessage(&f, TMessageKind::Information,
                         TMainForm::tr("No web browser could be started. The updates are listed at this address:"),
                         QString::fromLatin1(kUpdatePage));
           }
         }},
};

/// Returns a toolbar tooltip: the button's name, the menu command it stands for and that
/// command's shortcut, such as "Save File: File > Save (Ctrl+S)".
QString ToolTipText(const QString& hint, const QAction* command) {
  if (command == nullptr) return hint;
  QString menu;
  for (const QObject* object : command->associatedObjects()) {
    if (const auto* owner = qobject_cast<const QMenu*>(object)) {
      menu = owner->title();
      break;
    }
  }
  QString text = hint + QStringLiteral(": ");
  if (!menu.isEmpty()) text += QString(menu).remove('&') + QStringLiteral(" > ");
  text += QString(command->text()).remove('&').trimmed();
  if (!command->shortcut().isEmpty()) {
    text += QStringLiteral(" (%1)").arg(command->shortcut().toString(QKeySequence::NativeText));
  }
  return text;
}

// The Graphics menu items follow the order of the plot module's items one for one.
static_assert(kResultPlotCount == app::kGraphicsItemCount);
static_assert(static_cast<int>(TResultPlot::ExportToExcel) == static_cast<int>(app::TGraphicsItem::ExportToExcel));
static_assert(static_cast<int>(TResultPlot::Combined) == static_cast<int>(app::TGraphicsItem::CombinedPlot));
static_assert(static_cast<int>(TResultPlot::QwCurve) == static_cast<int>(app::TGraphicsItem::QwCurve));

app::TGraphicsItem GraphicsItem(TResultPlot plot) { return static_cast<app::TGraphicsItem>(plot); }

}  // namespace

std::span<const TMenuDefinition> MainWindowMenus() { return kMenus; }
std::span<const TCommand> MainWindowCommands() { return kCommands; }

QAction* TMainForm::addCommand(const char* name, const QString& caption, const std::function<void()>& handler) {
  auto* command = new QAction(caption, this);
  command->setObjectName(QString::fromLatin1(name));
  if (handler) connect(command, &QAction::triggered, this, handler);
  return command;
}

QAction* TMainForm::action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void TMainForm::createCommands() {
  for (const TMenuDefinition& definition : MainWindowMenus()) {
    const bool submenu = definition.parent != definition.id;
    QMenu* menu = submenu ? this->menu(definition.parent)->addMenu(tr(definition.caption))
                          : menuBar()->addMenu(tr(definition.caption));
    mMenus[static_cast<std::size_t>(definition.id)] = menu;
    const bool storesEdits = definition.storesEdits;
    const TCommandHandler refresh = definition.refresh;
    connect(menu, &QMenu::aboutToShow, this, [this, storesEdits, refresh] {
      if (storesEdits) deactivateActiveChild();
      if (refresh != nullptr) refresh(*this);
    });
  }

  std::array<QActionGroup*, kMenuCount> groups{};
  std::vector<const TCommand*> buttons;
  for (const TCommand& command : MainWindowCommands()) {
    QMenu* menu = this->menu(command.menu);
    switch (command.kind) {
      case TItemKind::Separator:
        menu->addSeparator();
        continue;
      case TItemKind::RecentFiles:
        for (int n = 0; n < kRecentFileCount; ++n) {
          QAction* item = addCommand(QByteArray("FileRecent" + QByteArray::number(n + 1)).constData(), {}, [this, n] {
            if (deactivateActiveChild()) openByExtension(mSettings.RecentFiles[static_cast<std::size_t>(n)]);
          });
          item->setVisible(false);
          mRecentActions[static_cast<std::size_t>(n)] = item;
          menu->addAction(item);
        }
        mRecentSeparator = menu->addSeparator();
        continue;
      case TItemKind::WindowList:
        mWindowSeparator = menu->addSeparator();
        for (int i = 0; i < kWindowMenuItems; ++i) {
          QAction* item = new QAction(this);
          item->setVisible(false);
          connect(item, &QAction::triggered, this, [this, i] {
            const QList<QMdiSubWindow*> windows = mMdiArea->subWindowList();
            if (i < windows.size()) mMdiArea->setActiveSubWindow(windows[i]);
          });
          mWindowActions.push_back(item);
          menu->addAction(item);
        }
        continue;
      case TItemKind::Command:
        break;
    }
    const TCommandHandler handler = command.handler;
    QAction* item = addCommand(command.name, tr(command.caption), [this, handler] { handler(*this); });
    if (command.key != QKeyCombination()) item->setShortcut(QKeySequence(command.key));
    if (command.standardKey != QKeySequence::UnknownKey) item->setShortcut(command.standardKey);
    if (command.check != TCheck::None) item->setCheckable(true);
    if (command.check == TCheck::OneOfMenu) {
      QActionGroup*& group = groups[static_cast<std::size_t>(command.menu)];
      if (group == nullptr) group = new QActionGroup(this);
      group->addAction(item);
    }
    menu->addAction(item);
    if (command.button.name != nullptr) buttons.push_back(&command);
  }
  for (int i = 0; i < kResultPlotCount; ++i) {
    mResultActions[static_cast<std::size_t>(i)] = action(QByteArray("Graphics" + QByteArray::number(i)).constData());
  }

  mToolBar = addToolBar(tr("Speed buttons"));
  mToolBar->setObjectName(QStringLiteral("SpeedBar"));
  mToolBar->setIconSize(QSize(24, 24));
  mToolBar->setMovable(false);
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const TCommand* a, const TCommand* b) { return a->button.place < b->button.place; });
  for (const TCommand* command : buttons) {
    // A button does what its menu command does; it has an object name of its own so that the
    // two can be told apart.
    const TCommandHandler handler = command->handler;
    const QString hint = tr(command->button.hint);
    QAction* item = addCommand(command->button.name, hint, [this, handler] { handler(*this); });
    item->setIcon(ToolbarIcon(QString::fromLatin1(command->button.name)));
    item->setToolTip(ToolTipText(hint, action(command->name)));
    item->setStatusTip(hint);
    mToolBar->addAction(item);
    if (command->button.separatorAfter) mToolBar->addSeparator();
  }
}

void TMainForm::addDesignCommands() {
  mDesign = new TDesignController(*this, this);
  // Export PDF follows Save As; Design Load and Required Penetration end the Computation menu.
  QMenu* file = fileMenu();
  const QList<QAction*> items = file->actions();
  QAction* before = nullptr;
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    if (items[i] == action("FileSaveAs")) before = items[i + 1];
  }
  file->insertAction(before, mDesign->exportPdfAction());
  connect(file, &QMenu::aboutToShow, mDesign, &TDesignController::updateCommands);
  addDockWidget(Qt::BottomDockWidgetArea, mDesign->summaryDock());
  // The two summaries are stacked, each the full width of the window, so that their columns
  // fit without scrolling on a 1024 x 768 screen.
  splitDockWidget(mResultsPanel, mDesign->summaryDock(), Qt::Vertical);
  computationMenu()->addSeparator();
  computationMenu()->addAction(mDesign->designLoadAction());
  computationMenu()->addAction(mDesign->requiredPenetrationAction());
  connect(this, &TMainForm::projectReplaced, mDesign, &TDesignController::readForProject);
  connect(this, &TMainForm::projectWritten, mDesign, &TDesignController::writeForProject);
  connect(this, &TMainForm::resultsReloaded, mDesign, &TDesignController::refresh);
  mDesign->refresh();
}

void TMainForm::refreshFileMenu() {
  const int count = mSettings.count();
  const QString current = QDir::currentPath();
  for (int n = 0; n < kRecentFileCount; ++n) {
    QAction* item = mRecentActions[static_cast<std::size_t>(n)];
    item->setVisible(n < count);
    if (n < count) item->setText(mSettings.recentCaption(n + 1, current));
  }
  mRecentSeparator->setVisible(count > 0);
}

void TMainForm::refreshComputationMenu() {
  const QString fileName = FromStd(mProject->FileName);
  action("CompEditInput")->setEnabled(QFileInfo::exists(fileName));
  action("CompEditNotes")->setEnabled(QFileInfo::exists(CompanionFile(fileName, ".kv7r")));
  action("CompEditOutput")->setEnabled(QFileInfo::exists(CompanionFile(fileName, ".kv7o")));
  action("CompEditGrlweap")->setEnabled(QFileInfo::exists(CompanionFile(fileName, ".gwi")));
}

void TMainForm::refreshWindowMenu() {
  const QList<QMdiSubWindow*> windows = mMdiArea->subWindowList();
  for (int i = 0; i < kWindowMenuItems; ++i) {
    QAction* item = mWindowActions[static_cast<std::size_t>(i)];
    item->setVisible(i < windows.size());
    if (i < windows.size()) item->setText(windows[i]->windowTitle());
  }
  mWindowSeparator->setVisible(!windows.isEmpty());
}

void TMainForm::refreshUnitsMenu() {
  action("OptionsEnglish")->setChecked(mProject->IsEnglish());
  action("OptionsSI")->setChecked(mProject->IsSi());
}

void TMainForm::updatePileShapeCommands() {
  const bool circular = mProject->IsCircular;
  action("DataCircular")->setEnabled(circular);
  action("BtnCircular")->setEnabled(circular);
  action("DataNoncircular")->setEnabled(!circular);
  action("BtnNoncircular")->setEnabled(!circular);
  // The section window that no longer fits the pile goes; its values were stored.
  QWidget* stale = circular ? static_cast<QWidget*>(FindInputWindow<TfrmNCsection>(mMdiArea))
                            : static_cast<QWidget*>(FindInputWindow<TfrmCircularSection>(mMdiArea));
  if (stale != nullptr) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(stale->parentWidget())) frame->close();
  }
}

app::TGraphicsMenuState TMainForm::graphicsState() const {
  app::TGraphicsMenuState state;
  state.resultsLoaded = mPlots.ResultsLoaded;
  state.plotDataFileExists = QFileInfo::exists(CompanionFile(FromStd(mProject->FileName), ".kv7p"));
  state.printExtraTz = mProject->PrintsExtraTz();
  state.tension = mProject->IsTension();
  return state;
}

void TMainForm::updateResultCommands() {
  const app::TGraphicsMenuState state = graphicsState();
  for (int i = 0; i < kResultPlotCount; ++i) {
    const auto plot = static_cast<TResultPlot>(i);
    resultAction(plot)->setEnabled(app::GraphicsItemEnabled(GraphicsItem(plot), state));
  }
  for (const TCommand& command : MainWindowCommands()) {
    if (command.menu == TMenuId::Graphics && command.button.name != nullptr) {
      action(command.button.name)->setEnabled(app::ResultButtonsEnabled(state));
    }
  }
}

void TMainForm::showResultPlot(TResultPlot plot) {
  // The enabling is checked again: a toolbar button stays enabled until the next check while
  // the plot data file may have gone meanwhile.
  if (!app::GraphicsItemEnabled(GraphicsItem(plot), graphicsState())) return;
  if (app::TGraphPlot* graph = app::GraphicsItemPlot(mPlots, GraphicsItem(plot))) {
    app::ShowPlot(mMdiArea, *graph);
    return;
  }
  if (plot == TResultPlot::ExportToExcel) exportPlots();
}

}  // namespace korva::ui
