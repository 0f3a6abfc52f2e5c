/*
 * Measures time as the difference between the application clock and startTime, and writes it to
 * the label each frame until finished is set. Start must come before resumeFrom, because it resets
 * both startTime and finished.
 */
#include "shell/zaman_goster.h"

#include "shell/clock_text.h"

#include <cmath>

namespace halka {

void TimeDisplay::Start() {
  finished = false;
  startTime = app().time();
}

void TimeDisplay::Update() {
  if (!gecenZaman) return;
  if (finished) {
    gecenZaman->setColor(app().theme().finishedClock);
    return;
  }
  t = app().time() - startTime;
  ClockParts parts = clockParts(t);
  minutes = std::move(parts.minutes);
  seconds = std::move(parts.seconds);
  gecenZaman->setText(minutes + ":" + seconds);
  // The text changes with time alone: its next change is when the next frame is due.
  if (const float next = nextClockChange(t); std::isfinite(next)) app().wakeBy(startTime + next);
}

void TimeDisplay::resumeFrom(float elapsed, bool stopped) {
  // Backdates the start so that Update counts on from there: at clock 100 with 40 elapsed, it
  // becomes 60.
  startTime = app().time() - elapsed;
  if (!stopped) {
    Update();
    return;
  }
  t = elapsed;
  ClockParts parts = clockParts(t);
  minutes = std::move(parts.minutes);
  seconds = std::move(parts.seconds);
  if (gecenZaman) gecenZaman->setText(minutes + ":" + seconds);
  finished = true;
}

}  // namespace halka
