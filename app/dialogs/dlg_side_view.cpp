// TDlgSideView: the elevation view.
#include "app/dialogs/dlg_side_view.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/controls/ui/message_boxes.h"
#include "app/plot/plot_layout.h"

namespace korva::ui {

using namespace app;

namespace {

constexpr const char* kPrintTitle = "Soil-Pile Profile";
/// Pixel height of the layer texts, on screen and (scaled) on paper.
constexpr int kTextPx = 12;
/// Pixel height of one line of the title block.
constexpr int kTitleLinePx = kTextPx + 6;
/// Screen pixels per inch the printed page is laid out with.
constexpr double kLayoutDpi = 96.0;

bool SetUpPrinter(QWidget* parent, QPrinter& printer) {
  // Without an installed printer the drawing goes to a PDF file.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Print to PDF"),
                                                      QDir::current().filePath(QStringLiteral("%1.pdf").arg(kPrintTitle)),
                                                      QObject::tr("PDF Files (*.pdf)"));
    if (path.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + ".pdf");
    return true;
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QObject::tr("Print"));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

/// The drawing area: paints the view, refits it on a resize and reports the pointer's depth.
class TSideViewCanvas : public QWidget {
public:
  explicit TSideViewCanvas(TDlgSideView& owner) : QWidget(&owner), mOwner(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 240);
  }
  QSize sizeHint() const override { return {420, 560}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    if (!mOwner.mValid) {
      painter.fillRect(rect(), background);
      return;
    }
    PaintSideView(painter, mOwner.mModel, mOwner.mWorld, width(), height(), background,
                  palette().color(QPalette::WindowText));
  }
  void resizeEvent(QResizeEvent*) override { mOwner.refit(); }
  void mouseMoveEvent(QMouseEvent* event) override { mOwner.showDepth(qRound(event->position().y())); }

private:
  TDlgSideView& mOwner;
};

TSideViewModel SideViewModel(const TProgramData& project, const TProjectTables& tables) {
  TSideViewModel model;
  if (tables.layerCount() == 0) return model;
  double top = 0.0;
  for (int row = 0; row < tables.layerCount(); ++row) {
    const double bottom = tables.bottomDepth(row);
    model.layers.push_back({top, bottom, tables.soilType(row)});
    top = bottom;
  }
  const bool si = project.IsSi();
  double width = project.OuterDiameter < 0.0001 ? project.NoncircularPerimeter * 0.25 : project.OuterDiameter;
  width /= si ? 1000.0 : 12.0;
  const double taper = std::tan(project.TaperAngle * 3.1416 / 180.0) * project.TotalLength;
  const double psl = project.StickupLength;
  const double tip = project.TotalLength - psl;
  model.pile = {{{-width / 2, -psl}, {width / 2, -psl}, {width / 2 - taper, tip}, {-width / 2 + taper, tip}}};

  TWorldWindow& w = model.world;
  w = {0.0, 0.0, 0.0, 0.0};
  for (const auto& corner : model.pile) {
    w.Xmin = std::min(w.Xmin, corner[0]);
    w.Xmax = std::max(w.Xmax, corner[0]);
    w.Ymin = std::min(w.Ymin, corner[1]);
    w.Ymax = std::max(w.Ymax, corner[1]);
  }
  w.Ymax = std::max(w.Ymax, model.layers.back().bottom);
  // A pile without a width yet would leave nothing across to scale; the layers still show.
  if (w.Xmax - w.Xmin <= 0.0) {
    w.Xmin = -1.0;
    w.Xmax = 1.0;
  }
  for (double* limit : {&w.Xmin, &w.Xmax, &w.Ymin, &w.Ymax}) *limit *= 1.05;

  model.waterTable = WaterTableDepth(tables, project.UnitSystem);
  model.lengthUnit = si ? QStringLiteral("m") : QStringLiteral("ft");
  model.titleLines << QString::fromStdString(project.Title);
  QStringList who;
  if (!project.DesignerName.empty()) who << QObject::tr("Designer: %1").arg(QString::fromStdString(project.DesignerName));
  if (!project.JobNumber.empty()) who << QObject::tr("Job: %1").arg(QString::fromStdString(project.JobNumber));
  if (!who.isEmpty()) model.titleLines << who.join(QStringLiteral("   "));
  model.titleLines << QObject::tr("File: %1").arg(QFileInfo(QString::fromStdString(project.FileName)).fileName());
  return model;
}

std::optional<double> WaterTableDepth(const TProjectTables& tables, int unitSystem) {
  const double submergedBelow = unitSystem == kSiUnits ? 12.0 : 75.0;
  double top = 0.0;
  for (int row = 0; row < tables.layerCount(); ++row) {
    const double bottom = tables.bottomDepth(row);
    const TGridTable& data = tables.layerData(row);
    // Row 0 holds the layer's top values, row 1 its bottom values.
    for (int point = 0; point < 2 && point < data.rowCount(); ++point) {
      if (data.column(sand_column::kUnitWeight).getFloat(point) < submergedBelow) return point == 0 ? top : bottom;
    }
    top = bottom;
  }
  return std::nullopt;
}

bool FitWorldWindow(TWorldWindow& world, int width, int height) {
  const double across = world.Xmax - world.Xmin;
  const double down = world.Ymax - world.Ymin;
  if (width <= 0 || height <= 0 || !(across > 0.0) || !(down > 0.0)) return false;
  const double a = (static_cast<double>(width) / height) / (across / down);
  if (!std::isfinite(a) || a <= 0.0) return false;
  if (a >= 1.0) {
    world.Xmin *= a;
    world.Xmax *= a;
  } else {
    world.Ymin /= a;
    world.Ymax /= a;
  }
  return true;
}

QString LayerText(const TSideViewLayer& layer) {
  const auto number = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
  QString soil = QStringLiteral("; Silt");
  if (layer.soilType == kSoilSand) soil = QStringLiteral("; Sand");
  if (layer.soilType == kSoilClay) soil = QStringLiteral("; Clay");
  return QStringLiteral("depth= ") + number(layer.top) + QStringLiteral(" - ") + number(layer.bottom) + soil;
}

namespace {

/// Draws the depth scale in the left margin: the unit at the top, ticks and labels at round
/// depths, and the ground line's zero.
void PaintDepthScale(QPainter& painter, const TWorldWindow& world, int height, const QString& unit,
                     const QColor& foreground) {
  const auto row = [&](double depth) { return height * (depth - world.Ymin) / (world.Ymax - world.Ymin); };
  const int right = kDepthScaleWidth - 6;
  painter.setPen(QPen(foreground, 1));
  painter.drawLine(QPointF(right, 0), QPointF(right, height));
  const QFontMetrics metrics = painter.fontMetrics();
  QFont bold = painter.font();
  bold.setBold(true);
  painter.save();
  painter.setFont(bold);
  painter.drawText(QRect(0, 2, right - 2, metrics.height()), Qt::AlignRight, QObject::tr("Depth"));
  painter.drawText(QRect(0, 2 + metrics.height(), right - 2, metrics.height()), Qt::AlignRight,
                   QStringLiteral("(%1)").arg(unit));
  painter.restore();
  const double step = app::MajorTickStep(world.Ymin, world.Ymax, std::max(1, height / (3 * metrics.height())));
  if (!(step > 0.0)) return;
  const double labelTop = 2.0 + 2.5 * metrics.height();
  for (double depth = std::ceil(world.Ymin / step) * step; depth <= world.Ymax; depth += step) {
    const double y = row(depth);
    const double minor = step / 5.0;
    painter.drawLine(QPointF(right - 7, y), QPointF(right, y));
    for (int k = 1; k < 5; ++k) {
      const double yMinor = row(depth + k * minor);
      if (yMinor <= height) painter.drawLine(QPointF(right - 3, yMinor), QPointF(right, yMinor));
    }
    if (y < labelTop) continue;  // the unit heading stays readable
    const QString label = QString::number(std::abs(depth) < step * 1e-9 ? 0.0 : depth, 'g', 6);
    painter.drawText(QRectF(0, y - metrics.height() / 2.0, right - 9, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
}

/// Draws the water table: a dashed blue line across the drawing with the usual inverted
/// triangle above it (below it when the line runs along the top edge). A water table at the
/// ground line means the whole profile is submerged, as offshore, and says so.
void PaintWaterTable(QPainter& painter, double depth, double y, int left, int width) {
  const QColor water(0x1f, 0x6f, 0xc0);
  painter.setPen(QPen(water, 1.5, Qt::DashLine));
  painter.drawLine(QPointF(left, y), QPointF(width, y));
  const double x = left + (width - left) * 0.78;
  const bool above = y >= 16.0;
  const double side = above ? -1.0 : 1.0;
  QPolygonF triangle;
  triangle << QPointF(x - 7, y + side * 12) << QPointF(x + 7, y + side * 12) << QPointF(x, y + side);
  painter.setPen(QPen(water, 1.2));
  painter.setBrush(Qt::white);
  painter.drawPolygon(triangle);
  painter.setBrush(Qt::NoBrush);
  if (above) {
    painter.drawLine(QPointF(x - 5, y + 3), QPointF(x + 5, y + 3));
    painter.drawLine(QPointF(x - 3, y + 6), QPointF(x + 3, y + 6));
  }
  const QString label = depth <= 0.0 ? QObject::tr("Water table at the ground line (submerged soil)")
                                     : QObject::tr("Water table");
  const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
  // Beside the triangle, on the side where the text fits.
  const double textX = x + 11 + labelWidth <= width ? x + 11 : std::max<double>(left + 4, x - 11 - labelWidth);
  // Below the line it goes under the layer's own label.
  const QFontMetrics metrics = painter.fontMetrics();
  painter.drawText(QPointF(textX, above ? y - 3 : y + 4 + metrics.height() + metrics.ascent()), label);
}

/// Draws the title block in the band below the drawing, at its right end: the project title
/// in bold, then the other lines and the drawing's name.
void PaintTitleBlock(QPainter& painter, const QStringList& lines, int width, int height, const QColor& foreground) {
  if (lines.isEmpty()) return;
  const QFontMetrics metrics = painter.fontMetrics();
  QStringList all = lines;
  all << QObject::tr("Soil-Pile Profile (elevation)");
  QFont bold = painter.font();
  bold.setBold(true);
  // The title is written in bold, the other lines in the drawing's font.
  int textWidth = QFontMetrics(bold).horizontalAdvance(all.front());
  for (const QString& line : all) textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
  textWidth += 8;
  const int boxWidth = std::min(textWidth + 16, width - 8);
  const int boxHeight = kTitleLinePx * static_cast<int>(all.size()) + 8;
  const QRect box(width - boxWidth - 4, height - boxHeight - 4, boxWidth, boxHeight);
  painter.setPen(QPen(foreground, 1));
  painter.drawLine(0, height - TitleBandHeight(lines), width, height - TitleBandHeight(lines));
  painter.fillRect(box, Qt::white);
  painter.drawRect(box);
  painter.drawLine(box.left(), box.top() + kTitleLinePx + 4, box.right(), box.top() + kTitleLinePx + 4);
  for (int i = 0; i < all.size(); ++i) {
    QFont font = painter.font();
    font.setBold(i == 0);
    painter.save();
    painter.setFont(font);
    const QRect line(box.left() + 8, box.top() + 4 + i * kTitleLinePx, box.width() - 12, kTitleLinePx);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(all[i], Qt::ElideRight, line.width()));
    painter.restore();
  }
}

}  // namespace

int TitleBandHeight(const QStringList& titleLines) {
  // The lines given, the drawing's name, and room around the box.
  return titleLines.isEmpty() ? 0 : kTitleLinePx * (static_cast<int>(titleLines.size()) + 1) + 16;
}

void PaintSideView(QPainter& painter, const TSideViewModel& model, const TWorldWindow& world, int width,
                   int sheetHeight, const QColor& background, const QColor& foreground) {
  painter.fillRect(QRect(0, 0, width, sheetHeight), background);
  if (model.layers.empty()) return;
  // The drawing takes the sheet above the title band.
  const int height = sheetHeight - TitleBandHeight(model.titleLines);
  const int left = kDepthScaleWidth;
  const auto row = [&](double depth) { return height * (depth - world.Ymin) / (world.Ymax - world.Ymin); };
  const auto column = [&](double x) { return left + (width - left) * (x - world.Xmin) / (world.Xmax - world.Xmin); };
  QFont font = painter.font();
  font.setPixelSize(kTextPx);
  painter.setFont(font);
  painter.setPen(QPen(foreground, 1));
  const int ascent = painter.fontMetrics().ascent();
  for (std::size_t i = 0; i < model.layers.size(); ++i) {
    const TSideViewLayer& layer = model.layers[i];
    const double bottom = row(layer.bottom);
    painter.drawLine(QPointF(left, bottom), QPointF(width, bottom));
    const double top = row(layer.top);
    if (i == 0) {
      painter.drawLine(QPointF(left, top), QPointF(width, top));
      // The ground surface hatching.
      for (int j = 1; j <= 20; ++j) {
        painter.drawLine(QPointF(left + 40 + 20 * j, top), QPointF(left + 55 + 20 * j, top + 5));
      }
    }
    painter.drawText(QPointF(left + 4, top + 2 + ascent), LayerText(layer));
  }
  QPolygonF pile;
  for (const auto& corner : model.pile) pile << QPointF(column(corner[0]), row(corner[1]));
  painter.setPen(Qt::NoPen);
  painter.setBrush(foreground);
  painter.drawPolygon(pile);
  painter.setBrush(Qt::NoBrush);
  if (model.waterTable) PaintWaterTable(painter, *model.waterTable, row(*model.waterTable), left, width);
  PaintDepthScale(painter, world, height, model.lengthUnit, foreground);
  painter.save();
  painter.setClipping(false);
  PaintTitleBlock(painter, model.titleLines, width, sheetHeight, foreground);
  painter.restore();
}

TDlgSideView::TDlgSideView(TInputWindowHost& host, QWidget* parent)
    : TInputWindow(host, parent), mCanvas(new TSideViewCanvas(*this)), mSetupPrinter(SetUpPrinter) {
  setObjectName(QStringLiteral("DlgSideView"));
  setWindowTitle(tr("Elevation View"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(mCanvas, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(6, 0, 6, 0);
  auto* print = new QPushButton(tr("Print"), this);
  print->setAutoDefault(false);
  buttons->addWidget(print);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, &TDlgSideView::printClick);
}

QWidget* TDlgSideView::canvas() const { return mCanvas; }

void TDlgSideView::FormActivate() {
  mModel = SideViewModel(project(), tables());
  refit();
}

void TDlgSideView::refit() {
  mWorld = mModel.world;
  mValid = !mModel.layers.empty() && FitWorldWindow(mWorld, mCanvas->width() - kDepthScaleWidth, drawingHeight());
  mCanvas->update();
}

double TDlgSideView::depthAtRow(int row) const {
  return mWorld.Ymin + (static_cast<double>(row) / std::max(1, drawingHeight())) * (mWorld.Ymax - mWorld.Ymin);
}

int TDlgSideView::drawingHeight() const { return mCanvas->height() - TitleBandHeight(mModel.titleLines);
}

void TDlgSideView::showDepth(int row) {
  if (!mValid) return;
  setWindowTitle(QStringLiteral("  Depth: ") + QString::number(depthAtRow(row), 'f', 1));
}

void TDlgSideView::printClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromLatin1(kPrintTitle));
  printer.setFullPage(true);
  if (!mSetupPrinter(this, printer)) return;
  if (!printOn(printer)) ShowMessage(this, TMessageKind::Warning, tr("The printer could not be started."));
}

bool TDlgSideView::printOn(QPrinter& printer) const {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The page is laid out as a screen of the page's size would be, then scaled to the printer.
  const QRect page = painter.viewport();
  const double scale = printer.resolution() / kLayoutDpi;
  const int width = std::max(1, static_cast<int>(page.width() / scale));
  const int height = std::max(1, static_cast<int>(page.height() / scale));
  painter.setWindow(0, 0, width, height);
  paintSheet(painter, width, height);
  return painter.end();
}

void TDlgSideView::paintSheet(QPainter& painter, int width, int height) const {
  TWorldWindow world = mModel.world;
  // The printed sheet also says when it was printed.
  TSideViewModel sheet = mModel;
  sheet.titleLines << tr("Printed %1").arg(QDate::currentDate().toString(Qt::ISODate));
  painter.fillRect(QRect(0, 0, width, height), Qt::white);
  if (!sheet.layers.empty() &&
      FitWorldWindow(world, width - kDepthScaleWidth, height - TitleBandHeight(sheet.titleLines))) {
    PaintSideView(painter, sheet, world, width, height, Qt::white, Qt::black);
  }
}

}  // namespace korva::ui
