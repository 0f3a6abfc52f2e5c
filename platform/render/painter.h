// The drawing interface between the platform's scene renderer and a front end.
//
// The scene renderer (scene_renderer.h) decides what is drawn where; a Painter only knows how.
// Each front end implements it with its own 2D library (the desktop one on SDL_Renderer), and
// tests use the RecordingPainter. Coordinates are screen pixels, origin top-left, y downwards;
// colours are straight (not premultiplied) RGBA in 0..1, and every call blends over what is
// already there. A painter is used by one thread at a time, the one that draws the frame.
#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/types.h"
#include "platform/ui/widgets.h"

namespace halka::platform::render {

// How a text run looks: its pixel size (the font's em height), colour, bold face and where it
// sits across its rectangle, and whether it wraps onto more lines where it is wider than its
// rectangle (text_lines.h). Text is always centred vertically.
struct TextLook {
  float size = 16;
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Centre;
  bool bold = false;
  bool wrap = false;
  friend bool operator==(const TextLook&, const TextLook&) = default;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // Bracket every frame; a painter that keeps per-frame state (a texture cache, a reset canvas)
  // does it here.
  virtual void beginFrame() {}
  virtual void endFrame() {}

  virtual void fillRect(Rect rect, Color color) = 0;
  // The ellipse inscribed in `bounds`: dots and particle sparks.
  virtual void fillEllipse(Rect bounds, Color color) = 0;
  // The picture stretched over `rect`, its colours multiplied by `tint` and its opacity by
  // tint.a × alpha. Returns false, having drawn nothing, when the painter has no picture for the
  // sprite (no file, or a file it cannot read): the caller then draws a stand-in.
  virtual bool drawSprite(const Sprite& sprite, Rect rect, float alpha, Color tint) = 0;
  // One line of UTF-8 text in `rect`. A run wider than the rectangle is drawn smaller so that it
  // fits. A painter without a usable font draws nothing. (A wrapping run comes here line by line,
  // from the display list.)
  virtual void drawText(std::string_view text, Rect rect, const TextLook& look) = 0;
  // The width, in pixels, the text takes drawn as one line in `look` (its size and face); nothing
  // from a painter that cannot measure, which then gets a wrapping run as one line.
  virtual std::optional<float> textWidth(std::string_view, const TextLook&) { return std::nullopt; }
  // Restricts drawing to `rect` intersected with the clip in force, until the matching popClip.
  virtual void pushClip(Rect rect) = 0;
  virtual void popClip() = 0;
};

}  // namespace halka::platform::render
