// The warning log: the game's few diagnostic lines. Tests read the lines back; front ends also
// pass each line to a sink (standard error on the desktop, the console on the web). The log keeps
// at most kKeptLines of the newest lines, so a long session cannot grow it without end; the sink
// sees every line. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace halka::platform {

class WarningLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  static constexpr std::size_t kKeptLines = 4096;

  void warn(std::string line) {
    if (sink_) sink_(line);
    if (lines_.size() == kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
    lines_.push_back(std::move(line));
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void setSink(Sink sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  Sink sink_;
};

}  // namespace halka::platform
