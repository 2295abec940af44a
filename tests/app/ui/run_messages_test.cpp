// What a run that cannot go through tells the user: the input windows name and mark the
// values the engine would refuse, a run the engine stops shows the engine's own lines, and
// the report opens in the built-in viewer when no editor is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_soil_layers.h"
#include "app/dialogs/frm_circular_section.h"
#include "app/main/main_form.h"
#include "app/main/report_viewer.h"
#include "app/plot/ui/qt_canvas.h"
#include "app/project/design_methods.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;

class RunMessagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    mOldCurrent = QDir::currentPath();
    QSettings("Maridon", "KORVA").clear();
    ASSERT_TRUE(QFile::copy(testing::ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), projectPath()));
    QFile::setPermissions(projectPath(), QFile::ReadOwner | QFile::WriteOwner);
    form.setEngineFolder(KORVA_ENGINE_DIR);
    form.show();
    form.openFileName(projectPath(), 1);
  }
  void TearDown() override {
    form.tables().SetModified(false);
    QDir::setCurrent(mOldCurrent);
  }
  QString projectPath() const { return QDir(scratch.path()).filePath("pile.kv7d"); }
  QString reportPath() const { return QDir(scratch.path()).filePath("pile.kv7o"); }

  QTemporaryDir scratch;
  QString mOldCurrent;
  testing::TMessageRecorder boxes;
  TMainForm form;
};

TEST_F(RunMessagesTest, InputWindowsNameAndMarkWhatTheEngineWouldRefuse) {
  {
    SCOPED_TRACE("inside diameter above the outside one");
    form.project().InnerDiameter = 20.0;
    form.run();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains("Inner Diameter, ID (20 in) must be less than the Outer Diameter, OD (18 in)"));
    EXPECT_FALSE(QFileInfo::exists(reportPath()));
    auto* circular = FindInputWindow<TfrmCircularSection>(form.mdiArea());
    ASSERT_NE(circular, nullptr);
    EXPECT_TRUE(circular->entry(TfrmCircularSection::kId)->marked());
    EXPECT_FALSE(circular->entry(TfrmCircularSection::kOd)->marked());
    // Typing into the field takes the mark away.
    {
      TDataEdit* id = circular->entry(TfrmCircularSection::kId);
      id->setText("17");
      emit id->textEdited("17");
      EXPECT_FALSE(id->marked());
    }
  }
  boxes.messages.clear();
  {
    SCOPED_TRACE("layer bottoms out of order and a blow count out of its range");
    form.tables().soilLayers.column(layer_column::kBottomDepth).setFloat(1, 8.0);
    form.tables().layerData(2).column(sand_column::kBlowCount).setInteger(0, 150);
    form.run();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains("Soil Layers, layer 2: the Depth at Bottom (8 ft) must be deeper than the "
                                           "bottom of layer 1 (12 ft)."));
    EXPECT_TRUE(boxes.messages[0].contains("Layer 3 (Sand), Blow Counts at the top: 150 is outside the range 0 to 100."));
    auto* layers = FindInputWindow<TDlgSoilLayers>(form.mdiArea());
    ASSERT_NE(layers, nullptr);
    EXPECT_TRUE(layers->entry(1, 2)->marked());
    EXPECT_FALSE(QFileInfo::exists(reportPath()));
  }
}

TEST_F(RunMessagesTest, SandWithoutFrictionAngleOrBlowCountIsRefusedAndMarked) {
  // Layer 3 is sand with friction angles 32 and 34 and no blow count; FHWA reads the angle.
  TGridTable& sand = form.tables().layerData(2);
  sand.column(sand_column::kFrictionAngle).setFloat(0, 0.0);
  sand.column(sand_column::kFrictionAngle).setFloat(1, 0.0);
  form.tables().SetModified(true);
  form.run();
  ASSERT_EQ(boxes.messages.size(), 1);
  EXPECT_TRUE(boxes.messages[0].contains("Layer 3 (Sand): enter a Friction Angle or a Blow Count"));
  EXPECT_FALSE(QFileInfo::exists(reportPath()));
  auto* layers = FindInputWindow<TDlgSoilLayers>(form.mdiArea());
  ASSERT_NE(layers, nullptr);
  EXPECT_TRUE(layers->editButton(2)->toolTip().contains("Friction Angle or a Blow Count"));
}

TEST_F(RunMessagesTest, ARemoldedStrengthOfZeroRunsAndTheRunBoxShowsTheEnginesWarning) {
  // The clay layers have remolded strengths; take them away under ICP/MTD.
  for (int row : {0, 1}) {
    TColumn& cr = form.tables().layerData(row).column(clay_column::kRemoldedShearStrength);
    cr.setFloat(0, 0.0);
    cr.setFloat(1, 0.0);
  }
  form.project().CapacityMethods[method::kIcpMtd] = 1;
  form.tables().SetModified(true);
  form.run();
  ASSERT_EQ(boxes.messages.size(), 1) << boxes.messages.join('|').toStdString();
  const QString& message = boxes.messages[0];
  EXPECT_TRUE(message.startsWith(kComputationsCompleted)) << message.toStdString();
  EXPECT_TRUE(message.contains("The engine warns:"));
  EXPECT_TRUE(message.contains("WARNING - ICP/MTD: NO REMOLDED SHEAR STRENGTH IN THE LAYER FROM 0.00 TO 12.00 FT; UNIT "
                               "SKIN FRICTION TAKEN AS 0 THERE."))
      << message.toStdString();
  EXPECT_TRUE(form.resultsLoaded());
}

TEST_F(RunMessagesTest, ARunTheEngineStopsShowsTheEnginesLines) {
  // A stick-up longer than the pile: the engine refuses it and says why.
  form.project().StickupLength = 80.0;
  form.tables().SetModified(true);
  form.run();
  ASSERT_EQ(boxes.messages.size(), 1) << boxes.messages.join('|').toStdString();
  const QString& message = boxes.messages[0];
  EXPECT_TRUE(message.startsWith("The analysis stopped before its end. The engine reports:"));
  EXPECT_TRUE(message.contains("*** INPUT ERROR ***"));
  EXPECT_TRUE(message.contains("THE TOTAL PILE LENGTH (70) IS LESS THAN THE STICKUP LENGTH (80)."));
  EXPECT_FALSE(message.contains(kComputationsCompleted));
  EXPECT_FALSE(form.resultsLoaded());
  EXPECT_FALSE(form.action("BtnTotalCapacity")->isEnabled());

  // Without an editor of the user's choice the report opens in the built-in viewer.
  form.action("CompEditOutput")->trigger();
  TReportViewer* viewer = nullptr;
  for (QMdiSubWindow* window : form.mdiArea()->subWindowList()) {
    if (auto* shown = qobject_cast<TReportViewer*>(window->widget())) viewer = shown;
  }
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->path(), QFileInfo(reportPath()).absoluteFilePath());
  const QFontMetrics shown(viewer->textView()->font());
  EXPECT_EQ(shown.horizontalAdvance("iiiiiiiiii"), shown.horizontalAdvance("WWWWWWWWWW"));
  EXPECT_TRUE(viewer->textView()->toPlainText().contains("COMPUTATION DOES NOT PROCEED."));
}

// The fixed-column report is never set in a proportional face, whatever other fonts the
// machine has: every glyph of the face has one width, and it is one of the faces asked for
// (scripts/install-deps.sh installs the first).
TEST(ReportFont, IsReallyFixedPitch) {
  const QFont font = app::ReportFont(10.0);
  const QFontInfo info(font);
  EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
  QStringList faces;
  for (const char* face : app::kReportFontFaces) faces << QString::fromLatin1(face);
  EXPECT_TRUE(faces.contains(info.family())) << info.family().toStdString();
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("0123456789"));
  for (const char* text : {"iiiiiiiiii", "WWWWWWWWWW", "          ", "..........", "0.10E+08*M"}) {
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromLatin1(text)), width) << text;
  }
}

TEST_F(RunMessagesTest, ReportViewerFindsCopiesSavesAndPrints) {
  form.run();
  ASSERT_TRUE(QFileInfo::exists(reportPath()));
  TReportViewer* viewer = ShowTextFile(form.mdiArea(), reportPath());
  ASSERT_NE(viewer, nullptr);
  // A second request shows the same window again.
  EXPECT_EQ(ShowTextFile(form.mdiArea(), reportPath()), viewer);

  viewer->findField()->setText("ultimate");
  ASSERT_TRUE(viewer->findNext());
  EXPECT_EQ(viewer->textView()->textCursor().selectedText().toLower(), "ultimate");
  const int first = viewer->textView()->textCursor().position();
  ASSERT_TRUE(viewer->findNext());
  EXPECT_NE(viewer->textView()->textCursor().position(), first);
  viewer->findField()->setText("no such words here");
  EXPECT_FALSE(viewer->findNext());
  EXPECT_FALSE(viewer->findStatus()->text().isEmpty());

  viewer->copy();
  EXPECT_EQ(QApplication::clipboard()->text(), viewer->textView()->toPlainText());

  const QString copy = QDir(scratch.path()).filePath("copy.txt");
  ASSERT_TRUE(viewer->saveTo(copy));
  QFile saved(copy);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLocal8Bit(saved.readAll()), viewer->textView()->toPlainText());

  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QDir(scratch.path()).filePath("report.pdf"));
  viewer->setHeading("Bridge Pier 3");
  viewer->printTo(printer);
  EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 1000);
  // Printed pages carry the heading and their numbers; a print to file is the report's own.
  EXPECT_TRUE(viewer->proposedPdfPath().endsWith("-report.pdf")) << viewer->proposedPdfPath().toStdString();
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (!pdftotext.isEmpty()) {
    QProcess text;
    text.start(pdftotext, {printer.outputFileName(), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pages.contains("Bridge Pier 3"));
    EXPECT_TRUE(pages.contains(QRegularExpression("Page 1 of [0-9]+")));
    EXPECT_TRUE(pages.contains("INPUT ERROR") || pages.contains("KORVA")) << pages.left(400).toStdString();
  }
  EXPECT_EQ(ShowTextFile(form.mdiArea(), QDir(scratch.path()).filePath("missing.kv7o")), nullptr);
}

}  // namespace
}  // namespace korva::ui
