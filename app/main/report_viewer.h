// TReportViewer: the built-in viewer of the engine's report and the other text files of a
// project: monospaced, read-only, with find, copy, save as and print.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace korva::ui {

class TReportViewer : public QWidget {
  Q_OBJECT

public:
  explicit TReportViewer(QWidget* parent = nullptr);

  /// Shows a text file; returns false (and shows nothing new) when it cannot be read.
  bool openFile(const QString& path);
  QString path() const { return mPath; }

  QPlainTextEdit* textView() const { return mText; }
  QLineEdit* findField() const { return mFind; }
  QLabel* findStatus() const { return mStatus; }

  /// Selects the next (or previous) occurrence of the find field's text, case-insensitive,
  /// going round the end of the text. Returns false when the text does not occur.
  bool findNext(bool backward = false);
  /// Copies the selection, or the whole text when nothing is selected, to the clipboard.
  void copy();
  /// Writes the text to a file through the safe writer (never over the project's own files);
  /// returns false, with the reason in `error`, when it could not be written completely.
  bool saveTo(const QString& path, QString* error = nullptr) const;
  /// Prints the text in its monospaced font (smaller where the longest line would not fit),
  /// each page headed by the heading and the file's name and numbered "Page n of N".
  void printTo(QPrinter& printer) const;
  /// The heading of printed pages: the project's title (the file's name when none is set).
  void setHeading(const QString& heading) { mHeading = heading; }
  /// The PDF file a print to file proposes: "<file name>-report.pdf" beside the file.
  QString proposedPdfPath() const;

private:
  void saveAsClick();
  void printClick();

  QString mPath;
  QString mHeading;
  QPlainTextEdit* mText;
  QLineEdit* mFind;
  QLabel* mStatus;
};

/// Opens a text file in the viewer as a child window of `area`; a file already shown is
/// read again and brought to the front. Returns nullptr when the file cannot be read.
/// `heading` heads its printed pages.
TReportViewer* ShowTextFile(QMdiArea* area, const QString& path, const QString& heading = {});

}  // namespace korva::ui
