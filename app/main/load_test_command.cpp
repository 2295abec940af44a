// Computation > Load Test...: the measured curve of the project's pile, kept beside the
// project in its .kvloadtest file and drawn on the load-settlement graph.
#include <QAction>
#include <QMenu>

#include "app/controls/ui/message_boxes.h"
#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_plot.h"
#include "app/loadtest/ui/dlg_load_test.h"
#include "app/main/main_form.h"
#include "app/project/program_data.h"

namespace korva::ui {

void TMainForm::addLoadTestCommand() {
  auto* action = new QAction(tr("&Load Test..."), this);
  action->setObjectName(QStringLiteral("CompLoadTest"));
  action->setStatusTip(tr("Enter or paste the measured load-settlement curve of a static load test"));
  connect(action, &QAction::triggered, this, &TMainForm::loadTestClick);
  computationMenu()->addAction(action);
}

bool TMainForm::execLoadTestDialog(TDlgLoadTest& dialog) { return dialog.exec() == QDialog::Accepted; }

void TMainForm::loadTestClick() {
  app::TProgramData& data = project();
  if (data.FileName.empty() || data.FileName == app::kNewProjectFileName) {
    ShowInformation(this, tr("Save the project first: its load test is kept in a file beside it."));
    return;
  }
  const std::filesystem::path path = app::LoadTestFilePath(data.FileName);
  const app::TLoadTestRead read = app::ReadLoadTestFile(path);
  if (!read.error.empty()) {
    ShowMessage(this, TMessageKind::Warning,
                tr("The load test file cannot be used; OK in the Load Test window replaces it."),
                QString::fromStdString(read.error));
  }
  app::TLoadTest test;
  if (read.test) test = *read.test;
  else if (data.IsEnglish()) test.loadUnit = "kips", test.settlementUnit = "in";
  TDlgLoadTest dialog(test, this);
  if (!execLoadTestDialog(dialog)) return;
  std::string error;
  if (!app::WriteLoadTestFile(path, dialog.test(), error)) {
    ShowMessage(this, TMessageKind::Information, tr("The load test was not saved."), QString::fromStdString(error));
    return;
  }
  if (resultsLoaded()) {
    app::AddMeasuredCurve(plots().pltAxial, dialog.test(), data.UnitSystem);
    emit resultsReloaded();
  }
}

}  // namespace korva::ui
