// TMainForm: the frame window of WINKORVA2015: file commands, recent files, child windows,
// and the analysis run with what it tells the user. Menus and toolbar: main_commands.cpp.
#include "app/main/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/controls/ui/edit_committer.h"
#include "app/controls/ui/message_boxes.h"
#include "app/controls/ui/table_form.h"
#include "app/controls/ui/window_arrangement.h"
#include "app/design/ui/design_controller.h"
#include "app/dialogs/dlg_export.h"
#include "app/dialogs/input_window.h"
#include "app/dialogs/run_input_check.h"
#include "app/main/project_paths.h"
#include "app/main/report_viewer.h"
#include "app/main/results_panel.h"
#include "app/plot/ui/plot_form.h"
#include "app/project/project_file.h"
#include "app/project/text_file.h"

namespace korva::ui {

namespace {

constexpr const char* kSaveChangesQuestion = "Do you want to save any changes?";
constexpr const char* kSavingFailed = "An error occurred during saving";
constexpr const char* kEditorFailed = "An error occurred in running the Word Processor";

/// Turns one of the core's "description|pattern|..." filters into Qt's form, listing each
/// pattern in lower and upper case for file systems that tell them apart.
QStringList DialogFilters(const char* coreFilter) {
  const QStringList parts = QString::fromLatin1(coreFilter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const int paren = description.indexOf('(');
    if (paren >= 0) description = description.left(paren).trimmed();
    const QString pattern = parts[i + 1];
    if (pattern == QLatin1String("*.*")) {
      filters << description + QStringLiteral(" (*)");
    } else {
      filters << description + QStringLiteral(" (") + pattern.toLower() + ' ' + pattern.toUpper() + ')';
    }
  }
  return filters;
}

std::string ToStd(const QString& text) { return text.toStdString(); }
QString FromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent),
      mProject(std::make_unique<app::TProgramData>(mTables)),
      mRunner(QCoreApplication::applicationDirPath()) {
  QApplication::setApplicationDisplayName(QStringLiteral("Korva 2015"));
  setAcceptDrops(true);
  mMdiArea = new QMdiArea(this);
  mMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A maximised graph must not make every window opened after it maximised too.
  mMdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  setCentralWidget(mMdiArea);
  connect(mMdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::childActivated);
  createCommands();
  mResultsPanel = new TResultsPanel(this);
  addDockWidget(Qt::BottomDockWidgetArea, mResultsPanel);
  mResultsPanel->toggleViewAction()->setText(tr("&Results Summary"));
  windowMenu()->insertAction(mWindowSeparator, mResultsPanel->toggleViewAction());
  mResultsPanel->hide();
  addDesignCommands();
  addLoadTestCommand();
  // The layers' shares of the skin friction: a tab beside the summary, added once the
  // design summary is split off below it (a split of a tabbed dock would make it a tab too).
  mLayerSkinPanel = new TLayerSkinPanel(this);
  addDockWidget(Qt::BottomDockWidgetArea, mLayerSkinPanel);
  tabifyDockWidget(mResultsPanel, mLayerSkinPanel);
  mLayerSkinPanel->toggleViewAction()->setText(tr("Skin Friction by &Layer"));
  windowMenu()->insertAction(mWindowSeparator, mLayerSkinPanel->toggleViewAction());
  mLayerSkinPanel->hide();
  statusBar();
  mSettings.read();
  mTables.VisibleOffshoreColumns(mProject->LoadTransferMethod);
  setCaption();
  updatePileShapeCommands();
  updateResultCommands();
  resize(FittedMainWindowSize(QSize(1100, 720), screen()->availableGeometry()));
  // Edits reach the project from many windows; the out-of-date marks follow them within a
  // moment, whichever window made them.
  auto* stateTimer = new QTimer(this);
  connect(stateTimer, &QTimer::timeout, this, &TMainForm::updateResultsState);
  stateTimer->start(400);
}

bool TMainForm::resultsCurrent() const {
  return mPlots.ResultsLoaded && app::RunInputText(*mProject) == mRunInput;
}

void TMainForm::updateResultsState() {
  const bool outOfDate = mPlots.ResultsLoaded && !resultsCurrent();
  mResultsPanel->setOutOfDate(outOfDate);
  mLayerSkinPanel->setOutOfDate(outOfDate);
  if (mDesign != nullptr) mDesign->setOutOfDate(outOfDate);
  for (app::TGraphPlot* plot : mPlots.all()) {
    if (app::TPlotForm* window = app::PlotWindow(*plot)) app::SetPlotOutOfDate(window, outOfDate);
  }
}

TMainForm::~TMainForm() {
  // Table windows belong to the tables; close them while both still exist.
  mTables.closeWindows();
  delete mMdiArea;
  mMdiArea = nullptr;
}

void TMainForm::switchUnits(int system) {
  // Open input windows convert with the project: the edits in progress are stored first,
  // then every open window is filled again from the converted values.
  if (mProject->UnitSystem != system && deactivateActiveChild()) {
    mProject->SetUnits(system);
    mTables.SetModified(true);
    RefreshInputWindows(*this);
  }
  refreshUnitsMenu();
}

void TMainForm::exportPlots() {
  const app::TGraphicsMenuState state = graphicsState();
  std::vector<bool> enabled;
  for (int i = 0; i < app::kGraphicsItemCount; ++i) {
    const auto item = static_cast<app::TGraphicsItem>(i);
    if (item == app::TGraphicsItem::ExportToExcel) continue;
    enabled.push_back(app::GraphicsItemEnabled(item, state));
  }
  const QFileInfo file(FromStd(mProject->FileName));
  TDlgExport dialog(mPlots.all(), enabled, file.absolutePath(), file.completeBaseName(), this);
  execExportDialog(dialog);
}

void TMainForm::execExportDialog(TDlgExport& dialog) { dialog.exec(); }

void TMainForm::setCaption() { setWindowTitle(CaptionText(FromStd(mProject->FileName))); }

// ---------------------------------------------------------------------------------------
// Settings and the external editor

void TMainForm::saveSettings() { mSettings.write(); }

void TMainForm::setWordProcessor(const QString& program) {
  mSettings.WordProcessor = program;
  saveSettings();
}

void TMainForm::updatePrevFile(const QString& path) {
  mSettings.updatePrevFile(path);
  saveSettings();
}

void TMainForm::editInWordProcessor(const QString& file) {
  // Without an editor of the user's choice the file opens in the built-in viewer, which
  // every machine has.
  if (mSettings.WordProcessor.isEmpty()) {
    if (ShowTextFile(mMdiArea, file, FromStd(mProject->Title)) == nullptr) {
      ShowMessage(this, TMessageKind::Information, tr("The file cannot be read:"), QDir::toNativeSeparators(file));
    }
    return;
  }
  if (!QProcess::startDetached(mSettings.WordProcessor, {QDir::toNativeSeparators(file)})) {
    ShowMessage(this, TMessageKind::Information, tr(kEditorFailed));
  }
}

// ---------------------------------------------------------------------------------------
// Child windows

void TMainForm::childActivated(QMdiSubWindow* window) {
  // A modal box deactivates the frame and reports no active child; that is no reason to
  // store, since the entry error boxes themselves raise it.
  if (window == nullptr || mCommitting) return;
  QMdiSubWindow* previous = mActiveChild;
  mActiveChild = window;
  if (previous == window) return;
  if (previous != nullptr && !commitChild(previous)) {
    mActiveChild = previous;
    mCommitting = true;
    mMdiArea->setActiveSubWindow(previous);
    mCommitting = false;
    return;
  }
  // An input window shows the project as the other windows left it.
  if (auto* input = dynamic_cast<TInputWindow*>(window->widget())) input->FormActivate();
}

bool TMainForm::commitChild(QMdiSubWindow* window) {
  if (window == nullptr) return true;
  auto* committer = dynamic_cast<TEditCommitter*>(window->widget());
  if (committer == nullptr) return true;
  mCommitting = true;
  const bool stored = committer->commitEdits();
  mCommitting = false;
  return stored;
}

bool TMainForm::deactivateActiveChild() {
  QMdiSubWindow* window = mMdiArea->currentSubWindow();
  if (window == nullptr) window = mActiveChild;
  if (commitChild(window)) return true;
  mMdiArea->setActiveSubWindow(window);
  return false;
}

void TMainForm::closeChildWindows() {
  // Table windows are closed through their tables, so that no edit is committed into a
  // project that is being replaced.
  mTables.closeWindows();
  for (QMdiSubWindow* window : mMdiArea->subWindowList()) {
    if (auto* input = dynamic_cast<TInputWindow*>(window->widget())) input->discard();
    window->close();
  }
  mActiveChild = nullptr;
}

// ---------------------------------------------------------------------------------------
// File commands

void TMainForm::newProjectData() {
  mActiveChild = nullptr;
  mProject.reset();
  mProject = std::make_unique<app::TProgramData>(mTables);
}

void TMainForm::afterProjectChanged() {
  saveSettings();
  mTables.VisibleOffshoreColumns(mProject->LoadTransferMethod);
  updateResultCommands();
  updatePileShapeCommands();
}

bool TMainForm::confirmSaveChanges() {
  if (!mTables.IsModified()) return true;
  switch (AskYesNoCancel(this, tr(kSaveChangesQuestion))) {
    case TAnswer::Cancel:
      return false;
    case TAnswer::No:
      return true;
    case TAnswer::Yes:
      // Only a project that reached the disk may be given up.
      return save();
  }
  return false;
}

void TMainForm::newProject() {
  if (!deactivateActiveChild() || !confirmSaveChanges()) return;
  // The input and plot windows show the project that is given up.
  closeChildWindows();
  newProjectData();
  setCaption();
  updatePileShapeCommands();
  mPlots.ResultsLoaded = false;
  updateResultCommands();
  refreshResultsSummary();
  mTables.VisibleOffshoreColumns(mProject->LoadTransferMethod);
  emit projectReplaced();
}

void TMainForm::openProject() {
  if (!deactivateActiveChild()) return;
  if (confirmSaveChanges()) {
    int format = app::project_format::kKorva2015;
    const QString path = askOpenFileName(&format);
    if (!path.isEmpty()) openFileName(path, format);
  }
  afterProjectChanged();
}

void TMainForm::openFileName(const QString& path, int formatCode) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  closeChildWindows();
  mProject.reset();
  QDir::setCurrent(QFileInfo(absolute).absolutePath());
  app::TProjectReadResult read = app::CreateFromFile(mTables, ToStd(absolute), formatCode);
  mProject = std::move(read.project);
  if (!read.notice.empty()) ShowMessage(this, TMessageKind::Information, FromStd(read.notice));
  if (!read.ok) ShowMessage(this, TMessageKind::Information, FromStd(read.message));
  setCaption();
  // A plot data file left from an earlier run is shown without complaint when it reads;
  // without one there is nothing to show for this project.
  mPlots.ResultsLoaded = false;
  loadResults(/*showMessages=*/false);
  updateResultCommands();
  updatePrevFile(absolute);
  emit projectReplaced();
}

void TMainForm::openByExtension(const QString& path) {
  if (!confirmSaveChanges()) return;
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == QLatin1String("kv7d")) {
    openFileName(path, app::project_format::kKorva2015);
  } else if (extension == QLatin1String("kv6d")) {
    openFileName(path, app::project_format::kKorva2014);
  }
  mTables.VisibleOffshoreColumns(mProject->LoadTransferMethod);
  updatePileShapeCommands();
}

void TMainForm::startUp(const QStringList& arguments) {
  if (!arguments.isEmpty() && !arguments.first().isEmpty()) {
    const QString path = CommandLineProjectPath(arguments.first());
    const QString extension = QFileInfo(path).suffix().toLower();
    if (QFileInfo(path).isFile() && extension == QLatin1String("kv7d")) {
      openFileName(path, app::project_format::kKorva2015);
    } else if (QFileInfo(path).isFile() && extension == QLatin1String("kv6d")) {
      openFileName(path, app::project_format::kKorva2014);
    }
  }
  mTables.VisibleOffshoreColumns(mProject->LoadTransferMethod);
  setCaption();
  updatePileShapeCommands();
  updateResultCommands();
}

QString TMainForm::askOpenFileName(int* formatCode) {
  const QStringList filters = DialogFilters(app::kOpenDialogFilter);
  QFileDialog dialog(this, tr("Open"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("kv7d"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  *formatCode = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (*formatCode < 1) *formatCode = app::project_format::kKorva2015;
  return dialog.selectedFiles().first();
}

QString TMainForm::askSaveFileName(const QString& proposed, const QString& title) {
  QFileDialog dialog(this, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(DialogFilters(app::kSaveDialogFilter));
  dialog.setDefaultSuffix(QStringLiteral("kv7d"));
  dialog.setDirectory(QFileInfo(proposed).absolutePath());
  dialog.selectFile(QFileInfo(proposed).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool TMainForm::writeProject(bool duringRun) {
  try {
    app::WriteProjectFile(*mProject);
    emit projectWritten();
    return true;
  } catch (const std::exception& error) {
    ShowMessage(this, TMessageKind::Information, tr(kSavingFailed), duringRun ? QString() : FromStd(error.what()));
    return false;
  }
}

bool TMainForm::save() {
  if (app::SaveAction(*mProject) == app::TSaveAction::SaveAs) return saveAs();
  return writeProject(/*duringRun=*/false);
}

bool TMainForm::saveAs() {
  const QString proposed = FromStd(app::ProposedSaveAsName(*mProject));
  const QString title = FromStd(app::SaveAsDialogTitle(ToStd(DisplayName(FromStd(mProject->FileName)))));
  const QString chosen = askSaveFileName(proposed, title);
  bool written = false;
  if (!chosen.isEmpty()) {
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    try {
      app::SaveProjectAs(*mProject, ToStd(path));
      written = true;
      emit projectWritten();
    } catch (const std::exception& error) {
      ShowMessage(this, TMessageKind::Information, tr(kSavingFailed), FromStd(error.what()));
    }
    setCaption();
    updatePrevFile(path);
  }
  updateResultCommands();
  closeChildWindows();
  return written;
}

// ---------------------------------------------------------------------------------------
// Analysis run

void TMainForm::loadResults(bool showMessages) {
  const bool found = ReadRunResults(mPlots, *mProject);
  // The run read the project as a save writes it; the project is brought to that form (a save
  // would do the same) so that only a real change of an input differs from it later.
  (void)app::InputDataText(*mProject);
  mRunInput = app::RunInputText(*mProject);
  refreshResultsSummary();
  emit resultsReloaded();
  // Without a plot data file there is nothing to tell: the run's own message said why.
  if (!showMessages || !found) return;
  if (const std::optional<TRunMessage> message = FinishRunResults(mPlots, *mProject)) {
    ShowMessage(this, message->kind, message->text, message->detail);
  }
}

void TMainForm::refreshResultsSummary() {
  const QString report = CompanionFile(FromStd(mProject->FileName), ".kv7o");
  mResultsPanel->showSummary(app::SummariseResults(mPlots, *mProject, ToStd(report)));
  // Shown whenever there is something to show; the Window menu hides and shows it.
  mResultsPanel->setVisible(mPlots.ResultsLoaded);
  mLayerSkinPanel->showTable(app::LayerSkinFriction(mPlots, *mProject),
                             mResultsPanel->table()->isVisibleTo(mResultsPanel) ? mResultsPanel->table()->height() : 0);
  mLayerSkinPanel->setVisible(mPlots.ResultsLoaded);
  // The summary is the tab in front.
  if (mPlots.ResultsLoaded) mResultsPanel->raise();
  updateResultsState();
}

void TMainForm::run() {
  if (!deactivateActiveChild()) return;
  // A run goes on only with the project on disk as it is shown: after a failed save the
  // engine would read an older file.
  if (!save()) return;
  if (mProject->FileName == app::kNewProjectFileName) return;
  std::vector<std::string> messages;
  if (!app::ValidateForRun(*mProject, &messages)) {
    for (const std::string& message : messages) ShowMessage(this, TMessageKind::Warning, FromStd(message));
    return;
  }
  if (!CheckRunInput(*this)) return;
  runEngine();
}

bool TMainForm::runEngine() {
  const QString projectFile = FromStd(mProject->FileName);
  const TEngineRun engineRun = mRunner.run(projectFile);
  const TRunMessage message = EngineRunMessage(engineRun, projectFile);
  // A refused run names its reason here, in the engine's own words; the input windows stay
  // open for the correction.
  ShowMessage(this, message.kind, message.text, message.detail);
  switch (engineRun.outcome) {
    case TEngineOutcome::Completed:
      loadResults(/*showMessages=*/true);
      updateResultCommands();
      closeChildWindows();
      return true;
    case TEngineOutcome::Stopped:
      mPlots.ResultsLoaded = false;
      updateResultCommands();
      updateResultsState();
      return false;
    case TEngineOutcome::PathTooLong:
    case TEngineOutcome::RunNamesNotWritten:
    case TEngineOutcome::EngineInUse:
    case TEngineOutcome::EngineNotLoaded:
      return false;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Window events

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!deactivateActiveChild() || !confirmSaveChanges()) {
    event->ignore();
    return;
  }
  saveSettings();
  closeChildWindows();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.first().toLocalFile();
  if (!deactivateActiveChild()) return;
  QDir::setCurrent(QFileInfo(path).absolutePath());
  openByExtension(path);
}

}  // namespace korva::ui
