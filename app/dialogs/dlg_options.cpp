// TDlgOptions: the control options window.
#include "app/dialogs/dlg_options.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

#include "app/controls/ui/data_edit.h"

namespace korva::ui {

namespace {

constexpr double kMaxIncrement = 500.0;
constexpr int kMaxPrintEvery = 500;

QString AskForProgram(QWidget* parent, const QString& current) {
  return QFileDialog::getOpenFileName(parent, QObject::tr("Text Editor"), current,
                                      QObject::tr("Programs (*.exe *.com);;All Files (*)"));
}

}  // namespace

TDlgOptions::TDlgOptions(TInputWindowHost& host, QWidget* parent)
    : TInputWindow(host, parent), mIncrement(new TDataEdit(this)), mPrintEvery(new TDataEdit(this)),
      mEditor(new QLineEdit(this)), mChooseProgram(AskForProgram) {
  setObjectName(QStringLiteral("DlgOptions"));
  setWindowTitle(tr("Control Options"));
  auto* layout = new QVBoxLayout(this);

  auto* print = new QGroupBox(tr("Print Controls"), this);
  auto* grid = new QGridLayout(print);
  auto* incrementLabel = new QLabel(print);
  mIncrement->setCaption(tr("Length of each computation &increment "));
  mIncrement->setUnitsString(QStringLiteral("L2"));
  mIncrement->setEditLabel(incrementLabel);
  mIncrement->setMinVal(0.0);
  mIncrement->setMaxVal(kMaxIncrement);
  mIncrement->setMaximumWidth(90);
  grid->addWidget(incrementLabel, 0, 0);
  grid->addWidget(mIncrement, 0, 1);
  auto* printLabel = new QLabel(tr("&Print only every "), print);
  printLabel->setBuddy(mPrintEvery);
  mPrintEvery->setIntegerOnly(true);
  mPrintEvery->setMinVal(1);
  mPrintEvery->setMaxVal(kMaxPrintEvery);
  mPrintEvery->setMaximumWidth(90);
  grid->addWidget(printLabel, 1, 0, Qt::AlignRight);
  grid->addWidget(mPrintEvery, 1, 1);
  grid->addWidget(new QLabel(tr("computation increment(s)"), print), 1, 2);
  grid->setColumnStretch(3, 1);
  layout->addWidget(print);

  auto* editorGroup = new QGroupBox(tr("Text Editor"), this);
  auto* editorColumn = new QVBoxLayout(editorGroup);
  auto* editorRow = new QHBoxLayout;
  // The field holds only what the user set; the line below it says which program is used,
  // so a greyed name is never taken for a setting.
  mEditor->setPlaceholderText(tr("(not set)"));
  mEditor->setMinimumWidth(300);
  auto* browse = new QPushButton(tr("&Browse..."), editorGroup);
  browse->setAutoDefault(false);
  editorRow->addWidget(mEditor, 1);
  editorRow->addWidget(browse);
  editorColumn->addLayout(editorRow);
  auto* used = new QLabel(editorGroup);
  used->setObjectName(QStringLiteral("EditorInUse"));
  used->setWordWrap(true);
  editorColumn->addWidget(used);
  const auto describe = [used](const QString& text) { used->setText(EditorInUseText(text)); };
  connect(mEditor, &QLineEdit::textChanged, used, describe);
  describe(QString());
  layout->addWidget(editorGroup);

  QPushButton* close = addCloseRow(layout);
  close->setAutoDefault(false);

  connect(browse, &QPushButton::clicked, this, &TDlgOptions::browseClick);
  connect(close, &QPushButton::clicked, this, &TDlgOptions::closeFrame);
}

QString EditorInUseText(const QString& setting) {
  const QString program = QDir::fromNativeSeparators(setting.trimmed());
  if (!program.isEmpty()) {
    const bool found = QFileInfo(program).isFile() || !QStandardPaths::findExecutable(program).isEmpty();
    return found ? QObject::tr("Text files open with this program.")
                 : QObject::tr("This program was not found: opening a text file will fail until it is corrected.");
  }
  // Without an editor of the user's choice, reports and text files open in the program's
  // own viewer.
  return QObject::tr("Not set: text files open in KORVA's own viewer.");
}

void TDlgOptions::FormActivate() {
  const app::TProgramData& p = project();
  mIncrement->setUnits(p.UnitSystem);
  mIncrement->setNumber(p.IncrementLength < 0.000001 ? 1.0 : p.IncrementLength);
  mPrintEvery->setNumber(p.PrintEvery);
  mEditor->setText(QDir::toNativeSeparators(host().wordProcessor()));
}

void TDlgOptions::browseClick() {
  const QString chosen = mChooseProgram(this, mEditor->text());
  // Only a program that exists may become the editor.
  if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
  mEditor->setText(QDir::toNativeSeparators(chosen));
}

void TDlgOptions::storeControls() {
  app::TProgramData& p = project();
  try {
    store(p.IncrementLength, mIncrement->number());
  } catch (...) {
  }
  try {
    store(p.PrintEvery, static_cast<int>(std::lround(mPrintEvery->number())));
  } catch (...) {
  }
  const QString editor = QDir::fromNativeSeparators(mEditor->text().trimmed());
  if (editor != host().wordProcessor()) {
    host().setWordProcessor(editor);
  }
}

}  // namespace korva::ui
