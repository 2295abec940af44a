// The project model: every scalar of one pile analysis, its defaults, the switch between
// English and SI units and the checks made before an analysis run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/controls/unit_templates.h"
#include "app/project/design_methods.h"
#include "app/project/project_tables.h"
#include "common/input_codes.h"

namespace korva::app {

/// Name of a project that has never been saved.
inline constexpr const char* kNewProjectFileName = "NewKORVA.kv7d";

/// Depth points the result arrays hold.
inline constexpr int kMaxResultPoints = 501;

/// Pile type codes.
namespace pile_type {
inline constexpr int kSteelPipe = CodeOf(PileType::kSteelPipe);
inline constexpr int kTimber = CodeOf(PileType::kTimber);
inline constexpr int kPrecastConcrete = CodeOf(PileType::kPrecastConcrete);
inline constexpr int kRaymondStepTaper = CodeOf(PileType::kRaymondStepTaper);
inline constexpr int kRaymondUniformTaper = CodeOf(PileType::kRaymondUniformTaper);
inline constexpr int kHPile = CodeOf(PileType::kHPile);
inline constexpr int kMonotubeTaper = CodeOf(PileType::kTaperedMonotube);
}  // namespace pile_type

/// Clay condition codes.
namespace clay_condition {
inline constexpr int kUndrained = 0;
inline constexpr int kDrained = 1;
}  // namespace clay_condition

/// Codes of the unit values the t-z and Q-w curves are built from.
namespace tz_factor_mode {
inline constexpr int kUnfactored = 0;
inline constexpr int kReduced = 1;
}  // namespace tz_factor_mode

/// Codes of the USACE critical depth for sand.
namespace critical_depth_mode {
inline constexpr int kOriginal = 0;             // 10 to 20 pile diameters by density
inline constexpr int kEffectiveStressLimit = 1;  // at an effective stress of 3,500 psf
inline constexpr int kUserDepth = 2;            // at the depth the user gives
}  // namespace critical_depth_mode

/// Codes of the cross-section area used for the pile's stiffness.
namespace area_mode {
inline constexpr int kFromDimensions = 0;
inline constexpr int kConstant = 1;
inline constexpr int kTable = 2;
}  // namespace area_mode

/// One open project: its scalars, with the tables and CPT points held in `Tables()`.
/// Dimensional values are held in the current unit system: diameters and perimeters in
/// in or mm, areas in in^2 or m^2, lengths and depths in ft or m, the modulus in psi or kPa.
class TProgramData {
public:
  /// Creates a new project: every default, the tables reset to their minimum rows, no CPT
  /// points and the modified mark cleared.
  explicit TProgramData(TProjectTables& tables);
  TProgramData(const TProgramData&) = delete;
  TProgramData& operator=(const TProgramData&) = delete;

  TProjectTables& Tables() const { return *mTables; }

  /// Switches the unit system (clamped into 1..2) and converts the values. The tables
  /// always receive the system and convert when theirs differs; the scalars and the CPT
  /// points change only when the project's system changes.
  void SetUnits(int system);

  /// Returns true when the method code (1..kMethodCount) is selected for capacity.
  bool MethodSelected(int code) const;
  /// Returns the number of methods selected for capacity.
  int SelectedMethodCount() const;

  bool IsEnglish() const { return UnitSystem == CodeOf(korva::UnitSystem::kEnglish); }
  bool IsSi() const { return UnitSystem == CodeOf(korva::UnitSystem::kSi); }
  bool IsTension() const { return LoadingType == CodeOf(korva::LoadingType::kTension); }
  bool IsDrained() const { return ClayCondition == clay_condition::kDrained; }
  /// True when the t-z and Q-w curves are built from the reduced unit values.
  bool UsesReducedTz() const { return TZFactorMode == tz_factor_mode::kReduced; }
  bool HasUserCriticalDepth() const { return CriticalDepthMode == critical_depth_mode::kUserDepth; }
  bool HasConstantSectionArea() const { return AreaMode == area_mode::kConstant; }
  /// True when the run writes the t-z curves at the verification depths.
  bool PrintsExtraTz() const { return PrintExtraTZ == 1; }
  /// True when the pile type is one of the seven codes.
  bool HasKnownPileType() const {
    return PileType >= CodeOf(korva::PileType::kSteelPipe) && PileType <= CodeOf(korva::PileType::kTaperedMonotube);
  }
  /// The soil plug, or the computed plug when the code is none of the three.
  korva::PlugCondition Plug() const {
    return PlugCondition >= CodeOf(korva::PlugCondition::kComputed) &&
                   PlugCondition <= CodeOf(korva::PlugCondition::kUnplugged)
               ? static_cast<korva::PlugCondition>(PlugCondition)
               : korva::PlugCondition::kComputed;
  }

  int CptPointCount() const { return static_cast<int>(Tables().cptPoints.size()); }
  /// Replaces the CPT points (depth in ft or m, qc in ksf or kPa).
  void SetCptPoints(const std::vector<TCptPoint>& points);
  /// Returns the CPT points by increasing depth, in the project's units.
  const std::vector<TCptPoint>& CptPoints() const { return Tables().cptPoints; }

  int UnitSystem = 1;
  std::string FileName = kNewProjectFileName;
  std::string GrlweapFileName;
  std::string CptFileName;
  std::string Title = "New Pile";
  std::string DesignerName;
  std::string JobNumber;
  int PrintEvery = 1;
  double NoncircularPerimeter = 0.0;
  double ConstantSectionArea = 0.0;
  double NoncircularTipArea = 0.0;
  double OuterDiameter = 0.0;
  double InnerDiameter = 0.0;
  double ElasticModulus = 0.0;
  double StickupLength = 0.0;
  double TotalLength = 0.0;
  double EndSectionLength = 0.0;
  double EndSectionInnerDiameter = 0.0;
  double ZeroFrictionLength = 0.0;
  double IncrementLength = 1.0;
  double ProfileBottomDepth = 0.0;
  double TaperAngle = 0.0;
  int LoadTransferMethod = method::kApi;
  int PrintExtraTZ = 0;
  int PileType = pile_type::kSteelPipe;
  int LoadingType = 0;
  int ClayCondition = 0;
  int PlugCondition = 0;
  int AreaMode = 0;
  double TensionReductionFactor = 1.0;
  bool IsCircular = true;
  bool IsClosedEnd = false;
  int TZFactorMode = 0;
  int CriticalDepthMode = 0;
  double CriticalDepth = 0.0;
  /// Results of the controlling method, filled by the result loader: depths (ft or m),
  /// unit skin friction (ksf or kPa) and tip resistance (kips or kN).
  std::array<double, kMaxResultPoints> ResultDepths{};
  std::array<double, kMaxResultPoints> ResultSkinFriction{};
  std::array<double, kMaxResultPoints> ResultTipResistance{};
  /// Selection flags indexed by method code 1..kMethodCount (index 0 is unused).
  std::array<int, kMethodCount + 1> CapacityMethods{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  int PlotDepthCount = 0;
  int CptDataLines = 0;
  int CptColumns = 0;
  int CptHeaderLines = 0;
  std::string CptSourceFile;
  /// Where the project's CPT points came from when imported ("a2_cpt1.gef, sounding CPT1
  /// (GEF)"); kept in the CPT data file after the points, empty when not known.
  std::string CptSoundingSource;
  /// Net area ratio a of the cone, for qt = qc + u2 (1 − a) (the Unified method's clay);
  /// kept in the CPT data file with the pore pressures.
  double CptNetAreaRatio = 0.8;
  /// Set when the project file could not be read to its end, so that the next Save asks
  /// for a name instead of overwriting the original with a partial project.
  bool ReadFailed = false;

private:
  TProjectTables* mTables;
};

/// Returns the messages of the checks made before an analysis run (taper angle, modulus of
/// elasticity); the project may run when the list is empty. The whole list of pre-run
/// checks is kPreRunChecks (run_input_checks.h).
std::vector<std::string> ValidationMessages(const TProgramData& project);

/// Returns true when the project may be run; otherwise `messages` (when given) receives one
/// text per failing check, to be shown in warning boxes.
bool ValidateForRun(const TProgramData& project, std::vector<std::string>* messages = nullptr);

}  // namespace korva::app
