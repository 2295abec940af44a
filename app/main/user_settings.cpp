// The user's settings of the desktop program: the external text editor and the ten most
// recently used project files.
#include "app/main/user_settings.h"

#include <QDir>
#include <algorithm>
#include <QSettings>
#include <QStandardPaths>

#include "common/version.h"

namespace korva::ui {

namespace {

constexpr const char* kOrganisation = "Maridon";
constexpr const char* kApplication = "KORVA";
constexpr const char* kGroup = korva::kVersion;
constexpr const char* kWordProcessorValue = "Word Processor";

QString FileValue(int n) { return QStringLiteral("File%1").arg(n); }

}  // namespace

int TUserSettings::count() const {
  int n = 0;
  for (const QString& entry : RecentFiles) {
    if (!entry.isEmpty()) ++n;
  }
  return n;
}

void TUserSettings::updatePrevFile(const QString& path) {
  if (path.isEmpty() || RecentFiles[0] == path) return;
  int k = kRecentFileCount - 1;  // not listed: the last entry is dropped
  for (int i = 1; i < kRecentFileCount; ++i) {
    if (RecentFiles[static_cast<std::size_t>(i)] == path) {
      k = i;
      break;
    }
  }
  for (int i = k; i > 0; --i) RecentFiles[static_cast<std::size_t>(i)] = RecentFiles[static_cast<std::size_t>(i - 1)];
  RecentFiles[0] = path;
  // Empty entries collect at the end so that the first count() entries are the list.
  std::stable_partition(RecentFiles.begin(), RecentFiles.end(), [](const QString& s) { return !s.isEmpty(); });
}

QString TUserSettings::recentCaption(int n, const QString& currentDir) const {
  QString path = RecentFiles.at(static_cast<std::size_t>(n - 1));
  QString folder = QDir::fromNativeSeparators(currentDir);
  if (!folder.endsWith('/')) folder += '/';
  const int at = path.indexOf(folder);
  if (at >= 0) path = path.mid(at + folder.size());
  return QString::number(n) + ' ' + QDir::toNativeSeparators(path);
}

void TUserSettings::read() {
  QSettings settings(kOrganisation, kApplication);
  settings.beginGroup(kGroup);
  const QString editor = settings.value(kWordProcessorValue).toString();
  if (!editor.isEmpty()) WordProcessor = editor;
  for (int n = 1; n <= kRecentFileCount; ++n) {
    RecentFiles[static_cast<std::size_t>(n - 1)] = settings.value(FileValue(n)).toString();
  }
  settings.endGroup();
  if (settings.status() != QSettings::NoError) {
    WordProcessor.clear();
    RecentFiles.fill(QString());
  }
}

void TUserSettings::write() const {
  QSettings settings(kOrganisation, kApplication);
  settings.beginGroup(kGroup);
  settings.setValue(kWordProcessorValue, WordProcessor);
  for (int n = 1; n <= kRecentFileCount; ++n) {
    settings.setValue(FileValue(n), RecentFiles[static_cast<std::size_t>(n - 1)]);
  }
  settings.endGroup();
  settings.sync();
}

QString SystemTextEditor() {
#ifdef Q_OS_WIN
  return QDir(qEnvironmentVariable("WINDIR", "C:/Windows")).filePath("notepad.exe");
#else
  for (const char* name : {"gnome-text-editor", "kate", "mousepad", "gedit"}) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return QStringLiteral("xdg-open");
#endif
}

}  // namespace korva::ui
