// CanvasPainter: the Painter of the browser build, on the page canvas's 2D context.
//
// Every call goes straight to the canvas (platform/web/canvas.js does the drawing). Pictures are
// the SVG files of the asset folder, found through the application's Resources and drawn with
// drawImage from image elements, which the browser rasterises at the drawn size, so they are sharp
// at any pixel ratio. A file whose root element says preserveAspectRatio="none" is stretched over
// its rectangle, any other keeps its proportions and is centred in it; one that is nothing but a
// white rectangle is drawn as a fill of its colour; the build's file list says which is which.
// The first screen's pictures come with the page. A picture still loading draws nothing but counts
// as drawn, so no stand-in flashes; when it arrives (or fails) the page asks for a new frame. Text
// uses the page's font.
//
// Coordinates are the canvas's own pixels (CSS pixels × devicePixelRatio). Main thread only.
#pragma once

#include "platform/render/painter.h"
#include "platform/resources/resources.h"

namespace halka::platform::web {

class CanvasPainter final : public render::Painter {
 public:
  explicit CanvasPainter(const Resources& resources) : resources_(&resources) {}

  // Bracket every frame: the canvas is reset to no clip and full opacity.
  void beginFrame() override;
  void endFrame() override;

  void fillRect(Rect rect, Color color) override;
  void fillEllipse(Rect bounds, Color color) override;
  bool drawSprite(const Sprite& sprite, Rect rect, float alpha, Color tint) override;
  void drawText(std::string_view text, Rect rect, const render::TextLook& look) override;
  std::optional<float> textWidth(std::string_view text, const render::TextLook& look) override;
  void pushClip(Rect rect) override;
  void popClip() override;

 private:
  const Resources* resources_;
  int clips_ = 0;
};

}  // namespace halka::platform::web
