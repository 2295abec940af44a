// TReportViewer: the built-in viewer of the engine's report and the other text files.
#include "app/main/report_viewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controls/ui/message_boxes.h"
#include "common/safe_file.h"
#include "app/plot/ui/qt_canvas.h"

namespace korva::ui {

TReportViewer::TReportViewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReportViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  // Access keys stay clear of the main menu's F, T, C, G, W and H.
  auto* findLabel = new QLabel(tr("Fin&d:"), this);
  mFind = new QLineEdit(this);
  mFind->setClearButtonEnabled(true);
  mFind->setMaximumWidth(260);
  findLabel->setBuddy(mFind);
  auto* next = new QPushButton(tr("&Next"), this);
  auto* previous = new QPushButton(tr("Pre&vious"), this);
  mStatus = new QLabel(this);
  auto* copy = new QPushButton(tr("Cop&y"), this);
  auto* saveAs = new QPushButton(tr("Save &As..."), this);
  auto* print = new QPushButton(tr("&Print..."), this);
  for (QWidget* w : std::initializer_list<QWidget*>{findLabel, mFind, next, previous, mStatus}) bar->addWidget(w);
  bar->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{copy, saveAs, print}) bar->addWidget(w);
  layout->addLayout(bar);

  mText = new QPlainTextEdit(this);
  mText->setReadOnly(true);
  mText->setLineWrapMode(QPlainTextEdit::NoWrap);
  mText->setFont(app::ReportFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF() > 0
                                     ? QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF()
                                     : 10.0));
  mText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(mText, 1);

  connect(mFind, &QLineEdit::returnPressed, this, [this] { findNext(); });
  connect(next, &QPushButton::clicked, this, [this] { findNext(); });
  connect(previous, &QPushButton::clicked, this, [this] { findNext(/*backward=*/true); });
  connect(copy, &QPushButton::clicked, this, &TReportViewer::copy);
  connect(saveAs, &QPushButton::clicked, this, &TReportViewer::saveAsClick);
  connect(print, &QPushButton::clicked, this, &TReportViewer::printClick);
  auto* findShortcut = new QAction(this);
  findShortcut->setShortcuts({QKeySequence::Find});
  findShortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(findShortcut, &QAction::triggered, this, [this] {
    mFind->setFocus();
    mFind->selectAll();
  });
  addAction(findShortcut);
  auto* findAgain = new QAction(this);
  findAgain->setShortcuts({QKeySequence::FindNext});
  findAgain->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(findAgain, &QAction::triggered, this, [this] { findNext(); });
  addAction(findAgain);
  resize(900, 600);
}

bool TReportViewer::openFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFile::NoError) return false;
  mPath = QFileInfo(path).absoluteFilePath();
  // The engine writes CR LF line ends; the view shows lines, not carriage returns.
  QString text = QString::fromLocal8Bit(bytes);
  text.remove('\r');
  mText->setPlainText(text);
  setWindowTitle(QFileInfo(path).fileName());
  return true;
}

bool TReportViewer::findNext(bool backward) {
  const QString wanted = mFind->text();
  if (wanted.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  bool found = mText->find(wanted, flags);
  if (!found) {
    // Round the end of the text and on from the other end.
    QTextCursor cursor = mText->textCursor();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    mText->setTextCursor(cursor);
    found = mText->find(wanted, flags);
  }
  mStatus->setText(found ? QString() : tr("\"%1\" not found").arg(wanted));
  return found;
}

void TReportViewer::copy() {
  const QString selected = mText->textCursor().selectedText();
  // The selection of a plain text view holds paragraph separators in place of line ends.
  QString text = selected.isEmpty() ? mText->toPlainText() : selected;
  text.replace(QChar::ParagraphSeparator, '\n');
  QApplication::clipboard()->setText(text);
}

bool TReportViewer::saveTo(const QString& path, QString* error) const {
  // Through the safe writer: never over the project's own files, through a temporary.
  const QByteArray bytes = mText->toPlainText().toLocal8Bit();
  const std::filesystem::path target(path.toStdU16String());
  std::filesystem::path project(mPath.toStdU16String());
  project.replace_extension(".kv7d");
  std::string message;
  const bool written =
      WriteFileSafely(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), message,
                      mPath.isEmpty() ? std::vector<InputFile>{} : ProjectFileInputs(project));
  if (!written && error != nullptr) *error = QString::fromStdString(message);
  return written;
}

QString TReportViewer::proposedPdfPath() const {
  const QFileInfo source(mPath);
  return source.absoluteDir().filePath(source.completeBaseName() + QStringLiteral("-report.pdf"));
}

void TReportViewer::printTo(QPrinter& printer) const {
  QStringList lines = mText->toPlainText().split('\n');
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QRect area(0, 0, page.width(), page.height());
  QFont small = font();
  small.setPointSizeF(8.0);
  const QFontMetrics smallMetrics(small, &printer);
  const int band = smallMetrics.height() * 2;
  // The report's columns stay on the page: a long line sets the font smaller.
  QFont mono = app::ReportFont(9.0);
  qsizetype longest = 80;
  for (const QString& line : lines) longest = std::max(longest, line.size());
  const double advance = QFontMetricsF(mono, &printer).horizontalAdvance(QLatin1Char('M'));
  if (advance * static_cast<double>(longest) > area.width()) {
    mono.setPointSizeF(std::max(5.0, mono.pointSizeF() * area.width() / (advance * static_cast<double>(longest))));
  }
  const QFontMetrics metrics(mono, &printer);
  const int perPage = std::max(1, (area.height() - 2 * band) / metrics.lineSpacing());
  const int pages = std::max<int>(1, static_cast<int>((lines.size() + perPage - 1) / perPage));
  const QString heading = mHeading.isEmpty() ? QFileInfo(mPath).fileName() : mHeading;
  for (int n = 0; n < pages; ++n) {
    if (n > 0) printer.newPage();
    painter.setFont(small);
    const QRect top(area.left(), area.top(), area.width(), smallMetrics.height());
    painter.drawText(top, Qt::AlignLeft, heading);
    painter.drawText(top, Qt::AlignRight, QFileInfo(mPath).fileName());
    painter.drawLine(area.left(), top.bottom() + band / 4, area.right(), top.bottom() + band / 4);
    const QRect bottom(area.left(), area.bottom() - smallMetrics.height(), area.width(), smallMetrics.height());
    painter.drawText(bottom, Qt::AlignRight, tr("Page %1 of %2").arg(n + 1).arg(pages));
    painter.setFont(mono);
    int y = area.top() + band + metrics.ascent();
    for (qsizetype i = static_cast<qsizetype>(n) * perPage; i < lines.size() && i < static_cast<qsizetype>(n + 1) * perPage; ++i) {
      painter.drawText(QPoint(area.left(), y), lines[i]);
      y += metrics.lineSpacing();
    }
  }
  painter.end();
}

void TReportViewer::saveAsClick() {
  const QString chosen = QFileDialog::getSaveFileName(this, tr("Save As"), mPath);
  if (chosen.isEmpty()) return;
  QString error;
  if (!saveTo(chosen, &error)) ShowMessage(this, TMessageKind::Warning, tr("The file could not be written:"), error);
}

void TReportViewer::printClick() {
  QPrinter printer;
  // A print to file is named after the report, never after the calculation package beside it.
  printer.setDocName(QFileInfo(proposedPdfPath()).completeBaseName());
  // Without an installed printer the print goes to a PDF file beside the project.
  if (QPrinterInfo::availablePrinters().isEmpty()) printer.setOutputFileName(proposedPdfPath());
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

TReportViewer* ShowTextFile(QMdiArea* area, const QString& path, const QString& heading) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (area != nullptr) {
    for (QMdiSubWindow* window : area->subWindowList()) {
      auto* viewer = qobject_cast<TReportViewer*>(window->widget());
      if (viewer == nullptr || viewer->path() != absolute) continue;
      if (!viewer->openFile(absolute)) return nullptr;
      viewer->setHeading(heading);
      window->showNormal();
      area->setActiveSubWindow(window);
      return viewer;
    }
  }
  auto* viewer = new TReportViewer;
  if (!viewer->openFile(absolute)) {
    delete viewer;
    return nullptr;
  }
  viewer->setHeading(heading);
  if (area == nullptr) {
    viewer->show();
    return viewer;
  }
  QMdiSubWindow* window = area->addSubWindow(viewer);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(std::min(900, area->viewport()->width()), std::min(600, area->viewport()->height()));
  window->show();
  area->setActiveSubWindow(window);
  return viewer;
}

}  // namespace korva::ui
