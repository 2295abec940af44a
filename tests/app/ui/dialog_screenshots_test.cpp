// Pictures of the input windows with an example project open, to be looked at by a person.
// Runs only when KORVA_SCREENSHOT_DIR names the folder to write to.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSettings>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_options.h"
#include "app/dialogs/dlg_side_view.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_soils.h"
#include "app/dialogs/dlg_title.h"
#include "app/dialogs/dlg_tz_print.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/dialogs/frm_computation_methods.h"
#include "app/dialogs/frm_material.h"
#include "app/main/main_form.h"
#include "app/plot/ui/plot_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

template <class W>
void Save(TMainForm& form, const QDir& dir, const char* name) {
  W* window = ShowInputWindow<W>(form);
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  frame->adjustSize();
  EXPECT_TRUE(frame->grab().save(dir.filePath(QString::fromLatin1(name))));
  frame->close();
}

TEST(DialogScreenshots, ExampleProject) {
  const QByteArray folder = qgetenv("KORVA_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to write the pictures";
  const QDir dir(QString::fromLocal8Bit(folder));
  QSettings("Maridon", "KORVA").clear();
  testing::TMessageRecorder boxes;
  TMainForm form;
  form.resize(1280, 800);
  form.show();
  form.openFileName(testing::ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
  Save<TDlgSoilLayers>(form, dir, "dialog-soil-layers.png");
  Save<TfrmMaterial>(form, dir, "dialog-pile-material.png");
  Save<TfrmCircularSection>(form, dir, "dialog-circular-pile.png");
  Save<TfrmComputationMethods>(form, dir, "dialog-computation-methods.png");
  Save<TdlgTitle>(form, dir, "dialog-project-title.png");
  Save<TDlgOptions>(form, dir, "dialog-control-options.png");
  Save<TDlgTZPrint>(form, dir, "dialog-tz-printing.png");
  Save<TDlgSideView>(form, dir, "dialog-elevation-view.png");
  for (int row = 0; row < form.tables().layerCount() && row < 2; ++row) {
    TDlgSoils soils(form.project(), row);
    soils.adjustSize();
    EXPECT_TRUE(soils.grab().save(dir.filePath(QStringLiteral("dialog-layer-%1.png").arg(row + 1))));
  }

  // The CPT window of a project with cone data.
  form.openFileName(testing::ExamplePath("offshore-pipe-si/offshore_pipe.kv7d"), 1);
  Save<TDlgCptData>(form, dir, "dialog-cpt-data.png");
  auto* cpt = ShowInputWindow<TDlgCptData>(form);
  cpt->fileName()->setText(testing::ExamplePath("offshore-pipe-si/offshore_pipe.cpt"));
  cpt->headerLines()->setNumber(1);
  cpt->dataLines()->setNumber(71);
  if (app::TGraphPlot* plot = cpt->showView(TCptView::Spt)) {
    QWidget* frame = app::PlotFrame(app::PlotWindow(*plot));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) frame = sub;
    EXPECT_TRUE(frame->grab().save(dir.filePath(QStringLiteral("dialog-cpt-converted-spt.png"))));
  }
}

}  // namespace
}  // namespace korva::ui
