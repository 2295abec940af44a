// The command line's adapter of the design step.
#include "cli/design_output.h"

#include <charconv>

#include "engine/io/fortran_format.h"

namespace korva::cli {
namespace {

// The value as the report prints it in a field of `width` with `decimals`, read back.
double Printed(double value, int width, int decimals) {
  const std::string text = io::Line().F(value, width, decimals).str();
  const std::size_t first = text.find_first_not_of(' ');
  double printed = value;
  if (first == std::string::npos) return value;
  const auto [ptr, ec] = std::from_chars(text.data() + first, text.data() + text.size(), printed);
  return ec == std::errc() && ptr == text.data() + text.size() ? printed : value;
}

}  // namespace

std::vector<app::TMethodCapacity> PrintedCapacities(const RunDetails& details) {
  std::vector<app::TMethodCapacity> methods;
  for (const RunDetails::Method& m : details.methods) {
    app::TMethodCapacity capacity;
    capacity.methodCode = m.methodCode;
    capacity.methodName = m.methodName;
    for (const CapacityRowDetail& r : m.rows) {
      capacity.rows.push_back({Printed(r.penetration, 7, 2), Printed(r.skinFriction, 8, 1),
                               Printed(r.endBearing, 8, 1), Printed(r.ultimateCapacity, 9, 1)});
    }
    methods.push_back(std::move(capacity));
  }
  return methods;
}

}  // namespace korva::cli
