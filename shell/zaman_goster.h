// The board's elapsed-time display: one text label showing minutes and seconds since the board
// scene started, redrawn every frame; once the board sets `finished`, the label turns the theme's
// finished-clock colour (opaque red in both themes) and the text stays as it was. Each level has
// its own class, ZamanGosterSimple (easy) and ZamanGosterC (hard), thin shells over TimeDisplay,
// which any other board uses as it is. A board that goes on from a kept game sets the display
// running on from the kept time (resumeFrom) after its Start.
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
  // Runs on from `elapsed` seconds, shown at once; `stopped` shows that time finished instead.
  void resumeFrom(float elapsed, bool stopped);
};

class ZamanGosterSimple final : public TimeDisplay {};
class ZamanGosterC final : public TimeDisplay {};

}  // namespace halka
