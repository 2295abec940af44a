// Helpers of the Qt layer's tests: recorded message boxes and a scratch folder.
#pragma once

#include <QDir>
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

/// Returns the path of an example project of the source tree.
inline QString ExamplePath(const char* relative) {
  return QDir(QStringLiteral(KORVA_SOURCE_DIR "/examples")).filePath(QString::fromLatin1(relative));
}

}  // namespace korva::ui::testing
