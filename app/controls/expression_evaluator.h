// Expression evaluator of the numeric entry fields: arithmetic, functions, factorial and
// hexadecimal numbers written into an entry instead of a plain number.
#pragma once

#include <string>
#include <string_view>

namespace korva::app {

/// Evaluates an entry such as "2*pi*0.5", "sqrt(2)/2", "5!" or "$FF". Blanks and tabs are
/// ignored; "(...)" groups are evaluated innermost first and replaced by their value in
/// place, so a function name in front of a group applies to it and "2(3)" reads 23. The
/// operators bind, from tightest: ^ (left to right, 2^3^2 = 64); * / % &; + - |; =. A
/// leading minus belongs to its operand (-2^2 = 4) and a number's exponent may carry a sign
/// ("1E+3"). % truncates both sides to integers. Raises EAssignError with a message
/// starting "Entry could not be evaluated:\r" for a blank or malformed entry and for
/// arithmetic that has no finite result (division or remainder by zero, overflow, a
/// function outside its domain, a factorial above 170).
double EvaluateExpression(std::string_view text);

/// Evaluates one operand of an expression: a decimal number with "." as separator, pi, e,
/// a function name followed by an operand, an operand followed by "!", or "$" and
/// hexadecimal digits (two's complement in 64 bits). Case is ignored. Raises EAssignError as
/// EvaluateExpression does.
double EvaluateOperand(std::string_view text);

/// Returns the text an entry field shows for x: with hex, "$" and at least four upper-case
/// hexadecimal digits of x rounded to the nearest integer (halves to even); otherwise the
/// shortest general-format text that reads back exactly ("6", "0.1", "1.5E20").
std::string FormatEntryValue(bool hex, double x);

}  // namespace korva::app
