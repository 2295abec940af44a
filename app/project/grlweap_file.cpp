// Input file for the GRLWEAP wave-equation program: the pile, the controlling method's
// resistance profile and fixed defaults for the rest.
#include "app/project/grlweap_file.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/controls/unit_templates.h"
#include "app/project/text_file.h"
#include "common/platform/path_text.h"

namespace korva::app {

namespace {

// At most this many result points are written one by one; longer profiles are thinned.
constexpr int kFullProfilePoints = 100;
constexpr std::size_t kTitleWidth = 40;

std::string E3(double x) { return ExponentText(x, 3, 2); }
std::string E1(double x) { return ExponentText(x, 3, 1); }

// Cuts or pads UTF-8 text to a width in characters.
std::string FixedWidth(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && characters == width) break;
    if (starts) ++characters;
    out += text[i];
  }
  out.append(width - characters, ' ');
  return out;
}

struct Damping {
  double quake;    // V1
  double damping;  // V2
};

Damping DampingFor(int soilType, bool english) {
  if (soilType == kSoilSand) return {english ? 0.05 : 0.16, 1.2};
  return {english ? 0.2 : 0.65, 2.0};
}

}  // namespace

std::string GrlweapFileText(TProgramData& p) {
  const int n = std::clamp(p.PlotDepthCount, 0, kMaxResultPoints);
  if (n == 0) return {};
  const bool english = p.IsEnglish();
  const TProjectTables& tables = p.Tables();

  const double area = (p.OuterDiameter * p.OuterDiameter - p.InnerDiameter * p.InnerDiameter) * 0.7854 /
                      (english ? 1.0 : 100.0);  // in^2, or mm^2 to cm^2
  const double modulus = p.ElasticModulus / 1000.0;
  double unitWeight = english ? 492.0 : 77.28;
  if (p.PileType == pile_type::kPrecastConcrete) unitWeight = english ? 150.0 : 23.56;
  if (p.PileType == pile_type::kTimber) unitWeight = english ? 50.0 : 7.9;
  if (p.IsCircular) p.NoncircularPerimeter = p.OuterDiameter * 3.1416;
  const double perimeter = p.NoncircularPerimeter / (english ? 12.0 : 1000.0);
  const double last = p.ResultDepths[static_cast<std::size_t>(n - 1)];

  // Soil of each result point: the walk moves down while the layer ends above the point
  // and stays on the last layer below the profile.
  std::vector<Damping> damping(static_cast<std::size_t>(n));
  int layer = 0;
  for (int i = 0; i < n; ++i) {
    const double depth = p.ResultDepths[static_cast<std::size_t>(i)];
    while (layer + 1 < tables.layerCount() && tables.bottomDepth(layer) < depth) ++layer;
    const int soil = tables.layerCount() > 0 ? tables.soilType(layer) : kSoilSand;
    damping[static_cast<std::size_t>(i)] = DampingFor(soil, english);
  }

  TTextFileBuilder file;
  file.line(FixedWidth(p.Title, kTitleWidth) + "  VER. 2000" + (english ? " 1 0" : " 0 0"));
  file.line("-100   0   1   0   1   0   0   0   0   3   0   0   0   0   0   0   0   0     0.000");
  file.line(english ? "   32.1700   32.1700" : "    9.8100    9.8100");
  file.line("      0.00      0.00      0.00    0.0000    0.0000    0.0100      0.00");
  file.line("   3600.00    207.00    0.0000    0.5000    3.0000         0");
  file.line("  " + E3(last) + "  " + E3(area) + "  " + E3(modulus) + "  " + E3(unitWeight) + "  " + E3(perimeter) +
            "     4.000     1.000     0.010");
  for (int k = 0; k < 2; ++k) {
    file.line("     0.000     0.000       0.0    0.0000    0.0000     0.000     0.000     0.000");
  }
  for (int k = 0; k < 2; ++k) file.line("    0.0000    0.0000    0.0000    0.0000");

  auto pointLine = [&](int i, const Damping& d) {
    const auto k = static_cast<std::size_t>(i);
    file.line(" " + E1(p.ResultDepths[k]) + " " + E1(p.ResultSkinFriction[k]) + " " + E1(p.ResultTipResistance[k]) +
              (english ? "   0.100   0.100   " : "   2.540   2.500   ") + E1(d.quake) + "   0.150   " +
              E1(d.damping) + (english ? "    6.56    1.00" : "    1.50    1.00"));
  };
  if (n < kFullProfilePoints) {
    for (int i = 0; i < n; ++i) pointLine(i, damping[static_cast<std::size_t>(i)]);
  } else {
    const int step = n / kFullProfilePoints + 1;
    const int count = n / step;
    for (int k = 0; k < count; ++k) pointLine(k * step, damping[static_cast<std::size_t>(k * step)]);
    const int lastWritten = (count - 1) * step;
    if (lastWritten < n - 1) pointLine(n - 1, damping[static_cast<std::size_t>(lastWritten)]);
  }

  file.line("  1.0000  0.9000  0.8000  0.7000  0.6000  0.5000  0.0000  0.0000  0.0000  0.0000");
  file.line("  1.0000  1.0000  1.0000  1.0000  1.0000  0.0000  0.0000  0.0000  0.0000  0.0000");
  for (double fraction : {0.25, 0.5, 0.75, 1.0}) {
    file.line("  " + E3(last * fraction) +
              "      0.00      0.00     0.000      0.00    0.0000    0.0000    0.0000");
  }
  file.line("      0.00      0.00      0.00     0.000      0.00    0.0000    0.0000    0.0000");
  return file.text();
}

bool WriteGrlweapFile(TProgramData& project) {
  project.GrlweapFileName =
      platform::PathText(platform::PathFromText(project.FileName).replace_extension(".gwi"));
  const std::string text = GrlweapFileText(project);
  if (text.empty()) return false;
  WriteTextFileReplacing(platform::PathFromText(project.GrlweapFileName), text);
  return true;
}

}  // namespace korva::app
