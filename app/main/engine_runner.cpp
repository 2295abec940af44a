// The analysis run of the desktop program: run-names file, engine call and results.
#include "app/main/engine_runner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <utility>

#include "app/loadtest/load_test_plot.h"
#include "app/main/project_paths.h"
#include "app/project/grlweap_file.h"
#include "app/project/run_report.h"

namespace korva::ui {

namespace {

constexpr const char* kRunNamesFailed = "An error occurred while writing file names";
constexpr const char* kReinitializeDll = "Attempt to reinitialize DLL";
constexpr const char* kInitializeDllFailed = "Attempt to initialize DLL failed";
constexpr const char* kEngineLibrary = "KORVA2015_DLL";
constexpr const char* kRunNamesFile = "names.dat";

using EngineEntry = std::int32_t (*)(std::int32_t);

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

/// Returns the message for a run the engine stopped: its stop lines quoted from the report.
TRunMessage StoppedRunMessage(const QString& projectFile) {
  QFile report(CompanionFile(projectFile, ".kv7o"));
  std::vector<std::string> lines;
  if (report.open(QIODevice::ReadOnly)) lines = app::RunStopLines(report.readAll().toStdString());
  QStringList text;
  for (const std::string& line : lines) text << FromStd(line);
  if (text.isEmpty()) {
    // No stop lines to quote: the report itself could not be written (full disk, no
    // write permission) or holds no reason.
    return {TMessageKind::Warning, TEngineRunner::tr(kComputationsStopped), {}};
  }
  return {TMessageKind::Warning,
          TEngineRunner::tr("The analysis stopped before its end. The engine reports:") + QStringLiteral("\n\n") +
              text.join('\n') + QStringLiteral("\n\n") +
              TEngineRunner::tr("The whole report opens with Computation > Edit Output Text."),
          {}};
}

/// Returns the message for a completed run: the completion text, followed by the engine's
/// warnings from the report (the first dozen, and how many more the report holds).
TRunMessage CompletedRunMessage(const QString& projectFile) {
  QFile report(CompanionFile(projectFile, ".kv7o"));
  std::vector<std::string> warnings;
  if (report.open(QIODevice::ReadOnly)) warnings = app::RunWarningLines(report.readAll().toStdString());
  QString text = TEngineRunner::tr(kComputationsCompleted);
  if (warnings.empty()) return {TMessageKind::Information, text, {}};
  constexpr std::size_t kShown = 12;
  QStringList lines;
  for (std::size_t i = 0; i < warnings.size() && i < kShown; ++i) lines << FromStd(warnings[i]);
  if (warnings.size() > kShown) {
    lines << TEngineRunner::tr("... and %1 more warning(s) in the report.").arg(warnings.size() - kShown);
  }
  text += QStringLiteral("\n\n") + TEngineRunner::tr("The engine warns:") + QStringLiteral("\n\n") + lines.join('\n');
  return {TMessageKind::Warning, text, {}};
}

}  // namespace

TEngineRunner::TEngineRunner(QString folder) : mFolder(std::move(folder)) {}

TEngineRunner::~TEngineRunner() = default;

TEngineRun TEngineRunner::run(const QString& projectFile) {
  const QString projectFolder = QFileInfo(projectFile).absolutePath();
  QString longPath;
  const QByteArray names = RunNamesText(projectFile, &longPath);
  if (names.isEmpty()) return {TEngineOutcome::PathTooLong, longPath};
  // The program's folder is usually not writable once installed, so the run-names file
  // lives in a folder of its own that is the working directory of the call.
  QTemporaryDir runFolder(QDir::temp().filePath(QStringLiteral("korva-run-XXXXXX")));
  const QString namesPath = QDir(runFolder.path()).filePath(kRunNamesFile);
  QFile namesFile(namesPath);
  if (!runFolder.isValid() || !namesFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      namesFile.write(names) != names.size() || !namesFile.flush()) {
    return {TEngineOutcome::RunNamesNotWritten, {}};
  }
  namesFile.close();

  if (mEngine != nullptr) return {TEngineOutcome::EngineInUse, {}};
  EngineEntry entry = nullptr;
  // Beside the program in the build tree; lib/korva under the prefix once installed.
  for (const QString& folder : {mFolder, QDir(mFolder).filePath(QStringLiteral("../lib/korva"))}) {
    mEngine = std::make_unique<QLibrary>(QDir(folder).filePath(kEngineLibrary));
    if (mEngine->load()) {
      entry = reinterpret_cast<EngineEntry>(mEngine->resolve("_IKORVA"));
      if (entry == nullptr) entry = reinterpret_cast<EngineEntry>(mEngine->resolve("IKORVA"));
      if (entry != nullptr) break;
      mEngine->unload();
    }
    mEngine.reset();
  }
  if (entry == nullptr) return {TEngineOutcome::EngineNotLoaded, {}};

  // Results of an earlier run must not pass for this run's when the engine writes none.
  for (const char* extension : {".kv7p", ".kv7o"}) {
    for (const QString& old : CompanionFileMatches(projectFile, extension)) QFile::remove(old);
  }
  QDir::setCurrent(runFolder.path());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::int32_t status = entry(1);
  QApplication::restoreOverrideCursor();
  QDir::setCurrent(projectFolder);
  mEngine->unload();
  mEngine.reset();
  QFile::remove(namesPath);
  return {status == 0 ? TEngineOutcome::Completed : TEngineOutcome::Stopped, {}};
}

TRunMessage EngineRunMessage(const TEngineRun& run, const QString& projectFile) {
  switch (run.outcome) {
    case TEngineOutcome::Completed:
      return CompletedRunMessage(projectFile);
    case TEngineOutcome::Stopped:
      return StoppedRunMessage(projectFile);
    case TEngineOutcome::PathTooLong:
      return {TMessageKind::Information,
              TEngineRunner::tr("The analysis engine reads file paths of at most %1 bytes that do not end in a "
                                "blank. Please save the project under a shorter path:")
                  .arg(kMaxRunNamesPathBytes),
              run.detail};
    case TEngineOutcome::RunNamesNotWritten:
      return {TMessageKind::Information, TEngineRunner::tr(kRunNamesFailed), {}};
    case TEngineOutcome::EngineInUse:
      return {TMessageKind::Information, TEngineRunner::tr(kReinitializeDll), {}};
    case TEngineOutcome::EngineNotLoaded:
      return {TMessageKind::Information, TEngineRunner::tr(kInitializeDllFailed), {}};
  }
  return {TMessageKind::Information, TEngineRunner::tr(kInitializeDllFailed), {}};
}

bool ReadRunResults(app::TResultPlots& plots, app::TProgramData& project) {
  const QString plotFile = CompanionFile(FromStd(project.FileName), ".kv7p");
  if (!QFileInfo::exists(plotFile)) {
    plots.ResultsLoaded = false;
    return false;
  }
  plots.ResultsLoaded = app::LoadPlotData(plots, project, plotFile.toStdString());
  // A load test beside the project is drawn beside the computed load-settlement curve; a
  // test file that cannot be used leaves the graph as computed.
  if (plots.ResultsLoaded) app::AddMeasuredCurveOfProject(plots.pltAxial, project.FileName, project.UnitSystem);
  return true;
}

std::optional<TRunMessage> FinishRunResults(const app::TResultPlots& plots, app::TProgramData& project) {
  if (!plots.ResultsLoaded) {
    return TRunMessage{TMessageKind::Information, TEngineRunner::tr(app::kPlotDataErrorMessage), {}};
  }
  if (!plots.SkippedValues.empty()) {
    // The graphs show everything else; the export would carry the missing values.
    QString list;
    for (const std::string& skipped : plots.SkippedValues) list += QStringLiteral("\n") + FromStd(skipped);
    return TRunMessage{TMessageKind::Warning,
                       TEngineRunner::tr("Some results are too large for the plot data file and are left out of "
                                         "the graphs; the report gives their values. The wave-equation export "
                                         "file was not written."),
                       list.trimmed()};
  }
  try {
    app::WriteGrlweapFile(project);
  } catch (const std::exception& error) {
    return TRunMessage{TMessageKind::Warning, FromStd(error.what()), {}};
  }
  return std::nullopt;
}

}  // namespace korva::ui
