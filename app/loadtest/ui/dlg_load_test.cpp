// The "Load Test" window.
#include "app/loadtest/ui/dlg_load_test.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/number_text.h"

namespace korva::ui {

namespace {

constexpr int kInitialRows = 20;
const char* const kLoadUnits[] = {"kN", "kips", "MN", "tons", "t"};
const char* const kSettlementUnits[] = {"mm", "in", "cm", "m", "ft"};

QString NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return QString::fromLatin1(text);
}

std::optional<double> CellNumber(const QTableWidgetItem* item, bool& empty) {
  const QString text = item == nullptr ? QString() : item->text().trimmed();
  empty = text.isEmpty();
  if (empty) return std::nullopt;
  return app::ParseDecimal(text.toStdString());
}

}  // namespace

TDlgLoadTest::TDlgLoadTest(const app::TLoadTest& test, QWidget* parent) : QDialog(parent), mTest(test) {
  setWindowTitle(tr("Load Test"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  mDate = new QLineEdit(QString::fromStdString(test.date));
  mDate->setPlaceholderText(tr("YYYY-MM-DD"));
  mDays = new QLineEdit(test.daysSinceDriving ? NumberText(*test.daysSinceDriving) : QString());
  mNote = new QLineEdit(QString::fromStdString(test.note));
  mSource = new QLineEdit(QString::fromStdString(test.source));
  mLoadUnit = new QComboBox;
  mSettlementUnit = new QComboBox;
  for (const char* unit : kLoadUnits) mLoadUnit->addItem(QString::fromLatin1(unit));
  for (const char* unit : kSettlementUnits) mSettlementUnit->addItem(QString::fromLatin1(unit));
  if (mLoadUnit->findText(QString::fromStdString(test.loadUnit)) < 0) mLoadUnit->addItem(QString::fromStdString(test.loadUnit));
  if (mSettlementUnit->findText(QString::fromStdString(test.settlementUnit)) < 0) {
    mSettlementUnit->addItem(QString::fromStdString(test.settlementUnit));
  }
  mLoadUnit->setCurrentText(QString::fromStdString(test.loadUnit));
  mSettlementUnit->setCurrentText(QString::fromStdString(test.settlementUnit));
  form->addRow(tr("Date of the test:"), mDate);
  form->addRow(tr("Days since driving:"), mDays);
  form->addRow(tr("Note:"), mNote);
  form->addRow(tr("Source:"), mSource);
  form->addRow(tr("Unit of the loads:"), mLoadUnit);
  form->addRow(tr("Unit of the settlements:"), mSettlementUnit);
  layout->addLayout(form);

  mTable = new QTableWidget(std::max(kInitialRows, static_cast<int>(test.points.size()) + 5), 2);
  mTable->setHorizontalHeaderLabels({tr("Head load"), tr("Head settlement")});
  mTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  const double toKn = app::LoadUnitFactor(test.loadUnit).value_or(1.0);
  const double toMm = app::SettlementUnitFactor(test.settlementUnit).value_or(1.0);
  for (std::size_t i = 0; i < test.points.size(); ++i) {
    const int row = static_cast<int>(i);
    mTable->setItem(row, 0, new QTableWidgetItem(NumberText(test.points[i].load / toKn)));
    mTable->setItem(row, 1, new QTableWidgetItem(NumberText(test.points[i].settlement / toMm)));
  }
  layout->addWidget(mTable, 1);
  auto* paste = new QPushButton(tr("&Paste from Spreadsheet"));
  connect(paste, &QPushButton::clicked, this, [this] { pasteText(QApplication::clipboard()->text()); });
  layout->addWidget(paste, 0, Qt::AlignLeft);
  mMessage = new QLabel;
  mMessage->setWordWrap(true);
  mMessage->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(mMessage);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TDlgLoadTest::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TDlgLoadTest::reject);
  layout->addWidget(buttons);
  // Return in a cell commits the cell; elsewhere it is OK.
  SetDefaultButton(this, buttons->button(QDialogButtonBox::Ok));
  resize(520, 640);
}

void TDlgLoadTest::pasteText(const QString& text) {
  int row = std::max(0, mTable->currentRow());
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    const QChar separator = line.contains(QLatin1Char('\t')) ? QLatin1Char('\t')
                            : line.contains(QLatin1Char(';')) ? QLatin1Char(';')
                                                              : QLatin1Char(',');
    QStringList fields = line.split(separator);
    if (separator != QLatin1Char(',')) {
      for (QString& field : fields) field.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (row >= mTable->rowCount()) mTable->setRowCount(row + 1);
    for (int column = 0; column < 2 && column < fields.size(); ++column) {
      mTable->setItem(row, column, new QTableWidgetItem(fields[column].trimmed()));
    }
    ++row;
  }
  if (row >= mTable->rowCount()) mTable->setRowCount(row + 5);
}

void TDlgLoadTest::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    pasteText(QApplication::clipboard()->text());
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TDlgLoadTest::validate(QString* message) {
  const auto Fail = [&](const QString& text) {
    mMessage->setText(text);
    if (message != nullptr) *message = text;
    return false;
  };
  app::TLoadTest test = mTest;
  test.loadUnit = mLoadUnit->currentText().toStdString();
  test.settlementUnit = mSettlementUnit->currentText().toStdString();
  const std::optional<double> toKn = app::LoadUnitFactor(test.loadUnit);
  const std::optional<double> toMm = app::SettlementUnitFactor(test.settlementUnit);
  if (!toKn || !toMm) return Fail(tr("Choose the units of the loads and settlements."));
  test.date = mDate->text().trimmed().toStdString();
  test.note = mNote->text().toStdString();
  test.source = mSource->text().toStdString();
  test.daysSinceDriving.reset();
  if (!mDays->text().trimmed().isEmpty()) {
    const std::optional<double> days = app::ParseDecimal(mDays->text().trimmed().toStdString());
    if (!days || *days < 0.0) return Fail(tr("The days since driving must be a number not below 0."));
    test.daysSinceDriving = days;
  }
  test.points.clear();
  for (int row = 0; row < mTable->rowCount(); ++row) {
    bool loadEmpty = true;
    bool settlementEmpty = true;
    const std::optional<double> load = CellNumber(mTable->item(row, 0), loadEmpty);
    const std::optional<double> settlement = CellNumber(mTable->item(row, 1), settlementEmpty);
    if (loadEmpty && settlementEmpty) continue;
    const QString at = tr("Row %1: ").arg(row + 1);
    if (!load) return Fail(at + tr("the load is missing or not a number."));
    if (!settlement) return Fail(at + tr("the settlement is missing or not a number."));
    test.points.push_back({*load * *toKn, *settlement * *toMm, {}});
  }
  // Gauge loads are kept only when the curve keeps its readings one for one.
  if (test.points.size() != mTest.points.size()) test.gaugeDepths.clear();
  for (std::size_t i = 0; i < test.points.size() && test.points.size() == mTest.points.size(); ++i) {
    test.points[i].depthLoads = mTest.points[i].depthLoads;
  }
  if (std::string e = app::LoadTestError(test); !e.empty()) {
    QString text = QString::fromStdString(e);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return Fail(text);
  }
  mMessage->clear();
  mTest = std::move(test);
  return true;
}

void TDlgLoadTest::accept() {
  if (validate()) QDialog::accept();
}

}  // namespace korva::ui
