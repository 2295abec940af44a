// Expression evaluator of the numeric entry fields: arithmetic, functions, factorial and
// hexadecimal numbers written into an entry instead of a plain number.
#include "app/controls/expression_evaluator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "app/controls/entry_errors.h"
#include "app/controls/number_text.h"

namespace korva::app {

namespace {

constexpr std::string_view kPrefix = "Entry could not be evaluated:\r";

// Stands for a binary minus once the minus signs have been classified; it cannot be typed.
constexpr char kBinaryMinus = '\x9B';

// The largest factorial a double holds is 170!.
constexpr double kMaxFactorialArgument = 170.0;

[[noreturn]] void Fail(std::string_view reason) {
  throw EAssignError(std::string(kPrefix) + std::string(reason));
}

// Every result is checked so that no infinite or undefined number ever reaches an entry.
double Finite(double value) {
  if (std::isnan(value)) Fail("result is undefined");
  if (std::isinf(value)) Fail("number out of range");
  return value;
}

double Divide(double numerator, double denominator) {
  if (denominator == 0.0) Fail("division by zero");
  return Finite(numerator / denominator);
}

std::int64_t ToInt64(double value) {
  const double truncated = std::trunc(value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) {
    Fail("number out of range");
  }
  return static_cast<std::int64_t>(truncated);
}

std::int32_t ToInt32(double value) {
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) Fail("number out of range");
  return static_cast<std::int32_t>(value);
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Function names; where one name begins another, the longer is taken.
enum class Function {
  ArcTanH, ArcCosH, ArcSinH, ArcTan, ArcCos, ArcSin, TanH, CosH, SinH, Tan, Cos, Sin,
  CoTan, Sec, CoSec, Csc, Abs, Frac, Int, Ln, Log, Round, Ceil, Floor, Sqrt
};

struct FunctionName {
  std::string_view name;
  Function function;
};

constexpr std::array<FunctionName, 25> kFunctions = {{
    {"arctanh", Function::ArcTanH}, {"arccosh", Function::ArcCosH}, {"arcsinh", Function::ArcSinH},
    {"arctan", Function::ArcTan},   {"arccos", Function::ArcCos},   {"arcsin", Function::ArcSin},
    {"tanh", Function::TanH},       {"cosh", Function::CosH},       {"sinh", Function::SinH},
    {"tan", Function::Tan},         {"cos", Function::Cos},         {"sin", Function::Sin},
    {"cotan", Function::CoTan},     {"sec", Function::Sec},         {"cosec", Function::CoSec},
    {"csc", Function::Csc},         {"abs", Function::Abs},         {"frac", Function::Frac},
    {"int", Function::Int},         {"ln", Function::Ln},           {"log", Function::Log},
    {"round", Function::Round},     {"ceil", Function::Ceil},       {"floor", Function::Floor},
    {"sqrt", Function::Sqrt},
}};

// The longest function name the (lower-case) text starts with, or nullptr.
const FunctionName* LeadingFunction(std::string_view text) {
  const FunctionName* best = nullptr;
  for (const FunctionName& candidate : kFunctions) {
    if (text.starts_with(candidate.name) && (!best || candidate.name.size() > best->name.size())) {
      best = &candidate;
    }
  }
  return best;
}

bool IsFunctionName(std::string_view text) {
  const std::string lower = ToLower(text);
  return std::any_of(kFunctions.begin(), kFunctions.end(),
                     [&](const FunctionName& f) { return f.name == lower; });
}

double Apply(Function function, double x) {
  switch (function) {
    case Function::ArcTanH: return Finite(std::atanh(x));
    case Function::ArcCosH: return Finite(std::acosh(x));
    case Function::ArcSinH: return Finite(std::asinh(x));
    case Function::ArcTan: return Finite(std::atan(x));
    case Function::ArcCos: return Finite(std::acos(x));
    case Function::ArcSin: return Finite(std::asin(x));
    case Function::TanH: return Finite(std::tanh(x));
    case Function::CosH: return Finite(std::cosh(x));
    case Function::SinH: return Finite(std::sinh(x));
    case Function::Tan: return Finite(std::tan(x));
    case Function::Cos: return Finite(std::cos(x));
    case Function::Sin: return Finite(std::sin(x));
    case Function::CoTan: return Divide(1.0, std::tan(x));
    case Function::Sec: return Divide(1.0, std::cos(x));
    case Function::CoSec:
    case Function::Csc: return Divide(1.0, std::sin(x));
    case Function::Abs: return std::fabs(x);
    case Function::Frac: return x - std::trunc(x);
    case Function::Int: return std::trunc(x);
    case Function::Ln:
      if (x == 0.0) Fail("number out of range");
      return Finite(std::log(x));
    case Function::Log:
      if (x == 0.0) Fail("number out of range");
      return Finite(std::log10(x));
    case Function::Round: return RoundHalfEven(x);
    case Function::Ceil: return ToInt32(std::ceil(x));
    case Function::Floor: return ToInt32(std::floor(x));
    case Function::Sqrt: return Finite(std::sqrt(x));
  }
  return x;
}

double Factorial(double x) {
  if (x != std::trunc(x)) Fail("! (factoral) applicable to integers only");
  const double magnitude = std::fabs(x);
  if (magnitude > kMaxFactorialArgument) Fail("number out of range");
  double result = 1.0;
  for (double k = 2.0; k <= magnitude; k += 1.0) result *= k;
  return x < 0.0 ? -result : result;
}

double ReadHex(std::string_view digits) {
  std::uint64_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
      !std::isxdigit(static_cast<unsigned char>(digits.front()))) {
    Fail("invalid use of $ (hex function)");
  }
  return static_cast<double>(static_cast<std::int64_t>(value));
}

// Classifies every "-" from the left: a unary minus stays as part of its operand, a binary
// minus becomes kBinaryMinus.
void MarkBinaryMinus(std::string& text) {
  static constexpr std::string_view kBeforeUnary = "%&*+/=E^e|~";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-') continue;
    if (i == 0) continue;
    const std::string_view before(text.data(), i);
    if (before == "!" || before == "$" || IsFunctionName(before)) continue;
    const char previous = text[i - 1];
    if (previous == kBinaryMinus || kBeforeUnary.find(previous) != std::string_view::npos) continue;
    text[i] = kBinaryMinus;
  }
}

bool IsOperator(char c) {
  return c == '^' || c == '*' || c == '/' || c == '%' || c == '+' || c == kBinaryMinus ||
         c == '=' || c == '|' || c == '&';
}

// True for an operand such as "1.5e", whose next "+" signs an exponent ("1.5e+3") rather
// than adding. Hexadecimal operands have no exponent ("$1E+2" adds).
bool EndsWithExponentLetter(std::string_view operand) {
  if (operand.size() < 2 || (operand.back() != 'e' && operand.back() != 'E')) return false;
  if (operand.find('$') != std::string_view::npos) return false;
  const char beforeLetter = operand[operand.size() - 2];
  return (beforeLetter >= '0' && beforeLetter <= '9') || beforeLetter == '.';
}

std::string Truth(bool value) { return value ? "1" : "0"; }

// Applies one operator of the reduction to two operand texts and returns the result text.
std::string ApplyOperator(char op, const std::string& left, const std::string& right) {
  const double a = EvaluateOperand(left);
  const double b = EvaluateOperand(right);
  switch (op) {
    case '^':
      if (b == 0.0) return "1";
      return FormatGeneral(Finite(std::pow(a, b)));
    case '*': return FormatGeneral(Finite(a * b));
    case '/': return FormatGeneral(Divide(a, b));
    case '%': {
      const std::int64_t dividend = ToInt64(a);
      const std::int64_t divisor = ToInt64(b);
      if (divisor == 0) Fail("division by zero");
      // INT64_MIN % -1 traps on most processors; the remainder is 0 anyway.
      const std::int64_t remainder = divisor == -1 ? 0 : dividend % divisor;
      return std::to_string(remainder);
    }
    case '&': return Truth(a != 0.0 && b != 0.0);
    case '+': return FormatGeneral(Finite(a + b));
    case kBinaryMinus: return FormatGeneral(Finite(a - b));
    case '|': return Truth(a != 0.0 || b != 0.0);
    case '=': return Truth(a == b);
    default: return left;
  }
}

std::string RemoveBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ' && c != '\t') result += c;
  }
  return result;
}

}  // namespace

double EvaluateExpression(std::string_view input) {
  std::string text = RemoveBlanks(input);
  if (text.empty()) Fail("entry cannot be blank");

  // Groups, innermost first: the first ")" and the last "(" before it.
  for (std::size_t close = text.find(')'); close != std::string::npos; close = text.find(')')) {
    const std::size_t open = text.rfind('(', close);
    if (open == std::string::npos) Fail("() (parentheses) do not match");
    const double value = EvaluateExpression(std::string_view(text).substr(open + 1, close - open - 1));
    text.replace(open, close - open + 1, FormatGeneral(value));
  }

  MarkBinaryMinus(text);

  // Operands are the runs between operators; an operand after the last operator must not
  // be empty, so "5+" is malformed while "*5" fails on its empty first operand.
  std::vector<std::string> operands;
  std::vector<char> operators;
  std::string current;
  for (char c : text) {
    if (IsOperator(c) && !(c == '+' && EndsWithExponentLetter(current))) {
      operands.push_back(std::move(current));
      current.clear();
      operators.push_back(c);
    } else {
      current += c;
    }
  }
  if (!current.empty()) operands.push_back(std::move(current));
  if (operands.size() != operators.size() + 1) Fail("invalid expression");

  static constexpr std::string_view kPasses[] = {"^", "*/%&", "+\x9B|", "="};
  for (std::string_view pass : kPasses) {
    for (std::size_t i = 0; i < operators.size();) {
      if (pass.find(operators[i]) == std::string_view::npos) {
        ++i;
        continue;
      }
      operands[i] = ApplyOperator(operators[i], operands[i], operands[i + 1]);
      operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return EvaluateOperand(operands.front());
}

double EvaluateOperand(std::string_view input) {
  std::string text(input);
  for (std::size_t pos = text.find("--"); pos != std::string::npos; pos = text.find("--")) {
    text.erase(pos, 2);
  }
  text = ToLower(text);

  if (text == "pi") return std::numbers::pi;
  if (text == "-pi") return -std::numbers::pi;
  if (text == "e") return std::numbers::e;
  if (text == "-e") return -std::numbers::e;

  if (const FunctionName* function = LeadingFunction(text)) {
    return Apply(function->function, EvaluateOperand(std::string_view(text).substr(function->name.size())));
  }
  if (!text.empty() && text.back() == '!') {
    return Factorial(EvaluateOperand(std::string_view(text).substr(0, text.size() - 1)));
  }
  if (!text.empty() && text.front() == '$') return ReadHex(std::string_view(text).substr(1));
  if (const auto value = ParseDecimal(text)) return *value;
  Fail("invalid character(s) in expression");
}

std::string FormatEntryValue(bool hex, double x) {
  const double rounded = RoundHalfEven(x);
  if (!hex || !(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) {
    return FormatGeneral(x);
  }
  auto value = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, 16);
  std::string text(digits, written.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return "$" + text;
}

}  // namespace korva::app
