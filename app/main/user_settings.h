// The user's settings of the desktop program: the external text editor and the ten most
// recently used project files, kept with QSettings under Maridon/KORVA, group "2015.7.1".
#pragma once

#include <QString>
#include <array>

namespace korva::ui {

inline constexpr int kRecentFileCount = 10;

/// The editor path and the recent-file list, with the rules that reorder the list.
class TUserSettings {
public:
  /// Full path of the external text editor; empty means the system's text editor.
  QString WordProcessor;
  /// Most recently opened or saved project files, most recent first; empty entries last.
  std::array<QString, kRecentFileCount> RecentFiles;

  /// Returns the number of non-empty recent-file entries.
  int count() const;

  /// Moves path to the front of the list: nothing changes when it is entry 1, entries above
  /// its old place move down when it is already listed, otherwise every entry moves down
  /// and the tenth is dropped.
  void updatePrevFile(const QString& path);

  /// Returns the caption of the File menu's recent-file item n (1..10): n, a blank and the
  /// path (native separators), shortened to the part after currentDir + "/" when the path
  /// lies there.
  QString recentCaption(int n, const QString& currentDir) const;

  /// Reads "Word Processor" (an empty value keeps the current path) and "File1".."File10".
  /// A failed read clears the editor path and the list.
  void read();
  /// Writes "Word Processor" and the ten recent-file values; failures are ignored.
  void write() const;
};

/// Returns the program started to edit text files when the editor setting is empty: the
/// first of gnome-text-editor, kate, mousepad and gedit found on the PATH, else xdg-open
/// (Notepad on Windows). A text editor comes before xdg-open because the project files are
/// registered for this program, so xdg-open would open an input file here again.
QString SystemTextEditor();

}  // namespace korva::ui
