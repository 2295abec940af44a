// The INPUT INFORMATION section of the report: the input echoed in engineering terms.
#include "engine/io/input_echo.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/methods/method_table.h"
#include "engine/model/pile_section.h"

namespace korva::io {
namespace {

// Every line of the echo starts in column 11.
constexpr int kIndent = 10;

// Echo line of the method with file code `code`.
std::string_view MethodName(int code) { return InfoOfFileCode(code).echoName; }

// Flag positions (file code − 1) of the methods whose entries carry extra lines or
// conditions.
constexpr int kUsace = InfoOf(DesignMethod::kUsace).fileCode - 1;
constexpr int kApi = InfoOf(DesignMethod::kApi).fileCode - 1;
constexpr int kIcpMtd = InfoOf(DesignMethod::kIcpMtd).fileCode - 1;

Line Indented(std::string_view text) { return Line().X(kIndent).T(text); }

void WriteIndented(OutputFile& report, std::string_view text) { report.Write(Indented(text)); }

// One "label = value unit" line of the pile data blocks.
void WriteValue(OutputFile& report, std::string_view label, double value, std::string_view unit) {
  report.Write(Indented(label).F(value, 10, 2).X(1).T(unit));
}

bool Selected(const AnalysisInput& input, int method) { return input.capacityMethods[method] == 1; }

// The title records are held as fixed 72-character records, so a shorter text is
// filled with blanks on the right before it is cut to its report column.
std::string TextRecord(std::string_view text) {
  std::string record(text.substr(0, kTextRecordLength));
  record.resize(kTextRecordLength, ' ');
  return record;
}

// Noncircular sections report perimeter and tip area instead of diameters.
bool ReportedAsNoncircular(const AnalysisInput& input) {
  return input.pileType == PileType::kHPile || (input.pileType == PileType::kPrecastConcrete && input.noncircular);
}

void WriteTitles(OutputFile& report, const AnalysisInput& input) {
  report.Empty(3);
  report.Write(Line().X(kIndent).A(TextRecord(input.title), 70));
  report.Empty();
  report.Write(Indented("DESIGNER   : ").A(TextRecord(input.designerName), 60));
  report.Empty();
  report.Write(Indented("JOB NUMBER : ").A(TextRecord(input.jobNumber), 60));
}

void WriteLoadTransferMethod(OutputFile& report, const AnalysisInput& input) {
  report.Empty(2);
  WriteIndented(report, "METHOD FOR UNIT LOAD TRANSFERS : ");
  report.Empty();
  // A code outside 1 to kMethodCount names no method; the line is left out.
  if (input.loadTransferMethod >= 1 && input.loadTransferMethod <= kMethodCount) {
    WriteIndented(report, MethodName(input.loadTransferMethod));
  }
  WriteIndented(report, input.tzFactorMode == 1
                            ? "  Reduced Unit Side Friction and Unit Side Resistance are used."
                            : "  Unfactored Unit Side Friction and Unit Side Resistance are used.");
}

void WriteCriticalDepthMethod(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  WriteIndented(report, "  # Critical Depth Method for Sand:");
  switch (input.criticalDepthMode) {
    case 0:
      WriteIndented(report, "    10 to 20 Pile Diameter based on the Density");
      break;
    case 1:
      WriteIndented(report, "    At Effective Stress Reaching 3,500 psf (185 kPa)");
      break;
    case 2:
      report.Write(Indented("    At User-Specified Critical Depth =")
                       .F(input.criticalDepth, 10, 2)
                       .X(1)
                       .T(labels.lengthUnit));
      break;
    default:
      // An unknown mode names no rule; the heading line stands alone.
      break;
  }
}

void WriteCapacityMethods(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  report.Empty(3);
  WriteIndented(report, "COMPUTATION METHOD(S) FOR PILE CAPACITY : ");
  report.Empty();
  for (int method = 0; method < kMethodCount; ++method) {
    if (!Selected(input, method)) continue;
    WriteIndented(report, MethodName(method + 1));
    if (method == kUsace) WriteCriticalDepthMethod(report, input, labels);
    if (method == kIcpMtd) {
      WriteIndented(report, input.clayCondition == 1 ? "  # Use Drained Condition for Clay"
                                                     : "  # Use Undrained Condition for Clay");
    }
  }
}

void WriteLoading(OutputFile& report, const AnalysisInput& input) {
  report.Empty(2);
  WriteIndented(report, "TYPE OF LOADING : ");
  WriteIndented(report, input.tension() ? "- TENSION  " : "- COMPRESSION  ");
  // Only API RP 2A reduces its unit side friction for pull-out.
  if (input.tension() && Selected(input, kApi)) {
    report.Write(Indented("  REDUCTION FACTOR FOR TENSION LOADING =").F(input.tensionReductionFactor, 10, 2));
  }
}

void WriteEndCondition(OutputFile& report, const AnalysisInput& input) {
  WriteIndented(report, input.isClosedEnd == 1 ? "- Close-Ended Pile" : "- Open-Ended Pile");
}

void WritePileType(OutputFile& report, const AnalysisInput& input) {
  report.Empty(2);
  WriteIndented(report, "PILE TYPE : ");
  report.Empty();
  switch (input.pileType) {
    case PileType::kSteelPipe:
      WriteIndented(report, "Steel pipe pile or non-tapered portion of monotube pile");
      WriteEndCondition(report, input);
      break;
    case PileType::kTimber:
      WriteIndented(report, "Timber pile");
      break;
    case PileType::kPrecastConcrete:
      if (input.noncircular) {
        WriteIndented(report, "Precast concrete pile (Square/Rectangular/Orthogonal)");
      } else {
        WriteIndented(report, "Precast concrete pile (Circular/Tubular)");
        WriteEndCondition(report, input);
      }
      break;
    case PileType::kRaymondStepTaper:
      WriteIndented(report, "Raymond step-taper pile");
      break;
    case PileType::kRaymondUniformTaper:
      WriteIndented(report, "Raymond Uniform taper pile");
      break;
    case PileType::kHPile:
      WriteIndented(report, "H-Pile/Steel Pile");
      break;
    case PileType::kTaperedMonotube:
      WriteIndented(report, "Tapered portion of Monotube pile");
      break;
  }
  // The taper angle matters to API RP 2A only, so it is shown when that method runs.
  const PileType type = input.pileType;
  const bool tapered = type == PileType::kTimber || type == PileType::kRaymondStepTaper ||
                       type == PileType::kRaymondUniformTaper || type == PileType::kTaperedMonotube;
  if (Selected(input, kApi) && tapered && input.taperAngle > 0.0) {
    report.Write(Indented("Angle of taper for a tapered pile  (degrees) =").F(input.taperAngle, 10, 2));
  }
}

void WriteAxialStiffness(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  report.Empty(2);
  WriteIndented(report, "DATA FOR AXIAL STIFFNESS : ");
  report.Empty();
  report.Write(
      Indented("- MODULUS OF ELASTICITY     =").E(input.elasticModulus, 10, 3).X(1).T(labels.modulusUnit));
  if (input.areaMode == 2) {
    WriteIndented(report, "- CROSS SECTION AREA ALONG DEPTH");
    report.Write(Indented(" DEPTH,").T(labels.lengthUnit).X(10).T(" AREA,").T(labels.areaUnit));
    for (const SectionAreaRow& row : input.sectionAreaRows) {
      report.Write(Line().X(kIndent).F(row.distance, 10, 2).X(10).F(row.area, 10, 2));
    }
    return;
  }
  const double area = input.areaMode == 1 ? input.constantSectionArea : ComputedSectionArea(input);
  WriteValue(report, "- CROSS SECTION AREA        =", area, labels.areaUnit);
}

void WriteLengths(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  WriteValue(report, "- TOTAL PILE LENGTH, TL     =", input.totalLength, labels.lengthUnit);
  WriteValue(report, "- PILE STICKUP LENGTH, PSL  =", input.stickupLength, labels.lengthUnit);
  WriteValue(report, "- ZERO FRICTION LENGTH, ZFL =", input.zeroFrictionLength, labels.lengthUnit);
}

void WriteIncrement(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  WriteIndented(report, "- INCREMENT OF PILE LENGTH");
  WriteValue(report, "  USED IN COMPUTATION       =", input.incrementLength, labels.lengthUnit);
}

void WritePileProperties(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  report.Empty(2);
  if (ReportedAsNoncircular(input)) {
    WriteIndented(report, "NONCIRCULAR PILE PROPERTIES : ");
    report.Empty();
    WriteLengths(report, input, labels);
    WriteValue(report, "- PERIMETER OF PILE         =", input.noncircularPerimeter, labels.diameterUnit);
    // The working tip area is in square feet; the report repeats the entry.
    WriteValue(report, "- TIP AREA OF PILE          =", input.noncircularTipAreaEntered, labels.areaUnit);
    WriteIncrement(report, input, labels);
    return;
  }
  WriteIndented(report, "CIRCULAR PILE PROPERTIES : ");
  report.Empty();
  WriteValue(report, "- OUTSIDE DIAMETER, OD      =", input.outerDiameter, labels.diameterUnit);
  if (input.pileType == PileType::kSteelPipe || input.pileType == PileType::kPrecastConcrete) {
    WriteValue(report, "- INTERNAL DIAMETER, ID     =", input.innerDiameter, labels.diameterUnit);
  }
  WriteLengths(report, input, labels);
  WriteIncrement(report, input, labels);
}

void WriteEndSectionAndPlug(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  const bool pipe = input.pileType == PileType::kSteelPipe;
  const bool openConcreteTube =
      input.pileType == PileType::kPrecastConcrete && !input.noncircular && input.isClosedEnd != 1;
  if (!pipe && !openConcreteTube) return;
  // Without an entered end section the whole pile (less 1.0E-7) stands in for it, which
  // never equals the embedded length, so the default is echoed as well.
  if (input.endSectionLength != input.embeddedLength()) {
    WriteIndented(report, "- LENGTH OF ENHANCED ");
    WriteValue(report, "  END SECTION               =", input.endSectionLength, labels.lengthUnit);
    WriteIndented(report, "- INTERNAL DIAMETER OF ");
    WriteValue(report, "  ENHANCED END SECTION      =", input.endSectionInnerDiameter, labels.diameterUnit);
  }
  report.Empty(2);
  WriteIndented(report, "PLUGGED/UNPLUGGED CONDITIONS : ");
  switch (input.plugCondition) {
    case PlugCondition::kComputed:
      WriteIndented(report, "Internal Pile Plug Calculated by Program");
      break;
    case PlugCondition::kPlugged:
      WriteIndented(report, "Plugged for open-ended pile");
      break;
    case PlugCondition::kUnplugged:
      WriteIndented(report, "Unplugged for open-ended pile");
      break;
  }
}

void WriteSoilTable(OutputFile& report, const SoilPointTable& soil, const UnitLabels& labels) {
  report.Empty(3);
  WriteIndented(report, "SOIL INFORMATIONS :");
  report.Empty();
  report.Write(Line().X(kIndent).X(53));
  report.Empty();
  WriteIndented(report, "                  LATERAL    EFFECTIVE    FRICTION   BEARING");
  WriteIndented(report, "          SOIL    EARTH      UNIT         ANGLE      CAPACITY");
  WriteIndented(report, " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR");
  report.Write(Line().X(12).T(labels.lengthUnit).X(24).T(labels.unitWeightUnit));
  // A point with an unknown type code carries the name of the point above it.
  std::string_view name = "    ";
  for (const SoilPoint& point : soil) {
    switch (point.soilType) {
      case SoilType::kSand: name = "SAND"; break;
      case SoilType::kClay: name = "CLAY"; break;
      case SoilType::kSilt: name = "SILT"; break;
    }
    report.Write(Line()
                     .X(kIndent)
                     .F(point.topDepth, 7, 2)
                     .X(3)
                     .A(name, 4)
                     .F(point.ko, 10, 2)
                     .F(point.unitWeight, 13, 2)
                     .F(point.frictionAngle, 13, 2)
                     .F(point.nq, 10, 2));
  }
}

void WriteStrengthTable(OutputFile& report, const SoilPointTable& soil, const UnitLabels& labels,
                        bool english) {
  report.Empty(3);
  WriteIndented(report, "MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED ");
  WriteIndented(report, "UNIT      UNIT      SHEAR      SHEAR     BLOW   UNIT SKIN  UNIT END");
  WriteIndented(report, "FRICTION  BEARING   STRENGTH   STRENGTH  COUNT  FRICTION   BEARING");
  const std::string& stress = labels.stressUnit;
  report.Write(
      Line().X(12).T(stress).X(7).T(stress).X(8).T(stress).X(7).T(stress).X(15).T(stress).X(7).T(stress));
  // The user-specified unit values are still in psf here; the column is in ksf.
  const double userScale = english ? 1000.0 : 1.0;
  bool anyUnlimited = false;
  for (const SoilPoint& point : soil) {
    anyUnlimited = anyUnlimited || point.frictionUnlimited || point.bearingUnlimited;
    report.Write(Line()
                     .X(kIndent)
                     .E(point.maxUnitFriction, 8, 2)
                     .T(point.frictionUnlimited ? "*" : " ")
                     .E(point.maxUnitBearing, 9, 2)
                     .T(point.bearingUnlimited ? "*" : " ")
                     .F(point.undrainedShearStrength, 11, 2)
                     .F(point.remoldedShearStrength, 10, 2)
                     .F(point.soilType == SoilType::kSilt ? point.siltBlowCount : point.blowCountOrYsr, 7, 2)
                     .F(point.userUnitSkinFriction / userScale, 11, 2)
                     .F(point.userUnitEndBearing / userScale, 10, 2));
  }
  if (!anyUnlimited) return;
  report.Empty();
  WriteIndented(report, "* MAXIMUM UNIT FRICTION AND/OR MAXIMUM UNIT BEARING ");
  WriteIndented(report, "  WERE SET TO BE 0.10E+08 BECAUSE THE USER DOES NOT ");
  WriteIndented(report, "  PLAN TO LIMIT THE COMPUTED DATA.");
}

void WriteReductionFactors(OutputFile& report, const SoilPointTable& soil, const UnitLabels& labels) {
  report.Empty(3);
  WriteIndented(report, "         LRFD FACTOR  LRFD FACTOR    ");
  WriteIndented(report, "          ON UNIT      ON UNIT       ");
  WriteIndented(report, " DEPTH    FRICTION     BEARING   ");
  report.Write(Line().X(12).T(labels.lengthUnit));
  for (const SoilPoint& point : soil) {
    report.Write(Line()
                     .X(kIndent)
                     .F(point.topDepth, 7, 2)
                     .X(1)
                     .F(point.frictionReductionFactor, 8, 3)
                     .X(4)
                     .F(point.bearingReductionFactor, 8, 3));
  }
}

void WriteOffshoreSoilData(OutputFile& report, const SoilPointTable& soil, const UnitLabels& labels,
                           bool english) {
  report.Empty(2);
  report.Write(Line().X(kIndent).X(53));
  report.Empty();
  WriteIndented(report, "        PLASTIC    YIELD      Qc                             ");
  WriteIndented(report, "         INDEX    STRESS     FROM                            ");
  WriteIndented(report, " DEPTH     PI      RATIO     CPT                             ");
  report.Write(Line().X(12).T(labels.lengthUnit).X(6).T("%").X(17).T(labels.stressUnit));
  // Cone resistance stays in psf through the per-point conversion; the column is in ksf.
  const double coneScale = english ? 1000.0 : 1.0;
  for (const SoilPoint& point : soil) {
    report.Write(Line()
                     .X(kIndent)
                     .F(point.topDepth, 7, 2)
                     .X(1)
                     .F(point.plasticityIndex, 6, 2)
                     .X(3)
                     .F(point.blowCountOrYsr, 6, 2)
                     .X(3)
                     .E(point.coneResistance / coneScale, 10, 3));
  }
}

}  // namespace

void WriteInputEcho(OutputFile& report, const AnalysisInput& input, const SoilPointTable& soil,
                    const UnitLabels& labels) {
  WriteTitles(report, input);
  WriteLoadTransferMethod(report, input);
  WriteCapacityMethods(report, input, labels);
  WriteLoading(report, input);
  WritePileType(report, input);
  WriteAxialStiffness(report, input, labels);
  WritePileProperties(report, input, labels);
  WriteEndSectionAndPlug(report, input, labels);
  WriteSoilTable(report, soil, labels);
  WriteStrengthTable(report, soil, labels, input.english());
  WriteReductionFactors(report, soil, labels);
  WriteOffshoreSoilData(report, soil, labels, input.english());
}

}  // namespace korva::io
