// The Return key of the dialogs: each dialog has one default button (OK, Run or its obvious
// action) that Return presses wherever the focus is, except in a table cell being edited,
// where Return commits the cell and leaves the dialog open.
#pragma once

#include <QList>

class QDialog;
class QPushButton;
class QWidget;

namespace korva::ui {

/// Makes `button` the one default button of `dialog`: every other push button of the dialog
/// loses its default and auto-default marks (so the focus on one of them does not take Return
/// away), and Return coming from a cell editor of a table, or from one of `editors` (a field
/// that edits the entry selected in a list, say), is kept from the dialog.
void SetDefaultButton(QDialog* dialog, QPushButton* button, const QList<QWidget*>& editors = {});

/// Returns the default buttons of `dialog` (one, once SetDefaultButton has run).
int DefaultButtonCount(const QDialog* dialog);

}  // namespace korva::ui
