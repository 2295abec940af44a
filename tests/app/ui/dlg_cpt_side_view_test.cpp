// The CPT data window (file reading, its limits and the three views) and the elevation view
// (world window, depth read-out and printing).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/controls/ui/data_edit.h"
#include "app/dialogs/dlg_cpt_data.h"
#include "app/dialogs/dlg_side_view.h"
#include "app/main/main_form.h"
#include "app/plot/ui/plot_form.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using namespace app;
using testing::TMessageRecorder;

constexpr const char* kReadError = "There was an error reading the input CPT file.";

class CptWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    ASSERT_TRUE(folder.isValid());
    form.show();
  }
  QString write(const QString& name, const QString& text) {
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
  }
  TDlgCptData* open(const QString& path, int lines, int header, int columns, double ua) {
    auto* cpt = ShowInputWindow<TDlgCptData>(form);
    cpt->fileName()->setText(path);
    cpt->dataLines()->setNumber(lines);
    cpt->headerLines()->setNumber(header);
    cpt->columns()->setNumber(columns);
    cpt->ua()->setNumber(ua);
    return cpt;
  }

  QTemporaryDir folder;
  TMessageRecorder boxes;
  TMainForm form;
};

std::vector<std::pair<double, double>> Pairs(const std::vector<TCptPoint>& points) {
  std::vector<std::pair<double, double>> pairs;
  for (const TCptPoint& p : points) pairs.emplace_back(p.depth, p.qc);
  return pairs;
}

TEST_F(CptWindowTest, ReadingKeepsTheFirstTwoColumnsAndOnlyThePointsRead) {
  const QString threeColumns = write("three.txt", "Depth qc fs\n(m) (MPa) (kPa)\n1.0 2.5 30\n2.0 3.0 31\n3.5 4.0 32\n");
  TCptReadResult read = ReadCptFile(threeColumns, 3, 2, 3, 1000.0);
  EXPECT_FALSE(read.error);
  EXPECT_TRUE(read.depthsIncrease);
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(Pairs(read.points), (P{{1.0, 2500.0}, {2.0, 3000.0}, {3.5, 4000.0}}));

  // Two columns asked of a three-column file skip the rest of each line.
  read = ReadCptFile(threeColumns, 3, 2, 2, 1.0);
  EXPECT_EQ(Pairs(read.points), (P{{1.0, 2.5}, {2.0, 3.0}, {3.5, 4.0}}));

  // More lines asked than the file holds, or a word that is no number: the points read
  // before the error are kept.
  read = ReadCptFile(threeColumns, 5, 2, 3, 1.0);
  EXPECT_TRUE(read.error);
  EXPECT_EQ(read.points.size(), 3u);
  read = ReadCptFile(write("bad.txt", "1 10\n2 x\n3 30\n"), 3, 0, 2, 1.0);
  EXPECT_TRUE(read.error);
  EXPECT_EQ(Pairs(read.points), (P{{1.0, 10.0}}));
  read = ReadCptFile(QDir(folder.path()).filePath("none.txt"), 3, 0, 2, 1.0);
  EXPECT_TRUE(read.error);
  EXPECT_TRUE(read.points.empty());

  // Depths that stay or go back are reported.
  read = ReadCptFile(write("back.txt", "1 10\n2 20\n2 25\n1.5 30\n"), 4, 0, 2, 1.0);
  EXPECT_FALSE(read.error);
  EXPECT_FALSE(read.depthsIncrease);

  // No more than 1000 points are read, however many lines are asked for.
  QString many;
  for (int i = 1; i <= 1200; ++i) many += QStringLiteral("%1 %2\n").arg(i * 0.1).arg(i);
  read = ReadCptFile(write("many.txt", many), 1200, 0, 2, 1.0);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.points.size(), static_cast<std::size_t>(kMaxCptPoints));
}

TEST(CptViews, ConvertConeResistanceBySystemOfUnits) {
  struct Case {
    TCptView view;
    double qc;
    int units;
    double expected;
  };
  for (const Case& c : {Case{TCptView::Qc, 100.0, kEnglishUnits, 100.0}, Case{TCptView::Spt, 100.0, kEnglishUnits, 17.098},
                        Case{TCptView::Spt, 2800.0, kSiUnits, 10.0}, Case{TCptView::Su, 150.0, kEnglishUnits, 10.0},
                        Case{TCptView::Su, 150.0, kSiUnits, 10.0}}) {
    EXPECT_NEAR(CptViewValue(c.view, c.qc, c.units), c.expected, 5e-4) << static_cast<int>(c.view) << ' ' << c.units;
  }
}

TEST_F(CptWindowTest, ViewsShowThePlotsAndKeepTheQcPointsInTheProject) {
  const QString path = write("cpt.txt", "header\n10 100 1\n20 200 2\n");
  TDlgCptData* cpt = open(path, 2, 1, 3, 1.0);
  form.tables().SetModified(false);

  TGraphPlot* shown = cpt->showView(TCptView::Qc);
  ASSERT_EQ(shown, &form.cptPlot());
  EXPECT_EQ(shown->Caption, "CPT Profile");
  EXPECT_EQ(shown->XCaption, "Qc, ksf");
  EXPECT_EQ(shown->YCaption, "Depth, ft");
  EXPECT_EQ(shown->line(0).Name, "CPT Data");
  EXPECT_EQ(form.project().CptPointCount(), 2);
  EXPECT_TRUE(form.tables().IsModified());
  EXPECT_NE(PlotWindow(*shown), nullptr);

  shown = cpt->showView(TCptView::Spt);
  ASSERT_EQ(shown, &form.cptViewPlot());
  EXPECT_EQ(shown->Caption, "Converted SPT from CPT Data");
  EXPECT_EQ(shown->XCaption, "SPT, N");
  EXPECT_EQ(shown->line(0).Name, "Converted SPT");
  EXPECT_NEAR(shown->point(0, 0).X, 17.098, 5e-4);
  EXPECT_DOUBLE_EQ(shown->point(0, 1).Y, 20.0);
  // The conversion is a view: the project keeps qc.
  EXPECT_DOUBLE_EQ(form.project().CptPoints()[0].qc, 100.0);

  // A second view replaces the first in a window of its own ranges.
  QPointer<TPlotForm> sptWindow = PlotWindow(*shown);
  ASSERT_FALSE(sptWindow.isNull());
  shown = cpt->showView(TCptView::Su);
  EXPECT_TRUE(sptWindow.isNull());
  ASSERT_EQ(shown, &form.cptViewPlot());
  EXPECT_EQ(shown->Caption, "Converted Undrained Shear Strength Su from CPT Data");
  EXPECT_EQ(shown->XCaption, "Undrained Shear Strength Su, k/ft^2");
  ASSERT_NE(PlotWindow(*shown), nullptr);
  EXPECT_NEAR(shown->point(0, 1).X, 200.0 / 15.0, 1e-12);
  EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('|').toStdString();

  // The counts and the name are the project's; Ua is not.
  ASSERT_TRUE(cpt->commitEdits());
  EXPECT_EQ(form.project().CptSourceFile, path.toStdString());
  EXPECT_EQ(form.project().CptDataLines, 2);
  EXPECT_EQ(form.project().CptHeaderLines, 1);
  EXPECT_EQ(form.project().CptColumns, 3);
}

TEST_F(CptWindowTest, ViewingTheSameQcKeepsTheSleeveFrictionAndPorePressure) {
  // A piezocone sounding held by the project, and its qc columns named as the text file.
  form.project().SetCptPoints({{10.0, 100.0, 1.5, 20.0}, {20.0, 200.0, 2.5, 40.0}});
  const QString path = write("cpt.txt", "header\n10 100\n20 200\n");
  TDlgCptData* cpt = open(path, 2, 1, 2, 1.0);
  ASSERT_NE(cpt->showView(TCptView::Qc), nullptr);
  const std::vector<TCptPoint> kept = form.project().CptPoints();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_DOUBLE_EQ(kept[1].fs, 2.5);
  EXPECT_DOUBLE_EQ(kept[1].u2, 40.0);
}

TEST_F(CptWindowTest, OpeningAndClosingLeavesAProjectWithoutCptDataUnchanged) {
  form.tables().SetModified(false);
  auto* cpt = ShowInputWindow<TDlgCptData>(form);
  EXPECT_DOUBLE_EQ(cpt->dataLines()->number(), 2.0);
  ASSERT_TRUE(cpt->commitEdits());
  EXPECT_EQ(form.project().CptDataLines, 0);
  EXPECT_EQ(form.project().CptColumns, 0);
  EXPECT_FALSE(form.tables().IsModified());
  cpt->columns()->setNumber(3);
  ASSERT_TRUE(cpt->commitEdits());
  EXPECT_EQ(form.project().CptColumns, 3);
  EXPECT_TRUE(form.tables().IsModified());
}

TEST_F(CptWindowTest, MissingAndBrokenFilesAreReported) {
  const QString missing = QDir(folder.path()).filePath("gone.txt");
  TDlgCptData* cpt = open(missing, 2, 0, 2, 1.0);
  EXPECT_TRUE(cpt->editFile()->isEnabled());
  EXPECT_EQ(cpt->showView(TCptView::Qc), nullptr);
  EXPECT_EQ(boxes.messages, QStringList{"File " + missing + " does not exist"});
  EXPECT_EQ(form.project().CptPointCount(), 0);

  boxes.messages.clear();
  cpt->fileName()->setText(write("short.txt", "1 5\n2 6\n"));
  cpt->dataLines()->setNumber(4);
  ASSERT_NE(cpt->showView(TCptView::Qc), nullptr);
  EXPECT_EQ(boxes.messages, QStringList{kReadError});
  EXPECT_EQ(form.project().CptPointCount(), 2);

  boxes.messages.clear();
  cpt->fileName()->setText(write("back.txt", "1 5\n0.5 6\n"));
  cpt->dataLines()->setNumber(2);
  cpt->showView(TCptView::Qc);
  EXPECT_EQ(boxes.messages.size(), 1);

  // The data line entry takes no more than 1000 lines.
  cpt->dataLines()->setNumber(5000);
  EXPECT_DOUBLE_EQ(cpt->dataLines()->number(), 1000.0);
  cpt->fileName()->clear();
  EXPECT_FALSE(cpt->editFile()->isEnabled());
}

class SideViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings("Maridon", "KORVA").clear();
    form.resize(1000, 800);
    form.show();
    form.openFileName(testing::ExamplePath("clay-over-sand-pipe/clay_over_sand.kv7d"), 1);
    ASSERT_GT(form.tables().layerCount(), 0);
  }
  TMessageRecorder boxes;
  TMainForm form;
};

TEST_F(SideViewTest, WorldWindowHoldsThePileAndTheLayersAtOneScale) {
  TProgramData& p = form.project();
  p.TotalLength = 60.0;
  p.StickupLength = 5.0;
  p.OuterDiameter = 24.0;
  p.TaperAngle = 0.0;
  const double lastBottom = form.tables().bottomDepth(form.tables().layerCount() - 1);
  const TSideViewModel model = SideViewModel(p, form.tables());
  EXPECT_DOUBLE_EQ(model.world.Ymin, -5.25);
  EXPECT_DOUBLE_EQ(model.world.Ymax, std::max(55.0, lastBottom) * 1.05);
  EXPECT_DOUBLE_EQ(model.world.Xmax, 1.05);
  EXPECT_DOUBLE_EQ(model.pile[2][1], 55.0);
  EXPECT_EQ(LayerText(model.layers[0]).left(9), "depth= 0 ");

  // Fitting widens one axis so that both have the same scale.
  for (const auto& [w, h] : {std::pair{400, 600}, std::pair{600, 100}}) {
    TWorldWindow world = model.world;
    ASSERT_TRUE(FitWorldWindow(world, w, h));
    EXPECT_NEAR((world.Xmax - world.Xmin) / w, (world.Ymax - world.Ymin) / h, 1e-9);
    EXPECT_LE(world.Ymin, model.world.Ymin);
    EXPECT_GE(world.Xmax, model.world.Xmax);
  }
  TWorldWindow empty{0.0, 0.0, 0.0, 10.0};
  EXPECT_FALSE(FitWorldWindow(empty, 400, 600));
  TWorldWindow any;
  EXPECT_FALSE(FitWorldWindow(any, 400, 0));

  // A pile without a diameter or perimeter still lets the layers show.
  p.OuterDiameter = 0.0;
  p.NoncircularPerimeter = 0.0;
  TWorldWindow bare = SideViewModel(p, form.tables()).world;
  EXPECT_TRUE(FitWorldWindow(bare, 400, 600));
}

TEST_F(SideViewTest, WaterTableIsTheFirstSoilPointWithABuoyantUnitWeight) {
  TProjectTables& tables = form.tables();
  ASSERT_GE(tables.layerCount(), 2);
  const auto setWeights = [&](double weight) {
    for (int row = 0; row < tables.layerCount(); ++row) {
      for (int point = 0; point < 2; ++point) tables.layerData(row).column(sand_column::kUnitWeight).setFloat(point, weight);
    }
  };
  // Total unit weights everywhere: no water within the profile.
  setWeights(120.0);
  EXPECT_FALSE(WaterTableDepth(tables, kEnglishUnits).has_value());
  // The bottom point of the second layer is the first buoyant one.
  tables.layerData(1).column(sand_column::kUnitWeight).setFloat(1, 60.0);
  EXPECT_EQ(WaterTableDepth(tables, kEnglishUnits), tables.bottomDepth(1));
  // 60 is below the SI limit of 12 only in English units.
  setWeights(20.0);
  EXPECT_FALSE(WaterTableDepth(tables, kSiUnits).has_value());
  tables.layerData(0).column(sand_column::kUnitWeight).setFloat(0, 9.0);
  EXPECT_EQ(WaterTableDepth(tables, kSiUnits), 0.0);

  // The drawing carries the water table, the unit of its depths and a title block.
  const TSideViewModel model = SideViewModel(form.project(), tables);
  EXPECT_EQ(model.lengthUnit, "ft");
  ASSERT_FALSE(model.titleLines.isEmpty());
  EXPECT_EQ(model.titleLines.front(), QString::fromStdString(form.project().Title));
  EXPECT_TRUE(model.titleLines.back().endsWith("clay_over_sand.kv7d"));
}

TEST(SideViewText, LayerLabelsUseShortestDepths) {
  EXPECT_EQ(LayerText({0.0, 12.5, kSoilClay}), "depth= 0 - 12.5; Clay");
  EXPECT_EQ(LayerText({12.5, 40.0, kSoilSand}), "depth= 12.5 - 40; Sand");
  EXPECT_EQ(LayerText({40.0, 0.1 + 0.2, kSoilSilt}), "depth= 40 - 0.30000000000000004; Silt");
}

TEST_F(SideViewTest, PointerDepthIsShownInTheCaptionAndThePrintGoesToOnePage) {
  form.project().TotalLength = 60.0;
  form.project().StickupLength = 5.0;
  auto* view = ShowInputWindow<TDlgSideView>(form);
  auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  frame->resize(500, 600);
  view->FormActivate();
  ASSERT_TRUE(view->valid());
  QWidget* canvas = view->canvas();
  const double fullDepth = view->world().Ymax - view->world().Ymin;
  // One scale down and across the drawing, the depth scale along the left edge set aside.
  EXPECT_EQ(view->drawingHeight(), canvas->height() - TitleBandHeight(view->model().titleLines));
  EXPECT_NEAR(fullDepth / view->drawingHeight(),
              (view->world().Xmax - view->world().Xmin) / (canvas->width() - kDepthScaleWidth), 1e-9);
  QMouseEvent move(QEvent::MouseMove, QPointF(10, canvas->height() / 2), canvas->mapToGlobal(QPointF(10, canvas->height() / 2)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(canvas, &move);
  const double depth = view->depthAtRow(canvas->height() / 2);
  EXPECT_EQ(frame->windowTitle(), "  Depth: " + QString::number(depth, 'f', 1));

  QTemporaryDir folder;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QDir(folder.path()).filePath("profile.pdf"));
  int setups = 0;
  view->setPrinterSetup([&](QWidget*, QPrinter& chosen) {
    ++setups;
    EXPECT_EQ(chosen.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(chosen.docName(), "Soil-Pile Profile");
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(QDir(folder.path()).filePath("profile.pdf"));
    return true;
  });
  view->printClick();
  EXPECT_EQ(setups, 1);
  EXPECT_GT(QFileInfo(QDir(folder.path()).filePath("profile.pdf")).size(), 500);

  // Without layers there is nothing to draw and no read-out.
  form.tables().soilLayers.setRowCount(0);
  view->FormActivate();
  EXPECT_FALSE(view->valid());
}

}  // namespace
}  // namespace korva::ui
