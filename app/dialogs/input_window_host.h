// TInputWindowHost: what the input windows, dialogs and design commands use of the main
// window they live in, so that the windows depend on this small interface and not on the
// frame window with its menus, file commands and engine run.
#pragma once

#include <QString>

#include "app/plot/graph_plot.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"
#include "app/project/project_tables.h"

class QMdiArea;
class QWidget;

namespace korva::ui {

class TInputWindowHost {
public:
  virtual ~TInputWindowHost() = default;

  /// The frame window: the parent of message boxes and dialogs the windows open.
  virtual QWidget* hostWidget() = 0;
  /// The area the child windows (input windows, tables, graphs, text files) open in.
  virtual QMdiArea* mdiArea() const = 0;

  /// The open project; it is replaced by New and Open, so a window never keeps the reference.
  virtual app::TProgramData& project() const = 0;
  /// The project's tables and its modified mark.
  virtual app::TProjectTables& tables() = 0;
  /// The result plots of the last run read.
  virtual app::TResultPlots& plots() = 0;
  /// True while the last plot data file was read completely.
  virtual bool resultsLoaded() const = 0;
  /// True while results are loaded and no input of the project changed since they were
  /// made (design loads and factors are no input of a run).
  virtual bool resultsCurrent() const = 0;
  /// The plots of the CPT window's qc view and of its converted views (SPT, Su).
  virtual app::TGraphPlot& cptPlot() = 0;
  virtual app::TGraphPlot& cptViewPlot() = 0;

  /// Stores the edits of the active child window. Returns false when an entry was refused
  /// (the window then stays active).
  virtual bool deactivateActiveChild() = 0;
  /// Enables the circular and noncircular pile commands from the project's section, closing
  /// the section window that no longer fits the pile.
  virtual void updatePileShapeCommands() = 0;
  /// Enables the Graphics items and the result toolbar buttons from the loaded results and
  /// the project's options.
  virtual void updateResultCommands() = 0;

  /// Opens a text file in the external editor the user set, or in the built-in viewer.
  virtual void editInWordProcessor(const QString& file) = 0;
  /// The external editor the user set; empty for the built-in viewer.
  virtual QString wordProcessor() const = 0;
  /// Sets the external editor and writes the user settings.
  virtual void setWordProcessor(const QString& program) = 0;
};

}  // namespace korva::ui
