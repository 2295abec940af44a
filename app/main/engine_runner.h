// The analysis run of the desktop program: the run-names file, the engine library loaded for
// one call of IKORVA, the results read back, and what the user is told about each step.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>

#include "app/controls/ui/message_boxes.h"
#include "app/plot/result_plots.h"
#include "app/project/program_data.h"

class QLibrary;

namespace korva::ui {

/// Message of a completed engine call: a clean run has no error messages to look for.
inline constexpr const char* kComputationsCompleted =
    "Computations are completed. The results are in the output file and the Results Summary.";
inline constexpr const char* kComputationsStopped =
    "The analysis did not complete. The output file gives the reason when it could be written; if it is "
    "missing or incomplete, check the free space and the write permission of the project's folder.";

/// What became of a request to run the engine over a project.
enum class TEngineOutcome {
  /// IKORVA returned 0: the report and the plot data file are written.
  Completed,
  /// IKORVA returned another status: the report names the reason when it could be written.
  Stopped,
  /// A path cannot be written into the run-names file; the run's `detail` names it.
  PathTooLong,
  /// The run-names file could not be written.
  RunNamesNotWritten,
  /// The engine library is still loaded by a call in progress.
  EngineInUse,
  /// Neither folder holds the engine library with its entry point.
  EngineNotLoaded,
};

/// The outcome of one run and the path it concerns (the path too long to pass, say).
struct TEngineRun {
  TEngineOutcome outcome = TEngineOutcome::EngineNotLoaded;
  QString detail;
};

/// A message box's kind, text and detail line.
struct TRunMessage {
  TMessageKind kind = TMessageKind::Information;
  QString text;
  QString detail;
};

/// Calls the engine library over a saved project. The library is loaded for each call and
/// unloaded after it, so a rebuilt engine is picked up by the next run.
class TEngineRunner {
  Q_DECLARE_TR_FUNCTIONS(TEngineRunner)

public:
  /// `folder` is the folder the engine library is looked for in first (the program's
  /// folder); an installed program also finds it in ../lib beside that folder.
  explicit TEngineRunner(QString folder);
  ~TEngineRunner();
  TEngineRunner(const TEngineRunner&) = delete;
  TEngineRunner& operator=(const TEngineRunner&) = delete;

  QString folder() const { return mFolder; }
  void setFolder(const QString& folder) { mFolder = folder; }

  /// Writes the run-names file for the project into a temporary folder, removes the report
  /// and plot data files of an earlier run (so that they cannot pass for this run's), and
  /// calls IKORVA(1) with that folder as the working directory under a wait cursor. The
  /// current directory is the project's folder afterwards. Nothing is removed when the
  /// run-names file or the engine cannot be set up.
  TEngineRun run(const QString& projectFile);

private:
  QString mFolder;
  std::unique_ptr<QLibrary> mEngine;
};

/// Returns what the user is told about a run: for Stopped the lines with which the engine
/// stopped, quoted from the project's report (or kComputationsStopped when the report holds
/// none or cannot be read), for Completed kComputationsCompleted, else why the engine was
/// not called.
TRunMessage EngineRunMessage(const TEngineRun& run, const QString& projectFile);

/// Reads the plot data file of the project's last run into `plots`; ResultsLoaded is false
/// when the file is missing or cannot be read completely. Returns false when there is no
/// plot data file.
bool ReadRunResults(app::TResultPlots& plots, app::TProgramData& project);

/// Finishes the results of a run just read from its plot data file: writes the wave-equation export file when the
/// results are complete. Returns the message to show when the plot data file could not be
/// read, when values were left out of the graphs (the export is then not written), or when
/// the export cannot be written; nothing when all went well.
std::optional<TRunMessage> FinishRunResults(const app::TResultPlots& plots, app::TProgramData& project);

}  // namespace korva::ui
