// The design deliverables of the main window.
#include "app/design/ui/design_controller.h"

#include <QDate>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/controls/ui/message_boxes.h"
#include "app/controls/ui/window_arrangement.h"
#include "app/design/design_plots.h"
#include "app/design/ui/dlg_design.h"
#include "app/dialogs/input_window_host.h"
#include "common/version.h"

namespace korva::ui {

namespace {

std::filesystem::path ProjectPath(const TInputWindowHost& host) { return host.project().FileName; }

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TDesignController::TDesignController(TInputWindowHost& host, QWidget* frame)
    : QObject(frame), mHost(host), mFrame(frame) {
  mOptions = app::DefaultDesignOptions();

  mExportPdf = new QAction(tr("Export &PDF..."), this);
  mExportPdf->setObjectName(QStringLiteral("FileExportPdf"));
  connect(mExportPdf, &QAction::triggered, this, &TDesignController::exportPdfClick);

  mDock = new QDockWidget(tr("Required Penetration"), frame);
  mDock->setObjectName(QStringLiteral("RequiredPenetrationDock"));
  auto* panel = new QWidget(mDock);
  auto* layout = new QVBoxLayout(panel);
  mHeading = new QLabel(panel);
  mHeading->setWordWrap(true);
  mStale = new QLabel(tr(kOutOfDateText), panel);
  mStale->setObjectName(QStringLiteral("OutOfDateNote"));
  mStale->setWordWrap(true);
  mStale->setStyleSheet(QString::fromLatin1(kOutOfDateStyle));
  mStale->hide();
  layout->addWidget(mStale);
  mTable = new QTableWidget(0, 5, panel);
  mTable->verticalHeader()->hide();
  mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(mHeading);
  layout->addWidget(mTable);
  mDock->setWidget(panel);
  mDock->hide();

  mDesignLoad = new QAction(tr("&Design Load and Factors..."), this);
  mDesignLoad->setObjectName(QStringLiteral("CompDesignLoad"));
  connect(mDesignLoad, &QAction::triggered, this, &TDesignController::editOptions);
  QAction* show = mDock->toggleViewAction();
  show->setText(tr("Required P&enetration"));
  show->setObjectName(QStringLiteral("CompRequiredPenetration"));
}

QAction* TDesignController::requiredPenetrationAction() const { return mDock->toggleViewAction(); }

void TDesignController::updateCommands() { mExportPdf->setEnabled(mHost.resultsLoaded()); }

void TDesignController::setOptions(const app::TDesignOptions& options) {
  if (options == mOptions) return;
  mOptions = options;
  mHost.tables().SetModified(true);
  refresh();
}

void TDesignController::setOutOfDate(bool outOfDate) {
  if (outOfDate == mOutOfDate) return;
  mOutOfDate = outOfDate;
  mStale->setVisible(outOfDate);
  mTable->setStyleSheet(outOfDate ? QStringLiteral("QTableWidget { color: #808080; }") : QString());
}

void TDesignController::readForProject() {
  try {
    mOptions = app::ReadDesignFile(app::DesignFilePath(ProjectPath(mHost))).value_or(app::DefaultDesignOptions());
  } catch (const app::EDesignFile& problem) {
    mOptions = app::DefaultDesignOptions();
    ShowMessage(mFrame, TMessageKind::Warning,
                tr("The design load and factors could not be read; the defaults are used."), Text(problem.what()));
  }
  refresh();
}

void TDesignController::writeForProject() {
  const std::filesystem::path project = ProjectPath(mHost);
  if (project.filename() == app::kNewProjectFileName) return;
  const std::filesystem::path path = app::DesignFilePath(project);
  // A project without design entries gets no companion file, and an unchanged one is not
  // rewritten.
  std::error_code ec;
  if (mOptions == app::DefaultDesignOptions() && !std::filesystem::exists(path, ec)) return;
  try {
    const std::optional<app::TDesignOptions> onDisk = app::ReadDesignFile(path);
    if (onDisk == mOptions) return;
  } catch (const app::EDesignFile&) {
    // A file that cannot be read is replaced by the entries shown.
  }
  try {
    app::WriteDesignFile(path, mOptions);
  } catch (const app::EDesignFile& problem) {
    ShowMessage(mFrame, TMessageKind::Warning, tr("The design load and factors were not saved."), Text(problem.what()));
  }
}

void TDesignController::refresh() {
  const app::TDesignStep step = app::DesignStepOfPlots(mHost.plots(), mHost.project(), mOptions);
  mCheck = step.check;
  app::ApplyDesignGuides(mHost.plots(), mCheck);
  const bool english = mHost.plots().pltTotal.Units() != app::kSiUnits;
  const QString length = english ? QStringLiteral("ft") : QStringLiteral("m");
  const QString force = english ? QStringLiteral("kips") : QStringLiteral("kN");
  const bool allowable = mOptions.approach == app::TSafetyApproach::FactorOfSafety;
  mTable->setHorizontalHeaderLabels({tr("Method"), tr("Required penetration (%1)").arg(length),
                                     tr("Ultimate capacity (%1)").arg(force),
                                     (allowable ? tr("Allowable capacity (%1)") : tr("Factored capacity (%1)")).arg(force),
                                     tr("Factors")});
  mTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  if (!mHost.resultsLoaded()) {
    mHeading->setText(tr("Run the analysis to see the required penetration."));
    mTable->setRowCount(0);
  } else if (!mCheck) {
    mHeading->setText(tr("No design load for %1 is entered (Computation > Design Load and Factors).")
                          .arg(mHost.project().IsTension() ? tr("tension") : tr("compression")));
    mTable->setRowCount(0);
  } else {
    mHeading->setText(Text(step.tableLines.front()));
    mTable->setRowCount(static_cast<int>(mCheck->methods.size()));
    int row = 0;
    for (const app::TRequiredPenetration& r : mCheck->methods) {
      const bool reached = r.status == app::TRequiredStatus::Reached;
      QString required = Text(app::RequiredPenetrationText(r));
      if (r.fallsBelowAt) {
        required += tr(" (below the load again at %1 %2)").arg(Text(app::FixedText(*r.fallsBelowAt, 2)), length);
      }
      const QStringList cells{Text(r.methodName), required,
                              reached ? Text(app::FixedText(r.ultimateCapacity, 1)) : QStringLiteral("-"),
                              reached ? Text(app::FixedText(r.factoredCapacity, 1)) : QStringLiteral("-"),
                              Text(r.factors.text)};
      for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column > 0 && column < 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mTable->setItem(row, column, item);
      }
      ++row;
    }
  }
  FitTableToContents(mTable);
  // Open graph windows show the new design load at their next paint.
  for (QMdiSubWindow* window : mHost.mdiArea()->subWindowList()) {
    if (window->widget() != nullptr) window->widget()->update();
  }
}

void TDesignController::editOptions() {
  if (!mHost.deactivateActiveChild()) return;
  TDlgDesign dialog(mOptions, mHost.project().UnitSystem, mFrame);
  if (dialog.exec() != QDialog::Accepted) return;
  setOptions(dialog.options());
  if (mCheck) mDock->show();
}

bool TDesignController::exportPdf(const QString& path, app::TPaperSize paper, QString* error) {
  if (!mHost.resultsLoaded()) {
    if (error != nullptr) *error = tr("Run the analysis before exporting the calculation package.");
    return false;
  }
  // The package shows the project beside its results: after a change of an input the two
  // differ. The design load and factors are applied to the results as they are exported.
  if (!mHost.resultsCurrent()) {
    if (error != nullptr) {
      *error = tr("The project has changed since its last run. Run the analysis again before exporting the "
                  "calculation package.");
    }
    return false;
  }
  std::filesystem::path report = ProjectPath(mHost);
  report.replace_extension(".kv7o");
  std::vector<std::string> lines;
  if (!app::ReadTextLines(report, lines)) {
    if (error != nullptr) *error = tr("The report %1 cannot be read.").arg(Text(report.string()));
    return false;
  }
  const QDate today = QDate::currentDate();
  const app::TPackageInfo info{korva::kVersion, app::PackageDate(today.year(), today.month(), today.day()), paper};
  bool written = true;
  try {
    app::WriteCalculationPackage(mHost.project(), mHost.plots(), lines, mOptions, info, path.toStdString());
  } catch (const app::EPackageError& problem) {
    written = false;
    if (error != nullptr) *error = Text(problem.what());
  }
  refresh();
  return written;
}

void TDesignController::exportPdfClick() {
  if (!mHost.deactivateActiveChild()) return;
  const QString a4 = tr("PDF, A4 (*.pdf)");
  const QString letter = tr("PDF, US Letter (*.pdf)");
  std::filesystem::path proposed = ProjectPath(mHost);
  proposed.replace_extension(".pdf");
  QFileDialog dialog(mFrame, tr("Export PDF"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({a4, letter});
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setDirectory(Text(proposed.parent_path().string()));
  dialog.selectFile(Text(proposed.filename().string()));
  if (QLocale::system().measurementSystem() == QLocale::ImperialUSSystem) dialog.selectNameFilter(letter);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const app::TPaperSize paper = dialog.selectedNameFilter() == letter ? app::TPaperSize::Letter : app::TPaperSize::A4;
  QString error;
  if (!exportPdf(dialog.selectedFiles().first(), paper, &error)) {
    ShowMessage(mFrame, TMessageKind::Warning, tr("The calculation package was not written."), error);
  }
}

}  // namespace korva::ui
