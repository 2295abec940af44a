// Word reader: a text file held in memory as lines of blank-separated words, read with a
// cursor as typed values with line and item numbers in its error messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::app {

/// Raised for a file that cannot be read, ends too early or holds a word of the wrong kind.
class EInOutError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Returns the bytes of a text file as UTF-8: unchanged when they are valid UTF-8 (a
/// leading byte-order mark is dropped), otherwise read as Windows-1252.
std::string DecodeText(std::string_view bytes);

/// One line of a file: its words in order and its raw text.
class TWordContainer {
public:
  /// Splits the line at runs of blanks; leading and trailing blanks and control characters
  /// are trimmed, so a blank line has no words.
  explicit TWordContainer(std::string text);

  const std::vector<std::string>& words() const { return mWords; }
  const std::string& text() const { return mText; }

private:
  std::vector<std::string> mWords;
  std::string mText;
};

/// Largest file a word reader reads; project, CPT and plot data files are far smaller.
inline constexpr std::uintmax_t kMaxWordReaderFileBytes = 16u << 20;

/// The messages of the readers of project and result files: no word left, and a word that
/// is not the number expected (after the word's place, WordPositionText).
inline constexpr std::string_view kIncompleteMessage = "This file either invalid or incomplete.";
inline constexpr std::string_view kFloatExpected = "A floating point number was expected but not found.";
inline constexpr std::string_view kIntegerExpected = "An integer was expected but not found.";

/// "Error on Line n Item m\r": the place of word `item` of line `line` (both from 1), the
/// start of a message about a word that is not the number expected.
std::string WordPositionText(std::size_t line, std::size_t item);

/// The bytes of a project or result file. Raises EInOutError when the file cannot be opened
/// or read, is not a regular file (a FIFO would block, a device may never end), or is
/// larger than kMaxWordReaderFileBytes.
std::string ReadFileBytes(const std::filesystem::path& fileName);

/// A text file read as lines of words, with a cursor (line and word, from 0).
class TWordReader {
public:
  /// Reads the whole file (LF or CRLF line ends; UTF-8, else Windows-1252). An empty file
  /// is one empty line. Raises EInOutError when the file cannot be opened or read, is not
  /// a regular file, or is larger than kMaxWordReaderFileBytes.
  explicit TWordReader(const std::filesystem::path& fileName);

  /// Builds a reader over text already in memory, split as a file would be.
  static TWordReader fromText(std::string_view text);

  /// Returns true when the cursor stands past the last line.
  bool atEnd() const { return mLine == mLines.size(); }

  /// Returns the number of words of the current line (0 at the end).
  std::size_t wordCount() const;

  /// Returns the next word, moving over the end of the line and over empty lines. Raises
  /// EInOutError "This file either invalid or incomplete." when no word is left.
  std::string readWord();

  /// Reads the next word as a decimal number with "." as separator, whatever the locale.
  /// Raises EInOutError "Error on Line n Item m\rA floating point number was expected but
  /// not found." (n, m from 1) for any other word.
  double readFloat();

  /// Reads the next word like readFloat, except that a word for which `skippable` is true
  /// gives nothing instead of an error; `where` (when given) then receives the word's
  /// place, "Line n Item m" (from 1).
  std::optional<double> readFloatOrSkip(bool (*skippable)(std::string_view word), std::string* where = nullptr);

  /// Reads the next word as a whole number within -2147483648..2147483647 ("3.0" reads as
  /// 3). Raises EInOutError "Error on Line n Item m\rAn integer was expected but not found."
  /// for any other word.
  int readInteger();

  /// Returns the raw text of the current line, also when some of its words were read, and
  /// moves to the start of the next line. Raises EInOutError at the end of the file.
  std::string readLine();

  /// Returns the number of lines read from the file.
  std::size_t lineCount() const { return mLines.size(); }

private:
  TWordReader() = default;
  void load(std::string_view bytes);
  std::string positionText() const;

  std::vector<TWordContainer> mLines;
  std::size_t mLine = 0;
  std::size_t mWord = 0;
};

}  // namespace korva::app
