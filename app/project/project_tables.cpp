// The project's tabular data: the soil layer table with its sand, clay and silt property
// templates, the extra t-z depths, the cross-section table and the CPT points, together
// with the project's modified mark.
#include "app/project/project_tables.h"

#include <cmath>
#include <algorithm>

namespace korva::app {

namespace {

// Fixed identifiers: the layer table names its property templates by them.
constexpr int kSandIdentifier = 101;
constexpr int kClayIdentifier = 102;
constexpr int kSiltIdentifier = 103;
constexpr int kLayerIdentifier = 100;
constexpr int kTzDepthIdentifier = 104;
constexpr int kSectionIdentifier = 105;

// Middle dot and blank introducing each line of a note.
constexpr const char* kBullet = "\u00B7 ";

TFloatColumn& Float(TGridTable& table, std::vector<std::string> header, std::string unitTemplate,
                   double defaultValue = 0.0) {
  TColumn& column = table.addColumn(std::make_unique<TFloatColumn>(std::move(unitTemplate), defaultValue));
  column.setHeaderLines(std::move(header));
  return static_cast<TFloatColumn&>(column);
}

void Integer(TGridTable& table, std::vector<std::string> header, int defaultValue, int minimum,
             int maximum) {
  table.addColumn(std::make_unique<TIntColumn>(defaultValue, minimum, maximum)).setHeaderLines(std::move(header));
}

void LayerTemplate(TGridTable& table, int identifier, std::string caption) {
  table.setIdentifier(identifier);
  table.setCaption(std::move(caption));
  table.setTopLeft("Location, 1=Top, 2=Bottom");
  table.setMaxRows(2);
  table.setMinRows(2);
}

void BuildSand(TGridTable& t) {
  LayerTemplate(t, kSandIdentifier, "Sand Layer Data");
  Float(t, {"Effective", "Unit Weight"}, "F/L2^3");
  Float(t, {"Friction", "Angle (degrees)"}, "");
  Integer(t, {"Blow Counts", "(optional)"}, 0, 0, kMaxBlowCount);
  Float(t, {"Coefficient of Lateral", "Earth Pressure, Ko"}, "");
  Float(t, {"Bearing Capacity", "Factor, Nq (API)"}, "");
  Float(t, {"Qc from CPT", "(optional)"}, "F/L2^2");
  Float(t, {"Unit Skin Friction,", "User Specified"}, "F/L2^2");
  Float(t, {"Unit End Bearing,", "User Specified"}, "F/L2^2");
  t.setComments(
      "Friction Angle may be computed from Blow Counts if Blow Counts is a value other than zero\n"
      "API recommends Ko=1 for full displacement piles and Ko=0.8 for open ended pipe piles\n"
      "Ko and Nq are required input, but only used by the API method \n"
      "These values may be different for other computation methods (FHWA, USACE, etc.)\n"
      "The interface friction angle is 5 degrees less than the inputted internal friction angle");
}

void BuildClay(TGridTable& t) {
  LayerTemplate(t, kClayIdentifier, "Clay Layer Data");
  Float(t, {"Effective", "Unit Weight"}, "F/L2^3");
  Float(t, {"Undrained", "Shear Strength"}, "F/L2^2");
  Float(t, {"Remolded", "Shear Strength"}, "F/L2^2");
  Float(t, {"Plasticity Index,", "PI % (optional)"}, "");
  Float(t, {"Yield Stress Ratio,", "YSR (optional)"}, "");
  Float(t, {"Qc from CPT", "(optional)"}, "F/L2^2");
  Float(t, {"Unit Skin Friction,", "User Specified"}, "F/L2^2");
  Float(t, {"Unit End Bearing,", "User Specified"}, "F/L2^2");
  Integer(t, {"Adhesion", "Method"}, 0, 0, 4);
}

void BuildSilt(TGridTable& t) {
  LayerTemplate(t, kSiltIdentifier, "Silt Layer Data");
  Float(t, {"Effective", "Unit Weight"}, "F/L2^3");
  Float(t, {"Friction", "Angle (degrees)"}, "");
  Integer(t, {"Blow Counts", "(optional)"}, 0, 0, kMaxBlowCount);
  Float(t, {"Coefficient of Lateral", "Earth Pressure, Ko"}, "");
  Float(t, {"Undrained", "Shear Strength"}, "F/L2^2");
  Float(t, {"Dummy"}, "");
  Float(t, {"Unit Skin Friction,", "User Specified"}, "F/L2^2");
  Float(t, {"Unit End Bearing,", "User Specified"}, "F/L2^2");
  // Silt carries no cone or user-specified values into the analysis.
  for (int c : {silt_column::kDummy, silt_column::kUserSkinFriction, silt_column::kUserEndBearing}) {
    t.column(c).setShown(false);
  }
}

void BuildLayers(TGridTable& t) {
  t.setIdentifier(kLayerIdentifier);
  t.setCaption("Soil Properties");
  t.setTopLeft("Layer");
  t.setMaxRows(kMaxLayers);
  t.setMinRows(1);
  t.addColumn(std::make_unique<TEnumColumn>(std::vector<std::string>{"sand", "clay", "silt"}))
      .setHeaderLines({"Soil Type"});
  Float(t, {"Depth at Bottom ", "of each Layer"}, "L2");
  t.addColumn(std::make_unique<TTableColumn>(std::vector<int>{kSandIdentifier, kClayIdentifier, kSiltIdentifier}))
      .setHeaderLines({"Layer Data"});
  // A maximum side friction of exactly 9999 tells the analysis to take the limit from the
  // API table by friction angle, in either unit system: it is a code, not a stress.
  Float(t, {"Max. Side Friction"}, "F/L2^2").setCodeValues({kUseApiFrictionLimit});
  Float(t, {"Max. End Bearing"}, "F/L2^2");
  Float(t, {"Reduction/Resistance ", "Factors on Side Friction"}, "", 1.0);
  Float(t, {"Reduction/Resistance ", "Factors on End Bearing"}, "", 1.0);
  t.setComments(std::string("Max. Side Friction and Max. End Bearing:\n") + kBullet +
                "If entries are left as zero, the program assumes no limits in side transfer\n" + kBullet +
                "Use a very small number (eg. 0.001) for layers where load transfer should be ignored\n" +
                kBullet + "The bottom of the last layer has to be deeper than the pile tip by 2 pile diameters.\n" +
                kBullet +
                "The user can use the reduction factors for LRFD requirement or other design considerations "
                "such as driving strength loss.");
}

void BuildTzDepths(TGridTable& t) {
  t.setIdentifier(kTzDepthIdentifier);
  t.setCaption("Depths for Internally-generated t-z curves");
  t.setMaxRows(kMaxExtraTzDepths);
  t.setMinRows(1);
  Float(t, {"Depth below the ground", "surface"}, "L2");
}

void BuildSections(TGridTable& t) {
  t.setIdentifier(kSectionIdentifier);
  t.setCaption("Cross Section Area");
  t.setMaxRows(kMaxSectionRows);
  t.setMinRows(2);
  Float(t, {"Distance from ", "pile head,"}, "L2");
  Float(t, {"Cross section area,"}, "L^2");
}

const char* const kClayNote =
    "Remolded Shear Strength is only used for open-ended pipe piles to compute\n"
    "the shaft resistance of the soil plug inside the pile when the plug slips;\n"
    "it is not used for closed-ended piles or plugged open-ended piles.\n"
    "Enter zero when the remolded strength is not known.\n"
    "PI and YSR are required only for Offshore-Pile Design Methods.";

}  // namespace

const char* const kAdhesionMethodTexts[4] = {"0 - Estimated by the program", "1 - Using Tomlinson Graph A",
                                             "2 - Using Tomlinson Graph B", "3 - Using Tomlinson Graph C"};

const char* AdhesionMethodText(int code) {
  return code >= 0 && code <= 3 ? kAdhesionMethodTexts[code] : kAdhesionMethodTexts[0];
}

TProjectTables::TProjectTables()
    : tblDataSand(registry),
      tblDataClay(registry),
      tblDataSilt(registry),
      soilLayers(registry),
      TblTZDepth(registry),
      sectionAreas(registry) {
  BuildSand(tblDataSand);
  BuildClay(tblDataClay);
  BuildSilt(tblDataSilt);
  BuildLayers(soilLayers);
  BuildTzDepths(TblTZDepth);
  BuildSections(sectionAreas);
  tblDataClay.setComments(kClayNote);
  resetRows();
}

std::vector<TGridTable*> TProjectTables::all() {
  return {&tblDataSand, &tblDataClay, &tblDataSilt, &soilLayers, &TblTZDepth, &sectionAreas};
}

void TProjectTables::clearRows() {
  for (TGridTable* table : all()) table->setRowCount(0);
}

void TProjectTables::resetRows() {
  clearRows();
  ensureMinimumRows();
}

void TProjectTables::ensureMinimumRows() {
  for (TGridTable* table : all()) {
    if (table->rowCount() < table->minRows()) table->setRowCount(table->minRows());
  }
}

void TProjectTables::setUnits(int system) {
  for (TGridTable* table : all()) table->setUnits(system);
}

void TProjectTables::closeWindows() {
  for (TGridTable* table : all()) table->closeWindows();
}

TGridTable& TProjectTables::layerData(int row) const {
  TGridTable* table = soilLayers.column(layer_column::kLayerData).getTable(row);
  if (table == nullptr) throw ETableError("Layer " + std::to_string(row + 1) + " has no property table");
  return *table;
}

int TProjectTables::soilType(int row) const { return soilLayers.column(layer_column::kSoilType).getInteger(row); }

double TProjectTables::bottomDepth(int row) const { return soilLayers.column(layer_column::kBottomDepth).getFloat(row); }

void TProjectTables::VisibleOffshoreColumns(int loadTransferMethod) {
  const bool user = loadTransferMethod == 5;
  auto apply = [user](TGridTable& table, int soil) {
    if (soil == kSoilSand) {
      table.column(sand_column::kQc).setShown(true);
      table.column(sand_column::kUserSkinFriction).setShown(user);
      table.column(sand_column::kUserEndBearing).setShown(user);
    } else if (soil == kSoilClay) {
      for (int c : {clay_column::kPlasticityIndex, clay_column::kYieldStressRatio, clay_column::kQc}) {
        table.column(c).setShown(true);
      }
      table.column(clay_column::kUserSkinFriction).setShown(user);
      table.column(clay_column::kUserEndBearing).setShown(user);
    }
  };
  apply(tblDataSand, kSoilSand);
  apply(tblDataClay, kSoilClay);
  tblDataClay.setComments(kClayNote);
  for (int row = 0; row < soilLayers.rowCount(); ++row) {
    TGridTable* table = soilLayers.column(layer_column::kLayerData).getTable(row);
    if (table != nullptr) apply(*table, soilType(row));
  }
}

void TProjectTables::SetModified(bool modified) {
  mModified = modified;
  if (modified) return;
  for (TGridTable* table : all()) table->setModified(false);
}

bool TProjectTables::IsModified() const {
  if (mModified) return true;
  for (const TGridTable* table : {&tblDataSand, &tblDataClay, &tblDataSilt, &soilLayers, &TblTZDepth, &sectionAreas}) {
    if (table->isModified()) return true;
  }
  return false;
}

bool HasPiezoconeValues(const std::vector<TCptPoint>& points) {
  for (const TCptPoint& p : points) {
    if (std::isfinite(p.fs) || std::isfinite(p.u2)) return true;
  }
  return false;
}

}  // namespace korva::app
