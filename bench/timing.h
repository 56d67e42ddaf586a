// The stopwatch of the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace zepa::bench {

using Clock = std::chrono::steady_clock;

// Seconds that `f` took.
template <typename F>
double Timed(F&& f) {
  auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace zepa::bench
