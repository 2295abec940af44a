// WINKORVA2015: the desktop program of KORVA. An optional argument names the project to
// open.
#include <QApplication>
#include <QStringList>
#include <clocale>

#include "app/main/main_form.h"

int main(int argc, char** argv) {
  // QApplication takes its own switches out of argv; the project name is what is left.
  QApplication application(argc, argv);
  // Files are always written and read with "." as the decimal separator, whatever the
  // user's locale; the user's own settings are never touched.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setOrganizationName(QStringLiteral("Maridon"));
  QApplication::setApplicationName(QStringLiteral("KORVA"));
  QApplication::setApplicationVersion(QStringLiteral("2015.7.1"));
  QApplication::setApplicationDisplayName(QStringLiteral("Korva 2015"));
  QApplication::setDesktopFileName(QStringLiteral("korva-winkorva2015"));

  korva::ui::TMainForm form;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  form.show();
  form.startUp(arguments);
  return QApplication::exec();
}
