// The reference layout: the area that covers the screen and its scale.
//
// Scenes place objects in reference units. A uniform scale fits the smallest reference area into
// the screen, 1080 × 1920 units upright or 1920 × 1080 sideways, and the area then reaches the
// screen's edges in the other direction: the area covers the whole screen, its top-left corner at
// the screen's, at least 1080 units on the short side and 1920 on the long one. A scene arranges
// its objects in the area it is given (Scene::onArrange), again whenever the screen changes, so a
// tall phone, a tablet and a sideways screen each get a layout of their own and no bare bands.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/types.h"

namespace halka::platform {

// The smallest reference area, upright; sideways it is turned.
inline constexpr Vec2 kReferenceSize{1080, 1920};

// Taller than wide. A square screen is sideways.
constexpr bool isUpright(ScreenSize screen) {
  return screen.width < screen.height;
}
constexpr bool isUpright(Vec2 area) {
  return area.x < area.y;
}

struct LayoutTransform {
  // Screen pixels per reference unit.
  float scale = 1;
  // The reference area that covers the screen, in reference units.
  Vec2 area = kReferenceSize;

  Rect toScreen(Rect r) const { return {r.x * scale, r.y * scale, r.w * scale, r.h * scale}; }
  Vec2 toScreen(Vec2 p) const { return {p.x * scale, p.y * scale}; }
  Vec2 toReference(Vec2 screen) const { return {screen.x / scale, screen.y / scale}; }
};

LayoutTransform fitReference(ScreenSize screen);

// Whether `p` lies inside the polygon (even-odd rule).
bool polygonContains(std::span<const Vec2> polygon, Vec2 p);

}  // namespace halka::platform
