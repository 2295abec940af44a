// THelpViewer: the program's own help window.
#include "app/main/help_viewer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace korva::ui {

QString UserGuidePath() {
  const QDir program(QCoreApplication::applicationDirPath());
  // Installed: bin/ and share/doc/korva/; the build tree copies the guide the same way.
  for (const char* relative : {"../share/doc/korva/user-guide.html", "../../share/doc/korva/user-guide.html",
                               "user-guide.html"}) {
    const QString path = QDir::cleanPath(program.filePath(QString::fromLatin1(relative)));
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(tr("KORVA Help"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* back = new QPushButton(tr("&Back"), this);
  auto* forward = new QPushButton(tr("&Forward"), this);
  auto* home = new QPushButton(tr("&Contents"), this);
  auto* print = new QPushButton(tr("&Print..."), this);
  mFind = new QLineEdit(this);
  mFind->setPlaceholderText(tr("Find in this page"));
  mFind->setClearButtonEnabled(true);
  auto* findLabel = new QLabel(tr("F&ind:"), this);
  findLabel->setBuddy(mFind);
  for (QWidget* w : std::initializer_list<QWidget*>{back, forward, home, print}) bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(findLabel);
  bar->addWidget(mFind);
  layout->addLayout(bar);
  mBrowser = new QTextBrowser(this);
  // Links inside the guide stay here; addresses on the web go to the browser.
  mBrowser->setOpenLinks(true);
  mBrowser->setOpenExternalLinks(true);
  layout->addWidget(mBrowser, 1);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(mBrowser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(mBrowser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(back, &QPushButton::clicked, mBrowser, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, mBrowser, &QTextBrowser::forward);
  connect(home, &QPushButton::clicked, this, [this] { showDocument(UserGuidePath()); });
  connect(mFind, &QLineEdit::returnPressed, this, [this] { find(mFind->text()); });
  connect(print, &QPushButton::clicked, this, [this] {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) mBrowser->print(&printer);
  });
  auto* findNext = new QShortcut(QKeySequence::Find, this);
  connect(findNext, &QShortcut::activated, this, [this] {
    mFind->setFocus();
    mFind->selectAll();
  });
  resize(820, 640);
}

void THelpViewer::showDocument(const QString& path, const QString& anchor) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    mBrowser->setHtml(tr("<h2>The user guide was not found</h2><p>It is installed as "
                         "<code>share/doc/korva/user-guide.html</code> beside the program's folder "
                         "(<code>%1</code>).</p>")
                          .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toHtmlEscaped()));
    return;
  }
  QUrl url = QUrl::fromLocalFile(path);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  mBrowser->setSource(url);
}

bool THelpViewer::find(const QString& text) {
  if (text.isEmpty()) return false;
  if (mBrowser->find(text)) return true;
  // Wrap around to the top once.
  QTextCursor cursor = mBrowser->textCursor();
  cursor.movePosition(QTextCursor::Start);
  mBrowser->setTextCursor(cursor);
  return mBrowser->find(text);
}

QRect HelpWindowGeometry(const QSize& wanted, const QRect& room, const QMargins& frame) {
  // The frame (title bar and borders) must fit as well as the window inside it.
  const QRect inner = room.marginsRemoved(frame);
  // At most three quarters of the width and the height less room for a taskbar above or below.
  const QSize size = wanted.boundedTo(QSize(inner.width() * 3 / 4, inner.height() - 80))
                         .boundedTo(inner.size())
                         .expandedTo(QSize(1, 1));
  QRect geometry(QPoint(0, 0), size);
  geometry.moveCenter(inner.center());
  // Centring rounds; the window stays inside whatever the rounding.
  geometry.moveLeft(std::clamp(geometry.left(), inner.left(), inner.right() + 1 - size.width()));
  geometry.moveTop(std::clamp(geometry.top(), inner.top(), inner.bottom() + 1 - size.height()));
  return geometry;
}

THelpViewer* ShowHelp(QWidget* owner, const QString& anchor) {
  static QPointer<THelpViewer> viewer;
  const bool created = viewer == nullptr;
  if (created) {
    viewer = new THelpViewer(owner);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
  }
  viewer->showDocument(UserGuidePath(), anchor);
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (created && screen != nullptr) {
    viewer->setGeometry(HelpWindowGeometry(viewer->size(), screen->availableGeometry(), {}));
  }
  viewer->show();
  if (created && screen != nullptr) {
    // Shown, the window knows its frame: the whole of it goes inside the available screen.
    const QRect frame = viewer->frameGeometry();
    const QRect inside = viewer->geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    if (!margins.isNull()) {
      viewer->setGeometry(HelpWindowGeometry(viewer->size(), screen->availableGeometry(), margins));
    }
  }
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

}  // namespace korva::ui
