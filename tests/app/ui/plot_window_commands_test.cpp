// Tests of the graph window's commands: the Plot menu, legend and active curve editing, mouse
// zoom, printing to PDF, saving bitmaps, the small dialogs, page setup and the adhesion charts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QDoubleSpinBox>

#include "app/controls/ui/data_edit.h"
#include "app/plot/ui/chart_form.h"
#include "app/plot/ui/page_setup_dialog.h"
#include "app/plot/ui/plot_dialogs.h"
#include "app/plot/ui/plot_form.h"
#include "tests/app/ui/plot_window_support.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::app {
namespace {

using testing::FillDepthCurves;
using testing::KeyClick;
using testing::MouseClick;
using testing::MouseMove;
using testing::MousePress;
using testing::MouseRelease;
using testing::WhenModal;
using ui::testing::TMessageRecorder;

class PlotCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    area.resize(1000, 760);
    area.show();
  }
  void TearDown() override {
    area.closeAllSubWindows();
    QApplication::processEvents();
  }
  TPlotForm* open(TGraphPlot& plot) {
    TPlotForm* form = ShowPlot(&area, plot);
    QApplication::processEvents();
    return form;
  }
  QStringList curveEntryTexts(TPlotForm* form) {
    QStringList texts;
    for (int i = kPlotMenuFixedEntries; form->menuEntry(i) != nullptr; ++i) texts << form->menuEntry(i)->text();
    return texts;
  }
  QMdiArea area;
};

TEST_F(PlotCommandsTest, PlotMenuHasItsFixedEntriesThenOneEntryPerActiveCurve) {
  TGraphPlot plot;
  FillDepthCurves(plot, 3, 5);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->plotMenu()->title(), "&Plot");
  const char* captions[] = {"Show &Legend", "Show &Soil Layer", "Show &Wall Geometry", "Show &Markers", "&Font Size",
                            "&Line Width",  "&Graph Title",     "&Edit Legend",        "&Active Curves", nullptr,
                            "&Print...",    "P&age Setup",      "&Save To Disk...",    nullptr};
  for (int i = 0; i < kPlotMenuFixedEntries; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(form->menuEntry(i), nullptr);
    if (captions[i] == nullptr) EXPECT_TRUE(form->menuEntry(i)->isSeparator());
    else EXPECT_EQ(form->menuEntry(i)->text(), captions[i]);
  }
  EXPECT_EQ(form->plotMenu()->actions().size(), kPlotMenuFixedEntries + 3);
  EXPECT_EQ(curveEntryTexts(form), (QStringList{"Curve #1", "Curve #2", "Curve #3"}));
  EXPECT_TRUE(form->menuEntry(10)->isEnabled());  // printing to PDF needs no printer

  // The frame shows the menu above the drawing and the read-out in its caption.
  QWidget* frame = PlotFrame(form);
  ASSERT_NE(frame, form);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actions().front()->text(), "&Plot");
  MouseMove(form, QPoint(form->layout().PlotRect.left, form->layout().PlotRect.top));
  EXPECT_TRUE(frame->windowTitle().startsWith("Total Capacity vs Depth X: 0 Y: 0")) << frame->windowTitle().toStdString();

  // Entries hide and check themselves by the plot's state as the menu opens.
  struct Case {
    const char* name;
    int layers, wallLines;
    bool showLayers, showFontWidth;
    bool layerVisible, wallVisible, wallEnabled, fontVisible;
  };
  const Case cases[] = {
      {"no bands, no wall", 0, 0, false, true, false, false, false, true},
      {"bands shown with wall lines", 2, 3, true, true, true, true, true, true},
      {"bands hidden: wall disabled", 2, 3, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plot.SetLayerCount(c.layers);
    plot.WallLineCount = c.wallLines;
    plot.ShowLayers = c.showLayers;
    plot.ShowFontWidth = c.showFontWidth;
    form->updatePlotMenu();
    EXPECT_EQ(form->menuEntry(1)->isVisible(), c.layerVisible);
    EXPECT_EQ(form->menuEntry(1)->isChecked(), c.showLayers);
    EXPECT_EQ(form->menuEntry(2)->isVisible(), c.wallVisible);
    EXPECT_EQ(form->menuEntry(2)->isEnabled(), c.wallEnabled);
    EXPECT_EQ(form->menuEntry(4)->isVisible(), c.fontVisible);
    EXPECT_EQ(form->menuEntry(5)->isVisible(), c.fontVisible);
  }

  // A curve entry toggles its curve, and its check follows the legend's double-click.
  form->menuEntry(kPlotMenuFixedEntries + 1)->trigger();
  EXPECT_FALSE(plot.line(1).Visible);
  EXPECT_EQ(form->legend()->item(1)->text(), "Curve #2");
  form->toggleCurve(1);
  EXPECT_TRUE(form->menuEntry(kPlotMenuFixedEntries + 1)->isChecked());

  // Show Legend hides the list and switches the plot's legend off.
  form->menuEntry(0)->trigger();
  EXPECT_FALSE(plot.ShowLegend);
  EXPECT_FALSE(form->legend()->isVisible());
  form->plotLegendClick();
  EXPECT_TRUE(form->legend()->isVisible());

  // A window built with the legend switched off offers no Show Legend entry.
  TGraphPlot hidden;
  FillDepthCurves(hidden, 2, 4);
  hidden.ShowLegend = false;
  TPlotForm* second = open(hidden);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->menuEntry(0)->isVisible());
}

TEST_F(PlotCommandsTest, SubmenusSetMarkersFontSizeAndLineWidth) {
  TGraphPlot plot;
  FillDepthCurves(plot, 2, 5);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  auto items = [](QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) out << a;
    }
    return out;
  };
  ASSERT_EQ(items(form->markersMenu()).size(), 6);
  EXPECT_TRUE(form->markersMenu()->actions()[1]->isSeparator());  // after "&Never"
  EXPECT_EQ(items(form->markersMenu())[3]->text(), "Every &3 Increments");

  items(form->markersMenu())[4]->trigger();
  EXPECT_EQ(plot.Markers, 5);
  form->updateMarkersMenu();
  EXPECT_TRUE(items(form->markersMenu())[4]->isChecked());
  // An interval with no entry leaves every entry unchecked.
  plot.Markers = 4;
  form->updateMarkersMenu();
  for (QAction* a : items(form->markersMenu())) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();

  items(form->lineWidthMenu())[2]->trigger();
  EXPECT_EQ(plot.WidthLine, 4);
  EXPECT_EQ(items(form->fontSizeMenu())[1]->text(), "1.5 * Default");
}

TEST_F(PlotCommandsTest, LargestFontSizeMovesTheLegendBackToTheEmptiestCorner) {
  TGraphPlot plot;
  FillDepthCurves(plot, 3, 5);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  QListWidget* legend = form->legend();
  // Dragged to the top left.
  MousePress(legend->viewport(), Qt::LeftButton, QPoint(5, 5));
  MouseMove(legend->viewport(), QPoint(-2000, -2000), Qt::LeftButton);
  MouseRelease(legend->viewport(), Qt::LeftButton, QPoint(5, 5));
  EXPECT_EQ(legend->pos(), QPoint(0, 0));

  form->sizeClick(40);
  EXPECT_EQ(plot.SizeFont, 40);
  EXPECT_EQ(form->legendItemHeight(), 66);
  EXPECT_EQ(legend->height(), 3 * 66 + 3);
  // Back in the emptiest corner of the curve area, hiding none of the curves.
  const TPixelRect& r = form->layout().PlotRect;
  const TPixelRect box{legend->x(), legend->y(), legend->x() + legend->width(), legend->y() + legend->height()};
  EXPECT_EQ(CurveSamplesInside(plot, form->axisRange(), r, box), 0);
  EXPECT_GE(box.left, r.left);
  EXPECT_LE(box.right, r.right);
  EXPECT_GE(box.top, r.top);
  EXPECT_LE(box.bottom, r.bottom);
  EXPECT_EQ(form->layout().fontPx, 56);  // 4 x the window's 14 pixels
}

TEST_F(PlotCommandsTest, RenamingACurveChangesTheEntriesOfItsActivePosition) {
  TGraphPlot plot;
  FillDepthCurves(plot, 6, 4);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  std::vector<bool> active{true, false, true, false, true, true};
  form->applyActiveStates(active);
  ASSERT_EQ(form->legend()->count(), 4);
  EXPECT_EQ(curveEntryTexts(form), (QStringList{"Curve #1", "Curve #3", "Curve #5", "Curve #6"}));

  // The dialog lists all six curves; curve 4 (from 0) is renamed through its edit.
  WhenModal<TfrmLineNames>([](TfrmLineNames* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Legend");
    EXPECT_EQ(dialog->lbLines->count(), 6);
    EXPECT_EQ(dialog->edLine->text(), "Curve #1");  // the first name is selected
    dialog->lbLines->setCurrentRow(4);
    EXPECT_EQ(dialog->edLine->text(), "Curve #5");
    dialog->edLine->setText("API RP 2A");
    dialog->btnOK->click();
  });
  form->lineNameClick();
  EXPECT_EQ(plot.line(4).Name, "API RP 2A");
  EXPECT_EQ(form->legend()->item(2)->text(), "API RP 2A *");
  EXPECT_EQ(form->menuEntry(16)->text(), "API RP 2A");
  EXPECT_EQ(form->menuEntry(16)->data().toInt(), 4);
  EXPECT_EQ(form->legend()->item(1)->text(), "Curve #3 *");

  // Cancel changes nothing.
  WhenModal<TfrmLineNames>([](TfrmLineNames* dialog) {
    dialog->edLine->setText("Other");
    dialog->storeEdit();
    dialog->btnCancel->click();
  });
  form->lineNameClick();
  EXPECT_EQ(plot.line(0).Name, "Curve #1");
  EXPECT_EQ(form->legend()->item(0)->text(), "Curve #1 *");
}

TEST_F(PlotCommandsTest, ActivatingAllOfTwentyFiveCurvesAppendsFiveEntries) {
  TGraphPlot plot;
  FillDepthCurves(plot, 25, 4);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->legend()->count(), 20);
  ASSERT_EQ(form->plotMenu()->actions().size(), kPlotMenuFixedEntries + 20);
  plot.line(22).Visible = false;

  WhenModal<TfrmActiveLines>([](TfrmActiveLines* dialog) {
    EXPECT_EQ(dialog->lbLines->item(0)->text(), " yes :    Curve #1");
    EXPECT_EQ(dialog->lbLines->item(20)->text(), " no  :    Curve #21");
    dialog->btnAll->click();
    dialog->btnOK->click();
  });
  form->activeGraphsClick();
  EXPECT_EQ(form->legend()->count(), 25);
  EXPECT_EQ(form->legend()->height(), 25 * kLegendItemHeight + 3);
  EXPECT_EQ(form->plotMenu()->actions().size(), kPlotMenuFixedEntries + 25);
  EXPECT_EQ(form->menuEntry(14 + 24)->text(), "Curve #25");
  EXPECT_EQ(form->menuEntry(14 + 24)->data().toInt(), 24);
  EXPECT_TRUE(form->menuEntry(14 + 21)->isChecked());
  EXPECT_FALSE(form->menuEntry(14 + 22)->isChecked());  // appended checked by Visible
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(plot.line(i).Active) << i;
  EXPECT_TRUE(QRect(0, 0, form->width(), form->height()).contains(form->legend()->geometry()));

  // Fewer active curves delete the surplus entries, which then follow the new order.
  std::vector<bool> active(25, false);
  active[3] = active[24] = true;
  form->applyActiveStates(active);
  EXPECT_EQ(form->legend()->count(), 2);
  EXPECT_EQ(form->plotMenu()->actions().size(), kPlotMenuFixedEntries + 2);
  EXPECT_EQ(form->menuEntry(15)->text(), "Curve #25");
  EXPECT_EQ(form->legendEntries()[1].curveIndex, 24);
}

TEST_F(PlotCommandsTest, MouseZoomsInOnABandAndOutOnARightClick) {
  TGraphPlot plot;
  FillDepthCurves(plot, 2, 11);  // 0..400 across, 0..50 down
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  const TAxisRange full = form->fullRange();
  const TPixelRect r = form->layout().PlotRect;
  const QPoint a(r.left + r.width() / 4, r.top + r.height() / 4);
  const QPoint b(r.left + r.width() / 2, r.top + r.height() / 2);

  // Right-click on the full range and a release on the start's column change nothing.
  MouseClick(form, Qt::RightButton, b);
  EXPECT_EQ(form->axisRange(), full);
  MousePress(form, Qt::LeftButton, a);
  MouseRelease(form, Qt::LeftButton, QPoint(a.x(), b.y()));
  EXPECT_EQ(form->axisRange(), full);

  MousePress(form, Qt::LeftButton, a);
  MouseMove(form, b, Qt::LeftButton);
  MouseRelease(form, Qt::LeftButton, b);
  const TAxisRange zoomed = form->axisRange();
  EXPECT_NEAR(zoomed.Xmax - zoomed.Xmin, (full.Xmax - full.Xmin) / 4, (full.Xmax - full.Xmin) / 200);
  EXPECT_NEAR(zoomed.Ymin, full.Ymin + (full.Ymax - full.Ymin) / 4, (full.Ymax - full.Ymin) / 100);

  // A press outside the curve area starts no band.
  MousePress(form, Qt::LeftButton, QPoint(r.left - 5, r.top + 10));
  MouseRelease(form, Qt::LeftButton, b);
  EXPECT_EQ(form->axisRange(), zoomed);

  // Zooming out from about a quarter reaches the full range again in three steps at most.
  for (int k = 0; k < 3; ++k) MouseClick(form, Qt::RightButton, b);
  EXPECT_EQ(form->axisRange(), full);
}

TEST_F(PlotCommandsTest, PrintsOnePdfPageAndSavesBitmapsByExtension) {
  TGraphPlot plot;
  FillDepthCurves(plot, 3, 6);
  plot.GraphTitle = "Test pile";
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  QTemporaryDir dir;
  const TPlotLayout before = form->layout();

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("page.pdf"));
  ASSERT_TRUE(form->printPage(printer));
  EXPECT_EQ(printer.docName(), "Total Capacity vs Depth");
  QFile pdf(dir.filePath("page.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(4) == "%PDF");
  EXPECT_GT(pdf.size(), 2000);
  // The window's own layout is untouched by the page's.
  EXPECT_EQ(form->layout().PlotRect, before.PlotRect);
  EXPECT_EQ(form->layout().ppiX, before.ppiX);

  QImage bitmap(432, 288, QImage::Format_RGB32);
  ASSERT_TRUE(form->saveBitmap(bitmap, dir.filePath("graph.bmp")));
  ASSERT_TRUE(form->saveBitmap(bitmap, dir.filePath("graph.PNG")));
  QFile bmp(dir.filePath("graph.bmp"));
  QFile png(dir.filePath("graph.PNG"));
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly) && png.open(QIODevice::ReadOnly));
  EXPECT_TRUE(bmp.read(2) == "BM");
  EXPECT_TRUE(png.read(4) == "\x89PNG");
  EXPECT_EQ(QImage(dir.filePath("graph.bmp")).size(), QSize(432, 288));
  QImage null;
  EXPECT_FALSE(form->saveBitmap(null, dir.filePath("none.bmp")));
}

TEST_F(PlotCommandsTest, SaveToDiskAsksForTheFileThenItsSizeInPixels) {
  TGraphPlot plot;
  FillDepthCurves(plot, 2, 6);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  // One save command on the window: the frame's Edit menu only copies.
  QStringList editTexts;
  for (QMenu* menu : PlotFrame(form)->findChildren<QMenu*>()) {
    if (menu->title() == "&Edit") {
      for (QAction* action : menu->actions()) editTexts << action->text();
    }
  }
  EXPECT_EQ(editTexts, QStringList{"&Copy Graph"});

  QTemporaryDir dir;
  TMessageRecorder recorder;
  // Chooses `name` in the file dialog (after `filter` when given), then sizes the graph.
  auto chooseFile = [&](const QString& name, const QString& filter, std::function<void(TdlgFormat*)> size) {
    WhenModal<QFileDialog>([&, name, filter, size](QFileDialog* files) {
      EXPECT_EQ(files->selectedNameFilter(), "PNG image (*.png)");
      EXPECT_EQ(files->defaultSuffix(), "png");
      if (!filter.isEmpty()) {
        files->selectNameFilter(filter);
        emit files->filterSelected(filter);
      }
      WhenModal<TdlgFormat>([size](TdlgFormat* format) { size(format); });
      // Typed into the name field: selectFile would wait for the folder listing.
      files->setDirectory(dir.path());
      auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      edit->setText(name);
      QMetaObject::invokeMethod(files, "accept");
    });
  };
  struct Case {
    const char* name;
    const char* filter;
    const char* file;
    const char* magic;
    bool colors;
  };
  const Case cases[] = {
      {"chosen", "", "chosen.png", "\x89PNG", false},
      {"old", "Bitmap (*.bmp)", "old.bmp", "BM", true},
      {"vector", "SVG drawing (*.svg)", "vector.svg", "<?xm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    bool colorsShown = !c.colors;
    chooseFile(c.name, c.filter, [&](TdlgFormat* format) {
      colorsShown = format->gbColors->isVisibleTo(format);
      format->deWidth->setText("300");
      format->deHeight->setText("200");
      format->btnOK->click();
    });
    form->plotSaveClick();
    EXPECT_EQ(colorsShown, c.colors);
    QFile file(dir.filePath(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4).startsWith(QByteArray(c.magic)));
  }
  EXPECT_EQ(QImage(dir.filePath("chosen.png")).size(), QSize(300, 200));
  EXPECT_EQ(QImage(dir.filePath("old.bmp")).size(), QSize(300, 200));
  EXPECT_TRUE(recorder.messages.isEmpty());
  // Only the chosen files: the safe writer leaves no temporary behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

  // A bitmap too large to allocate ends in the memory message and writes nothing.
  chooseFile("huge.png", "", [](TdlgFormat* format) {
    format->deWidth->setText("40000");
    format->btnOK->click();
  });
  form->plotSaveClick();
  EXPECT_EQ(recorder.messages, QStringList{"There is not enough memory to complete this task."});
  EXPECT_FALSE(QFile::exists(dir.filePath("huge.png")));
}

TEST(PlotDialogs, SaveAttributesSizesTheBitmapInPixelsOrRefusesItsEntries) {
  TMessageRecorder recorder;
  QImage bitmap;
  TdlgFormat dialog(&bitmap);
  EXPECT_EQ(dialog.windowTitle(), "Save Attributes");
  EXPECT_EQ(dialog.deWidth->number(), 864);
  EXPECT_EQ(dialog.deHeight->number(), 576);
  EXPECT_FALSE(dialog.gbColors->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.btnOK->isDefault());
  dialog.okClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(bitmap.size(), QSize(864, 576));
  EXPECT_NEAR(bitmap.dotsPerMeterX() * 0.0254, 96, 0.5);

  // Below the minimum width the dialog stays open with the entry's message.
  QImage untouched;
  TdlgFormat narrow(&untouched, true);
  EXPECT_TRUE(narrow.gbColors->isVisibleTo(&narrow));
  narrow.deWidth->setText("49");
  narrow.okClick();
  EXPECT_EQ(narrow.result(), 0);
  EXPECT_TRUE(untouched.isNull());
  EXPECT_EQ(recorder.messages.size(), 1);

  QImage huge;
  TdlgFormat tooBig(&huge);
  tooBig.deHeight->setText("32768");
  tooBig.okClick();
  EXPECT_EQ(tooBig.result(), kDialogAbort);
  EXPECT_TRUE(huge.isNull());
}

TEST(PlotDialogs, LegendRefusesAnEmptyName) {
  TMessageRecorder recorder;
  TfrmLineNames dialog({"FHWA", "USACE", "API RP 2A"});
  dialog.lbLines->setCurrentRow(1);
  EXPECT_EQ(dialog.edLine->text(), "USACE");
  EXPECT_EQ(dialog.edLine->palette().color(QPalette::Text), QColor(0, 0, 255));  // second curve colour
  dialog.edLine->clear();
  dialog.storeEdit();
  EXPECT_EQ(recorder.messages, QStringList{"The line must have a name!"});
  EXPECT_EQ(dialog.edLine->text(), "USACE");
  dialog.edLine->setText("Corps");
  KeyClick(dialog.edLine, Qt::Key_Return);
  EXPECT_EQ(dialog.names(), (QStringList{"FHWA", "Corps", "API RP 2A"}));

  dialog.show();
  QApplication::processEvents();
  EXPECT_GE(dialog.width(), 195);
  EXPECT_GE(dialog.height(), 167);
  EXPECT_EQ(dialog.btnOK->x(), 20);
  EXPECT_EQ(dialog.btnCancel->geometry().right() + 1, dialog.width() - 20);
}

TEST(PlotDialogs, ActiveCurvesTogglesTheSelectedEntries) {
  TfrmActiveLines dialog({"A", "B", "C", "D"}, {true, false, true, false});
  EXPECT_EQ(dialog.windowTitle(), "Active Curves");
  dialog.lbLines->item(0)->setSelected(true);
  dialog.lbLines->item(1)->setSelected(true);
  dialog.btnToggle->click();
  EXPECT_EQ(dialog.active(), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(dialog.lbLines->item(1)->text(), " yes :    B");
  dialog.toggle(3);
  EXPECT_EQ(dialog.active(), (std::vector<bool>{false, true, true, true}));
  dialog.btnNone->click();
  EXPECT_EQ(dialog.active(), (std::vector<bool>(4, false)));
}

TEST_F(PlotCommandsTest, GraphTitleHoldsHoweverTheDialogCloses) {
  TGraphPlot plot;
  FillDepthCurves(plot, 2, 6);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  const int top = form->layout().PlotRect.top;
  WhenModal<TfrmGraphCaption>([](TfrmGraphCaption* dialog) {
    EXPECT_TRUE(dialog->rbTop->isChecked());
    dialog->edtCaption->setText("Pile P1");
    dialog->rbBottom->setChecked(true);
    dialog->reject();  // closed with Esc or the title bar
  });
  form->plotCaptionClick();
  EXPECT_EQ(plot.GraphTitle, "Pile P1");
  EXPECT_FALSE(plot.GraphTitleOnTop);
  form->applyGraphTitle("Pile P1", true);
  EXPECT_GT(form->layout().PlotRect.top, top);  // room for the title above the curves
}

TEST_F(PlotCommandsTest, PageSetupKeepsMarginsAndSetsThePaper) {
  TGraphPlot plot;
  FillDepthCurves(plot, 2, 6);
  TPlotForm* form = open(plot);
  ASSERT_NE(form, nullptr);
  TPageSetupDialog& setup = form->pageSetup();
  EXPECT_TRUE(setup.values().ThousandthsOfInches());
  EXPECT_TRUE(setup.values().Options().has(TPageSetupOption::poDefaultMinMargins));
  EXPECT_EQ(setup.values().MarginLeft(), 1000);
  EXPECT_EQ(setup.values().MarginBottom(), 1000);

  QPrinter& printer = form->printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  WhenModal<TPageSetupForm>([](TPageSetupForm* dialog) {
    EXPECT_DOUBLE_EQ(dialog->seLeft->value(), 1.0);
    dialog->cbPaper->setCurrentIndex(dialog->cbPaper->findData(static_cast<int>(QPageSize::A4)));
    dialog->rbLandscape->setChecked(true);
    dialog->seLeft->setValue(0.5);
    dialog->seBottom->setValue(1.25);
    dialog->accept();
  });
  EXPECT_TRUE(setup.Execute(&printer, form));
  EXPECT_EQ(setup.values().MarginLeft(), 500);
  EXPECT_EQ(setup.values().MarginBottom(), 1250);
  EXPECT_EQ(setup.values().PaperWidth, 11693);  // A4 across, landscape
  EXPECT_EQ(setup.values().PaperLength, 8268);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);

  // A margin below its minimum is raised to it; Cancel keeps everything.
  setup.values().SetMinMarginTop(800);
  WhenModal<TPageSetupForm>([](TPageSetupForm* dialog) {
    dialog->seTop->setValue(0.1);
    EXPECT_DOUBLE_EQ(dialog->seTop->value(), 0.8);
    dialog->reject();
  });
  EXPECT_FALSE(setup.Execute(&printer, form));
  EXPECT_EQ(setup.values().MarginTop(), 1000);

  TMessageRecorder recorder;
  EXPECT_FALSE(setup.Execute(nullptr, form));
  EXPECT_EQ(recorder.messages, QStringList{"Error in GetPrinter\nPrinter not Assigned"});
}

TEST(ChartForm, ShowsTheWantedChartDrawnFromItsCurves) {
  QPointer<TChartForm> form = ShowChartForm(nullptr, TomlinsonGraph::kB);
  ASSERT_FALSE(form.isNull());
  QApplication::processEvents();
  EXPECT_FALSE(form->ChartA->isVisible());
  EXPECT_TRUE(form->ChartB->isVisible());
  EXPECT_FALSE(form->ChartC->isVisible());
  EXPECT_EQ(form->size(), QSize(1078, 494));
  EXPECT_EQ(form->ChartB->title(), "(b) Piles driven through soft clay");

  // The two curves of chart B in the curve colours after black, which the frame uses.
  const QImage image = form->ChartB->grab().toImage();
  int red = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      red += p == qRgb(255, 0, 0);
      blue += p == qRgb(0, 0, 255);
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);

  form->showChart(std::nullopt);
  EXPECT_TRUE(form->ChartA->isVisible() && form->ChartC->isVisible());
  form->Button1->click();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
}  // namespace korva::app
