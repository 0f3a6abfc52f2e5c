// The warning log: the game's few diagnostic lines. Tests read the lines back; front ends also
// pass each line to a sink (standard error on the desktop, the console on the web). Main thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace halka::platform {

class WarningLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  void warn(std::string line) {
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void setSink(Sink sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  Sink sink_;
};

}  // namespace halka::platform
