// Fixed capacities of one analysis and the bounded storage that enforces them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "common/shared_limits.h"

namespace korva {

inline constexpr int kMaxSoilPoints = 80;      // two points per layer, 40 layers
inline constexpr int kMaxIncrements = 500;     // depth increments of the soil profile
inline constexpr int kMaxPileNodes = 500;      // penetrations evaluated along the pile
// kMaxCptPoints (cone penetration test readings) is shared with the desktop program.
inline constexpr int kMaxExtraTzDepths = 100;  // verification t-z depths
inline constexpr int kMaxSectionRows = 100;    // cross-section area rows along the pile
inline constexpr int kMaxPathLength = 255;     // characters of a path in the run-names file
inline constexpr int kTextRecordLength = 72;   // characters kept of the title records

/// A fixed-capacity sequence: storage for N items plus a count. `push` refuses to write
/// past the capacity instead of overflowing. Only the first `size()` items exist: the
/// storage beyond them is left as obtained, so that a run's context (several hundred
/// kilobytes of capacity, of which a run uses a little) costs nothing to create. Builds
/// with KORVA_CHECK_BOUNDS (the sanitizer and fuzzing builds) stop at any access past the
/// count.
template <typename T, std::size_t N>
class Bounded {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "bounded items are plain values, copied as bytes");

 public:
  static constexpr std::size_t kCapacity = N;

  /// Appends `value`; returns false (and stores nothing) when the sequence is full.
  bool push(const T& value) {
    if (count_ >= N) return false;
    std::construct_at(data() + count_, value);
    ++count_;
    return true;
  }
  void clear() { count_ = 0; }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T& operator[](std::size_t i) {
    CheckIndex(i);
    return data()[i];
  }
  const T& operator[](std::size_t i) const {
    CheckIndex(i);
    return data()[i];
  }
  T& back() { return (*this)[count_ - 1]; }
  const T& back() const { return (*this)[count_ - 1]; }
  T* begin() { return data(); }
  T* end() { return data() + count_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + count_; }

 private:
  T* data() { return std::launder(reinterpret_cast<T*>(storage_)); }
  const T* data() const { return std::launder(reinterpret_cast<const T*>(storage_)); }
  void CheckIndex([[maybe_unused]] std::size_t i) const {
#ifdef KORVA_CHECK_BOUNDS
    if (i >= count_) {
      std::fprintf(stderr, "bounded sequence read past its %zu items at index %zu\n", count_, i);
      std::abort();
    }
#endif
  }

  alignas(T) std::byte storage_[N * sizeof(T)];
  std::size_t count_ = 0;
};

}  // namespace korva
