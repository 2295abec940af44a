// Modal message boxes of the desktop program, with a hook that lets tests answer them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace korva::ui {

/// Kinds of message box: information (OK), warning (OK) and confirmation (Yes/No/Cancel).
enum class TMessageKind { Information, Warning };

/// Answers of a confirmation box.
enum class TAnswer { Yes, No, Cancel };

/// Replaces the boxes while set: `show` receives every information and warning text,
/// `ask` answers every confirmation. An empty handler restores the real boxes.
struct TMessageHandler {
  std::function<void(TMessageKind, const QString&)> show;
  std::function<TAnswer(const QString&)> ask;
};

/// Installs the handler (tests) or, with an empty one, the real boxes.
void SetMessageHandler(TMessageHandler handler);

/// Shows a modal information or warning box with an OK button; `detail`, when given, is
/// shown under the text.
void ShowMessage(QWidget* parent, TMessageKind kind, const QString& text, const QString& detail = {});

/// Shows an information box with an OK button.
inline void ShowInformation(QWidget* parent, const QString& text) {
  ShowMessage(parent, TMessageKind::Information, text);
}

/// Asks a Yes/No/Cancel question; closing the box counts as Cancel.
TAnswer AskYesNoCancel(QWidget* parent, const QString& text);

/// The note of a view whose results no longer belong to the project's inputs, and its look.
inline constexpr const char* kOutOfDateText =
    "Out of date: an input changed since the last run. Run the analysis again (Computation > Run Analysis) "
    "to update these results.";
inline constexpr const char* kOutOfDateStyle =
    "QLabel { background: #fff3c4; color: #a00000; font-weight: bold; padding: 3px; border: 1px solid #c08000; }";

}  // namespace korva::ui
