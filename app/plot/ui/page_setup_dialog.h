// TPageSetupDialog: the paper, orientation and page margins of a printer, kept between uses.
//
// The platform's page setup dialog offers no margin fields on every system, so the margins are
// edited in this program's own dialog; paper size and orientation go straight to the printer.
#pragma once

#include <QDialog>
#include <QMarginsF>
#include <QObject>
#include <QString>

#include "app/plot/page_setup.h"

class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QRadioButton;

namespace korva::app {

/// Returns the printer's unprintable border on each side in thousandths of an inch (0 for PDF
/// output).
QMarginsF PrinterMinimumMarginsThou(const QPrinter& printer);

/// The text of a page setup failure: the routine that failed and the cause on two lines.
QString PageSetupErrorText(const QString& routine, const QString& cause);

/// The dialog shown by TPageSetupDialog::Execute: paper size, orientation and four margins in
/// inches (thousandths of inches) or millimetres (hundredths of millimetres).
class TPageSetupForm : public QDialog {
  Q_OBJECT
public:
  TPageSetupForm(const TPageSetupValues& values, QPrinter& printer, QWidget* parent = nullptr);

  /// Writes the chosen paper and orientation into the printer and the margins, paper length
  /// and width into `values` (margins clamped to their minimums).
  void store(TPageSetupValues& values, QPrinter& printer) const;

  QComboBox* cbPaper;
  QRadioButton* rbPortrait;
  QRadioButton* rbLandscape;
  QDoubleSpinBox* seLeft;
  QDoubleSpinBox* seTop;
  QDoubleSpinBox* seRight;
  QDoubleSpinBox* seBottom;

protected:
  void showEvent(QShowEvent* event) override;

private:
  double mScale;  // displayed unit per stored unit
};

/// A page setup component: options, margins and minimum margins in the chosen unit, paper
/// length and width after a confirmed Execute.
class TPageSetupDialog : public QObject {
  Q_OBJECT
public:
  explicit TPageSetupDialog(QObject* parent = nullptr) : QObject(parent) {}

  TPageSetupValues& values() { return mValues; }
  const TPageSetupValues& values() const { return mValues; }

  /// Shows the dialog for `printer`. On OK stores paper size and margins, sets the printer's
  /// paper and orientation and returns true. Returns false on Cancel; when there is no
  /// printer it shows "Error in GetPrinter" with the cause and returns false, changing nothing.
  bool Execute(QPrinter* printer, QWidget* parent = nullptr);

private:
  TPageSetupValues mValues;
};

}  // namespace korva::app
