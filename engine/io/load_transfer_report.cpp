// Report sections and plot data blocks of the load-transfer stage: t-z and Q-w curves,
// load distributions, the load-settlement curve and the verification curves.
#include "engine/io/load_transfer_report.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace korva::io {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

void WriteStageBox(OutputFile& report, const char* line1, const char* line2) {
  report.Empty(2);
  report.Write(Blanks(16) + std::string(49, '*'));
  report.Write(Blanks(16) + line1);
  report.Write(Blanks(16) + line2);
  report.Write(Blanks(16) + std::string(49, '*'));
  report.Empty(2);
}

void WriteTzHeading(OutputFile& report, const AnalysisInput& input, const UnitLabels& labels) {
  const bool english = input.english();
  report.Write(Blanks(8) + "T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD " + "TRANSFER   PILE MOVEMENT");
  report.Write(Blanks(11) + "NO." + Blanks(6) + "POINTS" + Blanks(8) + labels.lengthUnit + Blanks(14) +
               (english ? "PSI" : labels.stressUnit) + Blanks(13) +
               (english ? labels.diameterUnit : labels.lengthUnit));
  report.Empty();
}

Line CurveHeader(int number, double depthBelowGround) {
  return Line().X(8).I(number, 5).I(kCurvePoints, 11).E(depthBelowGround, 16, 4);
}

void WritePoints(OutputFile& out, const TzCurve& curve) {
  for (int i = 0; i < kCurvePoints; ++i) out.Write(Line().X(40).E(curve.t[i], 17, 4).E(curve.z[i], 16, 4));
}

// Movement label of the tip and load-settlement blocks: inches, or metres.
const std::string& MovementLabel(const AnalysisInput& input, const UnitLabels& labels) {
  return input.english() ? labels.diameterUnit : labels.lengthUnit;
}

}  // namespace

void WriteLoadTransferCurves(OutputFile& report, OutputFile& plot, const AnalysisInput& input,
                             const LoadTransferCurves& curves, const UnitLabels& labels) {
  WriteStageBox(report, "* COMPUTE LOAD-DISTRIBUTION AND LOAD-SETTLEMENT *",
                "* CURVES FOR AXIAL LOADING                      *");
  WriteTzHeading(report, input, labels);
  const bool english = input.english();
  const double scale = english ? 12.0 : 1.0;
  const double stickup = input.stickupLength * scale;
  const int count = static_cast<int>(curves.locations.size()) - curves.stickupLocations;
  plot.Write(Line().I(count, 12));
  int number = 0;
  for (const TzCurve& curve : curves.locations) {
    const double belowGround = curve.depth - stickup;
    if (belowGround < 0.0) continue;
    ++number;
    report.Write(CurveHeader(number, belowGround / scale));
    WritePoints(report, curve);
    plot.Write(CurveHeader(number, belowGround / scale));
    WritePoints(plot, curve);
  }

  report.Empty(3);
  report.Write(Blanks(8) + "TIP   LOAD" + Blanks(8) + "TIP MOVEMENT");
  report.Write(Blanks(12) + labels.forceUnit + Blanks(15) + MovementLabel(input, labels));
  report.Empty();
  const double force = english ? 1000.0 : 1.0;
  for (int i = 0; i < kCurvePoints; ++i) {
    report.Write(Line().E(curves.tip.q[i] / force, 18, 4).E(curves.tip.w[i], 19, 4));
  }
}

void WriteLoadSettlement(OutputFile& report, OutputFile& plot, const AnalysisInput& input,
                         const LoadSettlementResult& result, const UnitLabels& labels) {
  const bool english = input.english();
  const double force = english ? 1000.0 : 1.0;
  const double length = english ? 12.0 : 1.0;
  // Every tip movement has its rows at the same segment mid-depths: each depth field is
  // formatted once and reused while the depth is the same number.
  constexpr int kDepthWidth = 10;
  const auto rows = static_cast<std::size_t>(std::max(result.segmentCount, 0));
  std::vector<double> depths(rows);
  std::vector<char> depthTexts(rows * kDepthWidth);
  std::vector<char> depthReadable(rows);
  for (int n = 0; n < kTipMovements; ++n) {
    for (std::size_t k = 0; k < rows; ++k) {
      const LoadDistributionRow& row = result.distribution[n][k];
      const double depth = row.midDepth / length;
      char* depthText = depthTexts.data() + k * kDepthWidth;
      Line line;
      line.X(3);
      if (n > 0 && std::bit_cast<std::uint64_t>(depth) == std::bit_cast<std::uint64_t>(depths[k])) {
        line.Field({depthText, kDepthWidth}, depthReadable[k] != 0);
      } else {
        line.E(depth, kDepthWidth, 3);
        std::memcpy(depthText, line.view().data() + 3, kDepthWidth);
        depthReadable[k] = line.lastFieldReadable() ? 1 : 0;
        depths[k] = depth;
      }
      plot.Write(line.X(3).E(row.load / force, 10, 3).X(3).E(row.movement, 10, 3));
    }
  }

  report.Empty(3);
  report.Write(Blanks(22) + "LOAD VERSUS SETTLEMENT CURVE");
  report.Write(Blanks(22) + std::string(28, '*'));
  report.Empty(3);
  report.Write(Blanks(8) + "TOP  LOAD     TOP MOVEMENT       TIP  LOAD " + Blanks(5) + "TIP MOVEMENT");
  const std::string& movement = MovementLabel(input, labels);
  report.Write(Blanks(11) + labels.forceUnit + Blanks(13) + movement + Blanks(14) + labels.forceUnit + Blanks(12) +
               movement);
  for (const LoadSettlementPoint& p : result.points) {
    const Line line =
        Line().E(p.topLoad / force, 17, 4).E(p.topMovement, 16, 4).E(p.tipLoad / force, 16, 4).E(p.tipMovement, 16, 4);
    report.Write(line);
    plot.Write(line);
  }
  if (result.unconvergedSegments > 0) {
    report.Empty();
    report.Write(Line()
                     .X(10)
                     .T("WARNING - THE PILE MOVEMENT DID NOT CONVERGE IN ")
                     .T(std::to_string(result.unconvergedSegments))
                     .T(" SEGMENT(S) WITHIN 1000 REPETITIONS;"));
    report.Write(Blanks(10) + "          THE LOAD-SETTLEMENT CURVE MAY BE INACCURATE.");
  }
}

void WriteExtraTzCurves(OutputFile& report, OutputFile& plot, const AnalysisInput& input,
                        const ExtraTzCurve* curves, int count, const UnitLabels& labels) {
  WriteStageBox(report, "* COMPUTE INTERNALLY-GENERATED LOAD-TRANSFER    *",
                "* (t-z) CURVES FOR VERIFICATION                 *");
  WriteTzHeading(report, input, labels);
  int inside = 0;
  for (int i = 0; i < count; ++i) inside += curves[i].insideSoil ? 1 : 0;
  plot.Write(Line().I(inside, 12));
  for (int i = 0; i < count; ++i) {
    const ExtraTzCurve& extra = curves[i];
    report.Write(CurveHeader(i + 1, extra.requestedDepth));
    if (!extra.insideSoil) {
      report.Write(Blanks(15) + "CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE");
      continue;
    }
    WritePoints(report, extra.curve);
    plot.Write(CurveHeader(i + 1, extra.requestedDepth));
    WritePoints(plot, extra.curve);
  }
}

}  // namespace korva::io
