// The "Load Test" window: the measured head load-settlement curve of the project's pile as a
// table (typed, or pasted from a spreadsheet), its units, the date, the days since driving,
// a note and the source. The curve is checked on OK as every other way in checks it.
#pragma once

#include <QDialog>

#include "app/loadtest/load_test.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace korva::ui {

class TDlgLoadTest : public QDialog {
  Q_OBJECT
public:
  /// Shows `test` (an empty curve for a project without one) in its units of entry.
  explicit TDlgLoadTest(const app::TLoadTest& test, QWidget* parent = nullptr);

  /// Reads the table and the entries; false, with the fault shown in the window and in
  /// `message`, when a row or an entry cannot be used (the row is named).
  bool validate(QString* message = nullptr);
  /// The entered test (valid after validate() returned true).
  const app::TLoadTest& test() const { return mTest; }

  /// Puts tab-, semicolon- or comma-separated rows (a spreadsheet's copy) into the table from
  /// the current row on, the first column as loads; a decimal comma is read as a point when
  /// the fields are separated by tabs or semicolons. The table grows as needed.
  void pasteText(const QString& text);

  QTableWidget* table() const { return mTable; }
  QComboBox* loadUnitBox() const { return mLoadUnit; }
  QComboBox* settlementUnitBox() const { return mSettlementUnit; }
  QLineEdit* dateEdit() const { return mDate; }
  QLabel* messageLabel() const { return mMessage; }

  void accept() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  app::TLoadTest mTest;
  QTableWidget* mTable = nullptr;
  QComboBox* mLoadUnit = nullptr;
  QComboBox* mSettlementUnit = nullptr;
  QLineEdit* mDate = nullptr;
  QLineEdit* mDays = nullptr;
  QLineEdit* mNote = nullptr;
  QLineEdit* mSource = nullptr;
  QLabel* mMessage = nullptr;
};

}  // namespace korva::ui
