// The project's tabular data: the soil layer table with its sand, clay and silt property
// templates, the extra t-z depths, the cross-section table and the CPT points, together
// with the project's modified mark.
#pragma once

#include <limits>
#include <vector>

#include "app/controls/grid_table.h"
#include "common/input_codes.h"
#include "common/shared_limits.h"

namespace korva::app {

/// Column indexes of the soil layer table `soilLayers`.
namespace layer_column {
inline constexpr int kSoilType = 0;
inline constexpr int kBottomDepth = 1;
inline constexpr int kLayerData = 2;
inline constexpr int kMaxSideFriction = 3;
inline constexpr int kMaxEndBearing = 4;
inline constexpr int kSideFrictionFactor = 5;
inline constexpr int kEndBearingFactor = 6;
}  // namespace layer_column

/// A maximum side friction of exactly this value means "take the limit from the API
/// table" in either unit system; a unit switch keeps it. (0 means no limit.)
inline constexpr double kUseApiFrictionLimit = 9999.0;

/// Column indexes of the two-row layer property tables (top row 0, bottom row 1).
namespace sand_column {
inline constexpr int kUnitWeight = 0;
inline constexpr int kFrictionAngle = 1;
inline constexpr int kBlowCount = 2;
inline constexpr int kKo = 3;
inline constexpr int kNq = 4;
inline constexpr int kQc = 5;
inline constexpr int kUserSkinFriction = 6;
inline constexpr int kUserEndBearing = 7;
}  // namespace sand_column

namespace clay_column {
inline constexpr int kUnitWeight = 0;
inline constexpr int kUndrainedShearStrength = 1;
inline constexpr int kRemoldedShearStrength = 2;
inline constexpr int kPlasticityIndex = 3;
inline constexpr int kYieldStressRatio = 4;
inline constexpr int kQc = 5;
inline constexpr int kUserSkinFriction = 6;
inline constexpr int kUserEndBearing = 7;
inline constexpr int kAdhesionMethod = 8;
}  // namespace clay_column

namespace silt_column {
inline constexpr int kUnitWeight = 0;
inline constexpr int kFrictionAngle = 1;
inline constexpr int kBlowCount = 2;
inline constexpr int kKo = 3;
inline constexpr int kUndrainedShearStrength = 4;
inline constexpr int kDummy = 5;
inline constexpr int kUserSkinFriction = 6;
inline constexpr int kUserEndBearing = 7;
}  // namespace silt_column

/// Soil type codes of the layer table's "Soil Type" column.
inline constexpr int kSoilSand = CodeOf(SoilType::kSand);
inline constexpr int kSoilClay = CodeOf(SoilType::kClay);
inline constexpr int kSoilSilt = CodeOf(SoilType::kSilt);

/// Capacities of the project's tables.
inline constexpr int kMaxLayers = 40;
inline constexpr int kMaxExtraTzDepths = 100;
inline constexpr int kMaxSectionRows = 100;
/// Most points the CPT data of a project may hold (the CPT window, its data file and an
/// imported sounding alike): the engine's capacity.
using korva::kMaxCptPoints;
/// Largest SPT blow count a sand or silt layer may be given.
inline constexpr int kMaxBlowCount = 100;

/// One reading of the project's CPT data, in the project's unit system.
struct TCptPoint {
  double depth = 0.0;  ///< ft or m below the ground surface
  double qc = 0.0;     ///< cone resistance, ksf or kPa
  /// Sleeve friction and pore pressure behind the cone, ksf or kPa; NaN when the sounding
  /// does not give them (typed points never do).
  double fs = std::numeric_limits<double>::quiet_NaN();
  double u2 = std::numeric_limits<double>::quiet_NaN();
};

/// True when any point carries a sleeve friction or a pore pressure.
bool HasPiezoconeValues(const std::vector<TCptPoint>& points);

/// Adhesion method texts of a clay layer, by code 0..3.
extern const char* const kAdhesionMethodTexts[4];
/// Returns the adhesion text shown for a code; codes outside 0..3 (a 4 read from an old
/// file, say) show as "0 - Estimated by the program".
const char* AdhesionMethodText(int code);

/// The tables of one open project. The main window keeps one instance for the program's
/// life; a new or opened project resets it.
class TProjectTables {
public:
  /// Creates the six tables with their captions, columns, unit templates, defaults, row
  /// limits and notes, and no CPT points.
  TProjectTables();
  TProjectTables(const TProjectTables&) = delete;
  TProjectTables& operator=(const TProjectTables&) = delete;

  TTableRegistry registry;
  TGridTable tblDataSand;
  TGridTable tblDataClay;
  TGridTable tblDataSilt;
  TGridTable soilLayers;
  TGridTable TblTZDepth;
  TGridTable sectionAreas;
  /// The CPT data: readings by increasing depth. Graphs of them are built where they are shown.
  std::vector<TCptPoint> cptPoints;

  /// Returns the six tables, templates first.
  std::vector<TGridTable*> all();

  /// Sets every table to 0 rows, then to its minimum row count with column defaults.
  void resetRows();
  /// Sets every table to 0 rows.
  void clearRows();
  /// Gives every table that has fewer rows than its minimum its minimum.
  void ensureMinimumRows();
  /// Converts every table to the unit system (each table compares it with its own).
  void setUnits(int system);
  /// Closes the windows of every table.
  void closeWindows();

  /// Returns the property table of layer `row` of `soilLayers` (never null for a valid row).
  TGridTable& layerData(int row) const;
  int layerCount() const { return soilLayers.rowCount(); }
  int soilType(int row) const;
  double bottomDepth(int row) const;

  /// Shows the qc, PI and YSR columns, and the user-specified unit values only while the
  /// load-transfer method is "User Spec." (5), in the templates and in every layer's table.
  void VisibleOffshoreColumns(int loadTransferMethod);

  /// Sets or clears the modified mark; clearing also clears the changed state of every table.
  void SetModified(bool modified);
  /// Returns true when the mark is set or any table reports a change.
  bool IsModified() const;

private:
  bool mModified = false;
};

}  // namespace korva::app
