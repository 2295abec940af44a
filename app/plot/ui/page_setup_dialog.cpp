// The page setup component and its dialog.
#include "app/plot/ui/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/ui/message_boxes.h"

namespace korva::app {

namespace {

const QPageSize::PageSizeId kPapers[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive,
                                         QPageSize::A3,     QPageSize::A4,    QPageSize::A5,      QPageSize::B5};

}  // namespace

QMarginsF PrinterMinimumMarginsThou(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const QMarginsF m = layout.minimumMargins();
  double toThou = 1000.0 / 72.0;  // points
  switch (layout.units()) {
    case QPageLayout::Millimeter: toThou = 1000.0 / 25.4; break;
    case QPageLayout::Inch: toThou = 1000.0; break;
    case QPageLayout::Pica: toThou = 1000.0 / 6.0; break;
    case QPageLayout::Didot: toThou = 1000.0 / 67.54; break;
    case QPageLayout::Cicero: toThou = 1000.0 / 5.63; break;
    case QPageLayout::Point: break;
  }
  return m * toThou;
}

QString PageSetupErrorText(const QString& routine, const QString& cause) {
  return QStringLiteral("Error in %1\n%2").arg(routine, cause);
}

TPageSetupForm::TPageSetupForm(const TPageSetupValues& values, QPrinter& printer, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Page Setup"));
  const bool inches = values.ThousandthsOfInches();
  mScale = inches ? 0.001 : 0.01;
  const TPageSetupOptions options = values.Options();

  auto* paperGroup = new QGroupBox(tr("Paper"), this);
  auto* paperBox = new QFormLayout(paperGroup);
  cbPaper = new QComboBox(paperGroup);
  const QPageSize::PageSizeId current = printer.pageLayout().pageSize().id();
  for (QPageSize::PageSizeId id : kPapers) cbPaper->addItem(QPageSize::name(id), static_cast<int>(id));
  int index = cbPaper->findData(static_cast<int>(current));
  if (index < 0) {
    cbPaper->addItem(printer.pageLayout().pageSize().name(), static_cast<int>(current));
    index = cbPaper->count() - 1;
  }
  cbPaper->setCurrentIndex(index);
  cbPaper->setEnabled(!options.has(TPageSetupOption::poDisablePaper));
  paperBox->addRow(tr("Si&ze:"), cbPaper);

  auto* orientation = new QGroupBox(tr("Orientation"), this);
  auto* orientationBox = new QHBoxLayout(orientation);
  rbPortrait = new QRadioButton(tr("P&ortrait"), orientation);
  rbLandscape = new QRadioButton(tr("L&andscape"), orientation);
  orientationBox->addWidget(rbPortrait);
  orientationBox->addWidget(rbLandscape);
  (printer.pageLayout().orientation() == QPageLayout::Landscape ? rbLandscape : rbPortrait)->setChecked(true);
  orientation->setEnabled(!options.has(TPageSetupOption::poDisableOrientation));

  auto* marginGroup = new QGroupBox(inches ? tr("Margins (inches)") : tr("Margins (millimeters)"), this);
  auto* marginBox = new QFormLayout(marginGroup);
  // The printer cannot print closer to the edge than its unprintable border.
  const QMarginsF printable = PrinterMinimumMarginsThou(printer);
  const bool printerMinimum = options.has(TPageSetupOption::poDefaultMinMargins);
  auto spin = [&](int margin, int minMargin, double printerMin, const QString& caption) {
    auto* box = new QDoubleSpinBox(marginGroup);
    box->setDecimals(inches ? 3 : 2);
    box->setSingleStep(inches ? 0.125 : 1.0);
    double minimum = minMargin * mScale;
    if (printerMinimum) minimum = std::max(minimum, values.FromThousandthsOfInch(int(std::ceil(printerMin))) * mScale);
    box->setRange(minimum, inches ? 10.0 : 250.0);
    box->setValue(margin * mScale);
    box->setEnabled(!options.has(TPageSetupOption::poDisableMargins));
    marginBox->addRow(caption, box);
    return box;
  };
  seLeft = spin(values.MarginLeft(), values.MinMarginLeft(), printable.left(), tr("&Left:"));
  seRight = spin(values.MarginRight(), values.MinMarginRight(), printable.right(), tr("&Right:"));
  seTop = spin(values.MarginTop(), values.MinMarginTop(), printable.top(), tr("&Top:"));
  seBottom = spin(values.MarginBottom(), values.MinMarginBottom(), printable.bottom(), tr("&Bottom:"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  korva::ui::SetDefaultButton(this, buttons->button(QDialogButtonBox::Ok));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* box = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(paperGroup);
  top->addWidget(orientation);
  box->addLayout(top);
  box->addWidget(marginGroup);
  box->addWidget(buttons);
}

void TPageSetupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred across the screen, its top a third of the way down the free height.
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    move(area.left() + (area.width() - frameGeometry().width()) / 2,
         area.top() + std::max(0, area.height() - frameGeometry().height()) / 3);
  }
}

void TPageSetupForm::store(TPageSetupValues& values, QPrinter& printer) const {
  const auto id = static_cast<QPageSize::PageSizeId>(cbPaper->currentData().toInt());
  printer.setPageSize(QPageSize(id));
  printer.setPageOrientation(rbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Millimetres are exact for ISO sizes and within a hundredth for the inch sizes; Qt's inch
  // sizes are rounded to two places.
  const QSizeF paper = QPageSize(id).size(QPageSize::Millimeter);
  const bool landscape = rbLandscape->isChecked();
  auto unit = [&](double mm) {
    return values.ThousandthsOfInches() ? int(std::lround(mm / 25.4 * 1000)) : int(std::lround(mm * 100));
  };
  values.PaperWidth = unit(landscape ? paper.height() : paper.width());
  values.PaperLength = unit(landscape ? paper.width() : paper.height());
  auto stored = [&](const QDoubleSpinBox* box) { return static_cast<int>(std::lround(box->value() / mScale)); };
  values.SetMarginLeft(stored(seLeft));
  values.SetMarginTop(stored(seTop));
  values.SetMarginRight(stored(seRight));
  values.SetMarginBottom(stored(seBottom));
}

bool TPageSetupDialog::Execute(QPrinter* printer, QWidget* parent) {
  if (printer == nullptr) {
    korva::ui::ShowMessage(parent, korva::ui::TMessageKind::Warning,
                           PageSetupErrorText(QStringLiteral("GetPrinter"), tr("Printer not Assigned")));
    return false;
  }
  TPageSetupForm form(mValues, *printer, parent);
  if (form.exec() != QDialog::Accepted) return false;
  form.store(mValues, *printer);
  return true;
}

}  // namespace korva::app
