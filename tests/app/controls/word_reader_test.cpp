// Tests of the word reader: splitting, typed reading, messages with positions, files.
#include "app/controls/word_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "tests/app/controls/comma_locale.h"

namespace korva::app {
namespace {

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(WordReader, SplitsAtRunsOfBlanks) {
  const TWordContainer line("  12.5\t-3  7 ");
  EXPECT_EQ(line.words(), (std::vector<std::string>{"12.5", "-3", "7"}));
  EXPECT_EQ(line.text(), "  12.5\t-3  7 ");
  EXPECT_TRUE(TWordContainer(" \t \x01 ").words().empty());
  // Control characters are trimmed at the ends and in front of words.
  EXPECT_EQ(TWordContainer("\x02" "a \x03" "b\x04").words(), (std::vector<std::string>{"a", "b"}));
}

TEST(WordReader, ReadsTypedValuesAcrossLines) {
  auto reader = TWordReader::fromText("  12.5\t-3  7 \n\n\n1.5E-3 +4\r\nname 3.0\n");
  EXPECT_EQ(reader.lineCount(), 5u);
  EXPECT_EQ(reader.wordCount(), 3u);
  EXPECT_DOUBLE_EQ(reader.readFloat(), 12.5);
  EXPECT_EQ(reader.readInteger(), -3);
  EXPECT_EQ(reader.readInteger(), 7);
  // Several empty lines are passed over.
  EXPECT_DOUBLE_EQ(reader.readFloat(), 0.0015);
  EXPECT_EQ(reader.readInteger(), 4);
  EXPECT_EQ(reader.readWord(), "name");
  EXPECT_EQ(reader.readInteger(), 3);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(MessageOf([&] { reader.readWord(); }), "This file either invalid or incomplete.");
}

TEST(WordReader, MessagesNameLineAndItem) {
  auto reader = TWordReader::fromText("1 2\n\n3 x 5\n2.5 2147483648 -2147483648\n");
  reader.readFloat();
  reader.readFloat();
  reader.readFloat();
  EXPECT_EQ(MessageOf([&] { reader.readFloat(); }),
            "Error on Line 3 Item 2\rA floating point number was expected but not found.");
  reader.readWord();
  EXPECT_EQ(MessageOf([&] { reader.readInteger(); }),
            "Error on Line 4 Item 1\rAn integer was expected but not found.");
  EXPECT_EQ(MessageOf([&] { reader.readInteger(); }),
            "Error on Line 4 Item 2\rAn integer was expected but not found.");
  EXPECT_EQ(reader.readInteger(), -2147483648);
}

TEST(WordReader, RejectsWordsThatAreNotDecimalNumbers) {
  for (const char* word : {"nan", "inf", "-infinity", "0x1p3", "1,5", "1e999", "+-1", "1e", ".", "1.5.2", "$FF"}) {
    SCOPED_TRACE(word);
    auto reader = TWordReader::fromText(word);
    EXPECT_THROW(reader.readFloat(), EInOutError);
  }
}

TEST(WordReader, NumbersIgnoreCommaLocale) {
  test::CommaLocale comma;
  auto reader = TWordReader::fromText("1.5E-3 3.0 2,5");
  EXPECT_DOUBLE_EQ(reader.readFloat(), 0.0015);
  EXPECT_EQ(reader.readInteger(), 3);
  EXPECT_THROW(reader.readFloat(), EInOutError);
}

TEST(WordReader, ReadLineReturnsWholeLineAndMovesOn) {
  auto reader = TWordReader::fromText("a b c\r\nd e\n");
  EXPECT_EQ(reader.readWord(), "a");
  EXPECT_EQ(reader.readWord(), "b");
  EXPECT_EQ(reader.readLine(), "a b c");
  EXPECT_EQ(reader.readWord(), "d");
  EXPECT_EQ(reader.readLine(), "d e");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.wordCount(), 0u);
  EXPECT_EQ(MessageOf([&] { reader.readLine(); }), "This file either invalid or incomplete.");
}

TEST(WordReader, LineCounting) {
  // An empty file is one empty line; a final line end starts no new line.
  EXPECT_EQ(TWordReader::fromText("").lineCount(), 1u);
  EXPECT_EQ(TWordReader::fromText("a\n").lineCount(), 1u);
  EXPECT_EQ(TWordReader::fromText("a\r\nb").lineCount(), 2u);
  EXPECT_EQ(TWordReader::fromText("a\n\n").lineCount(), 2u);
}

TEST(WordReader, DecodesUtf8ElseWindows1252) {
  EXPECT_EQ(DecodeText("25 \xC2\xB0"), "25 \xC2\xB0");           // UTF-8 kept
  EXPECT_EQ(DecodeText("\xEF\xBB\xBFx"), "x");                     // byte-order mark dropped
  EXPECT_EQ(DecodeText("25 \xB0"), "25 \xC2\xB0");               // 1252 degree sign
  EXPECT_EQ(DecodeText("\x80 \x93q\x94"), "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D");
  EXPECT_EQ(DecodeText("\xC0\xAF"), "\xC3\x80\xC2\xAF");           // overlong form is not UTF-8
  EXPECT_EQ(DecodeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");  // nor a surrogate
}

TEST(WordReader, ReadsFiles) {
  const auto path = std::filesystem::temp_directory_path() / "korva_word_reader_test.cpt";
  {
    std::ofstream file(path, std::ios::binary);
    file << " 2  3\r\n  1.00E+00  2.50E+01\r\n  caf\xE9\r\n";
  }
  TWordReader reader(path);
  EXPECT_EQ(reader.readInteger(), 2);
  EXPECT_EQ(reader.readInteger(), 3);
  EXPECT_DOUBLE_EQ(reader.readFloat(), 1.0);
  EXPECT_DOUBLE_EQ(reader.readFloat(), 25.0);
  EXPECT_EQ(reader.readWord(), "caf\xC3\xA9");
  std::filesystem::remove(path);
  EXPECT_THROW(TWordReader{path}, EInOutError);
}

}  // namespace
}  // namespace korva::app
