// Locale-independent reading and writing of decimal numbers for entry fields and text files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korva::app {

/// Reads a whole text as a decimal number with "." as separator, an optional sign and an
/// optional exponent ("1.5E-3", "+2", ".5", "5."). Returns nothing for any other text,
/// including "nan", "inf", hexadecimal floats, surrounding blanks and values outside the
/// range of double.
std::optional<double> ParseDecimal(std::string_view text);

/// Writes x in general number format: fixed notation when the decimal exponent lies in
/// -5 .. digits-1, otherwise "d.dddE-x" (no "+" and no leading zeros in the exponent, so the
/// text can stand inside an expression). digits = 0 gives the shortest text that reads back
/// exactly (switching to the exponent form from 1E15); otherwise x is rounded to that many
/// significant digits. Trailing zeros are dropped and zero is written "0".
/// Digits above kMaxGeneralDigits are taken as that many.
std::string FormatGeneral(double x, int digits = 0);

/// Most significant digits the general number format writes.
inline constexpr int kMaxGeneralDigits = 60;

/// Room for any text of the general number format.
inline constexpr std::size_t kGeneralTextCapacity = 80;

/// FormatGeneral(x, digits) written to `out`, which has room for kGeneralTextCapacity
/// characters; returns the end of the text. Allocates nothing.
char* WriteGeneral(double x, int digits, char* out);

/// Whether FormatGeneral(x, digits) reads back (ParseDecimal) to within tolerance * |x| of
/// x. Zero does; the texts of NaN and the infinities do not.
bool GeneralReadsBack(double x, int digits, double tolerance);

/// Writes FormatGeneral(x, digits) when GeneralReadsBack(x, digits, tolerance), otherwise
/// FormatGeneral(x, full), to `out` (room for kGeneralTextCapacity characters); returns
/// the end of the text. Formats x once when the first text reads back.
char* WriteGeneralReadingBack(double x, int digits, int full, double tolerance, char* out);

/// Writes x in exponent form as the CPT and wave-equation files hold it ("3.410000E+03": all
/// `digits` significant digits, trailing zeros kept, "E", the exponent's sign and at least
/// `exponentDigits` of its digits, as ExponentText does) when x is a normal double that a
/// decimal of at most `digits` (1 to 15) significant digits reads back to exactly, the
/// value as typed; returns the end of the text in `out` (room for kGeneralTextCapacity
/// characters), or nullptr for any other x, which ExponentText then writes.
char* WriteTypedExponent(double x, int digits, int exponentDigits, char* out);

/// Number of significant digits an entry field shows of a value.
inline constexpr int kShownSignificantDigits = 7;

/// Writes x for an entry field: rounded to `digits` significant digits, but never with
/// fewer than its integer digits (199947978.79 shows as 199947979, not in exponent form),
/// in exponent form only below 1E-5 and from 1E15. The value behind the text is kept by
/// the field, so the rounding never reaches the project.
std::string FormatShownValue(double x, int digits = kShownSignificantDigits);

/// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double x);

}  // namespace korva::app
