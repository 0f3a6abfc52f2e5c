// A seedable source of random integers, reproducible everywhere: std::mt19937_64 has a sequence
// fixed by the standard, and the bounded draw is made here rather than by a library distribution
// whose results differ between standard libraries. Not thread-safe; one owner.
#pragma once

#include <cassert>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace halka::platform {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // A uniform integer in [0, bound); bound > 0.
  int below(int bound) {
    assert(bound > 0);
    const auto range = static_cast<std::uint64_t>(bound);
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % range;
    std::uint64_t value;
    do {
      value = engine_();
    } while (value >= limit);
    return static_cast<int>(value % range);
  }

  // A uniform integer in [min, maxExclusive); min < maxExclusive.
  int range(int min, int maxExclusive) { return min + below(maxExclusive - min); }

  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      std::swap(items[i], items[below(i + 1)]);
    }
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace halka::platform
