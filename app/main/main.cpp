// WINKORVA2015: the desktop program of KORVA.
#include <QApplication>
#include <QLabel>
#include <clocale>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Files are always written with "." as the decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  QLabel placeholder("KORVA");
  placeholder.show();
  return QApplication::exec();
}
