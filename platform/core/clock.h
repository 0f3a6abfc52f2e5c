// Platform time: seconds since the application started, as a 32-bit float. The application reads
// its clock once per frame and keeps that value for the whole frame. Front ends use SteadyClock;
// tests and the headless driver use ManualClock, so nothing ever sleeps.
#pragma once

#include <chrono>

namespace halka::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual float now() = 0;
};

class ManualClock : public Clock {
 public:
  float now() override { return now_; }
  void set(float seconds) { now_ = seconds; }
  void advance(float seconds) { now_ += seconds; }

 private:
  float now_ = 0;
};

class SteadyClock : public Clock {
 public:
  float now() override {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace halka::platform
