#include "shell/clock_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace halka {

ClockParts clockParts(float elapsed) {
  // Seven significant digits, the precision a 32-bit float is shown with.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(elapsed));
  const double reduced = std::strtod(digits, nullptr);
  const double rounded = reduced > 0 ? std::floor(reduced + 0.5) : 0;
  // Well past any real game; keeps the conversion defined for absurd clocks.
  const long long total = rounded < 1e15 ? static_cast<long long>(rounded) : 0;
  return {std::to_string(total / 60), std::to_string(total % 60)};
}

}  // namespace halka
