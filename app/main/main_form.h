// TMainForm: the frame window of WINKORVA2015: file commands, recent files, child windows,
// the analysis run and the result commands. Menus and toolbar come from the command table
// (main_commands.h), the engine call from TEngineRunner (engine_runner.h).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "app/dialogs/input_window_host.h"
#include "app/main/engine_runner.h"
#include "app/main/main_commands.h"
#include "app/main/user_settings.h"
#include "app/plot/graphics_menu.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"
#include "app/project/project_tables.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace korva::ui {

class TDesignController;
class TDlgExport;
class TDlgLoadTest;
class TResultsPanel;
class TLayerSkinPanel;

/// The frame window; the windows it opens see it through TInputWindowHost.
class TMainForm : public QMainWindow, public TInputWindowHost {
  Q_OBJECT

public:
  /// Creates the window with a new project; reads the user settings.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  QWidget* hostWidget() override { return this; }
  app::TProgramData& project() const override { return *mProject; }
  app::TProjectTables& tables() override { return mTables; }
  app::TResultPlots& plots() override { return mPlots; }
  QMdiArea* mdiArea() const override { return mMdiArea; }
  TUserSettings& settings() { return mSettings; }
  /// True while the last plot data file was read completely; false after New.
  bool resultsLoaded() const override { return mPlots.ResultsLoaded; }
  bool resultsCurrent() const override;
  /// Marks the results summary, the required penetration and the open graphs as out of date
  /// while an input differs from the one the loaded results were made from; a timer calls it
  /// as the user edits.
  void updateResultsState();

  /// Folder the engine library is loaded from (the program's folder by default; an
  /// installed program also looks in ../lib beside it).
  QString engineFolder() const { return mRunner.folder(); }
  void setEngineFolder(const QString& folder) { mRunner.setFolder(folder); }

  /// Runs the start-up steps: opens the project named by the first command-line argument
  /// (".kv7d" appended when its file name has no "."), else keeps the new project.
  void startUp(const QStringList& arguments);

  /// Frees the project and opens a project file in the given format (1 .kv7d, 2 .kv6d,
  /// 3 or 4 the oldest format); a partly readable file is opened with what was read.
  void openFileName(const QString& path, int formatCode);
  /// Opens a file chosen from the recent list or dropped on the window by its extension
  /// (.kv7d, .kv6d; others are not opened) after asking to save changes.
  void openByExtension(const QString& path);
  /// Asks "Do you want to save any changes?" when the project is modified. Returns false
  /// when the user cancels or when a Yes did not write the project.
  bool confirmSaveChanges();

  /// File > Save: writes the project or asks for a name. Returns true when written.
  bool save();
  /// File > Save As. Returns true when written.
  bool saveAs();
  /// File > New.
  void newProject();
  /// File > Open.
  void openProject();
  /// Computation > Run Analysis.
  void run();

  /// Options > Units: stores the edits of the active window, converts the project to the
  /// unit system (1 English, 2 SI) and shows the converted values in every open window. A
  /// refused entry in the active window leaves the units as they are.
  void switchUnits(int system);
  /// Enables the circular and noncircular pile commands from the project's section.
  void updatePileShapeCommands() override;
  /// Enables the result toolbar buttons and the Graphics menu items.
  void updateResultCommands() override;
  /// Writes the user settings.
  void saveSettings();
  QString wordProcessor() const override { return mSettings.WordProcessor; }
  void setWordProcessor(const QString& program) override;
  /// Moves a path to the front of the recent-file list and writes the settings.
  void updatePrevFile(const QString& path);
  /// Stores the edits of the active child window. Returns false when an entry was refused
  /// (the window then stays active).
  bool deactivateActiveChild() override;
  /// Opens a text file in the external editor the user set, or in the built-in viewer when
  /// none is set; shows "An error occurred in running the Word Processor" when the editor
  /// cannot be started.
  void editInWordProcessor(const QString& file) override;

  /// Opens a result plot's window in the MDI area (or brings back the open one) when its
  /// Graphics item is enabled; "Export Plots to Excel" opens the export dialog.
  virtual void showResultPlot(TResultPlot plot);
  /// Graphics > Export Plots to Excel: the export dialog over the result plots, each entry
  /// enabled when its Graphics item is, proposing a workbook named after the project beside it.
  void exportPlots();
  /// What the Graphics items' enabling depends on, as of now.
  app::TGraphicsMenuState graphicsState() const;
  /// The plots of the CPT window's qc view and of its converted views (SPT, Su), built
  /// from the project's CPT points. They live as long as the windows that may show them.
  app::TGraphPlot& cptPlot() override { return mCptPlot; }
  app::TGraphPlot& cptViewPlot() override { return mCptView; }

  /// Commands by their role, for tests and for the windows that come later.
  QAction* action(const char* name) const;
  QAction* resultAction(TResultPlot plot) const { return mResultActions[static_cast<std::size_t>(plot)]; }
  QMenu* fileMenu() const { return menu(TMenuId::File); }
  QMenu* computationMenu() const { return menu(TMenuId::Computation); }
  QMenu* windowMenu() const { return menu(TMenuId::Window); }
  QMenu* menu(TMenuId id) const { return mMenus[static_cast<std::size_t>(id)]; }
  QToolBar* toolBar() const { return mToolBar; }
  /// The results summary docked below the windows; shown while results are loaded.
  TResultsPanel* resultsPanel() const { return mResultsPanel; }
  TLayerSkinPanel* layerSkinPanel() const { return mLayerSkinPanel; }
  /// Refreshes the items of the menus as when they open.
  void refreshFileMenu();
  void refreshComputationMenu();
  void refreshWindowMenu();
  void refreshUnitsMenu();

signals:
  /// After New or Open replaced the project.
  void projectReplaced();
  /// After the project was written to its file.
  void projectWritten();
  /// After the result plots were read again (or found missing).
  void resultsReloaded();

protected:
  /// Asks for a project to open; returns an empty path when cancelled. `formatCode`
  /// receives the chosen filter's format.
  virtual QString askOpenFileName(int* formatCode);
  /// Asks for the name to save under; returns an empty path when cancelled.
  virtual QString askSaveFileName(const QString& proposed, const QString& title);
  /// Shows the export dialog modally.
  virtual void execExportDialog(TDlgExport& dialog);
  /// Shows the load-test window modally; true when it was closed with OK.
  virtual bool execLoadTestDialog(TDlgLoadTest& dialog);

  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  /// Builds the commands, the menus and the toolbar from the command table.
  void createCommands();
  void addDesignCommands();
  /// Computation > Load Test... (load_test_command.cpp).
  void addLoadTestCommand();
  void loadTestClick();
  QAction* addCommand(const char* name, const QString& caption, const std::function<void()>& handler);
  void setCaption();
  void newProjectData();
  void afterProjectChanged();
  bool writeProject(bool duringRun);
  bool runEngine();
  void loadResults(bool showMessages);
  void refreshResultsSummary();
  void childActivated(QMdiSubWindow* window);
  bool commitChild(QMdiSubWindow* window);
  void closeChildWindows();

  app::TProjectTables mTables;
  std::unique_ptr<app::TProgramData> mProject;
  app::TResultPlots mPlots;
  app::TGraphPlot mCptPlot;
  app::TGraphPlot mCptView;
  TUserSettings mSettings;
  TEngineRunner mRunner;

  QMdiArea* mMdiArea = nullptr;
  QPointer<QMdiSubWindow> mActiveChild;
  bool mCommitting = false;
  std::array<QMenu*, kMenuCount> mMenus{};
  QToolBar* mToolBar = nullptr;
  TResultsPanel* mResultsPanel = nullptr;
  TLayerSkinPanel* mLayerSkinPanel = nullptr;
  TDesignController* mDesign = nullptr;
  std::array<QAction*, kRecentFileCount> mRecentActions{};
  QAction* mRecentSeparator = nullptr;
  QAction* mWindowSeparator = nullptr;
  std::vector<QAction*> mWindowActions;
  std::array<QAction*, kResultPlotCount> mResultActions{};
  /// What the run that made the loaded results read of the project (RunInputText).
  std::string mRunInput;
};

}  // namespace korva::ui
