// TDataEdit: the numeric entry field of the input windows.
#include "app/controls/ui/data_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

#include "app/controls/ui/message_boxes.h"

namespace korva::ui {

TDataEdit::TDataEdit(QWidget* parent) : QLineEdit(parent) {
  showModelText();
  connect(this, &QLineEdit::textEdited, this, [this] { setMarked({}); });
}

void TDataEdit::setMarked(const QString& reason) {
  mMarked = !reason.isEmpty();
  setStyleSheet(mMarked ? QStringLiteral("background: #ffd0d0; border: 2px solid #c00000;") : QString());
  setToolTip(reason);
}

void TDataEdit::showModelText() {
  setText(QString::fromStdString(mModel.text()));
  mUndoText = text();
  // A number too long for the field shows its leading digits, which carry its size.
  setCursorPosition(0);
}

void TDataEdit::setIntegerOnly(bool integerOnly) {
  mModel.setText(text().toStdString());
  mModel.setIntegerOnly(integerOnly);
  showModelText();
}

void TDataEdit::setMinVal(double x) {
  mModel.setText(text().toStdString());
  mModel.setMinVal(x);
  showModelText();
}

void TDataEdit::setMaxVal(double x) {
  mModel.setText(text().toStdString());
  mModel.setMaxVal(x);
  showModelText();
}

double TDataEdit::number() const {
  app::TDataEditModel model = mModel;
  model.setText(text().toStdString());
  return model.number();
}

void TDataEdit::setNumber(double x) {
  mModel.setNumber(x);
  showModelText();
}

void TDataEdit::setCaption(const QString& caption) {
  mModel.setCaption(caption.toStdString());
  refreshLabel();
}

void TDataEdit::setUnitsString(const QString& unitsString) {
  mModel.setUnitsString(unitsString.toStdString());
  refreshLabel();
}

void TDataEdit::setUnits(int units) {
  mModel.setUnits(units);
  refreshLabel();
}

void TDataEdit::setEditLabel(QLabel* label) {
  mLabel = label;
  if (label != nullptr) label->setBuddy(this);
  refreshLabel();
}

void TDataEdit::refreshLabel() {
  if (mLabel == nullptr) return;
  mLabel->setEnabled(isEnabled());
  mLabel->setText(QString::fromStdString(mModel.labelText()));
}

void TDataEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) refreshLabel();
}

bool TDataEdit::validateEntry() {
  // The error box takes the focus from the field; that focus change is no second exit.
  if (mValidating) return mModel.valid();
  mValidating = true;
  emit exited();
  mModel.setText(text().toStdString());
  const app::EntryValidation result = mModel.validate();
  showModelText();
  if (!result.valid()) {
    QString message = QString::fromStdString(result.message);
    message.replace('\r', '\n');
    ShowInformation(this, message);
    if (isVisible()) {
      if (QWidget* form = window()) form->activateWindow();
      setFocus(Qt::OtherFocusReason);
    }
  }
  mValidating = false;
  return result.valid();
}

void TDataEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && text() != mUndoText) {
    // Esc gives up the typing in progress and keeps the field; a second Esc reaches the window.
    setText(mUndoText);
    selectAll();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const bool valid = validateEntry();
    // The whole value is selected with the caret at its start, so its beginning shows.
    setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
    // In a dialog a valid entry lets Return go on to the default button; in an input window
    // Return only computes the entry.
    if (valid && qobject_cast<QDialog*>(window()) != nullptr) event->ignore();
    else event->accept();
    return;
  }
  const QString typed = event->text();
  if (typed.size() == 1 && typed[0].unicode() < 128 && hasSelectedText() && selectedText() == text() &&
      app::TDataEditModel::appendsToSelection(static_cast<char>(typed[0].unicode()))) {
    // An operator after a selected value extends the value instead of replacing it.
    deselect();
    end(/*mark=*/false);
  }
  QLineEdit::keyPressEvent(event);
}

void TDataEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // What Esc goes back to: the value the field held as the user came in.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) mUndoText = text();
}

void TDataEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving for a menu or another application is no exit from the field.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
  validateEntry();
}

}  // namespace korva::ui
