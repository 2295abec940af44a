// The "Design Load and Factors" window: design loads, the safety approach, the factors of
// safety and the resistance factors per method, each entry checked where it is typed.
#pragma once

#include <QDialog>
#include <array>
#include <map>

#include "app/design/design_options.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace korva::ui {

class TDlgDesign : public QDialog {
  Q_OBJECT
public:
  /// Shows `options` with the loads in the project's unit system (1 kips, 2 kN).
  TDlgDesign(const app::TDesignOptions& options, int unitSystem, QWidget* parent = nullptr);
  /// Stops checking before the entries go: a field losing its focus while the window is
  /// destroyed must not check fields already gone.
  ~TDlgDesign() override;

  /// Checks every entry and shows the message of each bad one beside it. Returns true when
  /// all entries are acceptable.
  bool validate();
  /// Returns the entered options; loads whose text was not changed keep their stored value
  /// and unit, so that opening and closing the window changes nothing.
  app::TDesignOptions options() const;

  QLineEdit* compressionLoadEdit() const { return mCompressionLoad; }
  QLineEdit* tensionLoadEdit() const { return mTensionLoad; }
  QLineEdit* compressionFsEdit() const { return mCompressionFs; }
  QLineEdit* tensionFsEdit() const { return mTensionFs; }
  QRadioButton* resistanceFactorsButton() const { return mResistance; }
  QTableWidget* factorTable() const { return mFactors; }
  /// The sign-off entries: the revision, then name and date of prepared, checked, approved.
  QLineEdit* revisionEdit() const { return mRevision; }
  QLineEdit* signatureNameEdit(int i) const { return mSignatureNames.at(static_cast<std::size_t>(i)); }
  QLineEdit* signatureDateEdit(int i) const { return mSignatureDates.at(static_cast<std::size_t>(i)); }
  /// The message shown beside an entry (empty when it is acceptable).
  QString messageFor(QLineEdit* edit) const;
  QString factorTableMessage() const;

  void accept() override;

private:
  QLineEdit* addEntry(QGridLayout* grid, int row, const QString& caption, const QString& unit);
  bool checkEntry(QLineEdit* edit, bool optional, bool factorOfSafety);

  app::TDesignOptions mOriginal;
  int mUnitSystem;
  QLineEdit* mCompressionLoad = nullptr;
  QLineEdit* mTensionLoad = nullptr;
  QLineEdit* mCompressionFs = nullptr;
  QLineEdit* mTensionFs = nullptr;
  QRadioButton* mFactorOfSafety = nullptr;
  QRadioButton* mResistance = nullptr;
  QTableWidget* mFactors = nullptr;
  QLabel* mFactorMessage = nullptr;
  QLineEdit* mRevision = nullptr;
  std::array<QLineEdit*, 3> mSignatureNames{};
  std::array<QLineEdit*, 3> mSignatureDates{};
  QString mCompressionLoadText;
  QString mTensionLoadText;
  std::map<QLineEdit*, QLabel*> mMessages;
};

}  // namespace korva::ui
