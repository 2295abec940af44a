// The project model: every scalar of one pile analysis, its defaults, the switch between
// English and SI units and the checks made before an analysis run.
#include "app/project/program_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/controls/unit_templates.h"

namespace korva::app {

namespace {

// Degree-to-radian factor of the taper check; the program has always used this rounded
// value, so the admissible angle it reports is kept with it.
constexpr double kRadiansPerDegree = 0.01745;

std::string Fixed3(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

struct ScalarFactors {
  double force;          // kN to lbs or back
  double inchPerMetre;   // squared for areas in in^2 / m^2
  double smallLength;    // mm to in or back
  double length;         // m to ft or back
};

// The exact definitions (1 lbf = 4.4482216152605 N, 1 in = 25.4 mm, 1 ft = 0.3048 m) and
// their reciprocals, so that switching there and back gives the value typed (the factors
// the program used before, 224.8089237 and 0.004448222, were not each other's inverse
// and moved the modulus by 2E-10 on every round trip).
constexpr double kKilonewtonsPerPound = 0.0044482216152605;
constexpr ScalarFactors kToEnglish{1.0 / kKilonewtonsPerPound, 1.0 / 0.0254, 1.0 / 25.4, 1.0 / 0.3048};
constexpr ScalarFactors kToSi{kKilonewtonsPerPound, 0.0254, 25.4, 0.3048};

}  // namespace

TProgramData::TProgramData(TProjectTables& tables) : mTables(&tables) {
  tables.closeWindows();
  // The fields start at their defaults; the tables may still hold the previous project in
  // its unit system, so they are switched before they are emptied.
  tables.setUnits(UnitSystem);
  tables.resetRows();
  tables.cptPoints.clear();
  tables.SetModified(false);
}

void TProgramData::SetUnits(int system) {
  system = std::clamp(system, kEnglishUnits, kSiUnits);
  Tables().setUnits(system);
  if (system == UnitSystem) return;
  const int from = UnitSystem;
  UnitSystem = system;

  const ScalarFactors& f = system == kEnglishUnits ? kToEnglish : kToSi;
  for (double* value : {&NoncircularPerimeter, &OuterDiameter, &InnerDiameter, &EndSectionInnerDiameter}) {
    *value *= f.smallLength;
  }
  for (double* value : {&NoncircularTipArea, &ConstantSectionArea}) *value *= f.inchPerMetre * f.inchPerMetre;
  ElasticModulus *= f.force / (f.inchPerMetre * f.inchPerMetre);
  for (double* value : {&TotalLength, &StickupLength, &EndSectionLength, &ZeroFrictionLength, &IncrementLength,
                        &ProfileBottomDepth, &CriticalDepth}) {
    *value *= f.length;
  }

  // The CPT window works in ksf or kPa and ft or m.
  const double depthFactor = ConversionFactor(from, system, "L2");
  const double qcFactor = ConversionFactor(from, system, "F1/L2^2");
  for (TCptPoint& p : Tables().cptPoints) {
    p.qc *= qcFactor;
    p.fs *= qcFactor;
    p.u2 *= qcFactor;
    p.depth *= depthFactor;
  }
}

bool TProgramData::MethodSelected(int code) const {
  return IsMethodCode(code) && CapacityMethods[static_cast<std::size_t>(code)] == 1;
}

int TProgramData::SelectedMethodCount() const {
  int count = 0;
  for (int code = 1; code <= kMethodCount; ++code) count += MethodSelected(code) ? 1 : 0;
  return count;
}

void TProgramData::SetCptPoints(const std::vector<TCptPoint>& points) { Tables().cptPoints = points; }

std::vector<std::string> ValidationMessages(const TProgramData& project) {
  std::vector<std::string> messages;
  const std::string pileMaterial = "Please check input data (Pile Material Window)";

  const bool taperedType = project.PileType == pile_type::kTimber || project.PileType == pile_type::kRaymondStepTaper ||
                           project.PileType == pile_type::kRaymondUniformTaper ||
                           project.PileType == pile_type::kMonotubeTaper;
  if (project.MethodSelected(method::kFhwa) && taperedType && project.TaperAngle > 0.0) {
    // L in the unit of the diameter, so that the tip diameter follows directly.
    const double length = project.TotalLength * (project.IsEnglish() ? 12.0 : 1000.0);
    const double tipDiameter =
        project.OuterDiameter - 2.0 * length * std::tan(project.TaperAngle * kRadiansPerDegree);
    if (tipDiameter < 0.0) {
      const double largest = std::atan((project.OuterDiameter / 2.0) / length) / kRadiansPerDegree;
      messages.push_back(
          "Taper angle is large since it generates a negative diameter at tip of pile.\rTaper angle should be "
          "smaller than " +
          Fixed3(largest) + " degrees." + "\r" + pileMaterial);
    }
  }

  if (!(project.ElasticModulus > 0.0)) {
    messages.push_back("Modulus of Elasticity should be greater than zero.\r" + pileMaterial);
  }

  // A remolded shear strength of 0 is not refused: the engine's rule takes the clay
  // friction of ICP/MTD, Fugro and UWA there as 0 and says so in its warnings.
  return messages;
}

bool ValidateForRun(const TProgramData& project, std::vector<std::string>* messages) {
  std::vector<std::string> found = ValidationMessages(project);
  const bool valid = found.empty();
  if (messages != nullptr) *messages = std::move(found);
  return valid;
}

}  // namespace korva::app
