// Helpers of the Qt layer's tests: recorded message boxes and a scratch folder.
#pragma once

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <ostream>

#include "app/controls/ui/message_boxes.h"

/// Lets GoogleTest print texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace korva::ui::testing {

/// Records every message box and answers confirmations from a queue (Cancel when empty).
class TMessageRecorder {
public:
  TMessageRecorder() {
    SetMessageHandler({[this](TMessageKind, const QString& text) { messages << text; },
                       [this](const QString& text) {
                         questions << text;
                         if (answers.empty()) return TAnswer::Cancel;
                         const TAnswer answer = answers.front();
                         answers.pop_front();
                         return answer;
                       }});
  }
  ~TMessageRecorder() { SetMessageHandler({}); }
  TMessageRecorder(const TMessageRecorder&) = delete;
  TMessageRecorder& operator=(const TMessageRecorder&) = delete;

  QStringList messages;
  QStringList questions;
  std::deque<TAnswer> answers;
};

/// Presses and releases a key in a widget, as the keyboard would.
inline void PressKey(QWidget* widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

/// Types text into a widget one key at a time.
inline void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) PressKey(widget, c.toUpper().unicode(), QString(c));
}

/// Returns the path of an example project of the source tree.
inline QString ExamplePath(const char* relative) {
  return QDir(QStringLiteral(KORVA_SOURCE_DIR "/examples")).filePath(QString::fromLatin1(relative));
}

}  // namespace korva::ui::testing
