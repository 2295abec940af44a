// WINKORVA2015: the desktop program of KORVA. An optional argument names the project to
// open.
#include <QApplication>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/main/main_form.h"
#include "common/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: WINKORVA2015 [PROJECT]\n"
    "The desktop program of KORVA: axial capacity and short-term settlement of single driven\n"
    "piles. Opens PROJECT (.kv7d, or a project of an earlier format) when given.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit\n"
    "  --version      Show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  // The program's own switches are read before QApplication, which needs a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("WINKORVA2015 %s\n", korva::kVersion);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // QApplication takes its own switches out of argv; the project name is what is left.
  QApplication application(argc, argv);
  // Files are always written and read with "." as the decimal separator, whatever the
  // user's locale; the user's own settings are never touched.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setOrganizationName(QStringLiteral("Maridon"));
  QApplication::setApplicationName(QStringLiteral("KORVA"));
  QApplication::setApplicationVersion(QString::fromLatin1(korva::kVersion));
  QApplication::setApplicationDisplayName(QStringLiteral("Korva 2015"));
  QApplication::setDesktopFileName(QStringLiteral("korva-winkorva2015"));

  korva::ui::TMainForm form;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  form.show();
  form.startUp(arguments);
  return QApplication::exec();
}
