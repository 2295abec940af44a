// Fill patterns of the soil layer column.
#include "app/plot/layer_patterns.h"

#include <algorithm>
#include <cmath>

namespace korva::app {

namespace {

int Mod(int a, int n) { return ((a % n) + n) % n; }

// A ring of radius r around (cx, cy) on the 16-pixel tile, wrapping at the tile's edges so
// that the pebbles continue over the joints of neighbouring tiles.
bool Ring(int x, int y, int cx, int cy, double r) {
  const int dx = std::min(Mod(x - cx, kPatternTile), Mod(cx - x, kPatternTile));
  const int dy = std::min(Mod(y - cy, kPatternTile), Mod(cy - y, kPatternTile));
  return std::abs(std::hypot(dx, dy * 1.25) - r) < 0.5;
}

bool Dot(int x, int y, std::initializer_list<std::pair<int, int>> dots) {
  for (const auto& [dx, dy] : dots) {
    if (x == dx && y == dy) return true;
  }
  return false;
}

bool Bricks(int x, int y) {
  if (y % 8 == 0) return true;
  return y < 8 ? x == 0 : x == 8;
}

// Whether pixel (x, y) of the 16 x 16 tile of pattern `code` is black.
bool PatternPixel(int code, int x, int y) {
  switch (code) {
    case 1:  // clay: close rising diagonals
      return Mod(x + y, 5) == 0;
    case 2:  // forward diagonal hatch, falling from upper left
      return Mod(x - y, 8) == 0;
    case 3:
      return x % 8 == 0 || y % 8 == 0;
    case 4:
      return Mod(x - y, 8) == 0 || Mod(x + y, 8) == 0;
    case 5:
      return y % 8 == 0;
    case 6:
      return x % 8 == 0;
    case 7:  // sand: scattered dots
      return Dot(x, y, {{1, 1}, {9, 2}, {5, 5}, {13, 6}, {2, 9}, {10, 10}, {6, 13}, {14, 14}, {12, 1}, {3, 14}});
    case 8:  // silt: staggered short dashes
      if (y % 4 != 1) return false;
      return (y % 8 == 1) ? (x % 8 >= 1 && x % 8 <= 3) : (x % 8 >= 5 && x % 8 <= 7);
    case 9:
      return Bricks(x, y);
    case 10:
      return Bricks(x, y) || Mod(x - y, 8) == 0;
    case 11:  // dots with pebbles
      return Ring(x, y, 11, 4, 3.0) || Dot(x, y, {{2, 2}, {5, 9}, {1, 13}, {9, 12}, {14, 10}, {6, 1}});
    case 12:  // pebbles of several sizes
      return Ring(x, y, 4, 4, 3.0) || Ring(x, y, 12, 11, 3.0) || Ring(x, y, 12, 2, 1.5) || Ring(x, y, 3, 12, 1.5);
    default:
      return false;
  }
}

}  // namespace

TFillPattern LayerFillPattern(int code, int scale) {
  TFillPattern pattern;
  pattern.code = code;
  if (code < 1 || code > 12) return pattern;
  scale = std::max(scale, 1);
  pattern.width = pattern.height = kPatternTile * scale;
  pattern.rows.assign(static_cast<std::size_t>(pattern.height), std::string(static_cast<std::size_t>(pattern.width), '.'));
  for (int y = 0; y < pattern.height; ++y) {
    for (int x = 0; x < pattern.width; ++x) {
      if (PatternPixel(code, x / scale, y / scale)) pattern.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    }
  }
  return pattern;
}

int PrintPatternScale(int ppi) { return std::max(2, static_cast<int>(std::lround(ppi / 96.0))); }

}  // namespace korva::app
