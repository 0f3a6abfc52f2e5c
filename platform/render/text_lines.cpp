#include "platform/render/text_lines.h"

#include <algorithm>

namespace halka::platform::render {

std::vector<std::string_view> breakLines(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure) {
  std::vector<std::string_view> lines;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    // The longest run of whole words from `start` that fits, at least one word.
    std::size_t end = text.find(' ', start);
    for (;;) {
      const std::size_t next = text.find_first_not_of(' ', end);
      if (next == std::string_view::npos) break;
      const std::size_t after = text.find(' ', next);
      const std::string_view longer =
          text.substr(start, after == std::string_view::npos ? after : after - start);
      if (measure(longer) > width) break;
      end = after;
    }
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? end : text.find_first_not_of(' ', end);
  }
  return lines;
}

Wrapped wrapText(std::string_view text, Rect rect, float size,
                 const std::function<float(std::string_view)>& measure) {
  Wrapped wrapped;
  wrapped.size = size;
  if (measure(text) * kLeastFit <= rect.w) {
    wrapped.lines.push_back({text, rect});
    return wrapped;
  }
  std::vector<std::string_view> lines = breakLines(text, rect.w, measure);
  // Smaller text fits more on a line: a few rounds settle the size at which the block fits.
  for (int round = 0; round < 4 && size > 0; ++round) {
    const float block = static_cast<float>(lines.size()) * wrapped.size * kLinePitch;
    if (block <= rect.h || lines.size() <= 1) break;
    wrapped.size *= rect.h / block;
    const float scale = wrapped.size / size;
    lines =
        breakLines(text, rect.w, [&](std::string_view piece) { return measure(piece) * scale; });
  }
  const float pitch = wrapped.size * kLinePitch;
  float top = rect.y + (rect.h - static_cast<float>(lines.size()) * pitch) / 2;
  for (const std::string_view line : lines) {
    wrapped.lines.push_back({line, {rect.x, top, rect.w, pitch}});
    top += pitch;
  }
  return wrapped;
}

void drawWrapped(Painter& painter, std::string_view text, Rect rect, const TextLook& look) {
  TextLook line = look;
  line.wrap = false;
  if (!painter.textWidth(text, line)) {
    painter.drawText(text, rect, line);
    return;
  }
  const Wrapped wrapped = wrapText(text, rect, look.size, [&](std::string_view piece) {
    return painter.textWidth(piece, line).value_or(0);
  });
  line.size = wrapped.size;
  for (const WrappedLine& l : wrapped.lines) painter.drawText(l.text, l.rect, line);
}

}  // namespace halka::platform::render
