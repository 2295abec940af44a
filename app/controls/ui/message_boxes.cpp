// Modal message boxes of the desktop program, with a hook that lets tests answer them.
#include "app/controls/ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace korva::ui {

namespace {

TMessageHandler& Handler() {
  static TMessageHandler handler;
  return handler;
}

QString BoxTitle() {
  const QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Korva 2015") : name;
}

}  // namespace

void SetMessageHandler(TMessageHandler handler) { Handler() = std::move(handler); }

void ShowMessage(QWidget* parent, TMessageKind kind, const QString& text, const QString& detail) {
  if (Handler().show) {
    Handler().show(kind, text);
    return;
  }
  QMessageBox box(kind == TMessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, BoxTitle(),
                  text, QMessageBox::Ok, parent);
  if (!detail.isEmpty()) box.setInformativeText(detail);
  box.exec();
}

TAnswer AskYesNoCancel(QWidget* parent, const QString& text) {
  if (Handler().ask) return Handler().ask(text);
  const auto button = QMessageBox::question(parent, BoxTitle(), text,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Yes);
  if (button == QMessageBox::Yes) return TAnswer::Yes;
  if (button == QMessageBox::No) return TAnswer::No;
  return TAnswer::Cancel;
}

}  // namespace korva::ui
