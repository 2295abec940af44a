// Names derived from the project file: the window caption, the companion files beside the
// project, the project named on the command line and the run-names file of an analysis.
#include "app/main/project_paths.h"

#include <QDir>
#include <QFileInfo>

#include "app/project/project_file.h"

namespace korva::ui {

QString DisplayName(const QString& fileName) {
  QString name = QFileInfo(fileName).fileName();
  const QString shortExtension = QStringLiteral(".") + QString::fromLatin1(app::kProjectDefaultExtension);
  const int dot = name.lastIndexOf('.');
  if (dot >= 0 && name.mid(dot).compare(shortExtension, Qt::CaseInsensitive) == 0) name.truncate(dot);
  if (name.size() > 1) name[0] = name[0].toUpper();
  return name;
}

QString CaptionPrefix() {
  return QStringLiteral("KORVA ") + QString::fromLatin1(korva::kVersion) + QStringLiteral(" - Offshore - ");
}

QString CaptionText(const QString& fileName) { return CaptionPrefix() + DisplayName(fileName); }

namespace {

QString ExactCompanion(const QString& projectFile, const QString& extension) {
  const QFileInfo info(projectFile);
  const QString name = info.fileName();
  const int dot = name.lastIndexOf('.');
  const QString base = dot > 0 ? name.left(dot) : name;
  return info.dir().filePath(base + extension);
}

}  // namespace

QStringList CompanionFileMatches(const QString& projectFile, const QString& extension) {
  const QFileInfo exact(ExactCompanion(projectFile, extension));
  QStringList matches;
  const QDir folder = exact.dir();
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    if (name.compare(exact.fileName(), Qt::CaseInsensitive) == 0) matches << folder.filePath(name);
  }
  return matches;
}

QString CompanionFile(const QString& projectFile, const QString& extension) {
  const QString exact = ExactCompanion(projectFile, extension);
  if (QFileInfo::exists(exact)) return exact;
  const QStringList matches = CompanionFileMatches(projectFile, extension);
  return matches.isEmpty() ? exact : matches.first();
}

QString CommandLineProjectPath(const QString& argument) {
  QString path = QDir::fromNativeSeparators(argument);
  if (!QFileInfo(path).fileName().contains('.')) path += QStringLiteral(".kv7d");
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QByteArray RunNamesText(const QString& projectFile, QString* problem) {
  // A project saved through a link has its cone data beside the linked file.
  const QString cpt =
      QFileInfo(projectFile).isSymLink()
          ? QString::fromStdU16String(app::CptPathFor(std::filesystem::path(projectFile.toStdU16String())).u16string())
          : ExactCompanion(projectFile, ".cpt");
  const QStringList paths = {projectFile, ExactCompanion(projectFile, ".kv7o"), ExactCompanion(projectFile, ".kv7p"),
                             cpt};
  QByteArray text = QByteArray(kRunNamesVersion) + "\n";
  for (const QString& path : paths) {
    const QByteArray bytes = QDir::toNativeSeparators(path).toUtf8();
    // The engine cuts a line at 255 bytes and drops trailing blanks, so such a path would
    // name another file.
    if (bytes.size() > kMaxRunNamesPathBytes || bytes.endsWith(' ')) {
      if (problem != nullptr) *problem = QDir::toNativeSeparators(path);
      return {};
    }
    text += bytes + "\n";
  }
  return text;
}

}  // namespace korva::ui
