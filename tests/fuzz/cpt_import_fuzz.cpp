// libFuzzer target: arbitrary bytes read as a GEF, an AGS4 and a CSV cone sounding, then
// converted and reduced as an import would. Any crash, sanitizer report or broken promise of
// the readers (points out of order, too many points, a failure without a message) stops it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
#include "app/project/cpt_import.h"
#include "app/project/cpt_import_ags.h"
#include "app/project/cpt_import_csv.h"
#include "app/project/cpt_import_gef.h"

namespace {

using namespace korva::app;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void Import(const TCptFile& file) {
  Check(file.ok || !file.message.empty());
  Check(file.ok || file.soundings.empty());
  if (!file.ok) return;
  (void)DescribeCptFile(file);
  for (const TCptSounding& sounding : file.soundings) {
    for (const TCptDepthReference depth : {TCptDepthReference::Penetration, TCptDepthReference::Corrected}) {
      for (const int units : {kEnglishUnits, kSiUnits}) {
        const TCptPoints points = SoundingPoints(sounding, depth, units);
        if (!points.ok) {
          Check(!points.message.empty() && points.points.empty());
          continue;
        }
        Check(!points.points.empty() && points.points.size() <= kCptImportMaxPoints);
        for (std::size_t i = 0; i < points.points.size(); ++i) {
          Check(std::isfinite(points.points[i].qc) && std::isfinite(points.points[i].depth));
          if (i > 0) Check(points.points[i].depth > points.points[i - 1].depth);
        }
        (void)DescribeCptPoints(points, units);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
  Import(ReadGefCpt(text, "fuzz"));
  Import(ReadAgsCpt(text));
  const TCsvTable table = ReadCsvTable(text);
  Import(BuildCsvSounding(table, GuessCsvColumns(table), "fuzz"));
  return 0;
}
