// TMainForm: the frame window of WINKORVA2015 with its menus, toolbar, file commands,
// recent files, analysis run and result commands.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "app/main/user_settings.h"
#include "app/plot/graphics_menu.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"
#include "app/project/project_tables.h"

class QAction;
class QLibrary;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace korva::ui {

class TDlgExport;
class TResultsPanel;

/// The result plots and commands of the Graphics menu, in menu order.
enum class TResultPlot {
  UnitSkinFriction,
  SkinFriction,
  TipResistance,
  TotalCapacity,
  LoadDistribution,
  Combined,
  AxialLoadSettlement,
  TzCurves,
  ExtraTzCurves,
  QwCurve,
  ExportToExcel,
};
inline constexpr int kResultPlotCount = 11;

/// Message of a completed engine call.
inline constexpr const char* kComputationsCompleted =
    "Computations are completed. Please, check output file for results or error messages.";
inline constexpr const char* kComputationsStopped =
    "The analysis did not complete. The output file gives the reason when it could be written; if it is "
    "missing or incomplete, check the free space and the write permission of the project's folder.";

class TMainForm : public QMainWindow {
  Q_OBJECT

public:
  /// Creates the window with a new project; reads the user settings.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  app::TProgramData& project() const { return *mProject; }
  app::TProjectTables& tables() { return mTables; }
  app::TResultPlots& plots() { return mPlots; }
  QMdiArea* mdiArea() const { return mMdiArea; }
  TUserSettings& settings() { return mSettings; }
  /// True while the last plot data file was read completely; false after New.
  bool resultsLoaded() const { return mPlots.ResultsLoaded; }

  /// Folder the engine library is loaded from (the program's folder by default; an
  /// installed program also looks in ../lib beside it).
  QString engineFolder() const { return mEngineFolder; }
  void setEngineFolder(const QString& folder) { mEngineFolder = folder; }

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
  void updatePileShapeCommands();
  /// Enables the result toolbar buttons and the Graphics menu items.
  void checkSpeedButtons();
  /// Writes the user settings.
  void updateRegistry();
  /// Moves a path to the front of the recent-file list and writes the settings.
  void updatePrevFile(const QString& path);
  /// Stores the edits of the active child window. Returns false when an entry was refused
  /// (the window then stays active).
  bool deactivateActiveChild();
  /// Opens a text file in the external editor the user set, or in the built-in viewer when
  /// none is set; shows "An error occurred in running the Word Processor" when the editor
  /// cannot be started.
  void editInWordProcessor(const QString& file);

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
  app::TGraphPlot& cptPlot() { return mCptPlot; }
  app::TGraphPlot& cptViewPlot() { return mCptView; }

  /// Commands by their role, for tests and for the windows that come later.
  QAction* action(const char* name) const;
  QAction* resultAction(TResultPlot plot) const { return mResultActions[static_cast<std::size_t>(plot)]; }
  QMenu* fileMenu() const { return mFileMenu; }
  QMenu* computationMenu() const { return mComputationMenu; }
  QMenu* windowMenu() const { return mWindowMenu; }
  QToolBar* toolBar() const { return mToolBar; }
  /// The results summary docked below the windows; shown while results are loaded.
  TResultsPanel* resultsPanel() const { return mResultsPanel; }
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

  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void createActions();
  void createMenus();
  void createToolBar();
  QAction* addCommand(const char* name, const QString& caption, const std::function<void()>& handler);
  void setCaption();
  void newProjectData();
  void afterProjectChanged();
  bool writeProject(bool duringRun);
  bool runEngine();
  /// Shows the lines with which the engine stopped a run, read from its report.
  void reportStoppedRun();
  void loadResults(bool showMessages);
  void refreshResultsSummary();
  void openSoilLayers();
  void childActivated(QMdiSubWindow* window);
  bool commitChild(QMdiSubWindow* window);
  void closeChildWindows();

  app::TProjectTables mTables;
  std::unique_ptr<app::TProgramData> mProject;
  app::TResultPlots mPlots;
  app::TGraphPlot mCptPlot;
  app::TGraphPlot mCptView;
  TUserSettings mSettings;
  QString mEngineFolder;
  std::unique_ptr<QLibrary> mEngine;

  QMdiArea* mMdiArea = nullptr;
  QPointer<QMdiSubWindow> mActiveChild;
  bool mCommitting = false;
  QMenu* mFileMenu = nullptr;
  QMenu* mDataMenu = nullptr;
  QMenu* mOptionsMenu = nullptr;
  QMenu* mUnitsMenu = nullptr;
  QMenu* mComputationMenu = nullptr;
  QMenu* mGraphicsMenu = nullptr;
  QMenu* mWindowMenu = nullptr;
  QMenu* mHelpMenu = nullptr;
  QToolBar* mToolBar = nullptr;
  TResultsPanel* mResultsPanel = nullptr;
  std::array<QAction*, kRecentFileCount> mRecentActions{};
  QAction* mRecentSeparator = nullptr;
  QAction* mWindowSeparator = nullptr;
  std::vector<QAction*> mWindowActions;
  std::array<QAction*, kResultPlotCount> mResultActions{};
};

}  // namespace korva::ui
