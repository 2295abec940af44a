// Test helper: runs a scope under a comma decimal separator, as on a German or French desktop.
#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace korva::app::test {

/// Switches the C++ global locale to one whose decimal point is "," and, where such a
/// locale is installed, the C library's numeric locale too; restores both on destruction.
class CommaLocale {
public:
  CommaLocale() : mOldGlobal(std::locale::global(std::locale(std::locale::classic(), new Comma))) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    mOldNumeric = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
    }
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, mOldNumeric.c_str());
    std::locale::global(mOldGlobal);
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

private:
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
  };
  std::locale mOldGlobal;
  std::string mOldNumeric;
};

}  // namespace korva::app::test
