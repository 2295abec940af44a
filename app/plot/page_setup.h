// The values of the page setup dialog: its option set and the paper margins, with the rules
// that keep margins no smaller than their minimums and exclusive options apart.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace korva::app {

/// Options of the page setup dialog, one bit each in this order.
enum class TPageSetupOption : std::uint8_t {
  poDefaultMinMargins,        ///< the printer's unprintable border is the minimum margin
  poDisableMargins,           ///< the margins are shown but cannot be edited
  poMargins,                  ///< the dialog starts from the margins set here
  poMinMargins,               ///< the minimum margins set here apply
  poDisableOrientation,       ///< portrait/landscape cannot be changed
  poDisablePaper,             ///< the paper size cannot be changed
  poDisablePrinter,           ///< no printer choice
  poHundredthsOfMillimeters,  ///< margins and paper in 1/100 mm
  poThousandthsOfInches,      ///< margins and paper in 1/1000 in
};

/// A set of TPageSetupOption as bits 0 to 8.
class TPageSetupOptions {
public:
  constexpr TPageSetupOptions() = default;
  constexpr TPageSetupOptions(std::initializer_list<TPageSetupOption> options) {
    for (TPageSetupOption o : options) mBits |= Bit(o);
  }
  constexpr bool has(TPageSetupOption o) const { return (mBits & Bit(o)) != 0; }
  constexpr std::uint16_t bits() const { return mBits; }
  friend constexpr bool operator==(TPageSetupOptions, TPageSetupOptions) = default;

private:
  static constexpr std::uint16_t Bit(TPageSetupOption o) { return std::uint16_t(1u << static_cast<int>(o)); }
  std::uint16_t mBits = 0;
  friend class TPageSetupValues;
};

/// The options, margins, minimum margins and paper size of one page setup dialog, all whole
/// numbers in the unit the options choose (1/1000 in or 1/100 mm).
class TPageSetupValues {
public:
  /// A new dialog: poDefaultMinMargins with poHundredthsOfMillimeters, every margin 0.
  TPageSetupValues();

  TPageSetupOptions Options() const { return mOptions; }
  /// Sets the options. poDefaultMinMargins and poMinMargins exclude each other, as do the two
  /// units: when both of a pair end up in the set, the one that was not set before wins.
  void SetOptions(TPageSetupOptions options);
  /// True when margins and paper are in thousandths of an inch.
  bool ThousandthsOfInches() const { return mOptions.has(TPageSetupOption::poThousandthsOfInches); }

  int MarginLeft() const { return mMargin[0]; }
  int MarginTop() const { return mMargin[1]; }
  int MarginRight() const { return mMargin[2]; }
  int MarginBottom() const { return mMargin[3]; }
  /// Each margin setter stores the larger of the value and that side's minimum margin.
  void SetMarginLeft(int v) { SetMargin(0, v); }
  void SetMarginTop(int v) { SetMargin(1, v); }
  void SetMarginRight(int v) { SetMargin(2, v); }
  void SetMarginBottom(int v) { SetMargin(3, v); }

  int MinMarginLeft() const { return mMinMargin[0]; }
  int MinMarginTop() const { return mMinMargin[1]; }
  int MinMarginRight() const { return mMinMargin[2]; }
  int MinMarginBottom() const { return mMinMargin[3]; }
  /// Each minimum margin setter stores the smaller of the value and that side's margin.
  void SetMinMarginLeft(int v) { SetMinMargin(0, v); }
  void SetMinMarginTop(int v) { SetMinMargin(1, v); }
  void SetMinMarginRight(int v) { SetMinMargin(2, v); }
  void SetMinMarginBottom(int v) { SetMinMargin(3, v); }

  int PaperLength = 0;
  int PaperWidth = 0;

  /// Returns a length of the chosen unit in thousandths of an inch, and back.
  int ToThousandthsOfInch(int v) const;
  int FromThousandthsOfInch(int v) const;

private:
  void SetMargin(int side, int v);
  void SetMinMargin(int side, int v);

  TPageSetupOptions mOptions;
  int mMargin[4] = {0, 0, 0, 0};
  int mMinMargin[4] = {0, 0, 0, 0};
};

}  // namespace korva::app
