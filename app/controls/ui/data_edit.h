// TDataEdit: the numeric entry field of the input windows. Its text may be a number or an
// arithmetic expression, evaluated when the field is left or Enter is pressed; Esc gives up
// the typing in progress.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include "app/controls/data_edit_model.h"

#include <QLabel>

namespace korva::ui {

/// A single-line entry around TDataEditModel with its caption label, unit text, Enter and
/// operator keys, and the entry error boxes.
class TDataEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TDataEdit(QWidget* parent = nullptr);

  bool integerOnly() const { return mModel.integerOnly(); }
  void setIntegerOnly(bool integerOnly);
  bool hex() const { return mModel.hex(); }
  void setHex(bool hex) { mModel.setHex(hex); }
  double minVal() const { return mModel.minVal(); }
  void setMinVal(double x);
  double maxVal() const { return mModel.maxVal(); }
  void setMaxVal(double x);

  /// Returns the value of the text; raises EAssignError when it cannot be evaluated.
  double number() const;
  /// Shows x clamped into the bounds.
  void setNumber(double x);

  QString caption() const { return QString::fromStdString(mModel.caption()); }
  void setCaption(const QString& caption);
  QString unitsString() const { return QString::fromStdString(mModel.unitsString()); }
  /// Sets the unit template of the label, such as "F/L2^2".
  void setUnitsString(const QString& unitsString);
  int units() const { return mModel.units(); }
  /// Sets the unit system of the label (below 1 gives 1, above 3 gives 3).
  void setUnits(int units);
  QLabel* editLabel() const { return mLabel; }
  /// Sets the label that shows the caption and unit; its accelerator focuses this field.
  void setEditLabel(QLabel* label);

  /// Marks the field as holding a value a run cannot use: a red background and the reason
  /// as its tooltip, until the user types into it. An empty reason removes the mark.
  void setMarked(const QString& reason);
  bool marked() const { return mMarked; }

  /// True only after the last exit validation succeeded.
  bool valid() const { return mModel.valid(); }

  /// Runs the exit validation: evaluates the text, checks it, shows the formatted value or
  /// the entry error box (the field then keeps the focus). Returns valid().
  bool validateEntry();
  /// Runs the exit validation of a field; dialogs call it on the focused field before
  /// closing and stay open when it returns false.
  static bool ValidateEntry(TDataEdit* control) { return control == nullptr || control->validateEntry(); }

signals:
  /// Emitted first when the field is left or Enter is pressed, before the validation.
  void exited();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void refreshLabel();
  void showModelText();

  app::TDataEditModel mModel;
  QPointer<QLabel> mLabel;
  bool mValidating = false;
  bool mMarked = false;
  /// The text Esc restores: the field's value when it was entered, shown or last validated.
  QString mUndoText;
};

}  // namespace korva::ui
