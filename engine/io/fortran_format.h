// Fixed-column number and text formatting for the report and the plot data file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korva::io {

/// Returns `value` in fixed notation with `decimals` digits after the point,
/// right-aligned in `width` columns (edit descriptor Fw.d). A leading "0" before the
/// point is dropped only when the field has no room for it; a value that rounds to
/// zero prints without a minus sign. A value that does not fit, or is not finite,
/// gives `width` asterisks.
std::string FormatF(double value, int width, int decimals);

/// Returns `value` as "0.dddE+xx" with `decimals` mantissa digits, right-aligned in
/// `width` columns (edit descriptor Ew.d); zero prints as "0.000E+00". Exponents of
/// three digits drop the letter E ("0.100+100"). A value that does not fit, or is
/// not finite, gives `width` asterisks.
std::string FormatE(double value, int width, int decimals);

/// Returns `value` right-aligned in `width` columns with at least `minDigits` digits,
/// zeros added in front (edit descriptors Iw and Iw.m). Overflow gives asterisks.
std::string FormatI(long long value, int width, int minDigits = 0);

/// Returns `text` in exactly `width` columns (edit descriptor Aw): a longer text keeps
/// its leftmost `width` characters, a shorter one is right-aligned behind blanks.
std::string FormatA(std::string_view text, int width);

namespace detail {
/// The same fields through std::to_chars alone, without the quick path for ordinary
/// values; tests compare the two.
std::string FormatFExact(double value, int width, int decimals);
std::string FormatEExact(double value, int width, int decimals);
}  // namespace detail

/// One output line composed field by field, in the order the fields are added. Fields are
/// written straight into the line's own buffer; a line longer than that buffer moves to
/// the heap.
class Line {
 public:
  Line() = default;
  Line(const Line& other);
  Line& operator=(const Line& other);

  Line& F(double value, int width, int decimals);
  Line& E(double value, int width, int decimals);
  Line& I(long long value, int width, int minDigits = 0);
  /// Appends text in exactly `width` columns (Aw).
  Line& A(std::string_view text, int width);
  /// Appends text without its trailing blanks (A without a width).
  Line& A(std::string_view text);
  /// Appends the F field of `width` columns written at column `start` (from 0) of `from`:
  /// a value written once with one descriptor, for a second line that shows it too.
  Line& FieldOf(const Line& from, std::size_t start, int width);
  /// Appends an E field written earlier: its text and whether it reads back as a number
  /// (lastFieldReadable after it was written).
  Line& Field(std::string_view text, bool readable);
  /// Whether the number field added last reads back as a number (not asterisks, not an
  /// exponent without its letter E).
  bool lastFieldReadable() const { return lastFieldReadable_; }
  /// Appends `count` blanks (nX).
  Line& X(int count);
  /// Appends literal text unchanged, trailing blanks included.
  Line& T(std::string_view text);

  /// The text of the line; valid until the line changes.
  std::string_view view() const { return {data(), size_}; }
  std::string str() const { return std::string(view()); }
  /// True when every blank-separated word of the line is a number that a number reader
  /// reads back, as known from its fields alone: only F, E and I fields and blanks, none
  /// of them asterisks or an exponent without its letter E, and none run into the text
  /// before it. False says only that the fields do not prove it; the words then need a look.
  bool numbersOnly() const { return numbersOnly_; }

 private:
  static constexpr std::size_t kInlineCapacity = 160;

  /// Makes room for `count` more characters and returns where they go.
  char* Extend(std::size_t count) {
    if (!onHeap_ && size_ + count <= kInlineCapacity) {
      char* end = inline_ + size_;
      size_ += count;
      return end;
    }
    return ExtendOnHeap(count);
  }
  char* ExtendOnHeap(std::size_t count);
  void NoteNumberField(std::size_t start, int width, bool readable);
  const char* data() const { return onHeap_ ? heap_.data() : inline_; }

  std::size_t size_ = 0;
  bool onHeap_ = false;
  bool numbersOnly_ = true;
  bool lastFieldReadable_ = true;
  // Only the first size_ characters are ever read.
  char inline_[kInlineCapacity];
  std::string heap_;
};

}  // namespace korva::io
