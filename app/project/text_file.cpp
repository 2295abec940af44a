// Writing the desktop program's text files: Windows-1252 text with CRLF line ends, saved
// through a temporary file so that a failed write leaves the previous file intact, and the
// exponent number formats of the CPT and wave-equation files.
#include "app/project/text_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

namespace korva::app {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; the five unassigned bytes
// stand for their C1 code points.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not well formed.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  return length;
}

char Windows1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (int k = 0; k < 32; ++k) {
    if (kWindows1252High[k] == codePoint) return static_cast<char>(0x80 + k);
  }
  return '?';
}

std::string ErrorText(const std::filesystem::path& path, const std::string& cause) {
  return "Could not write the file \"" + path.string() + "\": " + cause;
}

}  // namespace

std::string EncodeWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(utf8, i, codePoint);
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    out += Windows1252Byte(codePoint);
    i += length;
  }
  return out;
}

void TTextFileBuilder::line(std::string_view text) {
  mText += text;
  mText += "\r\n";
}

void WriteTextFileReplacing(const std::filesystem::path& path, std::string_view utf8Text) {
  const std::string bytes = EncodeWindows1252(utf8Text);
  std::filesystem::path temporary = path;
  temporary += ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw EFileWriteError(ErrorText(path, "the folder cannot be written to."));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw EFileWriteError(ErrorText(path, "the data could not be written (is the disk full?)."));
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw EFileWriteError(ErrorText(path, error.message() + "."));
  }
}

std::string ExponentText(double x, int digits, int exponentDigits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, digits - 1);
  std::string text(buffer, result.ptr);  // [-]d.ddde(+|-)xx
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const char sign = text[e + 1];
  std::string exponent = text.substr(e + 2);
  while (static_cast<int>(exponent.size()) > exponentDigits && exponent.front() == '0') exponent.erase(0, 1);
  return mantissa + "E" + sign + exponent;
}

}  // namespace korva::app
