// Fixed capacities of one analysis and the bounded storage that enforces them.
#pragma once

#include <array>
#include <cstddef>

#include "common/input_limits.h"

namespace korva {

inline constexpr int kMaxSoilPoints = 80;      // two points per layer, 40 layers
inline constexpr int kMaxIncrements = 500;     // depth increments of the soil profile
inline constexpr int kMaxPileNodes = 500;      // penetrations evaluated along the pile
// kMaxCptPoints, the cone penetration test readings, is shared with the desktop program
// (common/input_limits.h).
inline constexpr int kMaxExtraTzDepths = 100;  // verification t-z depths
inline constexpr int kMaxSectionRows = 100;    // cross-section area rows along the pile
inline constexpr int kMaxPathLength = 255;     // characters of a path in the run-names file
inline constexpr int kTextRecordLength = 72;   // characters kept of the title records

/// A fixed-capacity sequence: a std::array plus a count. `push` refuses to write past
/// the capacity instead of overflowing.
template <typename T, std::size_t N>
class Bounded {
 public:
  static constexpr std::size_t kCapacity = N;

  /// Appends `value`; returns false (and stores nothing) when the sequence is full.
  bool push(const T& value) {
    if (count_ >= N) return false;
    items_[count_++] = value;
    return true;
  }
  void clear() { count_ = 0; }
  /// Sets the count to `n` (at most the capacity) without touching the items.
  bool resize(std::size_t n) {
    if (n > N) return false;
    count_ = n;
    return true;
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& back() { return items_[count_ - 1]; }
  const T& back() const { return items_[count_ - 1]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + count_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + count_; }

 private:
  std::array<T, N> items_{};
  std::size_t count_ = 0;
};

}  // namespace korva
