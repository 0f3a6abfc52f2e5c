// The elapsed-time text of the board's clock: minutes and seconds, "2:7" for 127 s.
//
// The elapsed time is first reduced to 7 significant digits (as the clock has always shown it),
// then rounded to whole seconds with halves up, then split: the seconds part has no leading zero
// and the minutes are never folded into hours ("60:0" after an hour). Rounding before splitting
// keeps the last half second of a minute from reading "0:60".
#pragma once

#include <cstdint>
#include <string>

namespace halka {

struct ClockParts {
  std::string minutes;
  std::string seconds;
};

ClockParts clockParts(float elapsed);

// The whole seconds the text shows ("2:7" is 127), as the records count a solve's time.
std::int32_t shownSeconds(float elapsed);

// The elapsed time, after `elapsed`, at which the text next shows another value, a little late so
// that a frame then surely reads the new one: what a clock that shows its text asks its next frame
// for; infinity past the last value the text ever shows.
float nextClockChange(float elapsed);

}  // namespace halka
