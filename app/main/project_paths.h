// Names derived from the project file: the window caption, the companion files beside the
// project, the project named on the command line and the run-names file of an analysis.
#pragma once

#include <QString>
#include <QStringList>

#include "common/version.h"

namespace korva::ui {

/// Caption of the main window before the project's display name ("KORVA <version> - Offshore - ").
QString CaptionPrefix();
/// Version text written as the first line of the run-names file.
inline constexpr const char* kRunNamesVersion = korva::kVersion;
/// Longest path, in bytes, that the engine reads from a run-names line.
inline constexpr int kMaxRunNamesPathBytes = 255;

/// Returns the display name of a project file: the name without its folder, without an
/// extension equal (ignoring case) to ".kv7" (the save dialog's three-character default
/// extension), and with its first character upper case when the name is longer than one
/// character. "NewKORVA.kv7d" keeps its extension.
QString DisplayName(const QString& fileName);

/// Returns the main window caption for a project file.
QString CaptionText(const QString& fileName);

/// Returns the project path with its extension replaced by `extension` (".kv7o", say).
/// When that file does not exist but the folder holds one whose name differs only in case
/// ("PILE.KV7O"), that one is returned, so projects copied from systems that ignore case
/// keep their companion files.
QString CompanionFile(const QString& projectFile, const QString& extension);

/// Returns every existing file of the project's folder whose name equals the companion name
/// when case is ignored (the exact name included).
QStringList CompanionFileMatches(const QString& projectFile, const QString& extension);

/// Returns the absolute project path for a command-line argument: ".kv7d" is appended when
/// the file name (not its folders) holds no ".".
QString CommandLineProjectPath(const QString& argument);

/// Returns the contents of the run-names file for a project: the version text and the
/// project, report, plot data and CPT data paths (UTF-8, one a line). Returns an empty
/// text and sets `problem` when a path is longer than 255 bytes or ends in a blank, which
/// the engine cannot read back.
QByteArray RunNamesText(const QString& projectFile, QString* problem);

}  // namespace korva::ui
