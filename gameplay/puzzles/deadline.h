// A time after which long work stops and answers that it is undecided; by default, never. Work
// that takes one asks it between bounded pieces of its own, so it stops soon after the time.
#pragma once

#include <chrono>
#include <optional>

namespace halka::puzzle {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  Deadline() = default;
  explicit Deadline(Clock::time_point at) : at_(at) {}
  static Deadline after(std::chrono::duration<double> wait) {
    return Deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(wait));
  }

  bool passed() const { return at_ && Clock::now() >= *at_; }

 private:
  std::optional<Clock::time_point> at_;
};

}  // namespace halka::puzzle
