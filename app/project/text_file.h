// Writing the desktop program's text files: Windows-1252 text with CRLF line ends, saved
// through a temporary file so that a failed write leaves the previous file intact, and the
// exponent number formats of the CPT and wave-equation files.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korva::app {

/// Raised when a file cannot be written; what() names the file and the cause.
class EFileWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Returns UTF-8 text as Windows-1252 bytes; characters outside that code page, and bytes
/// that are not UTF-8, become "?".
std::string EncodeWindows1252(std::string_view utf8);

/// Collects lines of a text file; each line ends with CR LF.
class TTextFileBuilder {
public:
  /// Appends one line (UTF-8) followed by CR LF.
  void line(std::string_view text);
  const std::string& text() const { return mText; }

private:
  std::string mText;
};

/// Writes text (UTF-8, encoded to Windows-1252) to path: first into a temporary file in the
/// same folder, then renamed over path. Raises EFileWriteError and leaves an existing file
/// at path untouched when any step fails.
void WriteTextFileReplacing(const std::filesystem::path& path, std::string_view utf8Text);

/// Returns x in exponent form with `digits` significant digits and an exponent of at least
/// `exponentDigits` digits: ExponentText(1.5, 3, 2) is "1.50E+00", ExponentText(20, 3, 1)
/// is "2.00E+1".
std::string ExponentText(double x, int digits, int exponentDigits);

}  // namespace korva::app
