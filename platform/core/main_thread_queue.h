// Work handed to the main thread from other threads (the advertising service's notices). Any
// thread may post; the application runs everything posted at the start of the next frame, in the
// order it was posted. A job must check that what it touches still exists (see
// Behaviour::lifeToken): its scene may have ended in between.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace halka::platform {

class MainThreadQueue {
 public:
  void post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }

  // Main thread only. Jobs posted while running wait for the next call.
  void runPosted() {
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(mutex_);
      jobs.swap(jobs_);
    }
    for (auto& job : jobs) job();
  }

  bool empty() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> jobs_;
};

}  // namespace halka::platform
