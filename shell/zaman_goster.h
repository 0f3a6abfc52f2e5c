// The board's elapsed-time display: one text label showing minutes and seconds since the board
// scene started, redrawn every frame; once the board sets `finished`, the label turns red (the
// theme's finished-clock colour) and the text stays as it was. Each level has its own class so each
// board finds its own display as the single live instance in its scene: ZamanGosterSimple (easy),
// ZamanGosterC (hard). A board that goes on from a saved game sets the display running on from the
// saved time (resumeFrom) after its Start.
#pragma once

#include <string>

#include "platform/core/application.h"

namespace halka {

// The display itself, shared by both classes.
class TimeDisplay : public platform::Behaviour {
 public:
  // Set by the scene.
  platform::Label* gecenZaman = nullptr;
  // True freezes the display and shows it in red; the board controller sets it.
  bool finished = false;

  float startTime = 0;
  float t = 0;
  std::string minutes;
  std::string seconds;

  void Start() override;
  void Update() override;

  // The time the game has taken so far: the running time, or the time shown once finished.
  float elapsed() const { return finished ? t : app().time() - startTime; }
  // The whole seconds the label shows ("2:7" is 127), 0 before the first frame has shown any.
  int shownSeconds() const;
  // Runs on from `elapsed` seconds, shown at once; `stopped` shows that time finished instead.
  void resumeFrom(float elapsed, bool stopped);
};

class ZamanGosterSimple final : public TimeDisplay {};
class ZamanGosterC final : public TimeDisplay {};

}  // namespace halka
