// Fill patterns of the soil layer column, drawn in code: hatches and small pictures of clay,
// sand, silt, bricks and pebbles, each in a screen size and a larger print size.
#pragma once

#include <string>
#include <vector>

namespace korva::app {

/// A black-on-transparent tile repeated over a band: rows of '#' (black) and '.' (clear).
struct TFillPattern {
  int code = 0;
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
  bool empty() const { return rows.empty(); }
  /// Returns whether pixel (x, y) of the tile is black.
  bool black(int x, int y) const { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'; }
};

/// Side of the screen tile in pixels.
inline constexpr int kPatternTile = 16;

/// Returns the tile of layer pattern `code` (1 clay diagonals, 2 forward diagonal hatch, 3 cross
/// hatch, 4 diagonal cross hatch, 5 horizontal hatch, 6 vertical hatch, 7 sand dots, 8 silt
/// dashes, 9 bricks, 10 bricks with diagonals, 11 dots with pebbles, 12 pebbles), every pixel
/// enlarged to scale x scale (1 on the screen and bitmaps, about printer dpi / 96 on paper).
/// Any other code returns an empty pattern: no fill.
TFillPattern LayerFillPattern(int code, int scale);

/// Returns the scale of the print version of the patterns for a printer of ppi dots per inch,
/// so that a tile prints as large as it shows on a 96-dpi screen (at least 2).
int PrintPatternScale(int ppi);

}  // namespace korva::app
