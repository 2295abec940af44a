// The Graph Caption, Legend, Active Curves and Save Attributes dialogs of the graph window.
#include "app/plot/ui/plot_dialogs.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/message_boxes.h"
#include "app/plot/plot_commands.h"
#include "app/plot/plot_layout.h"

namespace korva::app {

namespace {

// Places a widget at (x, y) with its size hint's height and the given width; returns the
// row below it, `gap` pixels further down.
int Stack(QWidget* w, int x, int y, int width, int gap) {
  w->setGeometry(x, y, width, w->sizeHint().height());
  return y + w->height() + gap;
}

}  // namespace

// ---------------------------------------------------------------- Graph Caption

TfrmGraphCaption::TfrmGraphCaption(const QString& title, bool onTop, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Graph Caption"));
  auto* box = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Enter Graph Caption"), this);
  edtCaption = new QLineEdit(title, this);
  edtCaption->setMinimumWidth(320);
  label->setBuddy(edtCaption);
  auto* group = new QGroupBox(tr("Caption Location"), this);
  auto* groupBox = new QHBoxLayout(group);
  rbTop = new QRadioButton(tr("Top"), group);
  rbBottom = new QRadioButton(tr("Bottom"), group);
  groupBox->addWidget(rbTop);
  groupBox->addWidget(rbBottom);
  (onTop ? rbTop : rbBottom)->setChecked(true);
  auto* ok = new QPushButton(tr("&OK"), this);
  korva::ui::SetDefaultButton(this, ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  box->addWidget(label);
  box->addWidget(edtCaption);
  box->addWidget(group);
  box->addWidget(ok, 0, Qt::AlignHCenter);
}

QString TfrmGraphCaption::title() const { return edtCaption->text(); }

bool TfrmGraphCaption::onTop() const { return rbTop->isChecked(); }

// ---------------------------------------------------------------- Legend

TfrmLineNames::TfrmLineNames(const QStringList& names, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Legend"));
  mSelectLabel = new QLabel(tr("Select line to modify:"), this);
  lbLines = new QListWidget(this);
  lbLines->addItems(names);
  lbLines->setSelectionMode(QAbstractItemView::SingleSelection);
  mTypeLabel = new QLabel(tr("Type new legend below:"), this);
  edLine = new QLineEdit(this);
  mTypeLabel->setBuddy(edLine);
  btnOK = new QPushButton(tr("&OK"), this);
  btnCancel = new QPushButton(tr("&Cancel"), this);
  // Return in the name field stores the name and keeps the dialog open; elsewhere it is OK.
  korva::ui::SetDefaultButton(this, btnOK, {edLine});

  connect(lbLines, &QListWidget::currentRowChanged, this, &TfrmLineNames::selectLine);
  connect(lbLines, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { selectLine(lbLines->row(item)); });
  connect(lbLines, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { selectLine(lbLines->row(item)); });
  // Enter and leaving the edit both store its text; editingFinished reports either.
  connect(edLine, &QLineEdit::editingFinished, this, &TfrmLineNames::storeEdit);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    storeEdit();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  if (!names.isEmpty()) lbLines->setCurrentRow(0);
  resize(260, 280);
  arrange();
}

QStringList TfrmLineNames::names() const {
  QStringList out;
  for (int i = 0; i < lbLines->count(); ++i) out << lbLines->item(i)->text();
  return out;
}

void TfrmLineNames::selectLine(int row) {
  if (row < 0 || row >= lbLines->count()) return;
  edLine->setText(lbLines->item(row)->text());
  const TRgb c = CurvePalette(row);
  QPalette palette = edLine->palette();
  palette.setColor(QPalette::Text, QColor(c.r, c.g, c.b));
  edLine->setPalette(palette);
}

void TfrmLineNames::storeEdit() {
  // The message box takes the focus from the edit, which reports a second end of editing.
  if (mStoring) return;
  const int row = lbLines->currentRow();
  if (row < 0) return;
  if (edLine->text().isEmpty()) {
    mStoring = true;
    korva::ui::ShowMessage(this, korva::ui::TMessageKind::Warning, tr("The line must have a name!"));
    edLine->setText(lbLines->item(row)->text());
    mStoring = false;
    return;
  }
  lbLines->item(row)->setText(edLine->text());
}

void TfrmLineNames::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  arrange();
  // Centred on the screen rather than on the graph window, which is usually maximised anyway.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TfrmLineNames::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  arrange();
}

void TfrmLineNames::arrange() {
  constexpr int kMinWidth = 195, kMinHeight = 167, kLeft = 10, kGap = 5;
  if (width() < kMinWidth || height() < kMinHeight) {
    resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
    return;  // the resize arranges again
  }
  const int w = width() - 2 * kLeft;
  const int buttonHeight = btnOK->sizeHint().height();
  const int below = mTypeLabel->sizeHint().height() + edLine->sizeHint().height() + buttonHeight + 4 * kGap;
  int y = Stack(mSelectLabel, kLeft, kGap, w, kGap);
  const int listHeight = std::max(20, height() - y - below);
  lbLines->setGeometry(kLeft, y, w, listHeight);
  y += listHeight + kGap;
  y = Stack(mTypeLabel, kLeft, y, w, kGap);
  y = Stack(edLine, kLeft, y, w, kGap);
  const int bw = btnOK->sizeHint().width();
  btnOK->setGeometry(20, y, bw, buttonHeight);
  btnCancel->setGeometry(width() - 20 - bw, y, bw, buttonHeight);
}

// ---------------------------------------------------------------- Active Curves

TfrmActiveLines::TfrmActiveLines(const QStringList& names, const std::vector<bool>& active, QWidget* parent)
    : QDialog(parent), mNames(names), mActive(active) {
  setWindowTitle(tr("Active Curves"));
  mActive.resize(static_cast<std::size_t>(names.size()), false);
  mSelectLabel = new QLabel(tr("Select Curve to Activate/Deactivate"), this);
  mStateLabel = new QLabel(tr("Active :"), this);
  mCurveLabel = new QLabel(tr("Curve"), this);
  lbLines = new QListWidget(this);
  // The state column lines up only in a fixed-pitch face.
  lbLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lbLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int i = 0; i < names.size(); ++i) lbLines->addItem(QString());
  for (int i = 0; i < names.size(); ++i) refresh(i);
  btnToggle = new QPushButton(tr("Activate/Deactivate Selected"), this);
  btnAll = new QPushButton(tr("Activate All"), this);
  btnNone = new QPushButton(tr("Deactivate All"), this);
  btnOK = new QPushButton(tr("&OK"), this);
  btnCancel = new QPushButton(tr("&Cancel"), this);
  korva::ui::SetDefaultButton(this, btnOK);

  connect(btnToggle, &QPushButton::clicked, this, &TfrmActiveLines::toggleSelected);
  connect(btnAll, &QPushButton::clicked, this, [this] { setAll(true); });
  connect(btnNone, &QPushButton::clicked, this, [this] { setAll(false); });
  connect(lbLines, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { toggle(lbLines->row(item)); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(300, 340);
  arrange();
}

void TfrmActiveLines::refresh(int row) {
  lbLines->item(row)->setText(QString::fromStdString(
      ActiveCurveText(mActive[static_cast<std::size_t>(row)], mNames[row].toStdString())));
}

void TfrmActiveLines::toggle(int row) {
  if (row < 0 || row >= lbLines->count()) return;
  mActive[static_cast<std::size_t>(row)] = !mActive[static_cast<std::size_t>(row)];
  refresh(row);
}

void TfrmActiveLines::toggleSelected() {
  for (int row = 0; row < lbLines->count(); ++row) {
    if (lbLines->item(row)->isSelected()) toggle(row);
  }
}

void TfrmActiveLines::setAll(bool active) {
  for (int row = 0; row < lbLines->count(); ++row) {
    mActive[static_cast<std::size_t>(row)] = active;
    refresh(row);
  }
}

void TfrmActiveLines::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  arrange();
}

void TfrmActiveLines::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  arrange();
}

void TfrmActiveLines::arrange() {
  constexpr int kMinWidth = 190, kMinHeight = 234, kLeft = 10, kGap = 10;
  const int wanted = std::max(kMinWidth, btnToggle->sizeHint().width() + 2 * kLeft);
  if (width() < wanted || height() < kMinHeight) {
    resize(std::max(width(), wanted), std::max(height(), kMinHeight));
    return;
  }
  const int w = width() - 2 * kLeft;
  const int bh = btnOK->sizeHint().height();
  int y = Stack(mSelectLabel, kLeft, kGap, w, kGap / 2);
  mStateLabel->setGeometry(kLeft, y, 70, mStateLabel->sizeHint().height());
  mCurveLabel->setGeometry(kLeft + 80, y, w - 80, mCurveLabel->sizeHint().height());
  y += mStateLabel->height() + kGap / 2;
  const int below = 3 * (bh + kGap) + kGap;
  const int listHeight = std::max(20, height() - y - below);
  lbLines->setGeometry(kLeft, y, w, listHeight);
  y += listHeight + kGap;
  btnToggle->setGeometry(kLeft, y, w, bh);
  y += bh + kGap;
  btnAll->setGeometry(kLeft, y, (w - kGap) / 2, bh);
  btnNone->setGeometry(kLeft + (w + kGap) / 2, y, (w - kGap) / 2, bh);
  y += bh + kGap;
  const int bw = btnOK->sizeHint().width();
  btnOK->setGeometry(20, y, bw, bh);
  btnCancel->setGeometry(width() - 20 - bw, y, bw, bh);
}

// ---------------------------------------------------------------- Save Attributes

TdlgFormat::TdlgFormat(QImage* bitmap, bool askColors, QWidget* parent) : QDialog(parent), mBitmap(bitmap) {
  setWindowTitle(tr("Save Attributes"));
  auto* box = new QVBoxLayout(this);
  auto entry = [&](korva::ui::TDataEdit*& edit, const QString& caption, double initial) {
    auto* label = new QLabel(this);
    edit = new korva::ui::TDataEdit(this);
    edit->setIntegerOnly(true);
    edit->setMinVal(kMinGraphPixels);
    edit->setCaption(caption);
    edit->setEditLabel(label);
    edit->setNumber(initial);
    auto* row = new QHBoxLayout;
    row->addWidget(label, 1);
    row->addWidget(edit);
    box->addLayout(row);
  };
  // 9 in x 6 in at 96 dots per inch: the size of the graphs in the user guide.
  entry(deWidth, tr("&Width (pixels)"), 864);
  entry(deHeight, tr("&Height (pixels)"), 576);

  // The saved bitmap keeps the full colour of the drawing whichever depth is chosen here: the
  // curve palette has more colours than the 16-colour table, and fewer bits would merge curves.
  gbColors = new QGroupBox(tr("Colors"), this);
  auto* colors = new QVBoxLayout(gbColors);
  for (const char* text : {"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)", "True Color (24 bit)"}) {
    auto* button = new QRadioButton(tr(text), gbColors);
    button->setChecked(QString::fromLatin1(text) == "True Color (24 bit)");
    colors->addWidget(button);
  }
  box->addWidget(gbColors);
  gbColors->setVisible(askColors);

  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton(tr("OK"), this);
  btnCancel = new QPushButton(tr("Cancel"), this);
  korva::ui::SetDefaultButton(this, btnOK);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  box->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TdlgFormat::okClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgFormat::okClick() {
  for (korva::ui::TDataEdit* edit : {deWidth, deHeight}) {
    if (!edit->validateEntry()) return;
  }
  const double width = std::round(deWidth->number());
  const double height = std::round(deHeight->number());
  // QImage refuses sizes beyond its allocation limit and leaves the image null.
  QImage image;
  if (width <= kMaxGraphPixels && height <= kMaxGraphPixels) {
    image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  }
  if (image.isNull()) {
    done(kDialogAbort);
    return;
  }
  image.fill(Qt::white);
  constexpr int kDotsPerMetre = 3780;  // 96 dots per inch
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  if (mBitmap != nullptr) *mBitmap = image;
  accept();
}

}  // namespace korva::app
