// The graph window's printing, page setup, clipboard copy and Save Graph, and the bitmap
// rendering of a plot outside a window. Every file goes through the safe writer: the graph is
// encoded in memory first, so a failed save leaves no part file and never an old one broken.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/controls/ui/message_boxes.h"
#include "app/plot/ui/plot_dialogs.h"
#include "app/plot/ui/plot_form.h"
#include "app/plot/ui/qt_canvas.h"
#include "common/safe_file.h"

namespace korva::app {

namespace {

QString ToText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Draws the plot onto a bitmap with the given render settings.
void DrawOnBitmap(QImage& image, const TGraphPlot& plot, const TRenderState& state) {
  constexpr int kDotsPerMetre = 3780;  // 96 dots per inch
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQtCanvas canvas(painter, kPlotWindowFontPx);
  RenderPlot(canvas, plot, state);
}

// Writes the encoded bytes through the safe writer; `error` gets its reason on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error) {
  std::string cause;
  const bool written = WriteFileSafely(std::filesystem::path(path.toStdU16String()),
                                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), cause);
  if (!written && error != nullptr) *error = QString::fromStdString(cause);
  return written;
}

// Encodes `image` as PNG when the name ends in ".png", else as a Windows bitmap, and writes it.
bool WriteImage(const QImage& image, const QString& path, QString* error = nullptr) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool png = GraphFileFormatOf(path) == TGraphFileFormat::Png;
  if (!image.save(&buffer, png ? "PNG" : "BMP")) return false;
  return WriteBytes(path, bytes, error);
}

}  // namespace

TGraphFileFormat GraphFileFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) return TGraphFileFormat::Png;
  if (suffix.compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0) return TGraphFileFormat::Svg;
  return TGraphFileFormat::Bmp;
}

QPrinter& TPlotForm::printer() {
  if (!mPrinter) mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *mPrinter;
}

void TPlotForm::plotPrintClick() {
  QPrinter& device = printer();
  // Without an installed printer the print goes to a PDF file in the project's folder (the
  // current folder), not in the home folder.
  if (device.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
    device.setOutputFileName(QDir::current().filePath(ToText(mPlot.Caption) + QStringLiteral(".pdf")));
  }
  QPrintDialog dialog(&device, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printPage(device)) {
    korva::ui::ShowMessage(this, korva::ui::TMessageKind::Warning, tr("The printer could not be opened."));
  }
}

void TPlotForm::plotPageClick() { mPageSetup.Execute(&printer(), this); }

bool TPlotForm::printPage(QPrinter& device) {
  device.setDocName(ToText(mPlot.Caption));
  // The margins are measured from the edge of the sheet, not from the printable area.
  device.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const int ppiX = device.logicalDpiX();
  const int ppiY = device.logicalDpiY();
  const QRect paper = device.pageLayout().fullRectPixels(device.resolution());
  const QMarginsF border = PrinterMinimumMarginsThou(device);
  auto px = [](double thou, int ppi) { return static_cast<int>(std::lround(thou * ppi / 1000.0)); };
  const TPixelRect printable{px(border.left(), ppiX), px(border.top(), ppiY), paper.width() - px(border.right(), ppiX),
                             paper.height() - px(border.bottom(), ppiY)};
  const TPageSetupValues& setup = mPageSetup.values();
  const TPageMargins margins{setup.ToThousandthsOfInch(setup.MarginLeft()), setup.ToThousandthsOfInch(setup.MarginTop()),
                             setup.ToThousandthsOfInch(setup.MarginRight()),
                             setup.ToThousandthsOfInch(setup.MarginBottom())};
  const TPixelRect output = PrintOutputArea(margins, ppiX, ppiY, paper.width(), paper.height(), printable);
  // The window font is 14 pixels at 96 dots per inch; on paper it keeps its size in inches.
  const int base = static_cast<int>(std::lround(kPlotWindowFontPx * ppiY / 96.0));
  TRenderState state;
  state.mode = TOutputMode::Printer;
  state.layout = PrinterLayout(mPlot, output, ppiX, ppiY, FontPx(mPlot.SizeFont, base));
  state.range = mAxisRange;
  state.legend = mLegendEntries;
  if (mLegendMoved) state.legendAnchor = TLegendAnchor{mLegend->x(), mLegend->y(), width(), height()};
  TQtCanvas canvas(painter, base);
  RenderPlot(canvas, mPlot, state);
  return painter.end();
}

void TPlotForm::plotSaveClick() {
  // PNG for documents first; a Windows bitmap as before; SVG where the graph must scale.
  const QString pngFilter = tr("PNG image (*.png)");
  const QString bitmapFilter = tr("Bitmap (*.bmp)");
  const QString svgFilter = tr("SVG drawing (*.svg)");
  QFileDialog dialog(this, tr("Save Graph"), QString(), QStringList{pngFilter, bitmapFilter, svgFilter}.join(";;"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectNameFilter(pngFilter);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(filter == svgFilter ? QStringLiteral("svg")
                                                : filter == bitmapFilter ? QStringLiteral("bmp") : QStringLiteral("png"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  const TGraphFileFormat format = GraphFileFormatOf(path);
  QImage bitmap;
  // The size is asked in pixels; the colour depth only for a Windows bitmap.
  TdlgFormat attributes(&bitmap, format == TGraphFileFormat::Bmp, this);
  const int result = attributes.exec();
  if (result == kDialogAbort) {
    korva::ui::ShowInformation(this, tr("There is not enough memory to complete this task."));
    return;
  }
  if (result != QDialog::Accepted) return;
  QString cause;
  const bool saved = format == TGraphFileFormat::Svg ? saveSvg(path, bitmap.width(), bitmap.height(), &cause)
                                                     : saveBitmap(bitmap, path, &cause);
  if (!saved) {
    korva::ui::ShowMessage(this, korva::ui::TMessageKind::Warning,
                           cause.isEmpty() ? tr("Cannot write the file %1.").arg(path) : cause);
  }
}

QImage TPlotForm::graphImage() const {
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  DrawOnBitmap(image, mPlot, bitmapState(image.width(), image.height()));
  return image;
}

void TPlotForm::copyGraphClick() { QGuiApplication::clipboard()->setImage(graphImage()); }

bool TPlotForm::saveSvg(const QString& path, int width, int height, QString* error) const {
  if (width <= 0 || height <= 0) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(width, height));
  generator.setViewBox(QRect(0, 0, width, height));
  generator.setResolution(96);
  generator.setTitle(ToText(mPlot.Caption));
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  TQtCanvas canvas(painter, kPlotWindowFontPx);
  RenderPlot(canvas, mPlot, bitmapState(width, height));
  if (!painter.end() || bytes.isEmpty()) return false;
  return WriteBytes(path, bytes, error);
}

bool TPlotForm::saveBitmap(QImage& bitmap, const QString& path, QString* error) {
  if (bitmap.isNull()) return false;
  // The file keeps the resolution the bitmap was sized for; the drawing itself is laid out at
  // the screen's 96 dots per inch.
  const int dpmX = bitmap.dotsPerMeterX();
  const int dpmY = bitmap.dotsPerMeterY();
  DrawOnBitmap(bitmap, mPlot, bitmapState(bitmap.width(), bitmap.height()));
  bitmap.setDotsPerMeterX(dpmX);
  bitmap.setDotsPerMeterY(dpmY);
  return WriteImage(bitmap, path, error);
}

QImage RenderPlotImage(TGraphPlot& plot, int width, int height) {
  TRenderState state;
  if (const TPlotForm* window = PlotWindow(plot)) {
    state = window->bitmapState(width, height);
  } else {
    // Drawn as a freshly opened window would show it.
    state.legend = ActivateCurves(plot);
    const std::optional<TAxisRange> range = FullRange(plot);
    if (!range) return {};
    state.mode = TOutputMode::Bitmap;
    state.range = *range;
    state.layout = BitmapLayout(plot, width, height, 96, 96, FontPx(plot.SizeFont, kPlotWindowFontPx));
  }
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  DrawOnBitmap(image, plot, state);
  return image;
}

bool SavePlotImage(TGraphPlot& plot, const QString& path, int width, int height) {
  const QImage image = RenderPlotImage(plot, width, height);
  return !image.isNull() && WriteImage(image, path);
}

}  // namespace korva::app
