// The check of the project's input made before a run.
#include "app/dialogs/run_input_check.h"

#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/message_boxes.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_computation_methods.h"
#include "app/dialogs/frm_ncsection.h"
#include "app/project/run_input_checks.h"

namespace korva::ui {

namespace {

/// Shows the tab that holds a widget.
void ShowTabOf(QWidget* window, QWidget* widget) {
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->widget(i)->isAncestorOf(widget)) tabs->setCurrentIndex(i);
    }
  }
}

void MarkEntry(QWidget* window, TDataEdit* entry, const QString& reason) {
  if (entry == nullptr) return;
  ShowTabOf(window, entry);
  entry->setMarked(reason);
  entry->setFocus(Qt::OtherFocusReason);
}

void MarkProblem(TInputWindowHost& host, const app::TInputProblem& problem) {
  const QString reason = QString::fromStdString(problem.message);
  switch (problem.place) {
    case app::TInputPlace::CircularOuterDiameter:
    case app::TInputPlace::CircularInnerDiameter: {
      auto* window = ShowInputWindow<TfrmCircularSection>(host);
      MarkEntry(window,
                window->entry(problem.place == app::TInputPlace::CircularOuterDiameter ? TfrmCircularSection::kOd
                                                                                            : TfrmCircularSection::kId),
                reason);
      return;
    }
    case app::TInputPlace::NoncircularPerimeter:
    case app::TInputPlace::NoncircularTipArea: {
      auto* window = ShowInputWindow<TfrmNCsection>(host);
      MarkEntry(window,
                window->entry(problem.place == app::TInputPlace::NoncircularPerimeter ? TfrmNCsection::kPerimeter
                                                                                       : TfrmNCsection::kTipArea),
                reason);
      return;
    }
    case app::TInputPlace::LayerBottomDepth: {
      auto* window = ShowInputWindow<TDlgSoilLayers>(host);
      window->grid()->scrollTo(window->grid()->model()->index(problem.row, 2));
      MarkEntry(window, window->entry(problem.row, 2), reason);
      return;
    }
    case app::TInputPlace::LayerProperty: {
      // The property sits in the layer's own window, opened from its button.
      auto* window = ShowInputWindow<TDlgSoilLayers>(host);
      window->grid()->scrollTo(window->grid()->model()->index(problem.row, 0));
      if (QPushButton* button = window->editButton(problem.row)) {
        button->setStyleSheet(QStringLiteral("QPushButton { background: #ffd0d0; border: 2px solid #c00000; }"));
        button->setToolTip(reason);
        button->setFocus(Qt::OtherFocusReason);
      }
      return;
    }
    case app::TInputPlace::CriticalDepth: {
      auto* window = ShowInputWindow<TfrmComputationMethods>(host);
      MarkEntry(window, window->criticalDepthEntry(), reason);
      return;
    }
  }
}

}  // namespace

bool CheckRunInput(TInputWindowHost& host) {
  const std::vector<app::TInputProblem> problems = app::RunInputProblems(host.project());
  if (problems.empty()) return true;
  MarkProblem(host, problems.front());
  QStringList lines;
  for (const app::TInputProblem& problem : problems) lines << QString::fromStdString(problem.message);
  ShowMessage(host.hostWidget(), TMessageKind::Warning,
              QObject::tr("The analysis cannot run with these input values (the first one is marked):") +
                  QStringLiteral("\n\n") + lines.join('\n'));
  return false;
}

}  // namespace korva::ui
