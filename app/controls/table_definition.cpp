// Text form of grid-table definitions: quoted strings, numbers, flags, markers and
// parenthesised lists, and the table's definition written and read in that form.
#include "app/controls/table_definition.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/controls/grid_table.h"
#include "app/controls/number_text.h"

namespace korva::app {

namespace {

std::string Quote(std::string_view value) {
  std::string quoted = "'";
  for (char c : value) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EndsWord(char c) { return IsSpace(c) || c == '(' || c == ')' || c == '=' || c == '\'' || c == '#'; }

}  // namespace

void TDefinitionWriter::property(std::string_view name, std::string_view quotedText) {
  newLine();
  mText.append(name).append(" = ").append(Quote(quotedText));
}

void TDefinitionWriter::property(std::string_view name, int value) {
  newLine();
  mText.append(name).append(" = ").append(std::to_string(value));
}

void TDefinitionWriter::property(std::string_view name, bool value) {
  newLine();
  mText.append(name).append(" = ").append(value ? "True" : "False");
}

void TDefinitionWriter::newLine() {
  if (!mText.empty()) mText += '\n';
}

void TDefinitionWriter::separate() {
  if (!mText.empty() && mText.back() != '\n' && mText.back() != '(') mText += ' ';
}

void TDefinitionWriter::word(std::string_view bareWord) {
  separate();
  mText.append(bareWord);
}

void TDefinitionWriter::text(std::string_view value) {
  separate();
  mText.append(Quote(value));
}

void TDefinitionWriter::integer(int value) { word(std::to_string(value)); }

void TDefinitionWriter::number(double value) { word(FormatGeneral(value)); }

void TDefinitionWriter::boolean(bool value) { word(value ? "True" : "False"); }

void TDefinitionWriter::textList(const std::vector<std::string>& values) {
  separate();
  mText += '(';
  for (const std::string& value : values) text(value);
  mText += ')';
}

void TDefinitionWriter::integerList(const std::vector<int>& values) {
  separate();
  mText += '(';
  for (int value : values) integer(value);
  mText += ')';
}

TDefinitionReader::TDefinitionReader(std::string_view text) : mText(text) {}

const TDefinitionReader::Token& TDefinitionReader::peek() {
  if (mPeeked) return mNext;
  mPeeked = true;
  mNext = Token{};
  for (;;) {
    while (mPos < mText.size() && IsSpace(mText[mPos])) {
      if (mText[mPos] == '\n') ++mLine;
      ++mPos;
    }
    if (mPos < mText.size() && mText[mPos] == '#') {
      while (mPos < mText.size() && mText[mPos] != '\n') ++mPos;
      continue;
    }
    break;
  }
  if (mPos >= mText.size()) return mNext;
  const char c = mText[mPos];
  if (c == '(' || c == ')' || c == '=') {
    mNext.kind = c == '(' ? Token::Kind::Open : c == ')' ? Token::Kind::Close : Token::Kind::Equals;
    ++mPos;
    return mNext;
  }
  if (c == '\'') {
    mNext.kind = Token::Kind::Text;
    ++mPos;
    for (;;) {
      if (mPos >= mText.size()) fail("a closing quote");
      if (mText[mPos] == '\'') {
        if (mPos + 1 < mText.size() && mText[mPos + 1] == '\'') {
          mNext.text += '\'';
          mPos += 2;
          continue;
        }
        ++mPos;
        break;
      }
      if (mText[mPos] == '\n') ++mLine;
      mNext.text += mText[mPos++];
    }
    return mNext;
  }
  mNext.kind = Token::Kind::Word;
  while (mPos < mText.size() && !EndsWord(mText[mPos])) mNext.text += mText[mPos++];
  return mNext;
}

TDefinitionReader::Token TDefinitionReader::take() {
  peek();
  mPeeked = false;
  return std::move(mNext);
}

void TDefinitionReader::fail(std::string_view expected) {
  throw ETableError("Table definition, line " + std::to_string(mLine) + ": " +
                    std::string(expected) + " was expected");
}

bool TDefinitionReader::atEnd() { return peek().kind == Token::Kind::End; }

bool TDefinitionReader::nextIs(std::string_view bareWord) {
  const Token& token = peek();
  return token.kind == Token::Kind::Word && token.text == bareWord;
}

bool TDefinitionReader::nextIsText() { return peek().kind == Token::Kind::Text; }

bool TDefinitionReader::nextIsBoolean() { return nextIs("True") || nextIs("False"); }

std::string TDefinitionReader::readWord() {
  if (peek().kind != Token::Kind::Word) fail("a name");
  return take().text;
}

void TDefinitionReader::expect(std::string_view bareWord) {
  if (bareWord == "=") {
    if (peek().kind != Token::Kind::Equals) fail("\"=\"");
    take();
    return;
  }
  if (!nextIs(bareWord)) fail("\"" + std::string(bareWord) + "\"");
  take();
}

std::string TDefinitionReader::readText() {
  if (peek().kind != Token::Kind::Text) fail("a quoted text");
  return take().text;
}

int TDefinitionReader::readInteger() {
  if (peek().kind == Token::Kind::Word) {
    const auto value = ParseDecimal(peek().text);
    if (value && *value == std::trunc(*value) &&
        *value >= static_cast<double>(std::numeric_limits<int>::min()) &&
        *value <= static_cast<double>(std::numeric_limits<int>::max())) {
      take();
      return static_cast<int>(*value);
    }
  }
  fail("an integer");
}

double TDefinitionReader::readNumber() {
  if (peek().kind == Token::Kind::Word) {
    if (const auto value = ParseDecimal(peek().text)) {
      take();
      return *value;
    }
  }
  fail("a number");
}

bool TDefinitionReader::readBoolean() {
  if (nextIs("True")) {
    take();
    return true;
  }
  if (nextIs("False")) {
    take();
    return false;
  }
  fail("True or False");
}

std::vector<std::string> TDefinitionReader::readTextList() {
  if (peek().kind != Token::Kind::Open) fail("\"(\"");
  take();
  std::vector<std::string> values;
  while (peek().kind != Token::Kind::Close) values.push_back(readText());
  take();
  return values;
}

std::vector<int> TDefinitionReader::readIntegerList() {
  if (peek().kind != Token::Kind::Open) fail("\"(\"");
  take();
  std::vector<int> values;
  while (peek().kind != Token::Kind::Close) values.push_back(readInteger());
  take();
  return values;
}

// ---------------------------------------------------------------------------------------
// A table's definition

namespace {

std::unique_ptr<TColumn> CreateColumn(int streamId) {
  switch (streamId) {
    case static_cast<int>(ColumnClass::Enum): return std::make_unique<TEnumColumn>();
    case static_cast<int>(ColumnClass::Int): return std::make_unique<TIntColumn>();
    case static_cast<int>(ColumnClass::Float): return std::make_unique<TFloatColumn>();
    case static_cast<int>(ColumnClass::Table): return std::make_unique<TTableColumn>();
    case static_cast<int>(ColumnClass::String): return std::make_unique<TStringColumn>();
    default: return nullptr;
  }
}

}  // namespace

void TGridTable::readDefinition(std::string_view definition) {
  TDefinitionReader reader(definition);
  closeWindows();
  setRowCount(0);
  mColumns.clear();

  struct LoadingScope {
    bool& flag;
    explicit LoadingScope(bool& f) : flag(f) { flag = true; }
    ~LoadingScope() { flag = false; }
  } loading(mLoading);

  while (!reader.atEnd() && !reader.nextIs("Col")) {
    const std::string name = reader.readWord();
    reader.expect("=");
    if (name == "Identifier") {
      setIdentifier(reader.readInteger());
    } else if (name == "Caption") {
      mCaption = reader.readText();
    } else if (name == "Comments") {
      mComments = reader.readText();
    } else if (name == "TopLeft") {
      mTopLeft = reader.readText();
    } else if (name == "HelpPicture") {
      mHelpPicture = reader.readText();
    } else if (name == "MaxRows") {
      setMaxRows(reader.readInteger());
    } else if (name == "MinRows") {
      setMinRows(reader.readInteger());
    } else if (name == "RowGroup") {
      setRowGroup(reader.readInteger());
    } else if (name == "HardwiredButton") {
      mHardwiredButton = reader.readBoolean();
    } else {
      throw ETableError("Unknown table property " + name);
    }
  }

  int count = 0;
  try {
    reader.expect("Col");
    reader.expect("=");
    count = reader.readInteger();
  } catch (const ETableError&) {
    throw ETableError("Error reading column count");
  }
  if (count < 0) throw ETableError("Error reading column count");

  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TColumn> column;
    try {
      column = CreateColumn(reader.readInteger());
    } catch (const ETableError& error) {
      throw ETableError("Error occurred when creating column " + std::to_string(i) + ": " + error.what());
    }
    if (column == nullptr) throw ETableError("Error Column Class not defined");
    try {
      column->mHeaderLines = reader.readTextList();
      column->mShown = reader.readBoolean();
      column->mGroupValue = reader.readBoolean();
      column->mTable = this;  // older nested-table definitions look at HardwiredButton
      column->readFields(reader);
      column->mTable = nullptr;
      addColumn(std::move(column));
    } catch (const std::exception& error) {
      throw ETableError("Error occurred when creating column " + std::to_string(i) + ": " + error.what());
    }
  }
  checkDepthPairs();
}

std::string TGridTable::writeDefinition() const {
  TDefinitionWriter writer;
  writer.property("Identifier", mIdentifier);
  writer.property("Caption", std::string_view(mCaption));
  writer.property("Comments", std::string_view(mComments));
  writer.property("TopLeft", std::string_view(mTopLeft));
  writer.property("HelpPicture", std::string_view(mHelpPicture));
  writer.property("MaxRows", mMaxRows);
  writer.property("MinRows", mMinRows);
  writer.property("RowGroup", mRowGroup);
  writer.property("HardwiredButton", mHardwiredButton);
  writer.property("Col", static_cast<int>(mColumns.size()));
  for (const auto& column : mColumns) column->writeDefinition(writer);
  return writer.result() + "\n";
}

}  // namespace korva::app
