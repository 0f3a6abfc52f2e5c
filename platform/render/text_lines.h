// Text that wraps: a run drawn in a rectangle breaks at its blanks into lines no wider than the
// rectangle, at the run's own size, the lines one under another and the block centred in the
// rectangle (TextLook::wrap). A run that is only a little too wide (drawn at kLeastFit of its size
// or more, it fits) stays one line, drawn that little smaller, rather than leave a word on a line
// of its own. Only where the block would not fit the rectangle's height is it drawn smaller, and
// only a word wider than the rectangle by itself is a line drawn smaller (the painter's fitting of
// one line).
//
// The display list plays a wrapping run through drawWrapped, which measures with the painter's
// textWidth and draws each line with its drawText; a painter that cannot measure draws the run as
// one line. Values and the caller's painter only; main thread, like the painters.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/painter.h"

namespace halka::platform::render {

// The line pitch of wrapped text, in multiples of its size; the least share of its size a run is
// drawn at to stay one line.
inline constexpr float kLinePitch = 1.15f;
inline constexpr float kLeastFit = 0.9f;

// The lines of `text` at most `width` wide by `measure` (the width a piece of the text takes): as
// many words on each line as fit, a word wider than `width` on a line of its own. Blanks between
// words are kept within a line and dropped where it breaks.
std::vector<std::string_view> breakLines(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure);

struct WrappedLine {
  std::string_view text;
  Rect rect;
};
struct Wrapped {
  float size = 0;
  std::vector<WrappedLine> lines;
};
// Where the lines of `text` go in `rect` at `size` (or the size at which they fit its height), the
// widths by `measure` at `size`.
Wrapped wrapText(std::string_view text, Rect rect, float size,
                 const std::function<float(std::string_view)>& measure);

// Draws `text` in `rect` as `look` says, wrapped.
void drawWrapped(Painter& painter, std::string_view text, Rect rect, const TextLook& look);

}  // namespace halka::platform::render
