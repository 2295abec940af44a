// Text form of grid-table definitions: quoted strings, numbers, flags, markers and
// parenthesised lists, as written by TGridTable::writeDefinition and read back when a
// table is created from its definition.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::app {

/// Raised for misuse of a grid table (wrong cell type, index out of range, bad definition).
class ETableError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Writes a definition: one "Name = value" line per table property, then one line per column.
class TDefinitionWriter {
public:
  void property(std::string_view name, std::string_view quotedText);
  void property(std::string_view name, int value);
  void property(std::string_view name, bool value);

  /// Starts a new line (used once per column).
  void newLine();
  void word(std::string_view bareWord);
  void text(std::string_view value);
  void integer(int value);
  void number(double value);
  void boolean(bool value);
  void textList(const std::vector<std::string>& values);
  void integerList(const std::vector<int>& values);

  const std::string& result() const { return mText; }

private:
  void separate();
  std::string mText;
};

/// Reads a definition token by token. Blanks and line ends separate tokens; "#" starts a
/// comment that runs to the end of the line. Every read raises ETableError naming the line
/// when the next token is not of the kind asked for.
class TDefinitionReader {
public:
  explicit TDefinitionReader(std::string_view text);

  bool atEnd();
  /// Returns true when the next token is the bare word given.
  bool nextIs(std::string_view bareWord);
  /// Returns true when the next token is a quoted text.
  bool nextIsText();
  /// Returns true when the next token is True or False.
  bool nextIsBoolean();

  std::string readWord();
  void expect(std::string_view bareWord);
  std::string readText();
  int readInteger();
  double readNumber();
  bool readBoolean();
  std::vector<std::string> readTextList();
  std::vector<int> readIntegerList();

private:
  struct Token {
    enum class Kind { End, Word, Text, Open, Close, Equals } kind = Kind::End;
    std::string text;
  };
  const Token& peek();
  Token take();
  [[noreturn]] void fail(std::string_view expected);

  std::string_view mText;
  std::size_t mPos = 0;
  int mLine = 1;
  bool mPeeked = false;
  Token mNext;
};

}  // namespace korva::app
