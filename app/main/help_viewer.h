// THelpViewer: the program's own help window, showing the user guide (docs/user-guide.html,
// installed beside the program) with its links, history, find and print, so that help works
// on a machine without a web browser or file handler.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QTextBrowser;

namespace korva::ui {

/// Returns the path of the user guide: ../share/doc/korva/user-guide.html beside the program
/// (as installed and in the build tree), else empty when it cannot be found.
QString UserGuidePath();

class THelpViewer : public QWidget {
  Q_OBJECT
public:
  explicit THelpViewer(QWidget* parent = nullptr);

  /// Shows a document (the user guide, or one of its sections by its anchor); a missing file
  /// shows a page that says where it was looked for.
  void showDocument(const QString& path, const QString& anchor = {});
  /// Moves to the next occurrence of the text (from the top again at the end). Returns false
  /// when the document does not hold it.
  bool find(const QString& text);

  QTextBrowser* browser() const { return mBrowser; }
  QLineEdit* findField() const { return mFind; }

private:
  QTextBrowser* mBrowser;
  QLineEdit* mFind;
};

/// The geometry of a new help window of size `wanted` on a screen whose available area is
/// `room`, `frame` being the window's frame around it: the size bounded to three quarters of
/// the width and the height less 80 pixels, centred, and the framed window wholly inside.
QRect HelpWindowGeometry(const QSize& wanted, const QRect& room, const QMargins& frame);

/// Opens the program's single help window (creating it on first use) on the user guide, at an
/// anchor when one is given, and brings it to the front.
THelpViewer* ShowHelp(QWidget* owner, const QString& anchor = {});

}  // namespace korva::ui
