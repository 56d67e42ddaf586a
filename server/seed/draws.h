// A small deterministic generator for the demo data: the same seed number gives the same site
// on every platform (the standard library's distributions do not promise that).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zepa::seed {

class Draws {
 public:
  explicit Draws(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1 (n > 0).
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // True `percent` times in a hundred (fractions allowed, to a tenth).
  bool Chance(double percent) { return Below(1000) < static_cast<int>(percent * 10); }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
  }

 private:
  uint64_t state_;
};

}  // namespace zepa::seed
