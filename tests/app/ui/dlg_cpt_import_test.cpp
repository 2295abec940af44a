// The CPT import dialog: soundings, depth reference, CSV columns, preview in the project's
// units, faults shown without importing, and the CPT window taking the accepted points.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/controls/unit_templates.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_cpt_import.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/dlg_soils.h"
#include "app/project/project_file.h"
#include "app/main/main_form.h"
#include "app/plot/ui/plot_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;
using testing::ExamplePath;
using testing::TMessageRecorder;

QString DataPath(const char* name) {
  return QDir(QStringLiteral(KORVA_SOURCE_DIR "/tests/data/cpt_import")).filePath(QString::fromLatin1(name));
}

QString Cell(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item == nullptr ? QString() : item->text();
}

TEST(CptImportDialog, SeveralSoundingsPreviewInSiUnits) {
  TDlgCptImport dialog(kSiUnits);
  ASSERT_TRUE(dialog.openFile(DataPath("borssele_wfs1_2a_excerpt.ags")));
  EXPECT_EQ(dialog.formatLabel()->text(), "Format: AGS4");
  ASSERT_EQ(dialog.soundings()->count(), 2);
  EXPECT_TRUE(dialog.soundings()->isEnabled());
  EXPECT_TRUE(dialog.soundings()->item(0)->text().startsWith("BH-WFS1-2A/CPT01  (E 502763.64"));
  EXPECT_FALSE(dialog.correctedDepth()->isEnabled());
  EXPECT_EQ(dialog.preview()->horizontalHeaderItem(0)->text(), "Depth, m");
  EXPECT_EQ(dialog.preview()->rowCount(), 27);
  // The sounding keeps its depths: it starts 10 m down and jumps from 10.4 to 12.76 m.
  EXPECT_EQ(Cell(dialog.preview(), 0, 0), "10");
  EXPECT_EQ(Cell(dialog.preview(), 0, 1), "2955");
  EXPECT_EQ(Cell(dialog.preview(), 21, 0), "12.76");
  const QByteArray folder = qgetenv("KORVA_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    dialog.adjustSize();
    EXPECT_TRUE(dialog.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("dialog-cpt-import.png")));
  }

  dialog.soundings()->setCurrentRow(1);
  EXPECT_EQ(dialog.soundingName(), "BH-WFS1-2A/CPT02");
  EXPECT_EQ(dialog.preview()->rowCount(), 6);
  EXPECT_EQ(Cell(dialog.preview(), 5, 1), "24662");
  EXPECT_TRUE(dialog.importButton()->isEnabled());
  EXPECT_EQ(dialog.message()->text(), "6 points from 14 to 14.1 m, qc in kPa.");
  EXPECT_FALSE(dialog.plotView()->pixmap().isNull());
  ASSERT_EQ(dialog.points().size(), 6u);
  EXPECT_DOUBLE_EQ(dialog.points()[0].depth, 14.0);

}

TEST(CptImportDialog, DepthReferenceAndEnglishUnits) {
  TDlgCptImport dialog(kEnglishUnits);
  ASSERT_TRUE(dialog.openFile(DataPath("hand_voids_crlf.gef")));
  EXPECT_FALSE(dialog.soundings()->isEnabled());  // a GEF file holds one sounding
  EXPECT_TRUE(dialog.correctedDepth()->isEnabled());
  EXPECT_EQ(dialog.preview()->horizontalHeaderItem(1)->text(), "Qc, ksf");
  EXPECT_EQ(dialog.preview()->rowCount(), 5);
  dialog.correctedDepth()->setChecked(true);
  ASSERT_EQ(dialog.points().size(), 4u);
  // Into the table as if typed: seven significant digits.
  EXPECT_NEAR(dialog.points()[0].depth, 0.99 * ConversionFactor(kSiUnits, kEnglishUnits, "L2"), 5e-7 * 3.25);
  EXPECT_NEAR(dialog.points()[0].qc, 2500.0 * ConversionFactor(kSiUnits, kEnglishUnits, "F1/L2^2"), 5e-7 * 52.2);
}

TEST(CptImportDialog, CsvColumnsAndUnitsAreChosenInTheDialog) {
  TDlgCptImport dialog(kSiUnits);
  ASSERT_TRUE(dialog.openFile(DataPath("hand_decimal_comma.csv")));
  EXPECT_EQ(dialog.depthColumn()->currentText(), "Depth (m)");
  EXPECT_EQ(dialog.qcColumn()->currentText(), "qc (MPa)");
  EXPECT_EQ(dialog.qcUnit()->currentText(), "MPa");
  ASSERT_EQ(dialog.points().size(), 3u);
  EXPECT_DOUBLE_EQ(dialog.points()[0].qc, 1500.0);
  dialog.qcUnit()->setCurrentText("kPa");
  EXPECT_DOUBLE_EQ(dialog.points()[0].qc, 1.5);
  dialog.qcColumn()->setCurrentIndex(3);  // the remarks are not numbers
  EXPECT_FALSE(dialog.importButton()->isEnabled());
  EXPECT_TRUE(dialog.points().empty());
  EXPECT_TRUE(dialog.message()->text().startsWith("Line 2:")) << dialog.message()->text().toStdString();
}

TEST(CptImportDialog, FaultyFilesShowTheLineAndImportNothing) {
  TDlgCptImport dialog(kSiUnits);
  EXPECT_FALSE(dialog.openFile(DataPath("pygef_cpt_voids.gef")));
  EXPECT_FALSE(dialog.importButton()->isEnabled());
  EXPECT_TRUE(dialog.points().empty());
  EXPECT_EQ(dialog.preview()->rowCount(), 0);
  EXPECT_TRUE(dialog.message()->text().startsWith("Line 36: the file ends after 6 of the 1004 records"));
  EXPECT_FALSE(dialog.openFile(DataPath("no_such_file.gef")));
  EXPECT_TRUE(dialog.message()->text().contains("does not exist"));

  // A binary file named .gef is said to be no sounding at all, not a CSV file to be sorted out.
  QTemporaryDir folder;
  const QString binary = QDir(folder.path()).filePath("zipped.gef");
  QFile file(binary);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromHex("504b0304140006000800000021000b1c").repeated(40));
  file.close();
  EXPECT_FALSE(dialog.openFile(binary));
  EXPECT_TRUE(dialog.message()->text().contains("is not a readable GEF, AGS4 or CSV file"))
      << dialog.message()->text().toStdString();
  EXPECT_EQ(dialog.formatLabel()->text(), "Format: not a readable GEF, AGS4 or CSV file");
}

class CptImportWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    form.show();
  }
  TMessageRecorder boxes;
  TMainForm form;
};

TEST_F(CptImportWindowTest, AcceptedPointsBecomeTheProjectsCptData) {
  form.tables().SetModified(false);
  auto* cpt = ShowInputWindow<TDlgCptData>(form);
  EXPECT_TRUE(cpt->importButton()->isEnabled());
  {
    // Cancel: the dialog never touches the project.
    TDlgCptImport dialog(form.project().UnitSystem, cpt);
    ASSERT_TRUE(dialog.openFile(DataPath("pygef_cpt4_excerpt.gef")));
    dialog.reject();
  }
  EXPECT_EQ(form.project().CptPointCount(), 0);
  EXPECT_FALSE(form.tables().IsModified());

  TDlgCptImport dialog(form.project().UnitSystem, cpt);
  ASSERT_TRUE(dialog.openFile(DataPath("pygef_cpt4_excerpt.gef")));
  TGraphPlot* shown = cpt->applyImport(dialog.points(), {});
  ASSERT_EQ(shown, &form.cptPlot());
  EXPECT_EQ(form.project().CptPointCount(), 25);
  EXPECT_TRUE(form.tables().IsModified());
  EXPECT_EQ(shown->XCaption, form.project().UnitSystem == kSiUnits ? "Qc, kPa" : "Qc, ksf");
  EXPECT_NE(PlotWindow(*shown), nullptr);
  EXPECT_TRUE(boxes.messages.isEmpty());
  // Importing the same points again is no edit.
  form.tables().SetModified(false);
  cpt->applyImport(dialog.points(), {});
  EXPECT_FALSE(form.tables().IsModified());
  // The view buttons show the imported points; they do not read a text file over them.
  EXPECT_TRUE(cpt->fileName()->text().isEmpty());
  ASSERT_NE(cpt->showView(TCptView::Spt), nullptr);
  EXPECT_EQ(form.project().CptPointCount(), 25);
  const auto kept = form.project().CptPoints();
  const auto imported = dialog.points();
  ASSERT_EQ(kept.size(), imported.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].qc, imported[i].qc);
    EXPECT_EQ(kept[i].depth, imported[i].depth);
  }
}

TEST_F(CptImportWindowTest, TheWindowsSayWhichLayersUseTheSoundingAndTheImportOffersToMakeThemUseIt) {
  form.openFileName(ExamplePath("offshore-pipe-si/offshore_pipe.kv7d"), project_format::kKorva2015);
  auto* cpt = ShowInputWindow<TDlgCptData>(form);
  // The example's sounding, kept in its CPT data file, is read by no layer: each has its qc.
  EXPECT_TRUE(cpt->soundingNote()->text().startsWith("Sounding: the project's CPT data file; 71 points from 0 to 70 m."))
      << cpt->soundingNote()->text().toStdString();
  EXPECT_TRUE(cpt->soundingNote()->text().contains("No layer uses the sounding"));

  TDlgCptImport dialog(form.project().UnitSystem, cpt);
  ASSERT_TRUE(dialog.openFile(ExamplePath("cpt-import-si/a2_cpt1.gef")));
  cpt->applyImport(dialog.points(), {}, dialog.source());
  EXPECT_TRUE(cpt->soundingNote()->text().startsWith("Sounding: a2_cpt1.gef, sounding A2-CPT1 (GEF); 1000 points from "))
      << cpt->soundingNote()->text().toStdString();
  // The offer names the layers the sounding reaches; No keeps their qc.
  boxes.answers = {TAnswer::No};
  EXPECT_TRUE(cpt->offerSoundingForLayers().empty());
  ASSERT_EQ(boxes.questions.size(), 1);
  EXPECT_TRUE(boxes.questions[0].contains("Make layer(s) 1, 2, 3 take their cone resistance from the sounding?"))
      << boxes.questions[0].toStdString();
  boxes.answers = {TAnswer::Yes};
  EXPECT_EQ(cpt->offerSoundingForLayers(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(cpt->soundingNote()->text().contains("The sounding gives the cone resistance of layer 1 (Sand, 0 to "))
      << cpt->soundingNote()->text().toStdString();

  auto* layers = ShowInputWindow<TDlgSoilLayers>(form);
  EXPECT_TRUE(layers->coneNote()->isVisible());
  EXPECT_TRUE(layers->coneNote()->text().contains("layer 1: from the sounding; layer 2: from the sounding"))
      << layers->coneNote()->text().toStdString();
  TDlgSoils layer(form.project(), 1, &form);
  EXPECT_EQ(layer.coneSource()->text(), "Qc of this layer: from the sounding (0 means from the sounding).");
  form.tables().SetModified(false);
}

TEST_F(CptImportWindowTest, ALongSoundingIsReducedAndTheWindowSaysSo) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("long.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("depth [m],qc [MPa]\n");
  for (int i = 1; i <= 1500; ++i) file.write(QByteArray::number(0.02 * i, 'f', 2) + "," + QByteArray::number(1 + i % 7) + "\n");
  file.close();
  auto* cpt = ShowInputWindow<TDlgCptData>(form);
  TDlgCptImport dialog(kSiUnits, cpt);
  ASSERT_TRUE(dialog.openFile(path));
  EXPECT_TRUE(dialog.importedPoints().reduced);
  EXPECT_TRUE(dialog.message()->text().contains("1500 readings were averaged over 1000 equal depth intervals"));
  cpt->applyImport(dialog.points(), dialog.summary());
  EXPECT_EQ(form.project().CptPointCount(), 1000);
  ASSERT_EQ(boxes.messages.size(), 1);
  EXPECT_TRUE(boxes.messages[0].contains("averaged over 1000 equal depth intervals"));
}

}  // namespace
}  // namespace korva::ui
