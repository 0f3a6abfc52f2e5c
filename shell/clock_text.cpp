#include "shell/clock_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace halka {
namespace {

// Past this the clock reads 0:0 (well past any real game; keeps every conversion defined).
constexpr double kLongest = 1e15;

// The elapsed time reduced to seven significant decimal digits (the correctly rounded decimal, as
// "%.7g" writes it, ties to even), then rounded to whole seconds with halves up; 0 for no time,
// for a negative or undefined one and from kLongest on. Worked in integers on the float's exact
// value, so that the game carries no decimal formatting or parsing of its own for the clock.
long long wholeSeconds(float elapsed) {
  // Below 0.4 even the seven-digit value stays under half a second; from 1e16 on it is kLongest.
  if (!(elapsed >= 0.4f) || !(elapsed < 1e16f)) return 0;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &elapsed, sizeof bits);
  // elapsed = mantissa × 2^exponent, exactly: a normal float's 24 bits (the range has no other).
  const std::uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
  const int exponent = static_cast<int>((bits >> 23) & 0xffu) - 150;
  // The decimal exponent: 10^decimal <= elapsed < 10^(decimal + 1), compared exactly.
  int decimal = -1;
  for (double power = 1; power <= static_cast<double>(elapsed); power *= 10) ++decimal;
  // The seven digits: elapsed / 10^(decimal - 6) as num / den, rounded ties to even.
  std::uint64_t num = mantissa, den = 1;
  std::uint64_t scale = 1;  // 10^|decimal - 6|
  for (int k = decimal - 6; k != 0; k += k < 0 ? 1 : -1) scale *= 10;
  if (decimal < 6) {
    num *= scale;
  } else {
    den = scale;
  }
  if (exponent >= 0) {
    num <<= exponent;
  } else {
    den <<= -exponent;
  }
  std::uint64_t digits = num / den;
  const std::uint64_t rest = num % den;
  if (2 * rest > den || (2 * rest == den && digits % 2 == 1)) ++digits;
  if (decimal >= 6) {
    const double value = static_cast<double>(digits) * static_cast<double>(scale);
    return value < kLongest ? static_cast<long long>(digits * scale) : 0;
  }
  // digits / scale, halves up.
  return static_cast<long long>((2 * digits + scale) / (2 * scale));
}

// A frame asked for at a time may come a millisecond early (a timer in whole milliseconds).
constexpr float kLate = 0.002f;

}  // namespace

float nextClockChange(float elapsed) {
  const long long shown = wholeSeconds(elapsed);
  // Halves round up, so the text turns from n to n + 1 at n + 0.5 (to seven digits).
  float next = std::max(elapsed, static_cast<float>(shown) + 0.5f);
  for (int step = 0; step < 64 && wholeSeconds(next) == shown; ++step) {
    next = std::nextafter(next, std::numeric_limits<float>::infinity());
  }
  if (wholeSeconds(next) == shown) return std::numeric_limits<float>::infinity();
  return next + kLate;
}

std::int32_t shownSeconds(float elapsed) {
  return static_cast<std::int32_t>(
      std::min<long long>(wholeSeconds(elapsed), std::numeric_limits<std::int32_t>::max()));
}

ClockParts clockParts(float elapsed) {
  const long long total = wholeSeconds(elapsed);
  return {std::to_string(total / 60), std::to_string(total % 60)};
}

}  // namespace halka
