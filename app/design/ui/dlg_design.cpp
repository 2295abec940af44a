// The "Design Load and Factors" window.
#include "app/design/ui/dlg_design.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/number_text.h"
#include "app/project/program_data.h"

namespace korva::ui {

namespace {

QString NumberText(const std::optional<double>& value) {
  return value ? QString::fromStdString(app::FormatGeneral(*value, 10)) : QString();
}

// Parses an entry: nothing for an empty text, NaN for text that is not a number.
std::optional<double> EntryValue(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const std::optional<double> value = app::ParseDecimal(trimmed.toStdString());
  return value ? *value : std::numeric_limits<double>::quiet_NaN();
}

constexpr int kSkinColumn = 1;
constexpr int kTipColumn = 2;
constexpr int kUpliftColumn = 3;

}  // namespace

TDlgDesign::TDlgDesign(const app::TDesignOptions& options, int unitSystem, QWidget* parent)
    : QDialog(parent), mOriginal(options), mUnitSystem(unitSystem) {
  setWindowTitle(tr("Design Load and Factors"));
  const QString force = unitSystem == app::kSiUnits ? QStringLiteral("kN") : QStringLiteral("kips");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  mCompressionLoad = addEntry(grid, 0, tr("Design load in compression"), force);
  mTensionLoad = addEntry(grid, 2, tr("Design load in tension"), force);
  mCompressionLoadText = NumberText(app::DesignLoadIn(options, false, unitSystem));
  mTensionLoadText = NumberText(app::DesignLoadIn(options, true, unitSystem));
  mCompressionLoad->setText(mCompressionLoadText);
  mTensionLoad->setText(mTensionLoadText);
  mCompressionLoad->setToolTip(tr("Service or factored load; leave empty when there is none."));

  mFactorOfSafety = new QRadioButton(tr("Global factor of safety"), this);
  mResistance = new QRadioButton(tr("Resistance factors (LRFD)"), this);
  auto* group = new QButtonGroup(this);
  group->addButton(mFactorOfSafety);
  group->addButton(mResistance);
  (options.approach == app::TSafetyApproach::FactorOfSafety ? mFactorOfSafety : mResistance)->setChecked(true);
  grid->addWidget(mFactorOfSafety, 4, 0, 1, 3);
  mCompressionFs = addEntry(grid, 5, tr("Factor of safety in compression"), QString());
  mTensionFs = addEntry(grid, 7, tr("Factor of safety in tension"), QString());
  mCompressionFs->setText(NumberText(options.compressionFactorOfSafety));
  mTensionFs->setText(NumberText(options.tensionFactorOfSafety));
  grid->addWidget(mResistance, 9, 0, 1, 3);

  mFactors = new QTableWidget(app::kMethodCount, 5, this);
  mFactors->setHorizontalHeaderLabels(
      {tr("Method"), tr("Skin (compr.)"), tr("Tip (compr.)"), tr("Uplift (tension)"), tr("Default from")});
  mFactors->verticalHeader()->hide();
  int row = 0;
  for (int code : app::kMethodCurveOrder) {
    const app::TResistanceFactors& f = options.factors[static_cast<std::size_t>(code)];
    auto* name = new QTableWidgetItem(QString::fromStdString(app::MethodShortName(code)));
    name->setFlags(Qt::ItemIsEnabled);
    name->setData(Qt::UserRole, code);
    mFactors->setItem(row, 0, name);
    mFactors->setItem(row, kSkinColumn, new QTableWidgetItem(NumberText(f.skin)));
    mFactors->setItem(row, kTipColumn, new QTableWidgetItem(NumberText(f.tip)));
    mFactors->setItem(row, kUpliftColumn, new QTableWidgetItem(NumberText(f.uplift)));
    const app::TFactorSource source = app::DefaultFactorSource(code);
    auto* from = new QTableWidgetItem(QString::fromUtf8(*source.aashtoMethod != '\0' ? source.aashtoMethod : source.note));
    from->setToolTip(QString::fromUtf8(source.note));
    from->setFlags(Qt::ItemIsEnabled);
    mFactors->setItem(row, 4, from);
    ++row;
  }
  mFactors->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
  mFactors->setMinimumWidth(720);
  mFactors->setMinimumHeight(mFactors->horizontalHeader()->sizeHint().height() + app::kMethodCount * 32);
  layout->addWidget(mFactors);
  auto* note = new QLabel(tr("Defaults from AASHTO LRFD Table 10.5.5.2.3-1 (static analysis methods); an empty "
                             "factor has not been entered."),
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  mFactorMessage = new QLabel(this);
  mFactorMessage->setStyleSheet(QStringLiteral("color: #c00000"));
  layout->addWidget(mFactorMessage);
  connect(mFactors, &QTableWidget::itemChanged, this, [this] { validate(); });

  // The sign-off printed on the calculation package's first page.
  auto* signOff = new QGroupBox(tr("Calculation package sign-off"), this);
  auto* signGrid = new QGridLayout(signOff);
  signGrid->setVerticalSpacing(2);
  auto* revisionLabel = new QLabel(tr("Re&vision:"), signOff);
  mRevision = new QLineEdit(QString::fromStdString(options.signOff.revision), signOff);
  revisionLabel->setBuddy(mRevision);
  signGrid->addWidget(revisionLabel, 0, 0);
  signGrid->addWidget(mRevision, 0, 1);
  signGrid->addWidget(new QLabel(tr("Name"), signOff), 0, 2);
  signGrid->addWidget(new QLabel(tr("Date"), signOff), 0, 3);
  const std::pair<QString, const app::TSignature*> signatures[] = {
      {tr("&Prepared by:"), &options.signOff.prepared},
      {tr("C&hecked by:"), &options.signOff.checked},
      {tr("Appro&ved by:"), &options.signOff.approved}};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(signatures[i].first, signOff);
    auto* name = new QLineEdit(QString::fromStdString(signatures[i].second->name), signOff);
    auto* date = new QLineEdit(QString::fromStdString(signatures[i].second->date), signOff);
    date->setPlaceholderText(tr("YYYY-MM-DD"));
    label->setBuddy(name);
    signGrid->addWidget(label, i + 1, 0, 1, 2);
    signGrid->addWidget(name, i + 1, 2);
    signGrid->addWidget(date, i + 1, 3);
    mSignatureNames[static_cast<std::size_t>(i)] = name;
    mSignatureDates[static_cast<std::size_t>(i)] = date;
  }
  signGrid->setColumnStretch(2, 2);
  signGrid->setColumnStretch(3, 1);
  layout->addWidget(signOff);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetDefaultButton(this, buttons->button(QDialogButtonBox::Ok));
  connect(buttons, &QDialogButtonBox::accepted, this, &TDlgDesign::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TDlgDesign::reject);
  layout->addWidget(buttons);
  validate();
}

TDlgDesign::~TDlgDesign() {
  for (const auto& [edit, message] : mMessages) edit->disconnect(this);
  mFactors->disconnect(this);
}

QLineEdit* TDlgDesign::addEntry(QGridLayout* grid, int row, const QString& caption, const QString& unit) {
  grid->addWidget(new QLabel(caption, this), row, 0);
  auto* edit = new QLineEdit(this);
  grid->addWidget(edit, row, 1);
  grid->addWidget(new QLabel(unit, this), row, 2);
  auto* message = new QLabel(this);
  message->setStyleSheet(QStringLiteral("color: #c00000"));
  grid->addWidget(message, row + 1, 1, 1, 2);
  mMessages[edit] = message;
  connect(edit, &QLineEdit::editingFinished, this, [this] { validate(); });
  return edit;
}

bool TDlgDesign::checkEntry(QLineEdit* edit, bool optional, bool factorOfSafety) {
  const std::optional<double> value = EntryValue(edit->text());
  QString message;
  if (!value) {
    if (!optional) message = tr("Enter a number.");
  } else if (std::isnan(*value)) {
    message = tr("\"%1\" is not a number.").arg(edit->text().trimmed());
  } else {
    message = QString::fromStdString(factorOfSafety ? app::FactorOfSafetyError(*value) : app::DesignLoadError(*value));
  }
  mMessages.at(edit)->setText(message);
  edit->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 1px solid #c00000; }"));
  return message.isEmpty();
}

QString TDlgDesign::messageFor(QLineEdit* edit) const {
  const auto found = mMessages.find(edit);
  return found == mMessages.end() ? QString() : found->second->text();
}

QString TDlgDesign::factorTableMessage() const { return mFactorMessage->text(); }

bool TDlgDesign::validate() {
  bool ok = checkEntry(mCompressionLoad, true, false);
  ok = checkEntry(mTensionLoad, true, false) && ok;
  ok = checkEntry(mCompressionFs, false, true) && ok;
  ok = checkEntry(mTensionFs, false, true) && ok;
  QString tableMessage;
  for (int row = 0; row < mFactors->rowCount(); ++row) {
    for (int column : {kSkinColumn, kTipColumn, kUpliftColumn}) {
      QTableWidgetItem* item = mFactors->item(row, column);
      if (item == nullptr) continue;
      const std::optional<double> value = EntryValue(item->text());
      QString message;
      if (value && std::isnan(*value)) {
        message = tr("\"%1\" is not a number.").arg(item->text().trimmed());
      } else if (value) {
        message = QString::fromStdString(app::ResistanceFactorError(*value));
      }
      const bool bad = !message.isEmpty();
      {
        const QSignalBlocker block(mFactors);
        item->setBackground(bad ? QColor(255, 220, 220) : QColor(Qt::white));
      }
      if (bad && tableMessage.isEmpty()) {
        tableMessage = mFactors->item(row, 0)->text() + " " + mFactors->horizontalHeaderItem(column)->text() +
                       ": " + message;
      }
    }
  }
  mFactorMessage->setText(tableMessage);
  return ok && tableMessage.isEmpty();
}

app::TDesignOptions TDlgDesign::options() const {
  app::TDesignOptions o = mOriginal;
  const bool compressionChanged = mCompressionLoad->text() != mCompressionLoadText;
  const bool tensionChanged = mTensionLoad->text() != mTensionLoadText;
  if ((compressionChanged || tensionChanged) && o.loadUnitSystem != mUnitSystem) {
    // The loads move into the project's unit together.
    o.compressionLoad = app::DesignLoadIn(mOriginal, false, mUnitSystem);
    o.tensionLoad = app::DesignLoadIn(mOriginal, true, mUnitSystem);
    o.loadUnitSystem = mUnitSystem;
  }
  if (compressionChanged) o.compressionLoad = EntryValue(mCompressionLoad->text());
  if (tensionChanged) o.tensionLoad = EntryValue(mTensionLoad->text());
  o.approach = mResistance->isChecked() ? app::TSafetyApproach::ResistanceFactors : app::TSafetyApproach::FactorOfSafety;
  if (mCompressionFs->text() != NumberText(mOriginal.compressionFactorOfSafety)) {
    o.compressionFactorOfSafety = EntryValue(mCompressionFs->text()).value_or(mOriginal.compressionFactorOfSafety);
  }
  if (mTensionFs->text() != NumberText(mOriginal.tensionFactorOfSafety)) {
    o.tensionFactorOfSafety = EntryValue(mTensionFs->text()).value_or(mOriginal.tensionFactorOfSafety);
  }
  for (int row = 0; row < mFactors->rowCount(); ++row) {
    const int code = mFactors->item(row, 0)->data(Qt::UserRole).toInt();
    app::TResistanceFactors& f = o.factors[static_cast<std::size_t>(code)];
    const app::TResistanceFactors& old = mOriginal.factors[static_cast<std::size_t>(code)];
    auto read = [this, row](int column, const std::optional<double>& before) {
      const QString text = mFactors->item(row, column)->text();
      return text == NumberText(before) ? before : EntryValue(text);
    };
    f.skin = read(kSkinColumn, old.skin);
    f.tip = read(kTipColumn, old.tip);
    f.uplift = read(kUpliftColumn, old.uplift);
  }
  o.signOff.revision = mRevision->text().trimmed().toStdString();
  app::TSignature* signatures[] = {&o.signOff.prepared, &o.signOff.checked, &o.signOff.approved};
  for (std::size_t i = 0; i < 3; ++i) {
    signatures[i]->name = mSignatureNames[i]->text().trimmed().toStdString();
    signatures[i]->date = mSignatureDates[i]->text().trimmed().toStdString();
  }
  return o;
}

void TDlgDesign::accept() {
  if (!validate()) return;
  QDialog::accept();
}

}  // namespace korva::ui
