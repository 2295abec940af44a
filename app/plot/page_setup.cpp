// The page setup dialog's values: exclusive options and clamped margins.
#include "app/plot/page_setup.h"

#include <algorithm>
#include <cmath>

namespace korva::app {

namespace {

// Keeps one of two exclusive options: the one newly added to the set.
std::uint16_t KeepNewer(std::uint16_t before, std::uint16_t after, std::uint16_t a, std::uint16_t b) {
  if ((after & a) == 0 || (after & b) == 0) return after;
  if ((before & a) == 0) return after & ~b;  // a was just added
  return after & ~a;
}

}  // namespace

TPageSetupValues::TPageSetupValues()
    : mOptions{TPageSetupOption::poDefaultMinMargins, TPageSetupOption::poHundredthsOfMillimeters} {}

void TPageSetupValues::SetOptions(TPageSetupOptions options) {
  constexpr auto bit = [](TPageSetupOption o) { return std::uint16_t(1u << static_cast<int>(o)); };
  std::uint16_t bits = options.mBits;
  bits = KeepNewer(mOptions.mBits, bits, bit(TPageSetupOption::poDefaultMinMargins), bit(TPageSetupOption::poMinMargins));
  bits = KeepNewer(mOptions.mBits, bits, bit(TPageSetupOption::poHundredthsOfMillimeters),
                   bit(TPageSetupOption::poThousandthsOfInches));
  mOptions.mBits = bits;
}

void TPageSetupValues::SetMargin(int side, int v) { mMargin[side] = std::max(v, mMinMargin[side]); }

void TPageSetupValues::SetMinMargin(int side, int v) { mMinMargin[side] = std::min(v, mMargin[side]); }

int TPageSetupValues::ToThousandthsOfInch(int v) const {
  if (ThousandthsOfInches()) return v;
  return static_cast<int>(std::lround(v / 2.54));  // 1/100 mm -> 1/1000 in
}

int TPageSetupValues::FromThousandthsOfInch(int v) const {
  if (ThousandthsOfInches()) return v;
  return static_cast<int>(std::lround(v * 2.54));
}

}  // namespace korva::app
